// What the cell operations show on the screen while steps are shown. The
// screen sits above the model, so it hands its drawing routines down once at
// start-up (ConnectLayers in shell/); the model never includes the screen.
#pragma once

#include <cstdint>

#include "model/display_codes.h"

namespace qorv {

// The codes are those of the screen routines of the same names.
class CellDisplay {
 public:
  virtual void DrawFrame(int16_t col, int16_t row, Frame code) = 0;
  virtual void DrawGrid(int16_t col, int16_t row, GridDraw mode) = 0;
  virtual void MarkCandidate(int16_t col, int16_t row, int16_t digit, MarkStyle style) = 0;
  virtual void ShowStep(StepMode mode) = 0;
  virtual void ShowStatusLines(StatusLinesMode mode) = 0;
  virtual void ShowInstruction(Instruction code) = 0;

 protected:
  ~CellDisplay() = default;
};

// `display` must outlive every cell operation (the screen's lives as long as
// the program).
void InstallCellDisplay(CellDisplay& display);

// The installed display; a cell operation that draws before one is installed
// ends the program with a message naming the missing start-up call.
CellDisplay& Display();

}  // namespace qorv
