// The level driver on a puzzle that levels 0 to 8 cannot finish: the stops at
// the level ends by pause setting, Q and P there, and the quiet re-runs that
// level 9 and the trials ask for.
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
#include "support/solving.h"

namespace qorv {
namespace {

using solving_test::SetUpScreen;
using solving_test::SetUpSolve;

// Needs guessing beyond the logical methods (group h of the labelled set).
constexpr std::string_view kBeyondLogicPuzzle =
    ".....7.16.5.2................2.4.5.......6.8..3..1.......7..2..6.4......1........";



bool AtLevelEndStop() { return headless::TextAt(43, 57, 18) == " for next Level..."; }

class LevelDriverTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetUpScreen();
  }

  // Answers the level-end stops with `stop_keys` in turn (then T) and
  // counts them; any other wait is answered with T.
  void AnswerStops(std::vector<std::string> stop_keys) {
    stop_keys_ = std::move(stop_keys);
    headless::SetResponder([this]() -> std::string {
      if (!AtLevelEndStop()) return "T";
      levels_at_stops_.push_back(SolveLevel);
      if (stops_answered_ < stop_keys_.size()) return stop_keys_[stops_answered_++];
      return "T";
    });
  }

  std::vector<std::string> stop_keys_;
  std::size_t stops_answered_ = 0;
  std::vector<Level> levels_at_stops_;
};

TEST_F(LevelDriverTest, PauseTwoStopsAtTheEndOfEveryLevelAndGivesUpAfterEight) {
  SetUpSolve(kBeyondLogicPuzzle, Pause::AtLevelEnd);
  AnswerStops({});

  RunLogicLevels();

  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(SolveLevel, Level::Eight);
  EXPECT_EQ(IterateLevel, Method::Swordfish);
  EXPECT_EQ(PauseSetting, Pause::AtLevelEnd);
  EXPECT_LT(FilledCount, 81);
  const std::vector<Level> every_level{Level::Zero, Level::One,  Level::Two,   Level::Three, Level::Four,
                                       Level::Five, Level::Six, Level::Seven, Level::Eight};
  EXPECT_EQ(levels_at_stops_, every_level);
  // The standing options after a stop: P and Q (pause below 3).
  EXPECT_NE(headless::RowText(42).find("P to reset 'Pause', Q to Quit"), std::string::npos);
}

TEST_F(LevelDriverTest, PausesThreeToFiveRunToLevelEightWithoutAnyWait) {
  for (const Pause pause : {Pause::AtLevelNine, Pause::AtSolution, Pause::AtFinish}) {
    SCOPED_TRACE(NumberOf(pause));
    SetUpSolve(kBeyondLogicPuzzle, pause);
    headless::SetResponder({});  // any wait throws ScriptExhausted
    RunLogicLevels();
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(SolveLevel, Level::Eight);
    EXPECT_EQ(PauseSetting, pause);
  }
}

TEST_F(LevelDriverTest, QAtALevelEndStopQuitsThere) {
  SetUpSolve(kBeyondLogicPuzzle, Pause::AtLevelEnd);
  AnswerStops({"T", "T", "Q"});

  RunLogicLevels();

  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(SolveLevel, Level::Two);
  EXPECT_EQ(levels_at_stops_.size(), 3u);
}

TEST_F(LevelDriverTest, PAtAStopChangesThePauseForTheLevelsAfterIt) {
  SetUpSolve(kBeyondLogicPuzzle, Pause::AtLevelEnd);
  int menu_answers = 0;
  headless::SetResponder([&]() -> std::string {
    if (AtLevelEndStop()) {
      levels_at_stops_.push_back(SolveLevel);
      return levels_at_stops_.size() == 1 ? "P" : "T";
    }
    ++menu_answers;
    return "3";  // the pause menu: no stop from here on
  });

  RunLogicLevels();

  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(SolveLevel, Level::Eight);
  EXPECT_EQ(PauseSetting, Pause::AtLevelNine);
  EXPECT_EQ(menu_answers, 1);
  EXPECT_EQ(levels_at_stops_, std::vector<Level>{Level::Zero});
  EXPECT_NE(headless::RowText(40).find("Pause: at Level Nine"), std::string::npos);
}

TEST_F(LevelDriverTest, QuietReRunFromATrialLevelKeepsItsLevelAndGivesThePauseBack) {
  SetUpSolve(kBeyondLogicPuzzle, Pause::AtLevelNine);
  headless::SetResponder({});
  RunLogicLevels();  // the position the trials would start from
  ASSERT_EQ(StatusCode, 0);
  const int16_t filled = FilledCount;

  SolveLevel = Level::Eleven;
  SavedPause = Pause::WithinLevel;
  PauseSetting = Pause::Quiet;
  RunLogicLevels();

  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(SolveLevel, Level::Eleven);
  EXPECT_EQ(IterateLevel, Method::Swordfish);
  EXPECT_EQ(PauseSetting, Pause::WithinLevel) << "the user's setting is back, though every method ran quietly";
  EXPECT_EQ(FilledCount, filled);
}

}  // namespace
}  // namespace qorv
