// Checked against outside answers: every singles-only puzzle of the labelled
// set (group a) is solved at level 0, graded 101 to 103, with the solution
// the independent solvers list.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/labelled.h"
#include "trials/trials.h"

namespace qorv {
namespace {

class LabelledSinglesTest : public HeadlessTest {};

TEST_F(LabelledSinglesTest, EveryGroupAPuzzleIsSolvedAtLevelZeroWithTheListedSolution) {
  const std::vector<LabelledPuzzle> puzzles = ReadLabelledPuzzles('a');
  ASSERT_EQ(puzzles.size(), 20u);
  CreateScreen(820, 700, 16);
  SelectFont(kBuiltInFont);
  LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  headless::SetResponder({});  // at pause 3 nothing may wait

  for (const LabelledPuzzle& p : puzzles) {
    SCOPED_TRACE(p.puzzle);
    ResetPuzzleState();
    for (int i = 0; i < 81; ++i) {
      const char ch = p.puzzle[static_cast<std::size_t>(i)];
      if (ch >= '1' && ch <= '9') {
        EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1),
                        static_cast<int16_t>(ch - '0'));
      }
    }
    FixAllPlacedValues();
    StatusCode = 0;
    SolveLevel = -1;
    PauseSetting = 3;

    RunLogicLevels();
    ASSERT_EQ(StatusCode, 0);
    ShowSolveOutcome();

    EXPECT_EQ(SolveLevel, 0);
    EXPECT_GE(StatusCode, 101);
    EXPECT_LE(StatusCode, 103);
    EXPECT_EQ(GridValues(), p.solution);
  }
}

}  // namespace
}  // namespace qorv
