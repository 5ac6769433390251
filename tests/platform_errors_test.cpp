// Numbered errors: the error routine either lets the failing routine go on
// or abandons everything back to the main menu; errors it cannot take go to
// the platform's own box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace qorv {
namespace {

class ErrorsTest : public HeadlessTest {};

std::vector<int16_t> g_seen;

void ResumingRoutine() { g_seen.push_back(LastErrorCode()); }

void AbandoningRoutine() {
  g_seen.push_back(LastErrorCode());
  AbandonRunningRoutines();
}

// The routine itself fails, as the real one may while it shows its message.
void FailingRoutine() {
  g_seen.push_back(LastErrorCode());
  if (g_seen.size() == 1) MoveTextCursor(99, 1);
}

// A routine of the program: two steps, the first of which may fail.
std::vector<std::string> g_steps;
void TwoSteps() {
  g_steps.clear();
  MoveTextCursor(0, 0);
  g_steps.push_back("second");
}

TEST_F(ErrorsTest, AResumingRoutineLetsTheFailingRoutineGoOn) {
  g_seen.clear();
  InstallErrorRoutine(ResumingRoutine);
  TwoSteps();
  EXPECT_EQ(g_seen, std::vector<int16_t>{5});
  EXPECT_EQ(g_steps, std::vector<std::string>{"second"});
  // Still installed for the next error.
  RaiseError(53);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{5, 53}));
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

TEST_F(ErrorsTest, AnAbandoningRoutineUnwindsToTheMenuLoopAndStaysInForce) {
  g_seen.clear();
  InstallErrorRoutine(AbandoningRoutine);
  g_steps = {"untouched"};
  EXPECT_THROW(TwoSteps(), ReturnToMainMenu);
  EXPECT_TRUE(g_steps.empty());
  // The routine is not stuck as "running": the next error reaches it again.
  EXPECT_THROW(RaiseError(9), ReturnToMainMenu);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{5, 9}));
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

TEST_F(ErrorsTest, AnErrorInsideTheRoutineGoesToTheBox) {
  g_seen.clear();
  InstallErrorRoutine(FailingRoutine);
  RaiseError(62);
  EXPECT_EQ(g_seen, std::vector<int16_t>{62});
  ASSERT_EQ(headless::ErrorBoxMessages().size(), 1u);
  const std::string message = headless::ErrorBoxMessages()[0];
  EXPECT_NE(message.find("5"), std::string::npos) << message;
  EXPECT_NE(message.find("Continue?"), std::string::npos) << message;
  EXPECT_EQ(LastErrorCode(), 5);
  // After the box the routine takes errors again.
  RaiseError(53);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{62, 53}));
}

TEST_F(ErrorsTest, BeforeARoutineIsInstalledTheBoxAsks) {
  MoveTextCursor(50, 1);
  ASSERT_EQ(headless::ErrorBoxMessages().size(), 1u);
  EXPECT_NE(headless::ErrorBoxMessages()[0].find("Error 5"), std::string::npos);
  EXPECT_EQ(LastErrorCode(), 5);
  headless::SetErrorBoxAnswer(false);
  EXPECT_THROW(RaiseError(75), headless::ProgramEnded);
  headless::Start();   // forgets the routine, the answer and the messages
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
  EXPECT_EQ(LastErrorCode(), 0);
  MoveTextCursor(50, 1);
  EXPECT_EQ(headless::ErrorBoxMessages().size(), 1u);
}

TEST_F(ErrorsTest, IndexChecksRaiseError9) {
  g_seen.clear();
  InstallErrorRoutine(ResumingRoutine);
  const struct {
    int index;
    int upper;
    bool inside;
  } cases[] = {{0, 9, true}, {9, 9, true}, {10, 9, false}, {-1, 9, false}, {-32768, 3000, false}};
  for (const auto& c : cases) {
    g_seen.clear();
    EXPECT_EQ(CheckIndex(c.index, c.upper), c.inside) << c.index;
    EXPECT_EQ(g_seen.size(), c.inside ? 0u : 1u) << c.index;
  }
  g_seen.clear();
  Grid.SetValue(10, 1, 7);     // outside: error 9, nothing inside changes
  const int16_t read = Grid(1, -1, 0);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{9, 9}));
  EXPECT_EQ(LastErrorCode(), 9);
}

}  // namespace
}  // namespace qorv
