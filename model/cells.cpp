// Cell operations: placing a digit, removing a candidate, fixing singles,
// rebuilding the candidates from the placed values, entering givens and
// checking a full grid. They keep Grid, FilledCount and CandidateTotal in step
// and raise the change flags the solving methods read.
//
// FixCell and EliminateCandidate run millions of times in the trial levels:
// while no step is shown (StepsShown) they touch only the shared numbers,
// with no drawing and no allocation.
#include "model/cells.h"

#include <array>
#include <string>

#include "model/cell_display.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"

namespace qorv {
namespace {

// The modes FixCell understands, each with the origin it gives the placed
// value (PeersOnly writes no value). Any other mode does nothing.
struct FixModeEntry {
  FixMode mode;
  int16_t origin;
};
constexpr std::array<FixModeEntry, 7> kFixModes{{
    {FixMode::Given, kOriginGiven},
    {FixMode::Placed, kOriginPlaced},
    {FixMode::TestDigit, kOriginTried},
    {FixMode::ShownStep, kOriginPlaced},
    {FixMode::KeepPeers, kOriginPlaced},
    {FixMode::PeersOnly, kOriginOpen},
    {FixMode::ChangeList, kOriginPlaced},
}};

constexpr const FixModeEntry* FindFixMode(FixMode mode) {
  for (const FixModeEntry& entry : kFixModes) {
    if (entry.mode == mode) return &entry;
  }
  return nullptr;
}

// The modes EliminateCandidate understands; any other does nothing.
constexpr std::array<EliminateMode, 3> kEliminateModes{EliminateMode::Marked, EliminateMode::Silent,
                                                       EliminateMode::ListAlways};

constexpr bool IsEliminateMode(EliminateMode mode) {
  for (const EliminateMode known : kEliminateModes) {
    if (known == mode) return true;
  }
  return false;
}

constexpr bool InGrid(int16_t line) { return line >= 1 && line <= 9; }

bool InExampleMode() { return ExampleMode == "Y"; }

// Adds (col, row) to the cells of the step being shown, once. The table holds
// 50 cells; a 51st is not listed (its candidate is still marked on the
// screen), so nothing is ever written outside the table.
void ListStepCell(int16_t col, int16_t row) {
  const int16_t count = StepCells(0, 0);
  for (int16_t k = 1; k <= count; ++k) {
    if (StepCells(k, 1) == col && StepCells(k, 2) == row) return;
  }
  if (count >= 50) return;
  const auto next = static_cast<int16_t>(count + 1);
  StepCells.Write(next, 1) = col;
  StepCells.Write(next, 2) = row;
  StepCells.Write(0, 0) = next;
}

}  // namespace

void FixCell(int16_t col, int16_t row, int16_t digit, FixMode fix_mode) {
  const FixModeEntry* const mode = FindFixMode(fix_mode);
  if (mode == nullptr || !InGrid(col) || !InGrid(row) || !InGrid(digit)) return;

  StatusCode = 0;
  EliminationMade = 0;
  const EliminateMode peer_mode = fix_mode == FixMode::ShownStep ? EliminateMode::Marked : EliminateMode::Silent;

  // A marked or silent removal does nothing where the candidate is not, so
  // only the cells that hold it are visited, in the same order.
  if (fix_mode != FixMode::PeersOnly) {
    Grid.SetValue(col, row, digit);
    ++FilledCount;
    for (const int own : Grid.Candidates(col, row)) {
      EliminateCandidate(col, row, static_cast<int16_t>(own), EliminateMode::Silent);
    }
    Grid.SetOrigin(col, row, mode->origin);
  }

  if (fix_mode != FixMode::KeepPeers) {
    // The row, then the column, then the four box cells in neither line.
    for (const int other : Grid.Places(UnitKind::Row, row, digit).Without(col)) {
      EliminateCandidate(static_cast<int16_t>(other), row, digit, peer_mode);
    }
    for (const int other : Grid.Places(UnitKind::Column, col, digit).Without(row)) {
      EliminateCandidate(col, static_cast<int16_t>(other), digit, peer_mode);
    }
    const int box = BoxOfCell(col, row);
    const int place = PlaceInBox(col, row);
    const PlaceSet own_lines = BoxRowPlaces((place - 1) / 3 + 1) | BoxColumnPlaces((place - 1) % 3 + 1);
    for (const int other : Grid.Places(UnitKind::Box, box, digit) - own_lines) {
      EliminateCandidate(static_cast<int16_t>(BoxStart(col) + (other - 1) % 3),
                         static_cast<int16_t>(BoxStart(row) + (other - 1) / 3), digit, peer_mode);
    }
  }

  if (fix_mode == FixMode::ShownStep && StepsShown()) {
    Display().DrawFrame(col, row, Frame::Blue);
    Display().ShowStep(StepMode::OrangeWaitClear);
  }

  if (InExampleMode() && IsBeforeForcedValues(SolveLevel)) {
    // A level example stops its method after the first placement.
    StatusCode = kStatusQuit;
    StepChanged = 0;
    return;
  }

  if (EliminationMade == 1) {
    if (StepsShown()) {
      Display().DrawGrid(col, row, GridDraw::CellChanged);
      Display().ShowStatusLines(StatusLinesMode::CandidateTotal);
    }
    PlacementChanged = 1;
    EliminationMade = 0;
  }
}

void EliminateCandidate(int16_t col, int16_t row, int16_t digit, EliminateMode eliminate_mode) {
  if (!IsEliminateMode(eliminate_mode) || !InGrid(col) || !InGrid(row) || !InGrid(digit)) return;

  const bool removed = Grid.RemoveCandidate(col, row, digit);
  if (removed) {
    --CandidateTotal;
    EliminationMade = 1;
  }
  if (!StepsShown()) return;

  if (((removed && eliminate_mode == EliminateMode::Marked) || eliminate_mode == EliminateMode::ListAlways) &&
      Grid(col, row, kValueLayer) == 0) {
    ListStepCell(col, row);
  }
  if (removed && eliminate_mode != EliminateMode::Silent) Display().MarkCandidate(col, row, digit, MarkStyle::Amber);
}

void FixCellsWithOneDigitLeft(int16_t one_pass) {
  PlacementChanged = 0;
  const FixMode fix_mode = one_pass == 1 ? FixMode::KeepPeers : FixMode::Placed;
  int16_t changed = 0;
  bool again = true;
  while (again) {
    changed = 0;
    // The cells in reading order; only those whose count may be 0 or 1 can
    // be a single or dead, and the grid keeps them.
    for (int cell = Grid.NextMaybeFew(0); cell < 81; cell = Grid.NextMaybeFew(cell + 1)) {
      const auto r = static_cast<int16_t>(cell / 9 + 1);
      const auto c = static_cast<int16_t>(cell % 9 + 1);
      if (Grid.Value(c, r) != 0) {
        Grid.NotFew(cell);
        continue;
      }
      const int16_t count = Grid.Count(c, r);
      if (count == 0) {
        if (StepsShown()) Display().DrawFrame(c, r, Frame::Red);
        StatusCode = kStatusDeadCell;
        DeadCellCol = c;
        DeadCellRow = r;
        return;
      }
      if (count != 1) {
        Grid.NotFew(cell);
        continue;
      }
      // The first digit still flagged (digit 9 when the count was wrong).
      const DigitSet digits = Grid.Candidates(c, r);
      const auto digit = static_cast<int16_t>(!digits.Empty() ? digits.First() : 9);
      FixCell(c, r, digit, fix_mode);
      if (PlacementChanged == 1) {
        changed = 1;
        PlacementChanged = 0;
      }
    }
    again = changed == 1 && one_pass == 0;
  }
  if (changed == 1) {
    FollowUpChanged = 1;
    PlacementChanged = 0;
  }
}

void FixAllPlacedValues() {
  PlacementChanged = 0;
  FilledCount = 0;
  CandidateTotal = 729;
  const Pause kept_pause = PauseSetting;
  if (PauseSetting == Pause::WithinLevel) PauseSetting = Pause::AtLevelEnd;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = Grid(c, r, kValueLayer);
      if (value > 0) FixCell(c, r, value, FixMode::Given);
    }
  }
  if (PlacementChanged == 1) {
    FollowUpChanged = 1;
    PlacementChanged = 0;
  }
  PauseSetting = kept_pause;
}

void EnterGivenDigit(int16_t col, int16_t row, int16_t digit) {
  StatusCode = 0;
  auto clash = [](int16_t status) {
    StatusCode = status;
    PlayAlertTone();
  };
  for (int16_t x = 1; x <= 9; ++x) {
    if (x != col && Grid(x, row, kValueLayer) == digit) return clash(kStatusRowClash);
  }
  for (int16_t y = 1; y <= 9; ++y) {
    if (y != row && Grid(col, y, kValueLayer) == digit) return clash(kStatusColumnClash);
  }
  const int16_t box_col = BoxStart(col);
  const int16_t box_row = BoxStart(row);
  for (int16_t y = box_row; y < box_row + 3; ++y) {
    for (int16_t x = box_col; x < box_col + 3; ++x) {
      if (y != row && x != col && Grid(x, y, kValueLayer) == digit) return clash(kStatusBoxClash);
    }
  }
  Grid.SetValue(col, row, digit);
  Grid.SetOrigin(col, row, kOriginGiven);
  Display().DrawGrid(col, row, GridDraw::Cell);
}

bool GridHoldsSolution() {
  // The column and row of the i-th cell (i = 0..8) of a unit; boxes are
  // numbered in reading order.
  auto cell_of = [](UnitKind kind, int unit, int i, int16_t& c, int16_t& r) {
    switch (kind) {
      case UnitKind::Row: c = static_cast<int16_t>(i + 1); r = static_cast<int16_t>(unit); break;
      case UnitKind::Column: c = static_cast<int16_t>(unit); r = static_cast<int16_t>(i + 1); break;
      case UnitKind::Box:
        c = static_cast<int16_t>((unit - 1) % 3 * 3 + i % 3 + 1);
        r = static_cast<int16_t>((unit - 1) / 3 * 3 + i / 3 + 1);
        break;
    }
  };
  for (const UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Box}) {
    for (int unit = 1; unit <= 9; ++unit) {
      std::array<char, 9> seen;
      seen.fill(' ');
      for (int i = 0; i < 9; ++i) {
        int16_t c = 0;
        int16_t r = 0;
        cell_of(kind, unit, i, c, r);
        const int16_t value = Grid(c, r, kValueLayer);
        if (value > 0 && value <= 9) seen[static_cast<std::size_t>(value - 1)] = 'X';
      }
      for (char mark : seen) {
        if (mark != 'X') return false;
      }
    }
  }
  return true;
}

void CheckSolution() {
  StatusCode = 0;
  if (GridHoldsSolution()) return;
  StatusCode = kStatusNotASolution;
  Display().ShowInstruction(Instruction::PressKeyToContinue);
}

void CheckCandidateConsistency() {
  std::string count_report;
  std::string placed_report;
  auto report = [](std::string& text, const std::string& finding) {
    if (text.empty()) {
      text = finding;
    } else if (text.find(" - and more.") == std::string::npos) {
      text += " - and more.";
    }
  };
  for (int16_t c = 1; c <= 9; ++c) {
    for (int16_t r = 1; r <= 9; ++r) {
      if (Grid(c, r, kValueLayer) != 0) continue;
      int16_t flags = 0;
      for (int16_t k = 1; k <= 9; ++k) flags = static_cast<int16_t>(flags + (Grid(c, r, k) == 1));
      if (flags != Grid(c, r, kCountLayer)) {
        report(count_report, "P-Ctr" + FormatInteger(Grid(c, r, kCountLayer)) + " error for" +
                                 FormatInteger(c) + " ;" + FormatInteger(r));
      }
    }
  }
  for (int16_t c = 1; c <= 9; ++c) {
    for (int16_t r = 1; r <= 9; ++r) {
      const int16_t v = Grid(c, r, kValueLayer);
      if (v <= 0 || v > 9) continue;
      auto found = [&](const char* where) {
        report(placed_report, "Fixed" + FormatInteger(v) + where + FormatInteger(c) + " ;" + FormatInteger(r));
      };
      for (int16_t x = 1; x <= 9; ++x) {
        if (Grid(x, r, v) != 0) found(" in Poss Row for");
      }
      for (int16_t y = 1; y <= 9; ++y) {
        if (Grid(c, y, v) != 0) found(" in Poss Col for");
      }
      for (int16_t y = BoxStart(r); y < BoxStart(r) + 3; ++y) {
        for (int16_t x = BoxStart(c); x < BoxStart(c) + 3; ++x) {
          if (Grid(x, y, v) != 0) found(" in Poss Box for");
        }
      }
    }
  }
  // Nothing calls this check, and its findings are not shown anywhere.
  static_cast<void>(count_report);
  static_cast<void>(placed_report);
}

}  // namespace qorv
