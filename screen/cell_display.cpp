// The screen's side of the cell operations' display: the routines themselves.
#include "model/cell_display.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// Passes each CellDisplay call unchanged to the free function of the same name in qorv, so the
// cell operations reach the screen's routines through the interface.
class ScreenDisplay final : public CellDisplay {
 public:
  // The qorv:: qualification picks the free function; left unqualified, the call would find this
  // member and call itself.
  void DrawFrame(int16_t col, int16_t row, Frame code) override { qorv::DrawFrame(col, row, code); }
  void DrawGrid(int16_t col, int16_t row, GridDraw mode) override { qorv::DrawGrid(col, row, mode); }
  void MarkCandidate(int16_t col, int16_t row, int16_t digit, MarkStyle style) override {
    qorv::MarkCandidate(col, row, digit, style);
  }
  void ShowStep(StepMode mode) override { qorv::ShowStep(mode); }
  void ShowStatusLines(StatusLinesMode mode) override { qorv::ShowStatusLines(mode); }
  void ShowInstruction(Instruction code) override { qorv::ShowInstruction(code); }
};

}  // namespace

// One stateless instance, built on first call and shared by every caller.
CellDisplay& ScreenCellDisplay() {
  static ScreenDisplay display;
  return display;
}

}  // namespace qorv
