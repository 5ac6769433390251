// Which moments of a solve wait for a key at pause settings 0, 1 and 2, on a
// puzzle that opens levels 0 to 3 and is solved at level 3: the wait before
// the first pass, the cells that pass filled, each step shown, and the stop
// at the end of each level.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logic/logic.h"
#include "model/state.h"
#include "platform/headless.h"
#include "support/data_sets.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/solving.h"

namespace qorv {
namespace {

// Group c of the labelled set: a hidden pair at level 3 finishes it.
constexpr std::string_view kLevelThreePuzzle =
    ".5....61.14...6.2......94.8.8.....5......7..4......2.9.7519....81.......4.6.2.8..";

// One wait as "level/method text" for a shown step, or by what it is.
std::string DescribeWait() {
  const bool continue_prompt = headless::TextAt(43, 57, 15) == " to continue...";
  const bool level_prompt = headless::TextAt(43, 57, 18) == " for next Level...";
  if (!IsSolvingLevel(SolveLevel)) {
    if (continue_prompt) return "before the first pass";
    if (level_prompt) return "first pass: " + StepMessage;
  } else if (level_prompt) {
    return "end of level " + std::to_string(NumberOf(SolveLevel));
  } else if (continue_prompt) {
    return std::to_string(NumberOf(SolveLevel)) + "/" + std::to_string(NumberOf(IterateLevel)) + " " + StepMessage;
  }
  return "unexpected wait: " + headless::RowText(43);
}

struct PauseCase {
  int16_t pause;
  std::vector<std::string> waits;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << "pause " << c.pause; }

std::vector<PauseCase> Cases() {
  const std::vector<std::string> start{"before the first pass",
                                       "first pass: Fix cells with only one digit left."};
  const std::vector<std::string> levels_0_to_2{
      "0/0 1 only appears once in row 3",
      "0/0 5 only appears once in row 3",
      "0/0 5 only appears once in row 9",
      "end of level 0",
      "1/1 2 is only in Row 3 within Box 1",
      "1/1 7 is only in Row 3 within Box 1",
      "end of level 1",
      "end of level 2",  // level 2 finds nothing
      "3/3 Hidden Twins - 1,4",
  };
  std::vector<std::string> pause_1 = start;
  pause_1.insert(pause_1.end(), levels_0_to_2.begin(), levels_0_to_2.end());
  // Pause 0 also shows the lower methods re-run after a change: method 0
  // finishes the puzzle after the hidden twins.
  std::vector<std::string> pause_0 = pause_1;
  pause_0.push_back("3/0 7 only appears once in row 6");
  return {
      {0, pause_0},
      {1, pause_1},
      {2, {"end of level 0", "end of level 1", "end of level 2"}},
  };
}

class PauseTableTest : public HeadlessTest, public ::testing::WithParamInterface<PauseCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }
};

TEST_P(PauseTableTest, WaitsForAKeyExactlyWhereThePauseSettingSays) {
  const PauseCase& c = GetParam();
  PauseSetting = Pause::WithinLevel;  // as the main menu leaves it while the puzzle goes in
  solving_test::SetUpSolve(kLevelThreePuzzle, PauseNumbered(c.pause));
  std::vector<std::string> waits;
  headless::SetResponder([&] {
    waits.push_back(DescribeWait());
    return std::string(" ");
  });

  RunLogicLevels();

  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(SolveLevel, Level::Three);
  EXPECT_EQ(FilledCount, 81);
  EXPECT_EQ(waits, c.waits);
}

// The same solve at every setting: the pause decides what is shown, never
// what is found.
TEST_F(PauseTableTest, ThePauseSettingChangesNoResult) {
  std::string solved;
  for (const int16_t pause : {0, 1, 2, 3}) {
    SCOPED_TRACE(pause);
    PauseSetting = Pause::WithinLevel;
    solving_test::SetUpSolve(kLevelThreePuzzle, PauseNumbered(pause));
    headless::SetResponder([] { return std::string(" "); });
    RunLogicLevels();
    EXPECT_EQ(FilledCount, 81);
    if (solved.empty()) solved = GridValues();
    EXPECT_EQ(GridValues(), solved);
  }
}

INSTANTIATE_TEST_SUITE_P(Pauses, PauseTableTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "pause_" + std::to_string(info.param.pause); });

}  // namespace
}  // namespace qorv
