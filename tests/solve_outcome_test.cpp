// The solve outcome: grading a logical solve by its level and StageCount,
// and the report of the solutions that the trial levels found.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/solving.h"
#include "trials/trials.h"

namespace qorv {
namespace {

using solving_test::SetUpScreen;

// A full grid that passes the solution check, so the grading cases reach a grade; kOtherGrid and
// the unfinished copy below are both made from it.
constexpr std::string_view kSolution =
    "158476293746392851293518746824763519579841362631259478987625134365184927412937685";
// The same grid with the first two digits swapped: full, but its columns A
// and B clash. Stands for a second stored solution in the paging test.
constexpr std::string_view kOtherGrid =
    "518476293746392851293518746824763519579841362631259478987625134365184927412937685";


// Reads the 81 characters row by row, index i going to column i % 9 + 1 and row i / 9 + 1, so
// index 40 is cell (5,5); a digit becomes a given, and any other character, such as '.', leaves
// the cell empty after the reset.
void FillGrid(std::string_view values) {
  ResetPuzzleState();
  for (int i = 0; i < 81; ++i) {
    const auto c = static_cast<int16_t>(i % 9 + 1);
    const auto r = static_cast<int16_t>(i / 9 + 1);
    const char ch = values[static_cast<std::size_t>(i)];
    if (ch >= '1' && ch <= '9') {
      Grid.SetValue(c, r, static_cast<int16_t>(ch - '0'));
      Grid.SetOrigin(c, r, kOriginGiven);
    }
  }
  FixAllPlacedValues();
}

class SolveOutcomeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetUpScreen();
  }
};

struct GradeCase {
  Level level;
  int16_t stage_count;
  int16_t grade;
};

TEST_F(SolveOutcomeTest, LogicalSolvesAreGradedByLevelAndStageCount) {
  // Level zero is split by StageCount: 0 to 4 give 101, 5 to 9 give 102, 10 and more give 103; at
  // level one, 2 stages give 104 and 3 give 105.
  const GradeCase cases[] = {
      {Level::Zero, 0, 101}, {Level::Zero, 4, 101},  {Level::Zero, 5, 102},  {Level::Zero, 9, 102},
      {Level::Zero, 10, 103}, {Level::Zero, 60, 103}, {Level::One, 2, 104},   {Level::One, 3, 105},
      {Level::Two, 0, 106},  {Level::Eight, 3, 112}, {Level::ForcedValues, 0, 113},
  };
  headless::SetResponder({});
  for (const GradeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << NumberOf(c.level) << " stage " << c.stage_count);
    FillGrid(kSolution);
    SolveLevel = c.level;
    StageCount = c.stage_count;
    // Reset on each pass so a grade left by the case before cannot satisfy the expectation.
    StatusCode = 0;
    ShowSolveOutcome();
    EXPECT_EQ(StatusCode, c.grade);
  }
}

// Below level 10 every grid goes through the solution check: one that breaks
// the rules, and one that is not full, are not graded.
TEST_F(SolveOutcomeTest, AGridThatIsNoSolutionIsNotGraded) {
  std::string unfinished(kSolution);
  // Indices 40 and 41 are cells (5,5) and (6,5), so the grid breaks no rule but is not full.
  unfinished[40] = '.';
  unfinished[41] = '.';
  const std::pair<std::string_view, std::string> cases[] = {{"full but clashing", std::string(kOtherGrid)},
                                                            {"two cells open", unfinished}};
  for (const auto& [name, grid] : cases) {
    SCOPED_TRACE(name);
    // The lowest level and ForcedValues are both checked, each with a fresh grid and a fresh wait
    // count.
    for (const Level level : {Level::Zero, Level::ForcedValues}) {
      FillGrid(grid);
      SolveLevel = level;
      int waits = 0;
      // Counts the key waits and answers each with T; exactly one is expected, the check's own.
      headless::SetResponder([&] {
        ++waits;
        return std::string("T");
      });
      ShowSolveOutcome();
      EXPECT_EQ(StatusCode, kStatusNotASolution);
      EXPECT_EQ(waits, 1) << "the check's own key wait";
    }
  }
}

// Stores `grid` as a solution whose try was at the test cell (col, row).
void StoreSolutionString(int16_t index, std::string_view grid, int col, int row) {
  // Stored as the 81 digits followed by the column and row, so kSolution at (5,5) is kept with
  // "55" on its end.
  SolutionStore.Write(index) = std::string(grid) + std::to_string(col) + std::to_string(row);
  // The count follows the index, so storing at 1 and then at 2 leaves two solutions.
  SolutionCount = index;
}

TEST_F(SolveOutcomeTest, OneTrialSolutionIsShownWithItsTestCellAndGraded) {
  FillGrid(std::string(81, '.'));
  StoreSolutionString(1, kSolution, 5, 5);
  SolveLevel = Level::Twelve;
  // 1234 should appear as "(1,234 trials)" on row 40.
  TrialCount = 1234;
  StatusCode = 0;
  headless::SetResponder({});  // one solution: no paging

  ShowSolveOutcome();

  EXPECT_EQ(StatusCode, 116);
  EXPECT_EQ(headless::TextAt(39, 42, 17), "1 solution found.");
  EXPECT_EQ(headless::TextAt(40, 42, 20).find("first one"), std::string::npos);
  EXPECT_EQ(headless::TextAt(40, 15, 14), "(1,234 trials)");
  // Row 5 of kSolution is 579841362, so its fifth digit, 4, is the value now in (5,5).
  EXPECT_EQ(Grid(5, 5, kValueLayer), 4);
  EXPECT_EQ(Grid(5, 5, kOriginLayer), kOriginPlaced) << "the trial colour is only drawn";
}

TEST_F(SolveOutcomeTest, SeveralSolutionsArePagedAndWrapAround) {
  FillGrid(std::string(81, '.'));
  StoreSolutionString(1, kSolution, 1, 1);
  StoreSolutionString(2, kOtherGrid, 2, 1);
  SolveLevel = Level::Ten;
  TrialSearchState = SearchState::Incomplete;
  StatusCode = 0;
  std::vector<std::string> lines_at_waits;
  // The first wait shows the summary; the first N moves to solution 2, the second N wraps back to
  // solution 1, and Q ends the paging.
  std::vector<std::string> answers{"N", "N", "Q"};
  headless::SetResponder([&]() -> std::string {
    lines_at_waits.push_back(headless::TextAt(39, 42, 40));
    // Once the answers run out, an empty key is returned; the size check below then finds any
    // extra wait.
    if (answers.empty()) return "";
    std::string key = answers.front();
    answers.erase(answers.begin());
    return key;
  });

  ShowSolveOutcome();

  EXPECT_EQ(StatusCode, 114);
  ASSERT_EQ(lines_at_waits.size(), 3u);
  EXPECT_EQ(lines_at_waits[0].substr(0, 39), "2 solutions found. Others are possible.");
  EXPECT_EQ(lines_at_waits[1].substr(0, 16), "Solution 2 of 2 ");
  EXPECT_EQ(lines_at_waits[2].substr(0, 16), "Solution 1 of 2 ");
  // kSolution starts with 1 and kOtherGrid with 5, so this tells which solution stayed on the
  // grid.
  EXPECT_EQ(Grid(1, 1, kValueLayer), 1) << "the grid holds the solution last shown";
  EXPECT_EQ(headless::TextAt(39, 34, 39), "2 solutions found. Others are possible.");
  EXPECT_EQ(headless::TextAt(40, 42, 20).find("first one"), std::string::npos);
}

TEST_F(SolveOutcomeTest, TrialCountsGetOneCommaBeforeTheLastThreeDigits) {
  const std::pair<int32_t, std::string_view> cases[] = {
      {999, "(999 trials)"}, {1000, "(1,000 trials)"}, {12345678, "(12345,678 trials)"}};
  headless::SetResponder({});
  for (const auto& [count, text] : cases) {
    FillGrid(std::string(81, '.'));
    SolutionCount = 0;
    SolveLevel = Level::Fourteen;
    TrialCount = count;
    StatusCode = 0;
    ShowSolveOutcome();
    // With no stored solution at level fourteen, the outcome is kStatusNoProgress and "No solution
    // found.".
    EXPECT_EQ(StatusCode, kStatusNoProgress);
    EXPECT_EQ(headless::TextAt(39, 42, 18), "No solution found.");
    EXPECT_EQ(headless::TextAt(40, 15, static_cast<int>(text.size())), text);
  }
}

TEST_F(SolveOutcomeTest, AFailureLeftByTheTrialsStands) {
  FillGrid(std::string(81, '.'));
  SolveLevel = Level::Thirteen;
  // A failure status already set before the outcome is shown is expected to come through
  // unchanged.
  StatusCode = kStatusTrialsFailed;
  headless::SetResponder({});
  ShowSolveOutcome();
  EXPECT_EQ(StatusCode, kStatusTrialsFailed);
}

}  // namespace
}  // namespace qorv
