// How a solve ends on the screen: for each way a puzzle can end, the status
// it leaves and the result line on row 39 (text, place and colour), the keys
// offered with it and the alert tone; for the trials also the report of the
// solutions before it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/known_puzzles.h"
#include "support/model_grid.h"
#include "support/solving.h"
#include "support/trial_puzzles.h"
#include "trials/trials.h"

namespace qorv {
namespace {

namespace tp = trial_puzzles;
using namespace known_puzzles;

// Builds a deferred play of a whole solve of `puzzle`, paused at each solution, with
// `at_trial_question` and `at_level_nine_offer` typed at those two prompts; "T+Q" and "Q" in the
// cases vary these answers.
std::function<std::vector<tp::Wait>()> Solve(std::string puzzle, std::string at_trial_question = "T",
                                             std::string at_level_nine_offer = "T") {
  // Captures by copy, so the strings are still held when the test calls the play, long after
  // `Cases()` returned.
  return [=] {
    tp::StartPuzzle(puzzle, Pause::AtSolution);
    return tp::PlaySolve(at_trial_question, at_level_nine_offer);
  };
}

// The result step alone, after the stages left the state that `set_up` makes.
std::function<std::vector<tp::Wait>()> ResultOf(std::function<void()> set_up) {
  return [=] {
    // Starts from an empty puzzle so the state seen by the result step is only what `set_up`
    // writes.
    ResetPuzzleState();
    set_up();
    // Only the waits of these two calls are recorded, so the last wait holds the result line.
    return tp::RecordWaits([] {
      ShowSolveOutcome();
      ShowStatusMessage();
    });
  };
}

// The prompt the options row must hold at the end; the switch in the test checks one wording for
// each.
enum class Keys { SaveOrQuit, AnyKey, AnyKeyToReturn };

// Filled positionally by the brace lists in `Cases()`, so the field order must match them; the
// defaults let a plain case stop after `line`.
struct ResultCase {
  const char* name;
  std::function<std::vector<tp::Wait>()> play;
  int16_t code;
  std::string line;  // on row 39, in red, from `column`
  // One-based, as on screen: the test reads from index `column - 1`, so column 45 starts at index
  // 44.
  int column = 2;
  Keys keys = Keys::SaveOrQuit;
  bool tone = false;
  // For the trials: row 39 from column 42 and row 40 while the solutions are
  // listed (empty when there is no list to page through).
  std::string found = "";
  std::string first_shown = "";
  std::string trials = "";
  // A message shown before the result line (empty: none).
  std::string before = "";
  // What row 40 still shows beside the result line (empty: not checked).
  std::string row40_has = "";
};

// Lets gtest print a failing case by its name.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

std::vector<ResultCase> Cases() {
  // Both prefixes are 23 characters, so the level text starts in the same column whether the solve
  // finished or was ended.
  const std::string solved = " Puzzle solved;  Level ";
  const std::string ended = " Solver ended;   Level ";
  return {
      {"solved at level 0", Solve(std::string(kSimplePuzzle)), 101, solved + "0 (Simple)."},
      {"solved at level 3", Solve(std::string(kLevelThreePuzzle)), 107, solved + "3 (Tricky)."},
      {"solved at level 9", Solve(std::string(kLevelNinePuzzle)), 113, solved + "9 (Extreme)."},
      {"two solutions at trial level 10", Solve(tp::TwoSolutionPuzzle()), 114,
       solved + "Trials (Outrageous!) 2 solutions.", 2, Keys::SaveOrQuit, false, "2 solutions found.",
       "(first one is shown)", "(2 trials)"},
      {"four solutions at trial level 11", Solve(tp::FourSolutionPuzzle()), 115,
       solved + "Trials (Monstrous!). 4 solutions.", 2, Keys::SaveOrQuit, false, "4 solutions found.",
       "(first one is shown)", "(28 trials)"},
      {"Q during trial level 11 after two solutions", Solve(tp::FourSolutionPuzzle(), "T+Q"), 115,
       ended + "Trials (Monstrous!). At least 2 solutions.", 2, Keys::SaveOrQuit, false,
       "2 solutions found. Others are possible.", "(first one is shown)", "(19 trials)"},
      {"sixteen solutions: a search that ends at trial level 13 is complete",
       Solve(tp::WithOpenCells({tp::kRectangle1, tp::kRectangle2, {"C5", "F5", "C6", "F6"}, {"G1", "H1", "G8", "H8"}})),
       117, solved + "Trials (Unbelievable!). 16 solutions.", 2, Keys::SaveOrQuit, false, "16 solutions found.",
       "(first one is shown)", "(736 trials)"},
      {"fifty solutions",
       [] {
         // The fifty-solutions case, built by hand so the store can be filled between the start
         // and the solve.
         tp::StartPuzzle(tp::TwoSolutionPuzzle(), Pause::AtSolution);
         // Forty-eight solutions stand in the store from earlier in the search.
         tp::StoreEarlierSolutions(48);
         // The default answers, as `Solve` uses.
         return tp::PlaySolve();
       },
       114, ended + "Trials (Outrageous!) At least 50 solutions.", 2, Keys::SaveOrQuit, false,
       "50 solutions found. Others are possible.", "(first one is shown)", "(2 trials)",
       " 50 solutions found (no space for more!)"},
      {"trials that end without a solution", ResultOf([] {
         // Only the level and the count are set; the expected row 40 shows the count with a
         // thousands comma, 1234 as "1,234".
         SolveLevel = Level::Twelve;
         TrialCount = 1234;
       }),
       100, " No further progress can be made.", 2, Keys::SaveOrQuit, false, "", "", "", "", "(1,234 trials)"},
      {"no solution at level 0", Solve(std::string(kDeadAtLevelZero)), 97,
       " No Solution - cell has no possible number.", 2, Keys::AnyKey, true},
      {"no solution at level 9", Solve(std::string(kDeadAtLevelNine)), 97,
       " No Solution - cell has no possible number.", 2, Keys::AnyKey, true},
      {"a full grid that is no solution", ResultOf([] {
         // Swapping A1 and B1 keeps row 1 valid but breaks columns: SolvedValue puts 1 at (1,1)
         // and 2 at (2,1), and column 1 already holds 2 at row 4, so the full grid is no solution.
         model_test::FillSolvedGrid();
         model_test::SwapValues(1, 1, 2, 1);
         SolveLevel = Level::Zero;
       }),
       98, " ERROR IN SOLUTION - program failure!", 2, Keys::AnyKey, true},
      {"Q at the offer of the trials", Solve(tp::TwoSolutionPuzzle(), "T", "Q"), 99,
       " Request to quit this puzzle;", 45, Keys::AnyKeyToReturn},
  };
}

class ResultLineTest : public HeadlessTest, public ::testing::WithParamInterface<ResultCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Runs after the base set-up, once the headless platform is started and the shared data
    // created.
    solving_test::SetUpScreen();
  }
};

TEST_P(ResultLineTest, EndsWithTheResultLineOfItsOutcome) {
  const ResultCase& c = GetParam();
  // The whole play runs here; its waits are every point where the program stopped for a key.
  const std::vector<tp::Wait> waits = c.play();

  // An assertion, so `back()` is never called on an empty list.
  ASSERT_FALSE(waits.empty());
  const tp::Wait& result = waits.back();
  EXPECT_EQ(result.status, c.code);
  const auto start = static_cast<std::size_t>(c.column - 1);
  EXPECT_EQ(result.row39.substr(start, c.line.size()), c.line);
  // From the end of the expected text to the end of the row, only spaces may follow.
  EXPECT_EQ(result.row39.find_first_not_of(' ', start + c.line.size()), std::string::npos)
      << "nothing after the line: " << result.row39;
  // Each character's foreground is one code; '4' is the red the field comment names.
  EXPECT_EQ(result.row39_foreground.substr(start, c.line.size()), std::string(c.line.size(), '4'))
      << "the line is red";
  switch (c.keys) {
    case Keys::SaveOrQuit:
      EXPECT_TRUE(tp::Has(result.options, "Options: S to Save results, or")) << result.options;
      EXPECT_TRUE(tp::Has(result.options, "Q to Quit this puzzle")) << result.options;
      break;
    case Keys::AnyKey:
      EXPECT_TRUE(tp::Has(result.options, "Press a key to continue...")) << result.options;
      break;
    case Keys::AnyKeyToReturn:
      EXPECT_TRUE(tp::Has(result.options, "Press a key to return...")) << result.options;
      break;
  }
  // Any number of tones counts as one alert; zero means none.
  EXPECT_EQ(result.tones > 0, c.tone) << "the alert tone";
  if (!c.row40_has.empty()) {
    EXPECT_TRUE(tp::Has(result.row40, c.row40_has)) << result.row40;
  }

  // The waits before the result line.
  std::vector<std::string> found;
  // Each wait offering "Show Next or Quit" is a page of the solution list; index 41 is column 42
  // and index 14 is column 15.
  for (const tp::Wait& wait : waits) {
    if (tp::Has(wait.options, "Show Next or Quit")) {
      found.push_back(wait.row39.substr(41, c.found.size()));
      // Only the first page is checked for the "first one is shown" note and the trial count.
      if (found.size() == 1) {
        EXPECT_EQ(wait.row40.substr(41, c.first_shown.size()), c.first_shown);
        EXPECT_EQ(wait.row40.substr(14, c.trials.size()), c.trials);
      }
    }
  }
  if (c.found.empty()) {
    EXPECT_TRUE(found.empty()) << "no list of solutions";
  } else {
    // The play answers Q on the first page, so exactly one page must appear.
    ASSERT_EQ(found.size(), 1u) << "the list is left with Q at once";
    EXPECT_EQ(found[0], c.found);
  }
  if (!c.before.empty()) {
    ASSERT_GE(waits.size(), 2u);
    bool shown = false;
    // Any wait may show the message; it is matched from column 2 (index 1).
    for (const tp::Wait& wait : waits) shown = shown || wait.row39.substr(1, c.before.size()) == c.before;
    EXPECT_TRUE(shown) << c.before;
  }
}

// Each test is named by its case's letters and digits, e.g. "solved at level 0" becomes
// "solvedatlevel0".
INSTANTIATE_TEST_SUITE_P(Outcomes, ResultLineTest, ::testing::ValuesIn(Cases()), ByCaseName());

}  // namespace
}  // namespace qorv
