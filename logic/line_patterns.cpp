// Levels 6 to 8: patterns of parallel lines for one digit. When the places of
// two (X-Wing) or three (Swordfish) base lines lie on as many cover lines, the
// digit goes from the rest of the cover lines. A Skyscraper is two lines that
// share one place: whatever sees both free ends loses the digit.
#include <array>

#include "logic/logic.h"
#include "logic/method_steps.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using logic::CellOnLine;
using logic::CellRef;

// Lists, for every line of one kind, how many places the digit has on it and
// the first three of them.
void ListPlacesOnLines(int16_t digit, char line_kind) {
  SetTable.Erase();
  for (int16_t line = 1; line <= 9; ++line) {
    int16_t count = 0;
    for (int16_t place = 1; place <= 9; ++place) {
      const CellRef cell = CellOnLine(line_kind, line, place);
      if (Grid(cell.col, cell.row, digit) != 1) continue;
      ++count;
      if (count <= 3) SetTable(line, count) = place;
    }
    SetTable(line, 0) = count;
  }
}

void RemoveFromCell(CellRef cell, int16_t digit) { EliminateCandidate(cell.col, cell.row, digit, 0); }

}  // namespace

void ScanLinesForPatterns(int16_t method) {
  for (int16_t digit = 1; digit <= 9; ++digit) {
    for (char line_kind : {'C', 'R'}) {
      ListPlacesOnLines(digit, line_kind);
      FindLinePattern(digit, method, line_kind);
      if (logic::QuitRaisedOrPauseMenu()) return;
      // The scan ends with the first digit that changed the grid.
      if (logic::TakeStepChange()) return;
    }
  }
}

void FindLinePattern(int16_t digit, int16_t method, char line_kind) {
  logic::ClearStepFlags();
  UnitWork.Erase();
  const int16_t size = method == 8 ? 3 : 2;
  // Only the first three places of a line are listed; a longer line can
  // take part by its count alone.
  for (int16_t line = 1; line <= 9; ++line) {
    if (SetTable(line, 0) > 3) {
      SetTable(line, 1) = 0;
      SetTable(line, 2) = 0;
      SetTable(line, 3) = 0;
    }
  }
  std::array<int16_t, 3> cover{};
  std::array<int16_t, 3> base{};
  int16_t cover_count = 0;

  bool removed = false;
  for (int16_t i = 1; i <= 10 - size && !removed; ++i) {
    StepCells.Erase();
    int16_t found = 0;
    int16_t shared_place = 0;
    cover_count = 0;

    if ((method == 6 || method == 7) && SetTable(i, 0) == 2) {
      const int16_t a1 = SetTable(i, 1);
      const int16_t a2 = SetTable(i, 2);
      for (int16_t j = static_cast<int16_t>(i + 1); j <= 9; ++j) {
        if (SetTable(j, 0) != 2) continue;
        const int16_t c1 = SetTable(j, 1);
        const int16_t c2 = SetTable(j, 2);
        if (c1 == a1 && c2 == a2) {
          if (method == 6) {
            base = {i, j, 0};
            cover = {a1, a2, 0};
            cover_count = 2;
            ++found;
            SetTable(j, 0) = -2;
          }
          continue;
        }
        if (method != 7) continue;
        // The first line sharing a place is the partner. A further line that
        // shares the same place is a legal layout (the digit stands in that
        // cross line in one of them at most), so it is passed over.
        const bool first_shared = c1 == a1;
        if ((first_shared || c2 == a2) && shared_place == 0) {
          // The free ends are the places not shared.
          UnitWork(0, 0) = digit;
          UnitWork(1, 0) = first_shared ? a2 : a1;
          UnitWork(1, 1) = i;
          UnitWork(2, 0) = first_shared ? c2 : c1;
          UnitWork(2, 1) = j;
          base = {i, j, 0};
          shared_place = first_shared ? a1 : a2;
          ++found;
          SkyscraperDirection = first_shared ? "RD" : "LU";
        }
      }
    }

    if (method == 8 && SetTable(i, 0) == 2) {
      FindTripleCombination(i);
      found = BoxWork(0, 0, 0);
      if (found == 1) {
        cover = {BoxWork(0, 0, 1), BoxWork(0, 0, 2), BoxWork(0, 0, 3)};
        base = {BoxWork(0, 0, 4), BoxWork(0, 0, 5), BoxWork(0, 0, 6)};
        cover_count = 3;
      }
    }
    if (found != 1) continue;

    if (IterateLevel == 6 || IterateLevel == 8) {
      for (int16_t k = 0; k < cover_count; ++k) {
        const int16_t cover_line = cover[static_cast<std::size_t>(k)];
        for (int16_t position = 1; position <= 9; ++position) {
          if (position == base[0] || position == base[1] || position == base[2]) continue;
          // Along a cover line the positions are base-line numbers.
          RemoveFromCell(CellOnLine(line_kind, position, cover_line), digit);
        }
      }
    } else if (IterateLevel == 7) {
      EliminateSeenByBothEnds(line_kind);
    }
    removed = FollowUpChanged == 1 || EliminationMade == 1;
  }
  if (!removed) return;

  StepChanged = 1;
  FollowUpChanged = 0;
  EliminationMade = 0;
  if (StepsShown()) {
    BoxWork(0, 0, 1) = 0;
    BoxWork(0, 0, 2) = 0;
    BoxWork(0, 0, 3) = 0;
    const int16_t lines_shown = IterateLevel == 8 ? 3 : 2;
    for (int16_t k = 0; k < lines_shown; ++k) {
      const int16_t line = base[static_cast<std::size_t>(k)];
      for (int16_t slot = 1; slot <= 2; ++slot) {
        const CellRef cell = CellOnLine(line_kind, line, SetTable(line, slot));
        const int item = 4 + 2 * k + (slot - 1);
        BoxWork(0, 0, item) = cell.col;
        BoxWork(0, 1, item) = cell.row;
      }
    }
    BoxWork(0, 0, 12) = digit;
    HighlightPattern(1, line_kind);
    ShowStep(5);
    if (logic::StopAtExampleStep()) return;
    HighlightPattern(0, line_kind);
    ShowStep(9);
  }
  StepCells.Erase();
  logic::FollowUpStep(logic::Redraw::UnlessStatus);
}

void EliminateSeenByBothEnds(char line_kind) {
  EliminationMade = 0;
  const int16_t digit = UnitWork(0, 0);
  CellRef end1{};
  CellRef end2{};
  if (line_kind == 'R') {
    end1 = {UnitWork(1, 0), UnitWork(1, 1)};
    end2 = {UnitWork(2, 0), UnitWork(2, 1)};
  } else {
    end1 = {UnitWork(1, 1), UnitWork(1, 0)};
    end2 = {UnitWork(2, 1), UnitWork(2, 0)};
  }
  auto stack_of = [](const CellRef& cell) { return (cell.col + 2) / 3; };
  auto band_of = [](const CellRef& cell) { return (cell.row + 2) / 3; };
  auto first_of = [](int box) { return static_cast<int16_t>(3 * box - 2); };

  if (band_of(end1) == band_of(end2) && stack_of(end1) != stack_of(end2)) {
    // Each free end sees the other's box along its own row.
    for (int16_t col = first_of(stack_of(end2)); col <= first_of(stack_of(end2)) + 2; ++col) {
      if (col != end2.col) RemoveFromCell({col, end1.row}, digit);
    }
    for (int16_t col = first_of(stack_of(end1)); col <= first_of(stack_of(end1)) + 2; ++col) {
      if (col != end1.col) RemoveFromCell({col, end2.row}, digit);
    }
  } else if (stack_of(end1) == stack_of(end2) && band_of(end1) != band_of(end2)) {
    for (int16_t row = first_of(band_of(end2)); row <= first_of(band_of(end2)) + 2; ++row) {
      if (row != end2.row) RemoveFromCell({end1.col, row}, digit);
    }
    for (int16_t row = first_of(band_of(end1)); row <= first_of(band_of(end1)) + 2; ++row) {
      if (row != end1.row) RemoveFromCell({end2.col, row}, digit);
    }
  }
  UnitWork.Erase();
  if (EliminationMade == 1) {
    FollowUpChanged = 1;
    EliminationMade = 0;
  }
}

}  // namespace qorv
