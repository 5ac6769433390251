// Level zero: the cells with a single candidate at the start of a solve, and
// method 0, a digit that has only one place left in a row, column or box.
#include <string>
#include <string_view>

#include "logic/logic.h"
#include "logic/method_steps.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using logic::CellRef;

constexpr int16_t kFixShownStep = 7;
constexpr int16_t kFixPeersOnly = 9;

// Counts the places of `digit` among the nine cells of a unit (UnitWork field
// 0, entries 1..9) and gives the entry of the first, or 0 unless it is the
// only one.
template <typename CellOf>
int16_t SinglePlaceInUnit(int16_t digit, CellOf cell_of) {
  UnitWork.Erase();
  int16_t count = 0;
  for (int16_t i = 1; i <= 9; ++i) {
    const auto [c, r] = cell_of(i);
    UnitWork(i, 0) = Grid(c, r, digit);
    count = static_cast<int16_t>(count + UnitWork(i, 0));
  }
  if (count != 1) return 0;
  for (int16_t i = 1; i <= 9; ++i) {
    if (UnitWork(i, 0) == 1) return i;
  }
  return 0;
}

// The step's text, e.g. "5 only appears once in row 3"; built in place so
// that the quiet re-runs of the later levels do not allocate for it.
void SetStepMessage(int16_t digit, std::string_view unit_text, char unit_name) {
  StepMessage.clear();
  StepMessage += static_cast<char>('0' + digit);
  StepMessage += unit_text;
  if (unit_name != 0) StepMessage += unit_name;
}

// Places the single place found and folds its change into PassChanged.
// Gives true when the scan must end (a quit, a failure, or the grid full).
bool PlaceSingle(CellRef cell, int16_t digit) {
  FixCellAndFollowUp(cell.col, cell.row, digit);
  logic::TakeStepChange();
  return StatusCode > 0 || FilledCount == 81;
}

}  // namespace

void StartLevelZero() {
  // A solve always begins at the default pause setting.
  MoveTextCursor(40, 2);
  SetTextColours(1);
  PutText("Pause: ");
  SetTextColours(3);
  PutText("Within Level");
  SetTextColours(2);

  DrawGrid(1, 1, 9);
  ShowStatusLines(1);
  if (FilledCount == 81) return;
  if (StepsShown()) ShowInstruction(1);

  // One pass: exactly the cells that are singles now are filled; their
  // values leave the peers below.
  FixCellsWithOneDigitLeft(1);
  if (FilledCount == 81) return;
  if (logic::QuitOrPauseMenu()) return;

  if (FollowUpChanged == 1 && StepsShown()) {
    FollowUpChanged = 0;
    StepMessage = "Fix cells with only one digit left.";
    MoveTextCursor(39, 43);
    PutText(StepMessage);
    DrawFrame(0, 0, 1);
    ShowInstruction(3);
    DrawGrid(1, 1, 5);
    if (logic::QuitOrPauseMenu()) return;
  }

  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = Grid(c, r, kValueLayer);
      if (value > 0) FixCell(c, r, value, kFixPeersOnly);
    }
  }

  if (FollowUpChanged == 1 || PlacementChanged == 1) {
    PassChanged = 1;
    FollowUpChanged = 0;
    PlacementChanged = 0;
  }
  if (PassChanged == 1) {
    DrawGrid(1, 1, 9);
    ShowStatusLines(1);
  }
  SolveLevel = 0;
  PassChanged = 0;
  ShowStatusLines(1);
}

void FindDigitsAppearingOnce() {
  StepCells.Erase();

  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t d = 1; d <= 9; ++d) {
      const int16_t c = SinglePlaceInUnit(d, [r](int16_t i) { return CellRef{i, r}; });
      if (c == 0) continue;
      SetStepMessage(d, " only appears once in row ", static_cast<char>('0' + r));
      if (PlaceSingle({c, r}, d)) return;
    }
  }

  for (int16_t c = 1; c <= 9; ++c) {
    for (int16_t d = 1; d <= 9; ++d) {
      const int16_t r = SinglePlaceInUnit(d, [c](int16_t i) { return CellRef{c, i}; });
      if (r == 0) continue;
      SetStepMessage(d, " only appears once in column ", static_cast<char>('A' + c - 1));
      if (PlaceSingle({c, r}, d)) return;
    }
  }

  for (int16_t top = 1; top <= 7; top = static_cast<int16_t>(top + 3)) {
    for (int16_t left = 1; left <= 7; left = static_cast<int16_t>(left + 3)) {
      const auto cell_of = [top, left](int16_t k) {
        return CellRef{static_cast<int16_t>(left + (k - 1) % 3), static_cast<int16_t>(top + (k - 1) / 3)};
      };
      for (int16_t d = 1; d <= 9; ++d) {
        const int16_t k = SinglePlaceInUnit(d, cell_of);
        if (k == 0) continue;
        SetStepMessage(d, " only appears once in the box", 0);
        if (PlaceSingle(cell_of(k), d)) return;
      }
    }
  }

  if (PassChanged == 1 && SolveLevel <= 9) ShowStatusLines(1);
}

void FixCellAndFollowUp(int16_t col, int16_t row, int16_t digit) {
  FixCell(col, row, digit, kFixShownStep);
  if (logic::QuitRaisedOrPauseMenu()) return;
  if (SolveLevel == 0) ++StageCount;
  if (FilledCount == 81) return;
  if (PlacementChanged == 1) {
    StepChanged = 1;
    PlacementChanged = 0;
    logic::FollowUpStep();
  }
}

}  // namespace qorv
