// Grid drawing, the status lines and the message area.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qorv {

// The palette indexes of the screen's areas (their colours are set at start-up).
inline constexpr int16_t kTextColour = 0;       // ordinary text
inline constexpr int16_t kBoxLineColour = 0;    // the grid's thick box lines
inline constexpr int16_t kKeyColour = 1;        // key letters and option words
inline constexpr int16_t kThinLineColour = 7;   // the grid's thin lines
inline constexpr int16_t kLabelColour = 8;      // grid labels, counts, the prompt bar's outline
inline constexpr int16_t kGroundColour = 14;    // grid ground and instruction rows; erases frames
inline constexpr int16_t kStatusGround = 15;    // status rows, message panel, screen background

// The text cursor to (row, column).
inline void At(int row, int column) { MoveTextCursor(static_cast<int16_t>(row), static_cast<int16_t>(column)); }

// `code` is a FrameCode; code 24 leaves 14 in the caller's variable.
void DrawFrame(int16_t col, int16_t row, int16_t& code);
inline void DrawFrame(int16_t col, int16_t row, int code_value) {
  auto code = static_cast<int16_t>(code_value);
  DrawFrame(col, row, code);
}
void DrawGrid(int16_t col, int16_t row, int16_t mode);   // a GridDrawMode
void MarkCandidate(int16_t col, int16_t row, int16_t digit, int16_t style);
void DrawBigDigit(int16_t col, int16_t row, int16_t digit, int16_t colour);
void DrawAsterisk(int16_t x, int16_t y, int16_t colour);
void ShowInstruction(int16_t code);   // an InstructionCode
void ClearMessage(int16_t code);      // a ClearCode
// `mode` is a StatusLinesMode; mode 2 leaves 1 in the caller's variable on
// every tenth trial.
void ShowStatusLines(int16_t& mode);
inline void ShowStatusLines(int mode_value) {
  auto mode = static_cast<int16_t>(mode_value);
  ShowStatusLines(mode);
}
void ShowStep(int16_t mode);          // a StepMode
void ShowTitle();
void ShowStatusMessage();

// These routines as the display the cell operations draw through.
class CellDisplay;
CellDisplay& ScreenCellDisplay();

}  // namespace qorv
