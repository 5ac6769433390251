// Level zero: the cells with a single candidate at the start of a solve, and
// method 0, a digit that has only one place left in a row, column or box.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "logic/bookkeeping.h"
#include "logic/logic.h"
#include "logic/method_steps.h"
#include "logic/solve_memory.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using logic::CellRef;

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

// The stamp each unit had when it was last found to hold no digit with a
// single place (the solve's memory): while it keeps that stamp it need not
// be looked at again.
using WithoutSingle = std::array<uint64_t, 27>;

// The digits from `from` on with exactly one place in the unit (its places
// by digit).
DigitSet SinglesOf(const logic::PlaceSets& places, int from = 1) {
  DigitSet singles;
  for (std::size_t digit = 1; digit <= 9; ++digit) {
    singles = singles.WithIf(static_cast<int>(digit), places[digit].Single());
  }
  return singles.From(from);
}

// Whether the unit may hold a digit with a single place: not while it keeps
// the stamp it had when it was found to hold none.
bool MayHoldSingle(const WithoutSingle& without_single, UnitKind kind, int unit) {
  const auto number = static_cast<std::size_t>(UnitNumber(kind, unit));
  return without_single[number] != Grid.UnitStamp(static_cast<int>(number));
}

// Whether a digit has exactly one place in the unit (its places by digit).
bool HoldsSingle(WithoutSingle& without_single, UnitKind kind, int unit, const logic::PlaceSets& places) {
  if (!MayHoldSingle(without_single, kind, unit)) return false;
  const bool single = !SinglesOf(places).Empty();
  if (!single) without_single[static_cast<std::size_t>(UnitNumber(kind, unit))] = Grid.UnitStamp(UnitNumber(kind, unit));
  return single;
}

// The digits from `from` on that the scan looks at in a unit: all of them,
// or with the shortcuts only those with a single place, the only ones that
// are placed.
DigitSet DigitsToLookAt(UnitKind kind, int unit, int from) {
  if (logic::QuietShortcuts) return SinglesOf(Grid.PlacesByDigit(kind, unit), from);
  return DigitSet::All().From(from);
}

// Whether any digit has exactly one place in any unit.
bool AnySingle(WithoutSingle& without_single) {
  for (const UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Box}) {
    for (int unit = 1; unit <= 9; ++unit) {
      if (HoldsSingle(without_single, kind, unit, Grid.PlacesByDigit(kind, unit))) return true;
    }
  }
  return false;
}

}  // namespace

void StartLevelZero() {
  // A solve always begins at the default pause setting.
  MoveTextCursor(40, 2);
  SetTextColours(palette::kBlue);
  PutText("Pause: ");
  SetTextColours(palette::kLightBlue);
  PutText("Within Level");
  SetTextColours(palette::kGreen);

  DrawGrid(1, 1, GridDraw::Everything);
  ShowStatusLines(StatusLinesMode::Everything);
  if (FilledCount == 81) return;
  if (StepsShown()) ShowInstruction(Instruction::PressKeyToContinue);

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
    DrawFrame(0, 0, Frame::Blue);
    ShowInstruction(Instruction::PressKeyForNextLevel);
    DrawGrid(1, 1, GridDraw::CandidatesUnframe);
    if (logic::QuitOrPauseMenu()) return;
  }

  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = Grid(c, r, kValueLayer);
      if (value > 0) FixCell(c, r, value, FixMode::PeersOnly);
    }
  }

  if (FollowUpChanged == 1 || PlacementChanged == 1) {
    PassChanged = 1;
    FollowUpChanged = 0;
    PlacementChanged = 0;
  }
  if (PassChanged == 1) {
    DrawGrid(1, 1, GridDraw::Everything);
    ShowStatusLines(StatusLinesMode::Everything);
  }
  SolveLevel = Level::Zero;
  PassChanged = 0;
  ShowStatusLines(StatusLinesMode::Everything);
}

void FindDigitsAppearingOnce() {
  StepCells.Erase();
  WithoutSingle& without_single = logic::Memory().without_single;
  if (logic::QuietShortcuts && !AnySingle(without_single)) {
    logic::DigitBook::LeaveFindingNothing();
    if (PassChanged == 1 && !IsTrialLevel(SolveLevel)) ShowStatusLines(StatusLinesMode::Everything);
    return;
  }

  // Rows, then columns, then boxes; in each unit the digits 1 to 9.
  struct UnitsOfKind {
    UnitKind kind;
    std::string_view text;
  };
  const std::array<UnitsOfKind, 3> scans{{{UnitKind::Row, " only appears once in row "},
                                          {UnitKind::Column, " only appears once in column "},
                                          {UnitKind::Box, " only appears once in the box"}}};
  // Each digit is looked at in turn, but only the digits with a single
  // place need a visit: a unit without any is passed over, and after a
  // placement the unit's remaining digits are looked at again as they are now.
  logic::DigitBook book;
  for (const UnitsOfKind& scan : scans) {
    for (int16_t unit = 1; unit <= 9; ++unit) {
      if (logic::QuietShortcuts && !MayHoldSingle(without_single, scan.kind, unit)) continue;
      for (DigitSet looked = DigitsToLookAt(scan.kind, unit, 1); !looked.Empty();) {
        const auto d = static_cast<int16_t>(looked.First());
        const PlaceSet at = Grid.Places(scan.kind, unit, d);
        book.Looked(scan.kind, unit, d, at);
        if (at.Single()) {
          const char unit_name = scan.kind == UnitKind::Row      ? static_cast<char>('0' + unit)
                                 : scan.kind == UnitKind::Column ? static_cast<char>('A' + unit - 1)
                                                                 : char{0};
          SetStepMessage(d, scan.text, unit_name);
          if (PlaceSingle(CellOfUnit(scan.kind, unit, at.First()), d)) return;
        }
        // The unit's digits after d as they are now, after a placement.
        looked = DigitsToLookAt(scan.kind, unit, d + 1);
      }
    }
  }
  book.End();

  if (PassChanged == 1 && !IsTrialLevel(SolveLevel)) ShowStatusLines(StatusLinesMode::Everything);
}

void FixCellAndFollowUp(int16_t col, int16_t row, int16_t digit) {
  FixCell(col, row, digit, FixMode::ShownStep);
  if (logic::QuitRaisedOrPauseMenu()) return;
  if (SolveLevel == Level::Zero) ++StageCount;
  if (FilledCount == 81) return;
  if (PlacementChanged == 1) {
    StepChanged = 1;
    PlacementChanged = 0;
    logic::FollowUpStep();
  }
}

}  // namespace qorv
