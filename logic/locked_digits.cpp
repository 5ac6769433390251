// Level 1: a digit whose candidates in one unit all lie where that unit meets
// another can be removed from the rest of the other unit. The finder runs
// three stages (line in a box, box in a line, two boxes of a band or stack
// sharing two lines); the worker removes, shows and follows up each find.
// The stages look at the grid's sets: a line's places of a digit, a box's.
#include <array>
#include <string>

#include "logic/bookkeeping.h"
#include "logic/logic.h"
#include "logic/method_steps.h"
#include "model/cells.h"
#include "model/state.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using logic::CellOnLine;
using logic::Number;
using logic::PauseMenuIfAsked;
using logic::QuitKeyPressed;
using logic::QuitOrPauseMenu;
using logic::TakeStepChange;

// The places 1..9 of a line that lie in its first, second and third box
// (the same as the places of a box's rows), by 1..3; the places of a box's
// columns likewise.
constexpr std::array<PlaceSet, 4> kSegment{PlaceSet{}, BoxRowPlaces(1), BoxRowPlaces(2), BoxRowPlaces(3)};
constexpr std::array<PlaceSet, 4> kBoxColumn{PlaceSet{}, BoxColumnPlaces(1), BoxColumnPlaces(2), BoxColumnPlaces(3)};

int16_t StartOfPosition(int16_t position) { return static_cast<int16_t>(3 * (position - 1) + 1); }

// The places of `digit` along line `line`: rows of a column for 'C', columns
// of a row for 'R'.
PlaceSet PlacesOnLine(char line_kind, int16_t line, int16_t digit) {
  return Grid.Places(line_kind == 'C' ? UnitKind::Column : UnitKind::Row, line, digit);
}

// Which of three groups of places hold a place of a set: bit 0 for the
// first group. Looked up by the set's index, as every stage asks it of every
// line.
using GroupsTable = std::array<uint8_t, PlaceSet::kIndexes>;
constexpr GroupsTable GroupsHeld(const std::array<PlaceSet, 4>& groups) {
  GroupsTable table{};
  for (std::size_t index = 0; index < table.size(); ++index) {
    for (std::size_t group = 1; group <= 3; ++group) {
      if (!(PlaceSet::FromIndex(index) & groups[group]).Empty()) {
        table[index] = static_cast<uint8_t>(table[index] | 1u << (group - 1));
      }
    }
  }
  return table;
}
// The segments of a line (the rows of a box), and the columns of a box.
constexpr GroupsTable kSegmentsHeld = GroupsHeld(kSegment);
constexpr GroupsTable kBoxColumnsHeld = GroupsHeld(kBoxColumn);

uint32_t SegmentsHeld(PlaceSet places) { return kSegmentsHeld[places.Index()]; }

std::string ColumnLetter(int16_t col) { return std::string(1, static_cast<char>('A' + col - 1)); }

// A removal of the locked digit, counted in BoxLineChanged. Only cells that
// hold the digit are visited: removing a candidate that is not there does
// nothing at all.
void RemoveLockedCandidate(CellRef cell, int16_t digit) {
  EliminateCandidate(cell.col, cell.row, digit, EliminateMode::Marked);
  if (EliminationMade == 1) {
    BoxLineChanged = 1;
    EliminationMade = 0;
  }
}

// Removes the digit along a line at the places given, in their order.
void RemoveAlongLine(char line_kind, int16_t line, PlaceSet places, int16_t digit) {
  for (const int place : places) RemoveLockedCandidate(CellOnLine(line_kind, line, static_cast<int16_t>(place)), digit);
}

bool RemovalShown() { return BoxLineChanged == 1 && StepsShown(); }

void FollowUpLockedRemoval() {
  if (BoxLineChanged != 1) return;
  StepChanged = 1;
  BoxLineChanged = 0;
  logic::FollowUpStep();
}

void FrameIfCandidate(CellRef cell, int16_t digit) {
  if (Grid.HasCandidate(cell.col, cell.row, digit)) DrawFrame(cell.col, cell.row, Frame::Blue);
}

// Every find starts with no change recorded.
void StartLockedFind() {
  EliminationMade = 0;
  BoxLineChanged = 0;
  FollowUpChanged = 0;
}

// The key checks after each find may open the pause menu, where the work
// tables may be looked at: what they hold is left before them.
bool KeyMayAct() { return logic::KeyIs('Q') || logic::KeyIs('P'); }

// The place 1..3 of the one group held, 0 unless exactly one is.
constexpr std::array<int16_t, 8> kOnlyGroup{0, 1, 2, 0, 3, 0, 0, 0};

// Stage 1 looks for a line whose candidates of the digit all stand in one
// box: gives that box's place 1..3 along the line, or 0.
int16_t OnlyBoxOnLine(char line_kind, int16_t line, int16_t digit) {
  return kOnlyGroup[SegmentsHeld(PlacesOnLine(line_kind, line, digit))];
}

// The places of the digit in the box at `position` (1..3) along a line that
// lie off the line.
PlaceSet OffLineInBox(char line_kind, int16_t line, int16_t position, int16_t digit) {
  const int band = (line - 1) / 3;
  const auto offset = static_cast<std::size_t>((line - 1) % 3 + 1);
  if (line_kind == 'C') {
    return Grid.Places(UnitKind::Box, 3 * (position - 1) + band + 1, digit) - kBoxColumn[offset];
  }
  return Grid.Places(UnitKind::Box, 3 * band + position, digit) - kSegment[offset];
}

// Stage 1: the digit of a line stands only in the segment the line shares
// with one box, so the rest of that box loses it.
void EliminateLineInBox(int16_t col, int16_t row, int16_t digit, char line_kind) {
  StartLockedFind();
  const bool by_column = line_kind == 'C';
  const PlaceSet removals = OffLineInBox(line_kind, by_column ? col : row,
                                     static_cast<int16_t>(((by_column ? row : col) - 1) / 3 + 1), digit);
  if (removals.Empty()) {
    // What a find with nothing to remove comes to.
    StepCells.Erase();
    return;
  }
  // The box's cells off the line, in reading order.
  const int box = BoxOfCell(col, row);
  for (const int place : removals) RemoveLockedCandidate(CellOfUnit(UnitKind::Box, box, place), digit);
  if (RemovalShown()) {
    const int16_t line = line_kind == 'C' ? col : row;
    const int16_t segment_start = line_kind == 'C' ? BoxStart(row) : BoxStart(col);
    for (int16_t x = 0; x <= 2; ++x) {
      FrameIfCandidate(CellOnLine(line_kind, line, static_cast<int16_t>(segment_start + x)), digit);
    }
    ShowStep(StepMode::OrangeWaitClear);
  } else {
    StepCells.Erase();
  }
  FollowUpLockedRemoval();
}

// Stage 2, one box: its places of each digit as they were when the box came
// up, and what is left of it in the tables.
struct BoxInView {
  int16_t box = 1;
  logic::PlaceSets places{};   // by digit
  logic::BoxBook book;

  void Start(int16_t of_box) {
    box = of_box;
    places = Grid.PlacesByDigit(UnitKind::Box, box);
    book.Start(box);
  }
  void Leave(int16_t digit) { book.LeaveLineCounts(places, digit); }
};

// Stage 2: the digit of the box stands in one of its columns (rows) only, so
// that line loses it outside the box.
void EliminateBoxInLine(BoxInView& view, int16_t digit, char line_kind) {
  StartLockedFind();
  const std::size_t box_places = view.places[static_cast<std::size_t>(digit)].Index();
  // Exactly one of the box's three lines holds the digit.
  const int16_t line = kOnlyGroup[line_kind == 'C' ? kBoxColumnsHeld[box_places] : kSegmentsHeld[box_places]];
  if (line == 0) return;
  // The grid line through the box, and the box's place 0..2 along it (its
  // band for a column, its stack for a row).
  const bool by_column = line_kind == 'C';
  const CellRef corner = CellOfUnit(UnitKind::Box, view.box, 1);
  const auto grid_line = static_cast<int16_t>((by_column ? corner.col : corner.row) + line - 1);
  const auto box_place = static_cast<int16_t>(((by_column ? corner.row : corner.col) - 1) / 3);
  const PlaceSet outside = PlacesOnLine(line_kind, grid_line, digit) - kSegment[box_place + 1];
  if (outside.Empty()) return;

  view.Leave(digit);
  RemoveAlongLine(line_kind, grid_line, outside, digit);
  if (BoxLineChanged == 1) {
    if (StepsShown()) {
      StepMessage = Number(digit) + " is only in Box " + Number(static_cast<int16_t>(box_place + 1)) +
                    (by_column ? " in Column " + ColumnLetter(grid_line) : " in Row " + Number(grid_line));
      for (int16_t x = 1; x <= 9; ++x) FrameIfCandidate(CellOnLine(line_kind, grid_line, x), digit);
      ShowStep(StepMode::OrangeWaitClear);
    } else {
      StepCells.Erase();
    }
  }
  FollowUpLockedRemoval();
}

// Stage 3 lists, for every line of one kind, the box places along it that
// hold the digit: bit 3 * (line - 1) + place - 1, as UnitWork(line, place).
uint32_t BoxPlacesOnLines(char line_kind, int16_t digit) {
  uint32_t bits = 0;
  for (int16_t line = 1; line <= 9; ++line) bits |= SegmentsHeld(PlacesOnLine(line_kind, line, digit)) << (3 * (line - 1));
  return bits;
}

// Stage 3 looks at the box places in pairs; their order decides which find
// is applied in one call.
struct BoxPair {
  int16_t first, second, third;
};
constexpr std::array<BoxPair, 3> kPairs{{{1, 2, 3}, {1, 3, 2}, {2, 3, 1}}};

// Whether stage 3 can find anything in one band (stack) of three lines, for
// each of its 512 layouts: bit 3 * line + place - 1 is set when line 0..2
// holds the digit in the box at place 1..3 along it.
constexpr std::array<bool, 512> kBandMayFind = [] {
  std::array<bool, 512> may{};
  for (unsigned band = 0; band < may.size(); ++band) {
    auto holds = [band](int line, int place) { return static_cast<int>(band >> (3 * line + place - 1) & 1u); };
    auto lines_holding = [&](int place) { return holds(0, place) + holds(1, place) + holds(2, place); };
    for (const BoxPair& pair : kPairs) {
      if (lines_holding(pair.first) != 2 || lines_holding(pair.second) != 2) continue;
      for (int missing = 0; missing < 3; ++missing) {
        const int line1 = missing == 0 ? 1 : 0;
        const int line2 = missing == 2 ? 1 : 2;
        if (holds(missing, pair.first) + holds(missing, pair.second) != 0) continue;
        if (holds(line1, pair.third) + holds(line2, pair.third) == 0) continue;
        may[band] = true;
      }
    }
  }
  return may;
}();

// Whether any stage can find something in one band (stack), for each of its
// 512 layouts as above. A line holding the digit in one box only is a
// stage-1 find when that box holds it on another line too; a box holding it
// on one line only is a stage-2 find when that line holds it in another box
// too; stage 3 as above. A layout without a find holds none in any stage.
constexpr std::array<bool, 512> kBandHoldsFind = [] {
  std::array<bool, 512> finds{};
  for (unsigned band = 0; band < finds.size(); ++band) {
    auto holds = [band](int line, int place) { return (band >> (3 * line + place - 1) & 1u) != 0; };
    bool find = kBandMayFind[band];
    for (int line = 0; line < 3; ++line) {
      for (int place = 1; place <= 3; ++place) {
        if (!holds(line, place)) continue;
        bool line_in_this_box_only = true;
        bool box_on_this_line_only = true;
        for (int other = 1; other <= 3; ++other) line_in_this_box_only &= other == place || !holds(line, other);
        for (int other = 0; other < 3; ++other) box_on_this_line_only &= other == line || !holds(other, place);
        find |= line_in_this_box_only != box_on_this_line_only;
      }
    }
    finds[band] = find;
  }
  return finds;
}();

// Whether no stage finds anything anywhere: the layout of every digit in
// every band and stack holds no find.
bool NothingLocked() {
  for (int digit = 1; digit <= 9; ++digit) {
    for (const UnitKind lines : {UnitKind::Column, UnitKind::Row}) {
      for (int first = 1; first <= 7; first += 3) {
        const uint32_t layout = SegmentsHeld(Grid.Places(lines, first, digit)) |
                                SegmentsHeld(Grid.Places(lines, first + 1, digit)) << 3 |
                                SegmentsHeld(Grid.Places(lines, first + 2, digit)) << 6;
        if (kBandHoldsFind[layout]) return false;
      }
    }
  }
  return true;
}

// Stage 3: in two boxes of a stack (band) the digit keeps to the same two
// lines, so the third box loses it on those lines.
void EliminateTwoBoxesInLines(uint32_t box_places, int16_t digit, char line_kind) {
  StartLockedFind();
  auto holds = [box_places](int16_t line, int16_t position) {
    return static_cast<int>(box_places >> (3 * (line - 1) + position - 1) & 1u);
  };

  for (int16_t start = 1; start <= 7; start = static_cast<int16_t>(start + 3)) {
    if (!kBandMayFind[box_places >> (3 * (start - 1)) & 0x1FFu]) continue;
    const std::array<int16_t, 3> lines{start, static_cast<int16_t>(start + 1),
                                       static_cast<int16_t>(start + 2)};
    auto lines_holding = [&](int16_t position) {
      return holds(lines[0], position) + holds(lines[1], position) + holds(lines[2], position);
    };
    for (const BoxPair& pair : kPairs) {
      if (lines_holding(pair.first) != 2 || lines_holding(pair.second) != 2) continue;
      for (std::size_t missing = 0; missing < 3 && BoxLineChanged == 0; ++missing) {
        const int16_t gone = lines[missing];
        const int16_t line1 = lines[missing == 0 ? 1 : 0];
        const int16_t line2 = lines[missing == 2 ? 1 : 2];
        if (holds(gone, pair.first) + holds(gone, pair.second) != 0) continue;
        if (holds(line1, pair.third) + holds(line2, pair.third) == 0) continue;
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

  if (!StepsShown() && logic::QuietShortcuts && !KeyMayAct() && StepChanged == 0 && PassChanged == 0 && NothingLocked()) {
    // What the three stages come to when none of them finds anything: every
    // find starts with no change recorded, stage 2 begins by erasing the step
    // cells and leaves the last box's copy and stage 3 the last digit's rows.
    StageCount = 3;
    StartLockedFind();
    logic::LeaveLockedDigitsFindingNothing(BoxPlacesOnLines('R', 9));
    return;
  }

  // Stage 1, rows: all nine rows are scanned before any column.
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t digit = 1; digit <= 9; ++digit) {
      const int16_t position = OnlyBoxOnLine('R', row, digit);
      if (position == 0) continue;
      if (StepsShown()) {
        StepMessage = Number(digit) + " is only in Row " + Number(row) + " within Box " + Number(position);
      }
      EliminateLineInBox(StartOfPosition(position), row, digit, 'R');
      if (KeyMayAct() && QuitOrPauseMenu()) return;
      if (StepChanged == 1) TakeStepChange();
    }
  }

  // Stage 1, columns: here the pause menu comes before the quit test, so the
  // quit test reads the key the menu left.
  for (int16_t col = 1; col <= 9; ++col) {
    for (int16_t digit = 1; digit <= 9; ++digit) {
      const int16_t position = OnlyBoxOnLine('C', col, digit);
      if (position == 0) continue;
      if (StepsShown()) {
        StepMessage = Number(digit) + " is only in Column " + ColumnLetter(col) + " within Box " + Number(position);
      }
      EliminateLineInBox(col, StartOfPosition(position), digit, 'C');
      if (KeyMayAct()) {
        PauseMenuIfAsked();
        if (QuitKeyPressed()) return;
      }
      if (StepChanged == 1) TakeStepChange();
    }
  }

  if (StepChanged == 1) PassChanged = 1;
  StepChanged = 0;
  EliminationMade = 0;
  if (PassChanged == 1) return;

  // Stage 2: each box in reading order, copied once before its digits.
  StageCount = 2;
  StepCells.Erase();
  BoxInView view;
  for (int16_t box = 1; box <= 9; ++box) {
    view.Start(box);
    // A box where no digit keeps to one of its lines holds no find.
    bool one_line = false;
    for (std::size_t digit = 1; digit <= 9; ++digit) {
      const std::size_t box_places = view.places[digit].Index();
      one_line = one_line || kOnlyGroup[kBoxColumnsHeld[box_places]] != 0 || kOnlyGroup[kSegmentsHeld[box_places]] != 0;
    }
    if (!one_line && !KeyMayAct() && logic::QuietShortcuts) {
      StartLockedFind();
      continue;
    }
    for (int16_t digit = 1; digit <= 9; ++digit) {
      for (char line_kind : {'C', 'R'}) {
        EliminateBoxInLine(view, digit, line_kind);
        if (KeyMayAct()) {
          view.Leave(digit);
          if (QuitOrPauseMenu()) return;
        }
      }
    }
  }
  view.Leave(9);
  TakeStepChange();
  if (PassChanged == 1) return;

  // Stage 3: all nine digits, each pass seeing the grid the last one left.
  StageCount = 3;
  for (int16_t digit = 1; digit <= 9; ++digit) {
    for (char line_kind : {'C', 'R'}) {
      const uint32_t box_places = BoxPlacesOnLines(line_kind, digit);
      logic::LeaveBoxPlacesOnLines(box_places);
      if (box_places != 0) EliminateTwoBoxesInLines(box_places, digit, line_kind);
      if (KeyMayAct() && QuitOrPauseMenu()) return;
    }
  }
  TakeStepChange();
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
        if (Grid.HasCandidate(cell.col, cell.row, digit)) cells[static_cast<std::size_t>(++count)] = cell;
      }
    }
  }
  for (int16_t k = 7; k <= count; ++k) {
    const CellRef& cell = cells[static_cast<std::size_t>(k)];
    DrawFrame(cell.col, cell.row, Frame::Blue);
  }
  StepMessage = Number(digit) + " must be inside these boxes.";
  ShowStep(StepMode::OrangeWaitClear);
}

}  // namespace qorv
