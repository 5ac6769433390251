// The tables of the levels and the trial stores against the numbers the
// program's screens and grades are built on: a level's stage, its grade, and
// the stores a trial level fills and replays.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/levels.h"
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

}  // namespace
}  // namespace qorv
