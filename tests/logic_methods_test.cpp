// The methods of levels 1 to 8: every removal they make must keep the known
// solution possible, and each method must find its own pattern.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "logic/bookkeeping.h"
#include "logic/logic.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "support/data_sets.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/model_grid.h"
#include "support/solving.h"

namespace qorv {
namespace {

// Every open cell still has its solution digit as a candidate, and every
// filled cell holds it.
::testing::AssertionResult SolutionStillPossible(const std::string& solution) {
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const auto digit = static_cast<int16_t>(solution[static_cast<std::size_t>((r - 1) * 9 + c - 1)] - '0');
      const int16_t value = Grid(c, r, kValueLayer);
      if (value != 0 && value != digit) {
        return ::testing::AssertionFailure() << "cell " << c << "," << r << " holds " << value << ", not " << digit;
      }
      if (value == 0 && Grid(c, r, digit) != 1) {
        return ::testing::AssertionFailure() << "cell " << c << "," << r << " lost its solution " << digit;
      }
    }
  }
  return ::testing::AssertionSuccess();
}


class LogicMethodsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SelectFont(kBuiltInFont);
    SolveLevel = Level::Eight;
    PauseSetting = Pause::AtLevelNine;  // nothing shown, nothing waited for
    SavedPause = Pause::AtLevelNine;
  }
};

// Runs methods 0 to 8 the way the driver climbs them, restarting at 0 after
// every change, and checks after each call that nothing sound was lost.
TEST_F(LogicMethodsTest, EveryMethodKeepsTheSolutionOfLabelledPuzzles) {
  int solved_a_to_f = 0;
  int solved_g = 0;
  for (const LabelledPuzzle& entry : ReadLabelledPuzzles()) {
    if (entry.solution_count != 1) continue;
    SCOPED_TRACE(std::string("group ") + entry.group + " puzzle " + entry.puzzle);
    model_test::PlaceGivens(entry.puzzle);
    FixCellsWithOneDigitLeft(0);
    ASSERT_TRUE(SolutionStillPossible(entry.solution));
    Method method = kFirstMethod;
    for (int calls = 0; IsMethod(method) && FilledCount < 81; ++calls) {
      ASSERT_LT(calls, 5000) << "no end in sight";
      solving_test::RunMethod(method);
      ASSERT_TRUE(model_test::GridIsConsistent()) << "method " << NumberOf(method);
      ASSERT_TRUE(SolutionStillPossible(entry.solution)) << "method " << NumberOf(method);
      ASSERT_NE(StatusCode, kStatusDeadCell) << "method " << NumberOf(method);
      method = PassChanged == 1 ? kFirstMethod : NextMethod(method);
    }
    if (FilledCount == 81 && entry.group <= 'f') ++solved_a_to_f;
    if (FilledCount == 81 && entry.group == 'g') ++solved_g;
  }
  // Singles to Skyscrapers need nothing beyond these methods. Our Swordfish
  // is found only from a line with two places, so some group-g puzzles
  // honestly need level 9.
  EXPECT_EQ(solved_a_to_f, 6 * 20);
  EXPECT_GE(solved_g, 13);
}

// Trial positions of the first puzzles of top95: every candidate of a few
// open cells placed and the singles it leaves filled, as the trials place
// them; many are contradictory.
std::vector<std::string> TrialPositions() {
  std::vector<std::string> keys;
  for (const std::string& puzzle : ReadPuzzles("top95.txt", 12)) {
    model_test::PlaceGivens(puzzle);
    FixCellsWithOneDigitLeft(0);
    StoreGridState(StoreMode::Snapshot);
    int tried = 0;
    for (int16_t cell = 0; cell < 81 && tried < 6; ++cell) {
      const auto col = static_cast<int16_t>(cell % 9 + 1);
      const auto row = static_cast<int16_t>(cell / 9 + 1);
      if (std::as_const(Grid)(col, row, kValueLayer) != 0) continue;
      ++tried;
      for (const int digit : Grid.Candidates(col, row)) {
        FixCell(col, row, static_cast<int16_t>(digit), FixMode::TestDigit);
        FixCellsWithOneDigitLeft(0);
        keys.push_back(ComposePositionKey());
        StatusCode = 0;
        LoadGridState(GridSource::Snapshot, 0);
      }
    }
  }
  return keys;
}

// Everything a quiet method leaves behind, as text: the grid, the change
// flags and stage, the names it sets, the step cells and the work tables.
std::string WhatIsLeft() {
  std::string left;
  auto add = [&left](int value) { left += std::to_string(value) + ' '; };
  const auto& grid = std::as_const(Grid);
  for (int16_t c = 1; c <= 9; ++c) {
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t layer = 0; layer <= kCountLayer; ++layer) add(grid(c, r, layer));
    }
  }
  for (int value : {StatusCode, PassChanged, StepChanged, EliminationMade, FollowUpChanged, BoxLineChanged,
                    PlacementChanged, StageCount, FilledCount, CandidateTotal}) {
    add(value);
  }
  left += UnitName + ' ' + SkyscraperDirection + ' ';
  for (int k = 0; k <= 50; ++k) add(StepCells(k, 1)), add(StepCells(k, 2));
  return left + solving_test::WorkTablesText();
}

// A trial position loaded and everything a method leaves cleared, for a
// quiet call of `method` as the driver makes it.
void StartQuietCall(const std::string& position, Method method) {
  StepMessage = position;
  LoadGridState(GridSource::StepMessage, 0);
  UnitWork.Erase();
  SetTable.Erase();
  BoxWork.Erase();
  UnitPatterns.Erase();
  StepCells.Erase();
  StatusCode = 0;
  EliminationMade = FollowUpChanged = BoxLineChanged = PlacementChanged = StageCount = 0;
  StepChanged = PassChanged = 0;
  UnitName.clear();
  SkyscraperDirection.clear();
  PauseSetting = Pause::Quiet;
  IterateLevel = method;
}

// The quiet methods keep what they found out about units and lines and
// reuse it wherever the same content comes back, in another position or
// another unit: each must leave exactly the same on a position whether it
// meets it first or after all the others.
TEST_F(LogicMethodsTest, AQuietMethodLeavesTheSameWhateverItMetBefore) {
  const std::vector<std::string> positions = TrialPositions();
  ASSERT_GE(positions.size(), 150u);
  SolveLevel = Level::Eleven;
  auto outcomes = [&positions](bool backwards) {
    std::vector<std::string> left(positions.size() * 9);
    for (std::size_t n = 0; n < positions.size(); ++n) {
      const std::size_t position = backwards ? positions.size() - 1 - n : n;
      for (const Method method : kMethods) {
        StartQuietCall(positions[position], method);
        solving_test::RunMethod(method);
        left[9 * position + static_cast<std::size_t>(NumberOf(method))] = WhatIsLeft();
      }
    }
    return left;
  };
  const std::vector<std::string> first = outcomes(false);
  const std::vector<std::string> again = outcomes(true);
  for (std::size_t k = 0; k < first.size(); ++k) {
    ASSERT_TRUE(first[k] == again[k]) << "method " << k % 9 << " on " << positions[k / 9];
  }
}

// Method 0 leaves in UnitWork the places of the digit it looked at last, as
// they were when it looked: here box 9's digit 9, the one single of the
// grid, whose place is filled by the time the scan ends.
TEST_F(LogicMethodsTest, MethodZeroLeavesThePlacesOfItsLastLookAsTheyWere) {
  std::string puzzle(81, '.');
  const std::string box_nine = "12345678";
  for (std::size_t k = 0; k < box_nine.size(); ++k) puzzle[(6 + k / 3) * 9 + 6 + k % 3] = box_nine[k];
  struct Restore {
    ~Restore() { logic::QuietShortcuts = true; }
  } restore;
  for (const bool shortcuts : {true, false}) {
    SCOPED_TRACE(shortcuts ? "shortcuts on" : "shortcuts off");
    logic::QuietShortcuts = shortcuts;
    model_test::PlaceGivens(puzzle);
    PauseSetting = Pause::Quiet;
    solving_test::RunMethod(Method::DigitsAppearingOnce);
    ASSERT_EQ(Grid.Value(9, 9), 9);
    SettleWorkTables();
    for (int16_t place = 1; place <= 9; ++place) EXPECT_EQ(UnitWork(place, 0), place == 9 ? 1 : 0) << place;
  }
}

// Positions along quiet climbs of the methods through labelled puzzles of
// every group, to the end of logic: late positions, where little is left to
// find and the shortcuts that skip a whole search are taken.
std::vector<std::string> ClimbPositions() {
  std::vector<std::string> keys;
  for (char group = 'a'; group <= 'j'; ++group) {
    const std::vector<LabelledPuzzle> entries = ReadLabelledPuzzles(group);
    for (std::size_t n = 0; n < 5; ++n) {
      model_test::PlaceGivens(entries[n].puzzle);
      FixCellsWithOneDigitLeft(0);
      Method method = kFirstMethod;
      for (int calls = 0; IsMethod(method) && FilledCount < 81 && StatusCode == 0 && calls < 400; ++calls) {
        if (calls % 3 == 0) keys.push_back(ComposePositionKey());
        PassChanged = 0;
        solving_test::RunMethod(method);
        method = PassChanged == 1 ? kFirstMethod : NextMethod(method);
      }
      StatusCode = 0;
    }
  }
  return keys;
}

// What an earlier call may have left: every table and the step cells
// holding something a method call must either keep or overwrite.
void FillWithLeftovers() {
  for (int16_t e = 0; e <= 9; ++e) {
    for (int16_t s = 0; s <= 3; ++s) {
      UnitWork.Write(e, s) = static_cast<int16_t>(-10 - e);
      SetTable.Write(e, s) = static_cast<int16_t>(-20 - s);
    }
    UnitPatterns.Write(e) = "left";
  }
  for (int16_t x = 0; x <= 3; ++x) {
    for (int16_t y = 0; y <= 3; ++y) {
      for (int16_t item = 0; item <= 14; ++item) BoxWork.Write(x, y, item) = static_cast<int16_t>(-30 - item);
    }
  }
  StepCells.Write(0, 0) = 2;
  StepCells.Write(1, 1) = StepCells.Write(1, 2) = 4;
  StepCells.Write(2, 1) = StepCells.Write(2, 2) = 6;
}

// A quiet method skips what it knows cannot find anything, or replays what
// it did on the same content before; it must leave exactly what its full
// search leaves, work tables and step cells included. Each call is made with
// the shortcuts off, then twice with them on (the second call finds its own
// outcome remembered), from the same leftovers.
TEST_F(LogicMethodsTest, AShortcutLeavesWhatTheFullSearchLeaves) {
  std::vector<std::string> positions = TrialPositions();
  const std::vector<std::string> late = ClimbPositions();
  ASSERT_GE(late.size(), 250u);
  positions.insert(positions.end(), late.begin(), late.end());
  SolveLevel = Level::Eleven;
  struct Restore {
    ~Restore() { logic::QuietShortcuts = true; }
  } restore;
  std::array<int, 9> changed{};   // calls that changed the grid, by method
  for (const std::string& position : positions) {
    for (const Method method : kMethods) {
      std::array<std::string, 3> left;
      for (std::size_t run = 0; run < left.size(); ++run) {
        logic::QuietShortcuts = run > 0;
        StartQuietCall(position, method);
        FillWithLeftovers();
        solving_test::RunMethod(method);
        left[run] = WhatIsLeft();
      }
      ASSERT_TRUE(left[1] == left[0]) << "method " << NumberOf(method) << " on " << position;
      ASSERT_TRUE(left[2] == left[0]) << "method " << NumberOf(method) << ", remembered, on " << position;
      if (PassChanged == 1) ++changed[static_cast<std::size_t>(NumberOf(method))];
    }
  }
  // Finds of every method but the rarest are among them, so the searches
  // that change the grid are compared as well as those that do not.
  for (const Method method : kMethods) {
    if (method == Method::Swordfish) continue;
    EXPECT_GT(changed[static_cast<std::size_t>(NumberOf(method))], 0) << NumberOf(method);
  }
}

}  // namespace
}  // namespace qorv
