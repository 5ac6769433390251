// Each method of levels 1 to 8 on a small candidate layout that holds exactly
// its pattern: what it removes, what it keeps, and the caption it shows.
// The methods run as in a level example, so the first shown step stays on
// the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "model_support.h"
#include "platform/headless.h"
#include "support/fixture.h"
#include "support/solving.h"

namespace qorv {
namespace {

// Takes the digit first, where EliminateCandidate takes column, row, then digit, so the layouts
// below read as "digit, place".
void Remove(int16_t digit, int16_t col, int16_t row) { EliminateCandidate(col, row, digit, 1); }

// The digit stays a candidate of column `col` only in `rows`.
void KeepInColumn(int16_t digit, int16_t col, const std::vector<int16_t>& rows) {
  // An empty `rows` list strips the digit from all nine rows of the column; the stack case uses
  // this to clear 5 from column A.
  for (int16_t row = 1; row <= 9; ++row) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) Remove(digit, col, row);
  }
}

// The row counterpart of KeepInColumn: the digit stays in row `row` only at the listed columns.
void KeepInRow(int16_t digit, int16_t row, const std::vector<int16_t>& cols) {
  for (int16_t col = 1; col <= 9; ++col) {
    if (std::find(cols.begin(), cols.end(), col) == cols.end()) Remove(digit, col, row);
  }
}

// The cell keeps exactly the candidates listed.
void SetCandidates(int16_t col, int16_t row, const std::string& digits) {
  // Each digit is looked up as its character, so the order of `digits` does not matter and an
  // empty string strips all nine candidates.
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (digits.find(static_cast<char>('0' + digit)) == std::string::npos) Remove(digit, col, row);
  }
}

// Fields follow the argument order of Grid(col, row, digit), which the test reads each one
// through.
struct Candidate {
  int16_t col;
  int16_t row;
  int16_t digit;
};

// `method` is both the level passed to RunMethod and SolveLevel; every `removed` candidate must
// read 0 afterwards and every `kept` one 1.
struct PatternCase {
  const char* name;
  int16_t method;
  std::function<void()> lay_out;
  std::string caption;
  std::vector<Candidate> removed;
  std::vector<Candidate> kept;
};

// Built afresh on each call: once for the instantiation's size and once in each test, which copies
// out its own case.
std::vector<PatternCase> Cases() {
  return {
      {"locked digit of a row inside one box", 1,
       [] { KeepInRow(5, 5, {4, 6}); },
       "5 is only in Row 5 within Box 2",
       {{4, 4, 5}, {5, 4, 5}, {6, 4, 5}, {4, 6, 5}, {5, 6, 5}, {6, 6, 5}},
       {{4, 5, 5}, {6, 5, 5}, {4, 3, 5}, {3, 4, 5}}},
      {"locked digit of a box inside one column", 1,
       [] {
         // Inside columns D to F and rows 4 to 6, 5 is left only in column E, so it goes from E1,
         // E3, E7 and E9.
         for (int16_t row = 4; row <= 6; ++row) {
           Remove(5, 4, row);
           Remove(5, 6, row);
         }
       },
       "5 is only in Box 2 in Column E",
       {{5, 1, 5}, {5, 3, 5}, {5, 7, 5}, {5, 9, 5}},
       {{5, 4, 5}, {5, 6, 5}, {4, 1, 5}}},
      {"digit locked in two boxes of a stack", 1,
       [] { KeepInColumn(5, 1, {}); },
       "5 must be inside these boxes.",
       {{2, 7, 5}, {3, 9, 5}},
       {{2, 1, 5}, {3, 6, 5}, {4, 7, 5}}},
      {"identical twins in a row", 2,
       [] {
         // A1 and B1 hold only 3 and 7, so C1 loses both and keeps 9, and the same two digits go
         // elsewhere in row 1.
         SetCandidates(1, 1, "37");
         SetCandidates(2, 1, "37");
         SetCandidates(3, 1, "379");
       },
       "Identical Twins - 3,7",
       {{3, 1, 3}, {3, 1, 7}, {9, 1, 3}, {5, 1, 7}},
       {{1, 1, 3}, {2, 1, 7}, {3, 1, 9}, {3, 2, 3}}},
      {"hidden twins in a column", 3,
       [] {
         // 2 and 6 fit column A only at rows 3 and 8, so those two cells drop their other digit: 4
         // from A3 and 1 from A8.
         KeepInColumn(2, 1, {3, 8});
         KeepInColumn(6, 1, {3, 8});
         SetCandidates(1, 3, "246");
         SetCandidates(1, 8, "126");
       },
       "Hidden Twins - 2,6",
       {{1, 3, 4}, {1, 8, 1}},
       {{1, 3, 2}, {1, 3, 6}, {1, 8, 2}, {1, 8, 6}}},
      {"exposed trio in a row", 4,
       [] {
         // B1, E1 and I1 hold only 1, 2 and 3 between them, so G1 keeps just 6 and A1 loses 2.
         SetCandidates(2, 1, "12");
         SetCandidates(5, 1, "23");
         SetCandidates(9, 1, "13");
         SetCandidates(7, 1, "136");
       },
       "Exposed Trio - 1,2,3, in Row",
       {{7, 1, 1}, {7, 1, 3}, {1, 1, 2}},
       {{7, 1, 6}, {2, 1, 1}, {9, 1, 3}, {1, 2, 1}}},
      {"X-Wing on two columns", 6,
       [] {
         // 5 sits in columns B and F only at rows 2 and 7, so it leaves every other cell of those
         // rows, such as A2, I2 and D7.
         KeepInColumn(5, 2, {2, 7});
         KeepInColumn(5, 6, {2, 7});
       },
       "X-Wing - digit 5, by Column",
       {{1, 2, 5}, {9, 2, 5}, {4, 7, 5}},
       {{2, 2, 5}, {6, 7, 5}, {1, 3, 5}}},
      {"skyscraper on two columns sharing their first place", 7,
       [] {
         // Both columns share row 1. The free ends are B5 and E6, so 3 goes from D5 and F5, which
         // share E6's box, and from A6 and C6, which share B5's box.
         KeepInColumn(3, 2, {1, 5});
         KeepInColumn(3, 5, {1, 6});
       },
       "Down Skyscraper - digit 3, by Column",
       {{4, 5, 3}, {6, 5, 3}, {1, 6, 3}, {3, 6, 3}},
       {{2, 5, 3}, {5, 6, 3}, {7, 5, 3}, {1, 5, 3}}},
      {"skyscraper on two rows sharing their second place", 7,
       [] {
         // Both rows share column I. The free ends are A2 and C8, so 3 goes from A7 and A9, which
         // share C8's box, and from C1 and C3, which share A2's box.
         KeepInRow(3, 2, {1, 9});
         KeepInRow(3, 8, {3, 9});
       },
       "Left Skyscraper - digit 3, by Row",
       {{1, 7, 3}, {1, 9, 3}, {3, 1, 3}, {3, 3, 3}},
       {{1, 2, 3}, {3, 8, 3}, {2, 7, 3}}},
      {"swordfish on three rows", 8,
       [] {
         // The three rows place 7 only in columns B, E and I, so 7 leaves those columns in every
         // other row.
         KeepInRow(7, 1, {2, 5});
         KeepInRow(7, 4, {5, 9});
         KeepInRow(7, 8, {2, 9});
       },
       "Swordfish - digit 7, by Row",
       {{2, 2, 7}, {5, 6, 7}, {9, 9, 7}},
       {{2, 1, 7}, {5, 4, 7}, {9, 8, 7}, {1, 2, 7}}},
  };
}

class LogicPatternsTest : public HeadlessTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LogicPatternsTest, FindsItsPatternRemovesAndShowsIt) {
  const PatternCase pattern = Cases()[GetParam()];
  SCOPED_TRACE(pattern.name);
  SelectFont(kBuiltInFont);
  ResetPuzzleState();
  // 729 is 81 cells times nine candidates; GridIsConsistent later checks this total against a
  // recount.
  CandidateTotal = 729;
  pattern.lay_out();
  ExampleMode = "Y";
  PauseSetting = 1;
  SolveLevel = pattern.method;

  solving_test::RunMethod(pattern.method);

  EXPECT_TRUE(model_test::GridIsConsistent());
  if (pattern.method != 1) {
    EXPECT_EQ(StatusCode, kStatusQuit) << "an example stops after its first step";
  }
  // The caption only has to appear somewhere in row 39, not fill it.
  EXPECT_NE(headless::RowText(39).find(pattern.caption), std::string::npos)
      << "row 39 reads: " << headless::RowText(39);
  for (const Candidate& c : pattern.removed) {
    EXPECT_EQ(Grid(c.col, c.row, c.digit), 0) << c.digit << " should have gone from " << c.col << "," << c.row;
  }
  for (const Candidate& c : pattern.kept) {
    EXPECT_EQ(Grid(c.col, c.row, c.digit), 1) << c.digit << " should stay in " << c.col << "," << c.row;
  }
}

// The range excludes its end, so there is exactly one test per case, numbered from 0.
INSTANTIATE_TEST_SUITE_P(EveryMethod, LogicPatternsTest, ::testing::Range<std::size_t>(0, Cases().size()));

}  // namespace
}  // namespace qorv

namespace qorv {
namespace {

// Three columns each with two places, all sharing their first place, are a
// legal layout (the digit stands in that row in at most one of them), so a
// solve must not stop on them as if the solution had failed.
TEST_F(HeadlessTest, ThirdSkyscraperLineSharingThePlaceIsNoFailure) {
  SelectFont(kBuiltInFont);
  ResetPuzzleState();
  CandidateTotal = 729;
  // All three columns share row 2, with free ends A5, B8 and C9.
  KeepInColumn(4, 1, {2, 5});
  KeepInColumn(4, 2, {2, 8});
  KeepInColumn(4, 3, {2, 9});
  // Snapshot taken after the layout, so the later check requires that the scan removed nothing.
  const int16_t total = CandidateTotal;
  PauseSetting = 3;
  SolveLevel = 7;
  IterateLevel = 7;
  ScanLinesForPatterns(7);
  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(PassChanged, 0);
  EXPECT_EQ(CandidateTotal, total) << "the free ends A5 and B8 see no other 4";
}

}  // namespace
}  // namespace qorv
