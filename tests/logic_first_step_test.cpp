// The first step each method of levels 0 to 8 finds on a small candidate
// layout, exactly as the user sees it: the text in the message panel, the
// cells framed in blue and in orange, the candidates removed and the digits
// placed; then the texts of the steps that follow in the same call and
// StageCount. Layouts that hold two finds show the scan order (rows before
// columns, boxes in reading order, the stages of the locked digits, columns
// before rows for the line patterns); the negative layouts hold what looks
// like a pattern but is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/model_grid.h"
#include "support/solving.h"

namespace qorv {
namespace {

// ---- Layouts: a grid with every candidate, then some of them removed -----

void Remove(int16_t digit, int16_t col, int16_t row) { EliminateCandidate(col, row, digit, EliminateMode::Silent); }

bool Listed(const std::vector<int16_t>& places, int16_t place) {
  return std::find(places.begin(), places.end(), place) != places.end();
}

// The digit stays a candidate of the line (or box) only at the places listed.
void KeepInColumn(int16_t digit, int16_t col, const std::vector<int16_t>& rows) {
  for (int16_t row = 1; row <= 9; ++row) {
    if (!Listed(rows, row)) Remove(digit, col, row);
  }
}

void KeepInRow(int16_t digit, int16_t row, const std::vector<int16_t>& cols) {
  for (int16_t col = 1; col <= 9; ++col) {
    if (!Listed(cols, col)) Remove(digit, col, row);
  }
}

// Boxes 1..9 in reading order, positions 1..9 row by row inside the box.
void KeepInBox(int16_t digit, int16_t box, const std::vector<int16_t>& positions) {
  const auto left = static_cast<int16_t>(3 * ((box - 1) % 3) + 1);
  const auto top = static_cast<int16_t>(3 * ((box - 1) / 3) + 1);
  for (int16_t k = 1; k <= 9; ++k) {
    if (!Listed(positions, k)) {
      Remove(digit, static_cast<int16_t>(left + (k - 1) % 3), static_cast<int16_t>(top + (k - 1) / 3));
    }
  }
}

// The cell keeps exactly the candidates listed, e.g. "37".
void SetCandidates(int16_t col, int16_t row, std::string_view digits) {
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (digits.find(static_cast<char>('0' + digit)) == std::string_view::npos) Remove(digit, col, row);
  }
}

// ---- What a shown step looks like ----------------------------------------

std::string CellName(int16_t col, int16_t row) {
  return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
}

// "B2 F2" as a set of cell names.
std::set<std::string> Cells(std::string_view names) {
  std::set<std::string> cells;
  std::istringstream in{std::string(names)};
  for (std::string name; in >> name;) cells.insert(name);
  return cells;
}

// "=5 D3 -5 D1 D2 -37 C1": a token "=d" places d in the cells that follow it,
// "-ds" removes each digit of ds from them. Written as "D3=5", "C1-3".
std::set<std::string> Changes(std::string_view text) {
  std::set<std::string> changes;
  std::istringstream in{std::string(text)};
  char kind = '-';
  std::string digits;
  for (std::string token; in >> token;) {
    if (token[0] == '=' || token[0] == '-') {
      kind = token[0];
      digits = token.substr(1);
      continue;
    }
    for (char digit : digits) changes.insert(token + kind + digit);
  }
  return changes;
}

std::string Joined(const std::set<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// The colour of a cell's frame, read from the top bar the frame paints.
int FrameColour(int16_t col, int16_t row) {
  return headless::PixelAt(GridLeft + CellWidth * (col - 1) + CellWidth / 2, GridTop + CellHeight * (row - 1) + 4);
}

struct GridState {
  std::array<int16_t, 81> values{};
  std::array<std::array<int16_t, 10>, 81> flags{};
};

GridState ReadGrid() {
  GridState state;
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      const auto n = static_cast<std::size_t>((row - 1) * 9 + col - 1);
      state.values[n] = Grid(col, row, kValueLayer);
      for (int16_t digit = 1; digit <= 9; ++digit) state.flags[n][static_cast<std::size_t>(digit)] = Grid(col, row, digit);
    }
  }
  return state;
}

struct ShownStep {
  std::string message;  // StepMessage
  std::string panel;    // the screen at row 39 from column 43, as long as the message
  std::set<std::string> blue;
  std::set<std::string> orange;
  std::set<std::string> listed;   // StepCells
  std::set<std::string> changes;  // against the layout
};

ShownStep ReadShownStep(const GridState& before) {
  ShownStep step;
  step.message = StepMessage;
  step.panel = headless::TextAt(39, 43, static_cast<int>(StepMessage.size()));
  const GridState now = ReadGrid();
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      const std::string name = CellName(col, row);
      const int colour = FrameColour(col, row);
      if (colour == 1) step.blue.insert(name);
      if (colour == 12) step.orange.insert(name);
      const auto n = static_cast<std::size_t>((row - 1) * 9 + col - 1);
      if (now.values[n] != before.values[n]) {
        step.changes.insert(name + "=" + std::to_string(now.values[n]));
        continue;
      }
      for (int16_t digit = 1; digit <= 9; ++digit) {
        const auto d = static_cast<std::size_t>(digit);
        if (before.flags[n][d] == 1 && now.flags[n][d] == 0) step.changes.insert(name + "-" + std::to_string(digit));
      }
    }
  }
  for (int16_t k = 1; k <= StepCells(0, 0); ++k) step.listed.insert(CellName(StepCells(k, 1), StepCells(k, 2)));
  return step;
}

// ---- The table -------------------------------------------------------------

struct FirstStepCase {
  const char* name;
  Method method;   // IterateLevel, the method run once
  Level level;     // SolveLevel while it runs
  std::function<void()> lay_out;
  // The first step; an empty message: no step at all, nothing changed.
  std::string message = "";
  std::string blue = "";
  std::string orange = "";
  std::string changes = "";
  // The texts of every step of the call, the first included (empty: the
  // first only).
  std::vector<std::string> all_messages = {};
  int16_t stage_count = -1;  // after the call; -1 where it does not matter
};

void PrintTo(const FirstStepCase& c, std::ostream* os) { *os << c.name; }

std::vector<FirstStepCase> Cases() {
  // The third place of a line is given to a Swordfish base line.
  const auto swordfish_rows = [](std::vector<int16_t> first) {
    KeepInRow(7, 1, first);
    KeepInRow(7, 4, {5, 9});
    KeepInRow(7, 8, {2, 9});
  };
  const std::string swordfish_columns_bei =
      "B2 B3 B5 B6 B7 B9 E2 E3 E5 E6 E7 E9 I2 I3 I5 I6 I7 I9";
  return {
      // Level 0: rows, then columns, then boxes in reading order.
      {"level 0: a row single comes before column and box singles", Method::DigitsAppearingOnce, Level::Zero,
       [] {
         KeepInRow(5, 3, {4});
         KeepInColumn(1, 1, {6});
         KeepInBox(2, 9, {5});
       },
       "5 only appears once in row 3", "D3", "D1 D2 D4 D5 D6 D7 D8 D9 E1 F1 E2 F2",
       "=5 D3 -5 D1 D2 D4 D5 D6 D7 D8 D9 E1 F1 E2 F2",
       {"5 only appears once in row 3", "1 only appears once in column A", "2 only appears once in the box"}, 3},
      {"level 0: boxes in reading order, box 2 before box 4", Method::DigitsAppearingOnce, Level::Zero,
       [] {
         KeepInBox(3, 4, {5});
         KeepInBox(8, 2, {2});
       },
       "8 only appears once in the box", "E1", "A1 B1 C1 G1 H1 I1 E4 E5 E6 E7 E8 E9",
       "=8 E1 -8 A1 B1 C1 G1 H1 I1 E4 E5 E6 E7 E8 E9",
       {"8 only appears once in the box", "3 only appears once in the box"}, 2},
      {"level 0's method run at a higher level counts nothing", Method::DigitsAppearingOnce, Level::Three,
       [] {
         KeepInBox(3, 4, {5});
         KeepInBox(8, 2, {2});
       },
       "8 only appears once in the box", "E1", "A1 B1 C1 G1 H1 I1 E4 E5 E6 E7 E8 E9",
       "=8 E1 -8 A1 B1 C1 G1 H1 I1 E4 E5 E6 E7 E8 E9",
       {"8 only appears once in the box", "3 only appears once in the box"}, 0},

      // Level 1, stage 1: all rows before any column.
      {"locked digits: a row's digit inside one box comes before a column's", Method::LockedDigits, Level::One,
       [] {
         KeepInColumn(1, 1, {1, 2});
         KeepInRow(9, 9, {7, 8});
       },
       "9 is only in Row 9 within Box 3", "G9 H9", "G7 H7 I7 G8 H8 I8", "-9 G7 H7 I7 G8 H8 I8",
       {"9 is only in Row 9 within Box 3", "1 is only in Column A within Box 1"}, 1},
      {"locked digits: a column's digit inside one box", Method::LockedDigits, Level::One, [] { KeepInColumn(5, 5, {4, 6}); },
       "5 is only in Column E within Box 2", "E4 E6", "D4 F4 D5 F5 D6 F6", "-5 D4 F4 D5 F5 D6 F6", {}, 1},
      {"locked digits: stage 1 ends the call before stage 2 is tried", Method::LockedDigits, Level::One,
       [] {
         KeepInRow(9, 9, {7, 8});
         for (int16_t row = 4; row <= 6; ++row) {
           Remove(5, 4, row);
           Remove(5, 6, row);
         }
       },
       "9 is only in Row 9 within Box 3", "G9 H9", "G7 H7 I7 G8 H8 I8", "-9 G7 H7 I7 G8 H8 I8",
       {"9 is only in Row 9 within Box 3"}, 1},
      // Stage 2: a box's digit inside one of its columns (tried first) or rows.
      {"locked digits: a box's digit inside one column", Method::LockedDigits, Level::One,
       [] {
         for (int16_t row = 4; row <= 6; ++row) {
           Remove(5, 4, row);
           Remove(5, 6, row);
         }
       },
       "5 is only in Box 2 in Column E", "E4 E5 E6", "E1 E2 E3 E7 E8 E9", "-5 E1 E2 E3 E7 E8 E9",
       {"5 is only in Box 2 in Column E"}, 2},
      {"locked digits: a box's digit inside one row", Method::LockedDigits, Level::One,
       [] {
         for (int16_t col = 4; col <= 6; ++col) {
           Remove(5, col, 4);
           Remove(5, col, 6);
         }
       },
       "5 is only in Box 2 in Row 5", "D5 E5 F5", "A5 B5 C5 G5 H5 I5", "-5 A5 B5 C5 G5 H5 I5",
       {"5 is only in Box 2 in Row 5"}, 2},
      {"locked digits: a box's digit in one cell goes from its column first", Method::LockedDigits, Level::One,
       [] { KeepInBox(5, 5, {5}); },
       "5 is only in Box 2 in Column E", "E5", "E1 E2 E3 E7 E8 E9", "-5 E1 E2 E3 E7 E8 E9",
       {"5 is only in Box 2 in Column E", "5 is only in Box 2 in Row 5"}, 2},
      {"locked digits: stage 2 ends the call before stage 3 is tried", Method::LockedDigits, Level::One,
       [] {
         KeepInColumn(5, 1, {});
         for (int16_t row = 4; row <= 6; ++row) {
           Remove(7, 4, row);
           Remove(7, 6, row);
         }
       },
       "7 is only in Box 2 in Column E", "E4 E5 E6", "E1 E2 E3 E7 E8 E9", "-7 E1 E2 E3 E7 E8 E9",
       {"7 is only in Box 2 in Column E"}, 2},
      // Stage 3: two boxes of a stack (band) share two lines; columns first.
      {"locked digits: two boxes of a stack confine the digit to two columns", Method::LockedDigits, Level::One,
       [] { KeepInColumn(5, 1, {}); },
       "5 must be inside these boxes.", "B1 C1 B2 C2 B3 C3 B4 C4 B5 C5 B6 C6", "B7 C7 B8 C8 B9 C9",
       "-5 B7 C7 B8 C8 B9 C9", {"5 must be inside these boxes."}, 3},
      {"locked digits: stage 3 looks at the columns before the rows", Method::LockedDigits, Level::One,
       [] {
         KeepInColumn(5, 1, {});
         KeepInRow(5, 1, {});
       },
       "5 must be inside these boxes.", "B2 C2 B3 C3 B4 C4 B5 C5 B6 C6", "B7 C7 B8 C8 B9 C9",
       "-5 B7 C7 B8 C8 B9 C9", {"5 must be inside these boxes.", "5 must be inside these boxes."}, 3},

      // Level 2: identical groups; rows, then columns, then boxes.
      {"identical twins in a row", Method::IdenticalGroups, Level::Two,
       [] {
         SetCandidates(1, 1, "37");
         SetCandidates(2, 1, "37");
         SetCandidates(3, 1, "379");
       },
       "Identical Twins - 3,7", "A1 B1", "C1 D1 E1 F1 G1 H1 I1", "-37 C1 D1 E1 F1 G1 H1 I1"},
      {"identical triplets in a row", Method::IdenticalGroups, Level::Two,
       [] {
         for (int16_t col = 1; col <= 3; ++col) SetCandidates(col, 2, "147");
       },
       "Identical Triplets - 1,4,7", "A2 B2 C2", "D2 E2 F2 G2 H2 I2", "-147 D2 E2 F2 G2 H2 I2"},
      {"identical quadruplets in a column", Method::IdenticalGroups, Level::Two,
       [] {
         for (int16_t row = 1; row <= 4; ++row) SetCandidates(3, row, "2468");
       },
       "Identical Quadruplets - 2,4,6,8", "C1 C2 C3 C4", "C5 C6 C7 C8 C9", "-2468 C5 C6 C7 C8 C9"},
      {"three cells with the same pair count as twins from the second", Method::IdenticalGroups, Level::Two,
       [] {
         for (int16_t col = 1; col <= 3; ++col) SetCandidates(col, 1, "37");
       },
       "Identical Twins - 3,7", "A1 B1 C1", "D1 E1 F1 G1 H1 I1", "-37 D1 E1 F1 G1 H1 I1"},
      {"groups: a row is scanned before a column", Method::IdenticalGroups, Level::Two,
       [] {
         SetCandidates(9, 5, "49");
         SetCandidates(9, 6, "49");
         SetCandidates(1, 8, "12");
         SetCandidates(2, 8, "12");
       },
       "Identical Twins - 1,2", "A8 B8", "C8 D8 E8 F8 G8 H8 I8", "-12 C8 D8 E8 F8 G8 H8 I8",
       {"Identical Twins - 1,2"}},

      // Level 3: hidden twins and triplets, their cells framed in blue.
      {"hidden twins in a column", Method::HiddenGroups, Level::Three,
       [] {
         KeepInColumn(2, 1, {3, 8});
         KeepInColumn(6, 1, {3, 8});
         SetCandidates(1, 3, "246");
         SetCandidates(1, 8, "126");
       },
       "Hidden Twins - 2,6", "A3 A8", "", "-4 A3 -1 A8"},
      {"hidden triplets in a row", Method::HiddenGroups, Level::Three,
       [] {
         for (int16_t digit : {2, 5, 8}) KeepInRow(digit, 4, {1, 4, 7});
       },
       "Hidden Triplets - 2,5,8", "A4 D4 G4", "", "-134679 A4 D4 G4"},

      // Level 4: exposed trios.
      {"exposed trio in a row", Method::ExposedTrio, Level::Four,
       [] {
         SetCandidates(2, 1, "12");
         SetCandidates(5, 1, "23");
         SetCandidates(9, 1, "13");
         SetCandidates(7, 1, "136");
       },
       "Exposed Trio - 1,2,3, in Row", "B1 E1 I1", "A1 C1 D1 F1 G1 H1", "-123 A1 C1 D1 F1 H1 -13 G1"},
      {"exposed trio in a box", Method::ExposedTrio, Level::Four,
       [] {
         SetCandidates(7, 7, "45");
         SetCandidates(8, 8, "56");
         SetCandidates(9, 9, "46");
       },
       "Exposed Trio - 4,5,6, in Box", "G7 H8 I9", "H7 I7 G8 I8 G9 H9", "-456 H7 I7 G8 I8 G9 H9"},
      {"exposed trio in the last three cells of a row", Method::ExposedTrio, Level::Four,
       [] {
         SetCandidates(7, 1, "12");
         SetCandidates(8, 1, "23");
         SetCandidates(9, 1, "13");
       },
       "Exposed Trio - 1,2,3, in Row", "G1 H1 I1", "A1 B1 C1 D1 E1 F1", "-123 A1 B1 C1 D1 E1 F1"},
      {"no exposed trio when the base pairs first with another cell", Method::ExposedTrio, Level::Four,
       [] {
         SetCandidates(2, 1, "12");
         SetCandidates(3, 1, "14");
         SetCandidates(5, 1, "23");
         SetCandidates(9, 1, "13");
       },
       ""},

      // Level 5: hidden trios; the cells that lose candidates are the
      // trio's own, framed in blue only.
      {"hidden trio in a box", Method::HiddenTrio, Level::Five,
       [] {
         KeepInBox(4, 1, {1, 5});
         KeepInBox(6, 1, {5, 9});
         KeepInBox(8, 1, {1, 9});
       },
       "Hidden Trio - 4,6,8, in Box", "A1 B2 C3", "", "-123579 A1 B2 C3"},
      {"hidden trio in a column", Method::HiddenTrio, Level::Five,
       [] {
         KeepInColumn(1, 4, {2, 5});
         KeepInColumn(3, 4, {5, 8});
         KeepInColumn(9, 4, {2, 8});
       },
       "Hidden Trio - 1,3,9, in Column", "D2 D5 D8", "", "-245678 D2 D5 D8"},

      {"hidden trio of the three highest digits", Method::HiddenTrio, Level::Five,
       [] {
         KeepInColumn(7, 4, {2, 5});
         KeepInColumn(8, 4, {5, 8});
         KeepInColumn(9, 4, {2, 8});
       },
       "Hidden Trio - 7,8,9, in Column", "D2 D5 D8", "", "-123456 D2 D5 D8"},

      // Level 6: X-Wing; for each digit the columns, then the rows.
      {"X-Wing on two columns", Method::XWing, Level::Six,
       [] {
         KeepInColumn(5, 2, {2, 7});
         KeepInColumn(5, 6, {2, 7});
       },
       "X-Wing - digit 5, by Column", "B2 F2 B7 F7", "A2 C2 D2 E2 G2 H2 I2 A7 C7 D7 E7 G7 H7 I7",
       "-5 A2 C2 D2 E2 G2 H2 I2 A7 C7 D7 E7 G7 H7 I7"},
      {"X-Wing on two rows", Method::XWing, Level::Six,
       [] {
         KeepInRow(4, 3, {3, 7});
         KeepInRow(4, 8, {3, 7});
       },
       "X-Wing - digit 4, by Row", "C3 G3 C8 G8", "C1 C2 C4 C5 C6 C7 C9 G1 G2 G4 G5 G6 G7 G9",
       "-4 C1 C2 C4 C5 C6 C7 C9 G1 G2 G4 G5 G6 G7 G9"},
      {"line patterns: a digit's columns come before its rows", Method::XWing, Level::Six,
       [] {
         KeepInRow(5, 4, {4, 8});
         KeepInRow(5, 9, {4, 8});
         KeepInColumn(5, 2, {2, 7});
         KeepInColumn(5, 6, {2, 7});
       },
       "X-Wing - digit 5, by Column", "B2 F2 B7 F7", "A2 C2 D2 E2 G2 H2 I2 A7 C7 D7 E7 G7 H7 I7",
       "-5 A2 C2 D2 E2 G2 H2 I2 A7 C7 D7 E7 G7 H7 I7", {"X-Wing - digit 5, by Column"}},
      {"line patterns: a lower digit's rows come before a higher digit's columns", Method::XWing, Level::Six,
       [] {
         KeepInColumn(5, 2, {2, 7});
         KeepInColumn(5, 6, {2, 7});
         KeepInRow(2, 3, {3, 7});
         KeepInRow(2, 8, {3, 7});
       },
       "X-Wing - digit 2, by Row", "C3 G3 C8 G8", "C1 C2 C4 C5 C6 C7 C9 G1 G2 G4 G5 G6 G7 G9",
       "-2 C1 C2 C4 C5 C6 C7 C9 G1 G2 G4 G5 G6 G7 G9", {"X-Wing - digit 2, by Row"}},
      {"three columns with the same two places are no X-Wing", Method::XWing, Level::Six,
       [] {
         for (int16_t col : {2, 5, 8}) KeepInColumn(5, col, {2, 5});
         KeepInColumn(7, 4, {4, 8});
         KeepInColumn(7, 7, {4, 8});
       },
       "X-Wing - digit 7, by Column", "D4 G4 D8 G8", "A4 B4 C4 E4 F4 H4 I4 A8 B8 C8 E8 F8 H8 I8",
       "-7 A4 B4 C4 E4 F4 H4 I4 A8 B8 C8 E8 F8 H8 I8", {"X-Wing - digit 7, by Column"}},
      {"an X-Wing that removes nothing is passed over", Method::XWing, Level::Six,
       [] {
         KeepInColumn(5, 2, {2, 7});
         KeepInColumn(5, 6, {2, 7});
         KeepInRow(5, 2, {2, 6});
         KeepInRow(5, 7, {2, 6});
         KeepInColumn(5, 4, {4, 8});
         KeepInColumn(5, 8, {4, 8});
       },
       "X-Wing - digit 5, by Column", "D4 H4 D8 H8", "A4 C4 E4 G4 I4 A8 C8 E8 G8 I8",
       "-5 A4 C4 E4 G4 I4 A8 C8 E8 G8 I8", {"X-Wing - digit 5, by Column"}},

      // Level 7: Skyscrapers, the word naming where the free ends lie.
      {"skyscraper on two columns sharing their first place", Method::Skyscraper, Level::Seven,
       [] {
         KeepInColumn(3, 2, {1, 5});
         KeepInColumn(3, 5, {1, 6});
       },
       "Down Skyscraper - digit 3, by Column", "B1 B5 E1 E6", "D5 F5 A6 C6", "-3 D5 F5 A6 C6"},
      {"skyscraper on two columns sharing their second place", Method::Skyscraper, Level::Seven,
       [] {
         KeepInColumn(3, 2, {1, 5});
         KeepInColumn(3, 5, {3, 5});
       },
       "Up Skyscraper - digit 3, by Column", "B1 B5 E3 E5", "D1 F1 A3 C3", "-3 D1 F1 A3 C3"},
      {"skyscraper on two rows sharing their second place", Method::Skyscraper, Level::Seven,
       [] {
         KeepInRow(3, 2, {1, 9});
         KeepInRow(3, 8, {3, 9});
       },
       "Left Skyscraper - digit 3, by Row", "A2 I2 C8 I8", "A7 A9 C1 C3", "-3 A7 A9 C1 C3"},
      {"skyscraper on two rows sharing their first place", Method::Skyscraper, Level::Seven,
       [] {
         KeepInRow(3, 2, {1, 5});
         KeepInRow(3, 4, {1, 6});
       },
       "Right Skyscraper - digit 3, by Row", "A2 E2 A4 F4", "E5 E6 F1 F3", "-3 E5 E6 F1 F3"},
      {"no skyscraper when the shared place is first in one line and second in the other", Method::Skyscraper, Level::Seven,
       [] {
         KeepInRow(3, 4, {2, 6});
         KeepInRow(3, 5, {6, 9});
       },
       ""},
      {"a skyscraper whose free ends see no common cell removes nothing", Method::Skyscraper, Level::Seven,
       [] {
         KeepInColumn(3, 1, {2, 9});
         KeepInColumn(3, 5, {8, 9});
       },
       ""},

      // Level 8: Swordfish, found from its lowest line with two places.
      {"swordfish on three rows", Method::Swordfish, Level::Eight, [=] { swordfish_rows({2, 5}); }, "Swordfish - digit 7, by Row",
       "B1 E1 E4 I4 B8 I8", swordfish_columns_bei, "-7 " + swordfish_columns_bei},
      {"swordfish on three columns", Method::Swordfish, Level::Eight,
       [] {
         KeepInColumn(6, 1, {2, 5});
         KeepInColumn(6, 4, {5, 9});
         KeepInColumn(6, 8, {2, 9});
       },
       "Swordfish - digit 6, by Column", "A2 A5 D5 D9 H2 H9",
       "B2 C2 E2 F2 G2 I2 B5 C5 E5 F5 G5 I5 B9 C9 E9 F9 G9 I9",
       "-6 B2 C2 E2 F2 G2 I2 B5 C5 E5 F5 G5 I5 B9 C9 E9 F9 G9 I9"},
      {"a swordfish line with a third place frames only its first two", Method::Swordfish, Level::Eight,
       [] {
         KeepInRow(7, 1, {2, 5});
         KeepInRow(7, 4, {2, 5, 9});
         KeepInRow(7, 8, {5, 9});
       },
       "Swordfish - digit 7, by Row", "B1 E1 B4 E4 E8 I8", swordfish_columns_bei, "-7 " + swordfish_columns_bei},
      {"no swordfish when its lowest line has three places", Method::Swordfish, Level::Eight, [=] { swordfish_rows({2, 5, 9}); }, ""},
  };
}

class FirstStepTest : public HeadlessTest, public ::testing::WithParamInterface<FirstStepCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }

  // A fresh grid with every candidate, laid out, drawn, and the method's
  // level set.
  void LayOut(const FirstStepCase& c) {
    PauseSetting = Pause::WithinLevel;
    ResetPuzzleState();
    FixAllPlacedValues();
    c.lay_out();
    SolveLevel = c.level;
    IterateLevel = c.method;
    StageCount = 0;
    StatusCode = 0;
    KeyPressed = "";
    DrawFrame(1, 1, Frame::EmptyGrid);
    DrawGrid(1, 1, GridDraw::Everything);
  }
};

TEST_P(FirstStepTest, ShowsTheFirstStepItsMethodFinds) {
  const FirstStepCase& c = GetParam();
  LayOut(c);
  const GridState before = ReadGrid();
  std::vector<ShownStep> steps;
  headless::SetResponder([&] {
    steps.push_back(ReadShownStep(before));
    return std::string(" ");
  });

  solving_test::RunMethod(c.method);

  EXPECT_TRUE(model_test::GridIsConsistent());
  EXPECT_EQ(StatusCode, kStatusCarryOn);
  if (c.message.empty()) {
    EXPECT_TRUE(steps.empty()) << "first step shown: " << steps.front().message;
    EXPECT_EQ(PassChanged, 0);
    const GridState after = ReadGrid();
    EXPECT_TRUE(after.values == before.values && after.flags == before.flags) << "the grid changed";
    return;
  }
  ASSERT_FALSE(steps.empty()) << "no step was shown";
  EXPECT_EQ(PassChanged, 1);
  const ShownStep& first = steps.front();
  EXPECT_EQ(first.message, c.message);
  EXPECT_EQ(first.panel, c.message) << "the text in the message panel";
  EXPECT_EQ(Joined(first.blue), Joined(Cells(c.blue))) << "cells framed in blue";
  EXPECT_EQ(Joined(first.orange), Joined(Cells(c.orange))) << "cells framed in orange";
  // Hidden groups frame the cells they list in blue; every other step frames
  // its listed cells in orange.
  EXPECT_EQ(Joined(first.listed), Joined(c.method == Method::HiddenGroups ? first.blue : first.orange)) << "StepCells";
  EXPECT_EQ(Joined(first.changes), Joined(Changes(c.changes))) << "what the step changed";
  if (!c.all_messages.empty()) {
    std::vector<std::string> messages;
    for (const ShownStep& step : steps) messages.push_back(step.message);
    EXPECT_EQ(messages, c.all_messages);
  }
  if (c.stage_count >= 0) {
    EXPECT_EQ(StageCount, c.stage_count);
  }
}

// A level example runs the same method with ExampleMode "Y": nothing waits,
// the first step stays on the screen, and every method but the locked digits
// stops there with kStatusQuit (the locked digits finish their stage).
TEST_P(FirstStepTest, AsALevelExampleStopsAtItsFirstStepWithoutWaiting) {
  const FirstStepCase& c = GetParam();
  LayOut(c);
  ExampleMode = "Y";
  headless::SetResponder({});  // any wait throws

  solving_test::RunMethod(c.method);

  EXPECT_TRUE(model_test::GridIsConsistent());
  if (c.message.empty()) {
    EXPECT_EQ(StatusCode, kStatusCarryOn);
    return;
  }
  if (c.method == Method::LockedDigits) {
    EXPECT_EQ(StatusCode, kStatusCarryOn);
    const std::string last = c.all_messages.empty() ? c.message : c.all_messages.back();
    EXPECT_EQ(StepMessage, last);
    EXPECT_EQ(StageCount, c.stage_count);
  } else {
    EXPECT_EQ(StatusCode, kStatusQuit);
    EXPECT_EQ(StepMessage, c.message);
    EXPECT_EQ(headless::TextAt(39, 43, static_cast<int>(c.message.size())), c.message);
    for (const std::string& cell : Cells(c.blue)) {
      EXPECT_EQ(FrameColour(static_cast<int16_t>(cell[0] - 'A' + 1), static_cast<int16_t>(cell[1] - '0')), 1)
          << cell << " keeps its blue frame";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels0To8, FirstStepTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return std::to_string(info.index) + "_" + TestNameOf(info.param.name);
});

// Three columns each with two places, all sharing their first place, are a
// legal layout (the digit stands in that row in at most one of them), so a
// solve must not stop on them as if the solution had failed.
TEST_F(HeadlessTest, ThirdSkyscraperLineSharingThePlaceIsNoFailure) {
  SelectFont(kBuiltInFont);
  ResetPuzzleState();
  CandidateTotal = 729;
  KeepInColumn(4, 1, {2, 5});
  KeepInColumn(4, 2, {2, 8});
  KeepInColumn(4, 3, {2, 9});
  const int16_t total = CandidateTotal;
  PauseSetting = Pause::AtLevelNine;
  SolveLevel = Level::Seven;
  IterateLevel = Method::Skyscraper;
  ScanLinesForPatterns(Method::Skyscraper);
  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(PassChanged, 0);
  EXPECT_EQ(CandidateTotal, total) << "the free ends A5 and B8 see no other 4";
}

}  // namespace
}  // namespace qorv
