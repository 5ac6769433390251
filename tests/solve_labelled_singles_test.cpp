// Checked against outside answers: every singles-only puzzle of the labelled
// set (group a) is solved at level 0, graded 101 to 103, with the solution
// the independent solvers list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/logic.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/data_sets.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/solving.h"
#include "trials/trials.h"

namespace qorv {
namespace {

class LabelledSinglesTest : public HeadlessTest {};

TEST_F(LabelledSinglesTest, EveryGroupAPuzzleIsSolvedAtLevelZeroWithTheListedSolution) {
  const std::vector<LabelledPuzzle> puzzles = ReadLabelledPuzzles('a');
  ASSERT_EQ(puzzles.size(), 20u);
  solving_test::SetUpScreen();
  headless::SetResponder({});  // at pause 3 nothing may wait

  for (const LabelledPuzzle& p : puzzles) {
    SCOPED_TRACE(p.puzzle);
    solving_test::SetUpSolve(p.puzzle, Pause::AtLevelNine);
    RunLogicLevels();
    ASSERT_EQ(StatusCode, 0);
    ShowSolveOutcome();

    EXPECT_EQ(SolveLevel, Level::Zero);
    EXPECT_GE(StatusCode, 101);
    EXPECT_LE(StatusCode, 103);
    EXPECT_EQ(GridValues(), p.solution);
  }
}

}  // namespace
}  // namespace qorv
