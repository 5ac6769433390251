// The methods of levels 1 to 8: every removal they make must keep the known
// solution possible, and each method must find its own pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "model_support.h"
#include "platform/headless.h"
#include "support/fixture.h"
#include "support/labelled.h"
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

using solving_test::RunMethod;

class LogicMethodsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SelectFont(kBuiltInFont);
    SolveLevel = 8;
    PauseSetting = 3;  // nothing shown, nothing waited for
    SavedPause = 3;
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
    model_test::EnterPuzzle(entry.puzzle);
    FixCellsWithOneDigitLeft(0);
    ASSERT_TRUE(SolutionStillPossible(entry.solution));
    int16_t method = 0;
    for (int calls = 0; method <= 8 && FilledCount < 81; ++calls) {
      ASSERT_LT(calls, 5000) << "no end in sight";
      RunMethod(method);
      ASSERT_TRUE(model_test::GridIsConsistent()) << "method " << method;
      ASSERT_TRUE(SolutionStillPossible(entry.solution)) << "method " << method;
      ASSERT_NE(StatusCode, kStatusDeadCell) << "method " << method;
      method = PassChanged == 1 ? 0 : static_cast<int16_t>(method + 1);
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

}  // namespace
}  // namespace qorv
