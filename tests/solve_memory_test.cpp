// Two solves in a row give what each gives alone. The methods keep what they
// worked out from call to call (logic/solve_memory.h); none of it may carry
// over into the next puzzle, however much of it would match there: the same
// puzzle again, its rows swapped within a band (the same row contents), the
// puzzle turned, another puzzle.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logic/content_memo.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/known_puzzles.h"
#include "support/solving.h"
#include "support/trial_puzzles.h"

namespace qorv {
namespace {

// Six solutions, found at trial level 13.
constexpr std::string_view kTrialPuzzle =
    "....9312..4.....8.........6...61...9..3.84....81...26...81..3......42...47......2";

std::string WithRowsSwapped(std::string_view puzzle, int first, int second) {
  std::string swapped(puzzle);
  for (std::size_t col = 0; col < 9; ++col) {
    std::swap(swapped[static_cast<std::size_t>(first - 1) * 9 + col], swapped[static_cast<std::size_t>(second - 1) * 9 + col]);
  }
  return swapped;
}

// Turned through +90 degrees: row r becomes column 10 - r.
std::string Turned(std::string_view puzzle) {
  std::string turned(81, '.');
  for (std::size_t row = 0; row < 9; ++row) {
    for (std::size_t col = 0; col < 9; ++col) turned[col * 9 + (8 - row)] = puzzle[row * 9 + col];
  }
  return turned;
}

// What a solve showed and left: at every key it waited for, the screen (its
// hash and the text of its message rows); at the end, the grid, the counts,
// the levels, the status, the flags, the texts, the solutions and every table.
struct Solved {
  std::vector<std::string> waits;
  std::string left;
};

std::string WhatIsLeft() {
  std::string left;
  auto add = [&left](auto value) { left += std::to_string(value) + ' '; };
  const auto& grid = std::as_const(Grid);
  for (int c = 0; c <= 9; ++c) {
    for (int r = 0; r <= 9; ++r) {
      for (int layer = 0; layer <= 12; ++layer) add(grid(c, r, layer));
    }
  }
  for (const int value : {FilledCount, CandidateTotal, StatusCode, NumberOf(SolveLevel), NumberOf(IterateLevel), StageCount, NumberOf(PauseSetting),
                          NumberOf(SavedPause), SolutionCount, NumberOf(TrialSearchState), FullStoreNumber, TestCol, TestRow, TestDigit,
                          TestCandidateIndex, EliminationMade, PlacementChanged, FollowUpChanged, StepChanged,
                          BoxLineChanged, PassChanged, TrialStore1Count, TrialStore2Count, TrialStore3Count,
                          TrialStore4Count}) {
    add(value);
  }
  add(TrialCount);
  left += "|" + StepMessage + "|" + UnitName + "|" + SkyscraperDirection + "|" + TestCellName + "|";
  for (int16_t k = 1; k <= SolutionCount; ++k) left += SolutionStore(k) + ' ';
  for (int16_t k = 1; k <= TrialStore1Count && k <= 500; ++k) left += TrialStore1(k) + ' ';
  for (int16_t k = 1; k <= TrialStore2Count && k <= 3000; ++k) left += TrialStore2(k) + ' ';
  for (int16_t k = 1; k <= TrialStore3Count && k <= 2000; ++k) left += TrialStore3(k) + ' ';
  for (int16_t k = 1; k <= TrialStore4Count && k <= 1000; ++k) left += TrialStore4(k) + ' ';
  for (int k = 0; k <= 50; ++k) {
    for (int field = 0; field <= 2; ++field) add(StepCells(k, field)), add(ChangeList(k, field));
  }
  for (int k = 0; k <= 9; ++k) add(TestCandidates(k, 0)), add(TestCandidates(k, 1));
  for (int c = 0; c <= 9; ++c) {
    for (int r = 0; r <= 9; ++r) {
      for (int layer = 0; layer <= 9; ++layer) add(ForcedChanges(c, r, layer));
    }
  }
  return left + solving_test::WorkTablesText();
}

// One pass of the main menu with the puzzle keyed in, solved at `pause`:
// the trials taken wherever they are offered, Q at the list of solutions and
// at the result line, any key elsewhere.
Solved Solve(std::string_view puzzle, Pause pause) {
  Solved solved;
  ClearScreen(kStatusGround);
  trial_puzzles::StartPuzzle(puzzle, pause);
  headless::SetResponder([&solved]() -> std::string {
    const std::string row39 = headless::RowText(39);
    const std::string options = headless::RowText(42) + headless::RowText(43);
    solved.waits.push_back(std::to_string(headless::ScreenHash()) + " " + row39 + headless::RowText(40) + options);
    if (solved.waits.size() > 3000) return "";  // a solve that never ends fails here
    if (trial_puzzles::Has(row39, "No solution found in Level 9 tests")) return "T";
    if (trial_puzzles::Has(options, "for the next trial level")) return "T";
    if (trial_puzzles::Has(options, "Show Next or Quit") || trial_puzzles::Has(options, "Save results")) return "Q";
    return " ";
  });
  KeyPressed = " ";  // the key that started the solve at the puzzle prompt
  try {
    RunSolveSequence();
  } catch (const ReturnToMainMenu&) {
    solved.left = "returned to the menu ";
  }
  headless::SetResponder({});
  solved.left += WhatIsLeft();
  return solved;
}

::testing::AssertionResult SolvedAlike(const Solved& alone, const Solved& after) {
  for (std::size_t k = 0; k < alone.waits.size() && k < after.waits.size(); ++k) {
    if (alone.waits[k] != after.waits[k]) {
      return ::testing::AssertionFailure() << "wait " << k << " differs:\nalone: " << alone.waits[k]
                                           << "\nafter: " << after.waits[k];
    }
  }
  if (alone.waits.size() != after.waits.size()) {
    return ::testing::AssertionFailure() << alone.waits.size() << " waits alone, " << after.waits.size() << " after";
  }
  if (alone.left != after.left) {
    std::size_t at = 0;
    while (at < alone.left.size() && at < after.left.size() && alone.left[at] == after.left[at]) ++at;
    return ::testing::AssertionFailure() << "what is left differs from character " << at << ":\nalone: "
                                         << alone.left.substr(at, 80) << "\nafter: " << after.left.substr(at, 80);
  }
  return ::testing::AssertionSuccess();
}

struct Case {
  const char* name;
  std::string first;
  std::string second;
  Pause pause;
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.name; }

class SolvesInARow : public HeadlessTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The program as it starts: the shared data, the screen and the fonts.
  static void StartAfresh() {
    headless::Start();
    CreateSharedData();
    solving_test::SetUpScreen();
  }
};

TEST_P(SolvesInARow, TheSecondGivesWhatItGivesAlone) {
  const Case& test = GetParam();
  StartAfresh();
  const Solved first = Solve(test.first, test.pause);
  const Solved second_after_first = Solve(test.second, test.pause);
  StartAfresh();
  const Solved second_alone = Solve(test.second, test.pause);

  ASSERT_GE(first.waits.size(), 1u);
  ASSERT_GE(second_alone.waits.size(), 1u);
  EXPECT_TRUE(SolvedAlike(second_alone, second_after_first));
}

const std::string kTrial(kTrialPuzzle);
const std::string kLevelNine(known_puzzles::kLevelNinePuzzle);
const std::string kLevelThree(known_puzzles::kLevelThreePuzzle);

INSTANTIATE_TEST_SUITE_P(
    Puzzles, SolvesInARow,
    ::testing::Values(Case{"the same trial puzzle again", kTrial, kTrial, Pause::AtSolution},
                      Case{"a trial puzzle then its first two rows swapped", kTrial, WithRowsSwapped(kTrial, 1, 2),
                           Pause::AtSolution},
                      Case{"a trial puzzle then it turned", kTrial, Turned(kTrial), Pause::AtSolution},
                      Case{"a level nine puzzle then a trial puzzle", kLevelNine, kTrial, Pause::AtSolution},
                      Case{"the same trial puzzle again at the end of each level", kTrial, kTrial, Pause::AtLevelEnd},
                      Case{"a level three puzzle again with every step shown", kLevelThree,
                           WithRowsSwapped(kLevelThree, 4, 6), Pause::WithinLevel}),
    ByCaseName{});

// A memo starts empty although it starts all zero (a zero key finds
// nothing), and a cleared memo finds nothing it held before, however many
// clears came first: when its eras run out and start again, no old entry
// comes back.
TEST(ContentMemos, AClearedMemoFindsNothingItHeld) {
  logic::ContentMemo<int, int, 2> memo;
  EXPECT_EQ(memo.Find(0, 0), nullptr);
  const uint64_t other_slot = uint64_t{1} << 62;
  memo.Keep(-1, 0, 1);   // kept once, before all the clears
  ASSERT_NE(memo.Find(-1, 0), nullptr);
  for (int clears = 0; clears < 3 * 0x10000; ++clears) {
    memo.Keep(clears, other_slot, clears);
    ASSERT_NE(memo.Find(clears, other_slot), nullptr) << clears;
    memo.Clear();
    ASSERT_EQ(memo.Find(clears, other_slot), nullptr) << clears;
    ASSERT_EQ(memo.Find(-1, 0), nullptr) << clears;
    ASSERT_EQ(memo.Find(0, 0), nullptr) << clears;
  }
}

}  // namespace
}  // namespace qorv
