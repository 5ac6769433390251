// The tables of the levels, the trial stores and the pause settings against
// the numbers the program's screens and grades are built on: a level's
// stage, its grade, the stores a trial level fills and replays, and what
// each pause setting shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "model/levels.h"
#include "model/pause.h"
#include "trials/trial_stores.h"

namespace qorv {
namespace {

TEST(LevelTable, EveryLevelBelongsToTheStageOfItsNumber) {
  struct Case {
    int16_t first, last;
    Stage stage;
  };
  const Case cases[] = {
      {-9, -9, Stage::NoPuzzle}, {-8, -2, Stage::None},  {-1, -1, Stage::NotSolved},
      {0, 8, Stage::Logic},      {9, 9, Stage::ForcedValues}, {10, 14, Stage::Trials}, {15, 20, Stage::None},
  };
  for (const Case& c : cases) {
    for (int16_t number = c.first; number <= c.last; ++number) {
      SCOPED_TRACE(number);
      const Level level = LevelNumbered(number);
      EXPECT_EQ(StageOf(level), c.stage);
      EXPECT_EQ(IsLogicLevel(level), c.stage == Stage::Logic);
      EXPECT_EQ(IsTrialLevel(level), c.stage == Stage::Trials);
      if (c.stage == Stage::None) continue;
      EXPECT_EQ(IsBeforeForcedValues(level), number < 9);
      EXPECT_EQ(IsSolvingLevel(level), number >= 0);
    }
  }
}

// Level L from 2 on grades L + 104; levels 0 and 1 by StageCount.
TEST(LevelTable, EachLevelGradesAsTheResultLineNamesIt) {
  for (int16_t number = 2; number <= 14; ++number) {
    for (const int16_t stage : {int16_t{0}, int16_t{3}, int16_t{12}, kAnyStage}) {
      const Grade* grade = GradeOfSolve(LevelNumbered(number), stage);
      ASSERT_NE(grade, nullptr) << number;
      EXPECT_EQ(grade->status, number + 104) << number;
    }
  }
  struct Case {
    Level level;
    int16_t stage;
    int16_t status;
  };
  const Case split[] = {{Level::Zero, 4, 101}, {Level::Zero, 5, 102},    {Level::Zero, 9, 102},
                        {Level::Zero, 10, 103}, {Level::Zero, kAnyStage, 103}, {Level::One, 2, 104},
                        {Level::One, 3, 105},   {Level::One, kAnyStage, 105}};
  for (const Case& c : split) EXPECT_EQ(GradeOfSolve(c.level, c.stage)->status, c.status) << c.stage;
  EXPECT_EQ(GradeOfSolve(Level::NotSolved, 0), nullptr);
  EXPECT_EQ(GradeOfSolve(Level::NoPuzzle, 0), nullptr);

  // Every grade is found again by its status, and nothing else is a grade.
  for (int16_t status = 95; status <= 125; ++status) {
    const Grade* grade = GradeOfStatus(status);
    ASSERT_EQ(grade != nullptr, status >= 101 && status <= 118) << status;
    if (grade == nullptr) continue;
    EXPECT_EQ(grade->status, status);
  }
}

// Trial level L (10 to 13) fills store L - 9; level L (11 to 14) replays
// store L - 10.
TEST(LevelTable, TrialLevelsFillAndReplayTheStoresInTurn) {
  for (int16_t number = 9; number <= 15; ++number) {
    SCOPED_TRACE(number);
    const Level level = LevelNumbered(number);
    EXPECT_EQ(StoreFilledAtLevel(level), number >= 10 && number <= 13 ? number - 9 : kNoTrialStore);
    EXPECT_EQ(StoreReplayedAtLevel(level), number >= 11 && number <= 14 ? number - 10 : kNoTrialStore);
  }
}

// What each setting shows, by the number the pause menu shows for it: steps
// at 1 or less, level-end stops at 2 or less (-1 counting as 0 in both), the
// lower methods only at 0 and -1, level 9's phases at 3, the trial levels'
// stops at 4, nothing on the way to the solution from 4 on (quiet mode, 10,
// and the requests 8 and 9 included), the "Iterate Level" field at 0 alone.
TEST(PauseSettings, EachSettingShowsWhatItsNumberSays) {
  struct Case {
    int16_t number;
    bool choice, lower_methods, steps, level_ends, phases, trial_stops, jumps, iterate_level;
  };
  const Case cases[] = {
      {-1, false, true, true, true, false, false, false, false},
      {0, true, true, true, true, false, false, false, true},
      {1, true, false, true, true, false, false, false, false},
      {2, true, false, false, true, false, false, false, false},
      {3, true, false, false, false, true, false, false, false},
      {4, true, false, false, false, false, true, true, false},
      {5, true, false, false, false, false, false, true, false},
      {8, false, false, false, false, false, false, true, false},
      {9, false, false, false, false, false, false, true, false},
      {10, false, false, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const Pause pause = PauseNumbered(c.number);
    EXPECT_EQ(NumberOf(pause), c.number);
    EXPECT_EQ(IsPauseChoice(pause), c.choice);
    EXPECT_EQ(LowerMethodsShown(pause), c.lower_methods);
    EXPECT_EQ(StepsShownAt(pause), c.steps);
    EXPECT_EQ(StopsAtLevelEnds(pause), c.level_ends);
    EXPECT_EQ(ForcedValuePhasesShown(pause), c.phases);
    EXPECT_EQ(StopsBetweenTrialLevels(pause), c.trial_stops);
    EXPECT_EQ(JumpsToSolution(pause), c.jumps);
    EXPECT_EQ(IterateLevelShown(pause), c.iterate_level);
  }
  // The menu lists its choices 0 to 5 in order.
  for (std::size_t place = 0; place < kPauseChoices.size(); ++place) EXPECT_EQ(NumberOf(kPauseChoices[place]), place);
}

// Without its menu the pause menu turns 8 into 3 and 9 into 4 (the requests
// of level 9 and of the trial levels) and 5 into 0; every other value shows
// the menu.
TEST(PauseSettings, TheMenuAppliesTheRequestsAndFiveUnseen) {
  for (int16_t number = -1; number <= 10; ++number) {
    SCOPED_TRACE(number);
    const std::optional<Pause> applied = AppliedUnseen(PauseNumbered(number));
    if (number == 5 || number == 8 || number == 9) {
      ASSERT_TRUE(applied.has_value());
      EXPECT_EQ(NumberOf(*applied), number - 5);
    } else {
      EXPECT_FALSE(applied.has_value());
    }
  }
}

}  // namespace
}  // namespace qorv
