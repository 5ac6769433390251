// Level 9 and the trial levels, through the solve sequence of the main loop,
// on puzzles with outside answers: those that need guessing, those without a
// solution and those with several.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "support/data_sets.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/model_grid.h"

namespace qorv {
namespace {

bool GivensClash(const std::string& puzzle) {
  for (int a = 0; a < 81; ++a) {
    for (int b = a + 1; b < 81; ++b) {
      if (puzzle[a] < '1' || puzzle[a] != puzzle[b]) continue;
      const bool same_row = a / 9 == b / 9;
      const bool same_col = a % 9 == b % 9;
      const bool same_box = a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3;
      if (same_row || same_col || same_box) return true;
    }
  }
  return false;
}

// A full grid that keeps the givens and holds each digit once per unit.
bool SolvesPuzzle(const std::string& grid, const std::string& puzzle) {
  for (int n = 0; n < 81; ++n) {
    if (grid[n] < '1' || grid[n] > '9') return false;
    if (puzzle[n] >= '1' && puzzle[n] <= '9' && puzzle[n] != grid[n]) return false;
  }
  for (int unit = 0; unit < 27; ++unit) {
    std::set<char> seen;
    for (int k = 0; k < 9; ++k) {
      const int row = unit < 9 ? unit : unit < 18 ? k : (unit - 18) / 3 * 3 + k / 3;
      const int col = unit < 9 ? k : unit < 18 ? unit - 9 : (unit - 18) % 3 * 3 + k % 3;
      seen.insert(grid[row * 9 + col]);
    }
    if (seen.size() != 9) return false;
  }
  return true;
}

class TrialsSolveTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SelectFont(kBuiltInFont);
    // Every question is answered to go on with the trials; a list of
    // solutions and the result line are left with Q, so nothing is saved.
    headless::SetResponder([this] {
      // The last wait of a solve is the result line's: its status is the
      // outcome (the save that follows clears it).
      result_ = StatusCode;
      const std::string options = headless::RowText(42) + headless::RowText(43);
      if (options.find("Show Next") != std::string::npos) return std::string("Q");
      if (options.find("to Save results") != std::string::npos) return std::string("Q");
      return std::string("T");
    });
  }

  void Solve(const std::string& puzzle) {
    model_test::PlaceGivens(puzzle);
    PauseSetting = Pause::AtSolution;
    KeyPressed = " ";  // the key that started the solve at the puzzle prompt
    result_ = 0;
    RunSolveSequence();
  }

  int16_t result_ = 0;
};

TEST_F(TrialsSolveTest, PuzzlesBeyondLogicAreSolvedWithTheirOnlySolution) {
  for (const LabelledPuzzle& entry : ReadLabelledPuzzles('h')) {
    SCOPED_TRACE(entry.puzzle);
    Solve(entry.puzzle);
    ASSERT_GE(result_, 113) << "graded at level 9 or a trial level";
    ASSERT_LE(result_, 118);
    if (result_ == 113) {
      EXPECT_EQ(GridValues(), entry.solution);
    } else {
      ASSERT_EQ(SolutionCount, 1);
      EXPECT_EQ(SolutionStore(1).substr(0, 81), entry.solution);
      EXPECT_EQ(TrialSearchState, SearchState::AllTried) << "a complete search";
    }
  }
}

TEST_F(TrialsSolveTest, PuzzlesWithoutSolutionEndWithoutOne) {
  int tried = 0;
  for (const LabelledPuzzle& entry : ReadLabelledPuzzles('i')) {
    if (GivensClash(entry.puzzle)) continue;  // refused when entered
    SCOPED_TRACE(entry.puzzle);
    ++tried;
    Solve(entry.puzzle);
    EXPECT_EQ(SolutionCount, 0);
    // A full grid that fails its check (98) would mean a wrong placement.
    EXPECT_TRUE(result_ == kStatusTrialsFailed || result_ == kStatusDeadCell || result_ == kStatusNoProgress)
        << "status " << result_;
  }
  EXPECT_EQ(tried, 15) << "the puzzles of group i whose givens do not clash";
}

TEST_F(TrialsSolveTest, PuzzlesWithSeveralSolutionsReportDistinctValidOnes) {
  int tried = 0;
  for (const LabelledPuzzle& entry : ReadLabelledPuzzles('j')) {
    // Those with thousands of solutions keep the trial levels busy for
    // seconds; a handful with few solutions shows the same.
    if (entry.solution_count > 10) continue;
    SCOPED_TRACE(entry.puzzle);
    ++tried;
    Solve(entry.puzzle);
    ASSERT_GE(result_, 114);
    ASSERT_LE(result_, 118);
    const long expected = std::min<long>(entry.solution_count, 50);
    EXPECT_GE(SolutionCount, 2);
    EXPECT_LE(SolutionCount, expected);
    if (SolutionCount < expected) {
      EXPECT_NE(TrialSearchState, SearchState::AllTried) << "fewer found than exist: incomplete";
    }
    std::set<std::string> found;
    for (int16_t k = 1; k <= SolutionCount; ++k) {
      const std::string solution = SolutionStore(k).substr(0, 81);
      EXPECT_TRUE(SolvesPuzzle(solution, entry.puzzle)) << solution;
      found.insert(solution);
    }
    EXPECT_EQ(found.size(), static_cast<std::size_t>(SolutionCount)) << "solutions are distinct";
  }
  EXPECT_EQ(tried, 8) << "the puzzles of group j with at most 10 solutions";
}

}  // namespace
}  // namespace qorv
