// Grid drawing, the status lines and the message area.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "model/display_codes.h"

namespace qorv {

// The text cursor to (row, column).
inline void At(int row, int column) { MoveTextCursor(static_cast<int16_t>(row), static_cast<int16_t>(column)); }

// Frame::EraseInVariable leaves Frame::Erase in the caller's variable.
void DrawFrame(int16_t col, int16_t row, Frame& code);
inline void DrawFrame(int16_t col, int16_t row, const Frame& code_value) {
  Frame code = code_value;
  DrawFrame(col, row, code);
}
void DrawGrid(int16_t col, int16_t row, GridDraw mode);
void MarkCandidate(int16_t col, int16_t row, int16_t digit, MarkStyle style);
void DrawBigDigit(int16_t col, int16_t row, int16_t digit, int16_t colour);
void DrawAsterisk(int16_t x, int16_t y, int16_t colour);
void ShowInstruction(Instruction code);
void ClearMessage(Clear code);
// StatusLinesMode::TotalAndLevelTenthFull leaves Everything in the caller's
// variable on every tenth trial.
void ShowStatusLines(StatusLinesMode& mode);
inline void ShowStatusLines(const StatusLinesMode& mode_value) {
  StatusLinesMode mode = mode_value;
  ShowStatusLines(mode);
}
void ShowStep(StepMode mode);
void ShowTitle();
void ShowStatusMessage();
// The words that ShowStatusMessage shows for `code`, from their leading
// blank, as its table of messages holds them; "" for a grade, for a message
// that names the files folder and for a code without words of its own. A
// clash's words follow the digit.
std::string_view StatusMessageText(int16_t code);

// These routines as the display the cell operations draw through.
class CellDisplay;
CellDisplay& ScreenCellDisplay();

}  // namespace qorv
