// Level 1: a digit whose candidates in one unit all lie where that unit meets
// another can be removed from the rest of the other unit. The finder runs
// three stages (line in a box, box in a line, two boxes of a band or stack
// sharing two lines); the worker removes, shows and follows up each find.
#include <array>
#include <string>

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
using logic::Number;
using logic::PauseMenuIfAsked;
using logic::QuitKeyPressed;
using logic::QuitOrPauseMenu;
using logic::TakeStepChange;

// The place 1..3 of the box holding line or position x, counted along the line.
int16_t BoxPosition(int16_t x) { return static_cast<int16_t>((x - 1) / 3 + 1); }
int16_t StartOfPosition(int16_t position) { return static_cast<int16_t>(3 * (position - 1) + 1); }

bool HasCandidate(int16_t col, int16_t row, int16_t digit) { return Grid(col, row, digit) == 1; }
bool HasCandidate(CellRef cell, int16_t digit) { return HasCandidate(cell.col, cell.row, digit); }

std::string ColumnLetter(int16_t col) { return std::string(1, static_cast<char>('A' + col - 1)); }

void RemoveLockedCandidate(CellRef cell, int16_t digit) {
  EliminateCandidate(cell.col, cell.row, digit, 0);
  if (EliminationMade == 1) {
    BoxLineChanged = 1;
    EliminationMade = 0;
  }
}

bool RemovalShown() { return BoxLineChanged == 1 && StepsShown(); }

void FollowUpLockedRemoval() {
  if (BoxLineChanged != 1) return;
  StepChanged = 1;
  BoxLineChanged = 0;
  logic::FollowUpStep();
}

void FrameIfCandidate(CellRef cell, int16_t digit) {
  if (HasCandidate(cell, digit)) DrawFrame(cell.col, cell.row, 1);
}

// Stage 1 looks for a line whose candidates of the digit all stand in one
// box: gives that box's place 1..3 along the line, or 0.
int16_t OnlyBoxOnLine(char line_kind, int16_t line, int16_t digit) {
  std::array<int16_t, 4> in_segment{};
  int16_t position = 0;
  for (int16_t x = 1; x <= 9; ++x) {
    if (HasCandidate(CellOnLine(line_kind, line, x), digit)) {
      position = BoxPosition(x);
      in_segment[position] = 1;
    }
  }
  return in_segment[1] + in_segment[2] + in_segment[3] == 1 ? position : 0;
}

// Stage 3 lists, for every line of one kind, the box places along it that
// hold the digit: UnitWork(line, place) = 1. Gives false when the digit has
// no candidate left.
bool ListBoxPlacesOnLines(char line_kind, int16_t digit) {
  UnitWork.Erase();
  bool present = false;
  for (int16_t line = 1; line <= 9; ++line) {
    for (int16_t x = 1; x <= 9; ++x) {
      if (HasCandidate(CellOnLine(line_kind, line, x), digit)) {
        UnitWork(line, BoxPosition(x)) = 1;
        present = true;
      }
    }
  }
  return present;
}

// Stage 1: the digit of a line stands only in the segment the line shares
// with one box, so the rest of that box loses it.
void EliminateLineInBox(int16_t col, int16_t row, int16_t digit, char line_kind) {
  const int16_t box_col = BoxStart(col);
  const int16_t box_row = BoxStart(row);
  for (int16_t r = box_row; r <= box_row + 2; ++r) {
    for (int16_t c = box_col; c <= box_col + 2; ++c) {
      const bool outside_line = line_kind == 'C' ? c != col : r != row;
      if (outside_line) RemoveLockedCandidate({c, r}, digit);
    }
  }
  if (RemovalShown()) {
    const int16_t line = line_kind == 'C' ? col : row;
    const int16_t segment_start = line_kind == 'C' ? box_row : box_col;
    for (int16_t x = 0; x <= 2; ++x) {
      FrameIfCandidate(CellOnLine(line_kind, line, static_cast<int16_t>(segment_start + x)), digit);
    }
    ShowStep(1);
  } else {
    StepCells.Erase();
  }
  FollowUpLockedRemoval();
}

// Stage 2: the digit of the box in BoxWork stands in one of its columns
// (rows) only, so that line loses it outside the box.
void EliminateBoxInLine(int16_t digit, char line_kind) {
  const int16_t field = line_kind == 'C' ? 1 : 2;
  int16_t empty_lines = 0;
  int16_t line = 0;
  for (int16_t i = 1; i <= 3; ++i) {
    if (UnitWork(i, field) == 0) {
      ++empty_lines;
    } else {
      line = i;
    }
  }
  if (empty_lines != 2) {
    FollowUpLockedRemoval();
    return;
  }
  // The grid line through the box, and the box's place 0..2 along it (its
  // band for a column, its stack for a row).
  const bool by_column = line_kind == 'C';
  const int16_t grid_line = by_column ? BoxWork(line, 1, 13) : BoxWork(1, line, 14);
  const auto box_place = static_cast<int16_t>((BoxWork(1, 1, by_column ? 14 : 13) - 1) / 3);
  for (int16_t x = 1; x <= 9; ++x) {
    if ((x - 1) / 3 != box_place) RemoveLockedCandidate(CellOnLine(line_kind, grid_line, x), digit);
  }
  if (BoxLineChanged == 1) {
    if (StepsShown()) {
      StepMessage = Number(digit) + " is only in Box " + Number(static_cast<int16_t>(box_place + 1)) +
                    (by_column ? " in Column " + ColumnLetter(grid_line) : " in Row " + Number(grid_line));
      for (int16_t x = 1; x <= 9; ++x) FrameIfCandidate(CellOnLine(line_kind, grid_line, x), digit);
      ShowStep(1);
    } else {
      StepCells.Erase();
    }
  }
  FollowUpLockedRemoval();
}

// Stage 3: in two boxes of a stack (band) the digit keeps to the same two
// lines, so the third box loses it on those lines. UnitWork(line, position)
// says whether the line holds the digit in the box at that position.
void EliminateTwoBoxesInLines(int16_t digit, char line_kind) {
  struct Pair {
    int16_t first, second, third;
  };
  // The order of the pairs decides which find is applied in one call.
  static constexpr std::array<Pair, 3> kPairs{{{1, 2, 3}, {1, 3, 2}, {2, 3, 1}}};

  for (int16_t start = 1; start <= 7; start = static_cast<int16_t>(start + 3)) {
    const std::array<int16_t, 3> lines{start, static_cast<int16_t>(start + 1),
                                       static_cast<int16_t>(start + 2)};
    auto lines_holding = [&](int16_t position) {
      return UnitWork(lines[0], position) + UnitWork(lines[1], position) + UnitWork(lines[2], position);
    };
    for (const Pair& pair : kPairs) {
      if (lines_holding(pair.first) != 2 || lines_holding(pair.second) != 2) continue;
      for (std::size_t missing = 0; missing < 3 && BoxLineChanged == 0; ++missing) {
        const int16_t gone = lines[missing];
        const int16_t line1 = lines[missing == 0 ? 1 : 0];
        const int16_t line2 = lines[missing == 2 ? 1 : 2];
        if (UnitWork(gone, pair.first) + UnitWork(gone, pair.second) != 0) continue;
        if (UnitWork(line1, pair.third) + UnitWork(line2, pair.third) == 0) continue;
        EliminateFromThirdBox(StartOfPosition(pair.third), line1, line2, digit, line_kind);
      }
      if (BoxLineChanged != 0) break;
    }
    if (BoxLineChanged == 1) {
      FollowUpLockedRemoval();
      return;
    }
  }
}

}  // namespace

void FindLockedDigits() {
  StageCount = 1;

  // Stage 1, rows: all nine rows are scanned before any column.
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t digit = 1; digit <= 9; ++digit) {
      const int16_t position = OnlyBoxOnLine('R', row, digit);
      if (position == 0) continue;
      if (StepsShown()) {
        StepMessage = Number(digit) + " is only in Row " + Number(row) + " within Box " + Number(position);
      }
      EliminateLockedDigit(StartOfPosition(position), row, digit, 'R');
      if (QuitOrPauseMenu()) return;
      TakeStepChange();
    }
  }

  // Stage 1, columns: here the pause menu comes before the quit test, so the
  // quit test reads the key the menu left.
  for (int16_t col = 1; col <= 9; ++col) {
    for (int16_t digit = 1; digit <= 9; ++digit) {
      const int16_t position = OnlyBoxOnLine('C', col, digit);
      if (position == 0) continue;
      if (StepsShown()) {
        StepMessage = Number(digit) + " is only in Column " + ColumnLetter(col) + " within Box " +
                      Number(position);
      }
      EliminateLockedDigit(col, StartOfPosition(position), digit, 'C');
      PauseMenuIfAsked();
      if (QuitKeyPressed()) return;
      TakeStepChange();
    }
  }

  if (StepChanged == 1) PassChanged = 1;
  StepChanged = 0;
  EliminationMade = 0;
  if (PassChanged == 1) return;

  // Stage 2: each box in reading order, copied once before its digits.
  StageCount = 2;
  BoxWork.Erase();
  StepCells.Erase();
  for (int16_t top = 1; top <= 7; top = static_cast<int16_t>(top + 3)) {
    for (int16_t left = 1; left <= 7; left = static_cast<int16_t>(left + 3)) {
      for (int16_t row = top; row <= top + 2; ++row) {
        for (int16_t col = left; col <= left + 2; ++col) CopyCellToBoxWork(col, row);
      }
      for (int16_t digit = 1; digit <= 9; ++digit) {
        UnitWork.Erase();
        for (int16_t local_row = 1; local_row <= 3; ++local_row) {
          for (int16_t local_col = 1; local_col <= 3; ++local_col) {
            const int16_t flag = BoxWork(local_col, local_row, digit);
            UnitWork(local_col, 1) = static_cast<int16_t>(UnitWork(local_col, 1) + flag);
            UnitWork(local_row, 2) = static_cast<int16_t>(UnitWork(local_row, 2) + flag);
          }
        }
        EliminateLockedDigit(0, 0, digit, 'C');
        if (QuitOrPauseMenu()) return;
        EliminateLockedDigit(0, 0, digit, 'R');
        if (QuitOrPauseMenu()) return;
      }
    }
  }
  TakeStepChange();
  if (PassChanged == 1) return;

  // Stage 3: all nine digits, each pass seeing the grid the last one left.
  StageCount = 3;
  for (int16_t digit = 1; digit <= 9; ++digit) {
    for (char line_kind : {'C', 'R'}) {
      if (ListBoxPlacesOnLines(line_kind, digit)) EliminateLockedDigit(0, 0, digit, line_kind);
      if (QuitOrPauseMenu()) return;
    }
  }
  TakeStepChange();
}

void EliminateLockedDigit(int16_t col, int16_t row, int16_t digit, char line_kind) {
  EliminationMade = 0;
  BoxLineChanged = 0;
  FollowUpChanged = 0;
  switch (StageCount) {
    case 1:
      EliminateLineInBox(col, row, digit, line_kind);
      break;
    case 2:
      EliminateBoxInLine(digit, line_kind);
      break;
    case 3:
      EliminateTwoBoxesInLines(digit, line_kind);
      break;
    default:
      break;
  }
}

void EliminateFromThirdBox(int16_t box_start, int16_t line1, int16_t line2, int16_t digit, char line_kind) {
  EliminationMade = 0;
  // Entries 1-6: the two lines inside the third box; 7 on: at most twelve
  // cells to frame in the other two boxes. Entry 0 is unused (the count).
  std::array<CellRef, 19> cells{};
  int16_t count = 0;
  for (int16_t line : {line1, line2}) {
    for (int16_t x = box_start; x <= box_start + 2; ++x) {
      cells[static_cast<std::size_t>(++count)] = CellOnLine(line_kind, line, x);
    }
  }
  for (int16_t k = 1; k <= 6; ++k) RemoveLockedCandidate(cells[static_cast<std::size_t>(k)], digit);
  if (!RemovalShown()) return;

  for (int16_t start = 1; start <= 7; start = static_cast<int16_t>(start + 3)) {
    if (start == box_start) continue;
    for (int16_t x = start; x <= start + 2; ++x) {
      for (int16_t line : {line1, line2}) {
        const CellRef cell = CellOnLine(line_kind, line, x);
        if (HasCandidate(cell.col, cell.row, digit)) cells[static_cast<std::size_t>(++count)] = cell;
      }
    }
  }
  for (int16_t k = 7; k <= count; ++k) {
    const CellRef& cell = cells[static_cast<std::size_t>(k)];
    DrawFrame(cell.col, cell.row, 1);
  }
  StepMessage = Number(digit) + " must be inside these boxes.";
  ShowStep(1);
}

}  // namespace qorv
