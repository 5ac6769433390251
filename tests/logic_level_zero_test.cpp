// Level zero through the level driver: the first pass of single candidates,
// method 0 with its step texts, StageCount, and the keys Q and P at a step.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/solving.h"

namespace qorv {
namespace {

using solving_test::SetUpScreen;
using solving_test::SetUpSolve;

// Group a of the labelled set (singles only), with its solution.
constexpr std::string_view kSinglesPuzzle =
    ".....62..7..3............4..2....5.....84......1..........251..36.......4......8.";
constexpr std::string_view kSinglesSolution =
    "158476293746392851293518746824763519579841362631259478987625134365184927412937685";

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Answers every key wait and records what the screen asked: the step text of
// row 39 from column 43 and the prompt of row 43.
struct Waits {
  std::vector<std::string> steps;
  std::vector<std::string> prompts;
  std::string answer = "T";
  // Answers `special` once, at the first wait whose step text matches.
  std::string special;
  std::string special_step;

  void Install() {
    headless::SetResponder([this] {
      steps.push_back(Trimmed(headless::TextAt(39, 43, 39)));
      prompts.push_back(Trimmed(headless::RowText(43)));
      if (!special.empty() && steps.back().find(special_step) != std::string::npos) {
        std::string key = special;
        special.clear();
        return key;
      }
      return answer;
    });
  }
};

class LevelZeroTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetUpScreen();
  }
};

TEST_F(LevelZeroTest, PuzzleSolvedByTheFirstPassReturnsAtLevelZero) {
  // Three cells taken from a solution, each the only gap of its row, column
  // and box: all three are singles when the pass starts.
  std::string puzzle(kSinglesSolution);
  for (const int index : {0, 40, 80}) puzzle[static_cast<std::size_t>(index)] = '.';
  SetUpSolve(puzzle, Pause::WithinLevel);
  Waits waits;
  waits.Install();

  RunLogicLevels();

  EXPECT_EQ(GridValues(), kSinglesSolution);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(SolveLevel, Level::Zero);
  EXPECT_EQ(StageCount, 0) << "cells of the first pass are not counted";
  // Only the wait before the pass; the solve ends before any step is shown.
  ASSERT_EQ(waits.prompts.size(), 1u);
  EXPECT_NE(waits.prompts[0].find("Press a key to continue..."), std::string::npos);
}

TEST_F(LevelZeroTest, MethodZeroStepsAreShownAndCountedAtEveryPause) {
  SetUpSolve(kSinglesPuzzle, Pause::WithinLevel);
  Waits waits;
  waits.Install();
  RunLogicLevels();
  ASSERT_EQ(StatusCode, 0);
  EXPECT_EQ(GridValues(), kSinglesSolution);
  EXPECT_EQ(SolveLevel, Level::Zero);
  const int16_t counted_at_pause_1 = StageCount;

  // The shadow of the text cells keeps what a longer earlier text left beyond
  // the new one (the panel is cleared as pixels), so only the start counts.
  const std::regex step_text(R"(^[1-9] only appears once in (row [1-9]|column [A-I]|the box))");
  int shown_steps = 0;
  for (const std::string& step : waits.steps) {
    if (step.find("only appears once") == std::string::npos) continue;
    ++shown_steps;
    EXPECT_TRUE(std::regex_search(step, step_text)) << step;
  }
  EXPECT_EQ(shown_steps, counted_at_pause_1) << "one shown step per placement of method 0";
  EXPECT_GT(counted_at_pause_1, 0);

  // At pause 3 nothing waits and the same placements are counted.
  SetUpSolve(kSinglesPuzzle, Pause::AtLevelNine);
  StageCount = 0;
  headless::SetResponder({});
  RunLogicLevels();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(GridValues(), kSinglesSolution);
  EXPECT_EQ(StageCount, counted_at_pause_1);
}

TEST_F(LevelZeroTest, PauseTwoShowsNoStepOfALevelZeroSolve) {
  SetUpSolve(kSinglesPuzzle, Pause::AtLevelEnd);
  headless::SetResponder({});  // any wait throws ScriptExhausted
  RunLogicLevels();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(GridValues(), kSinglesSolution);
}

TEST_F(LevelZeroTest, QAtAStepQuitsAtOnceWithoutCountingIt) {
  SetUpSolve(kSinglesPuzzle, Pause::WithinLevel);
  Waits waits;
  waits.special = "Q";
  waits.special_step = "only appears once";
  waits.Install();

  RunLogicLevels();

  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_LT(FilledCount, 81);
  EXPECT_EQ(StageCount, 0);
  EXPECT_EQ(SolveLevel, Level::Zero);
  EXPECT_EQ(waits.steps.back().find("only appears once"), 2u) << "the quit came at the step's own wait";
}

TEST_F(LevelZeroTest, QAtTheStartStopsAfterTheFirstPass) {
  SetUpSolve(kSinglesPuzzle, Pause::WithinLevel);
  Waits waits;
  waits.answer = "Q";
  waits.Install();
  RunLogicLevels();
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(waits.prompts.size(), 1u);
}

TEST_F(LevelZeroTest, PAtAStepChangesThePauseAndTheSolveGoesOnWithoutWaits) {
  SetUpSolve(kSinglesPuzzle, Pause::WithinLevel);
  // P at the first step of method 0 opens the pause menu; 3 is chosen there,
  // and from then on nothing may wait (an empty answer fails the test).
  enum class Next { Step, Menu, Nothing } next = Next::Step;
  headless::SetResponder([&next]() -> std::string {
    switch (next) {
      case Next::Step:
        // The step text stands from column 43: "5 only appears once ...".
        if (headless::TextAt(39, 45, 17) != "only appears once") return "T";
        next = Next::Menu;
        return "P";
      case Next::Menu:
        next = Next::Nothing;
        return "3";
      case Next::Nothing:
        break;
    }
    return "";
  });

  RunLogicLevels();

  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(PauseSetting, Pause::AtLevelNine);
  EXPECT_EQ(GridValues(), kSinglesSolution);
  EXPECT_GT(StageCount, 0);
}

// Q in the pause menu leaves the menu unchanged, not the puzzle: P at the
// wait before the first pass opens the menu, Q closes it, and the solve goes
// on to show the cells that pass filled.
TEST_F(LevelZeroTest, QInThePauseMenuAtTheStartClosesTheMenuAndTheSolveGoesOn) {
  SetUpSolve(kSinglesPuzzle, Pause::WithinLevel);
  std::vector<std::string> waits;
  headless::SetResponder([&waits]() -> std::string {
    const bool menu = headless::TextAt(5, 1, 38) == " Select the 'Pause' interval required ";
    waits.push_back(menu ? "menu" : Trimmed(headless::TextAt(39, 43, 39)));
    if (waits.size() == 1) return "P";
    if (menu) return "Q";
    return "T";
  });

  RunLogicLevels();

  ASSERT_GE(waits.size(), 3u);
  EXPECT_EQ(waits[1], "menu");
  EXPECT_EQ(waits[2], "Fix cells with only one digit left.");
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(PauseSetting, Pause::WithinLevel);
  EXPECT_EQ(GridValues(), kSinglesSolution);
}

}  // namespace
}  // namespace qorv
