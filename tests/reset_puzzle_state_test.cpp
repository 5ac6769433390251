// The reset after a main-menu choice, after a puzzle that ended each way:
// every per-puzzle value is back at its start, what a later puzzle or menu
// choice needs is kept, and the next puzzle solved from there reports its
// own result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "describe/describe.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/headless.h"
#include "support/fixture.h"
#include "support/known_puzzles.h"
#include "support/solving.h"
#include "support/trial_puzzles.h"
#include "trials/trials.h"

namespace qorv {
namespace {

namespace tp = trial_puzzles;
using namespace known_puzzles;

// One way a puzzle can finish. play drives the program to that ending. check_left_over then
// confirms that the ending really left behind the state the reset is expected to clear.
struct Ending {
  const char* name;
  std::function<void()> play;
  // What this ending leaves that the reset must undo (checked before it).
  std::function<void()> check_left_over;
};

// Lets googletest print an Ending parameter by its name instead of by its raw bytes.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// Every entry here becomes a parameter for each of the three TEST_P tests below, so each test runs
// once per ending.
std::vector<Ending> Endings() {
  return {
      {"solved by logic",
       [] {
         tp::StartPuzzle(kSimplePuzzle, Pause::WithinLevel);
         tp::PlaySolve();
       },
       [] {
         EXPECT_GT(StageCount, 0);
         EXPECT_EQ(FilledCount, 81);
       }},
      {"quit during the trials after two solutions",
       [] {
         tp::StartPuzzle(tp::FourSolutionPuzzle(), Pause::WithinLevel);
         // The check that follows expects two stored solutions and an incomplete search, so these
         // scripted keys must stop the trials partway through.
         tp::PlaySolve("T+Q");
       },
       [] {
         EXPECT_EQ(TrialSearchState, SearchState::Incomplete);
         EXPECT_EQ(SolutionCount, 2);
         EXPECT_GT(TrialStore1Count, 0);
         EXPECT_NE(SavedPause, Pause::WithinLevel);
       }},
      {"quit during the trials before any solution",
       [] {
         tp::StartPuzzle(tp::FourSolutionPuzzle(), Pause::WithinLevel);
         tp::PlaySolve("Q");
       },
       [] {
         EXPECT_EQ(TrialSearchState, SearchState::Running);
         EXPECT_EQ(SolutionCount, 0);
         EXPECT_NE(TestCol, 0);
       }},
      {"a full trial store",
       [] {
         // An 81-character grid of dots has no givens. The trial levels then run until store 1
         // holds 500 entries and FullStoreNumber reads 1, as the check requires.
         tp::StartPuzzle(std::string(81, '.'), Pause::WithinLevel);
         PauseSetting = Pause::AtSolution;
         SolveLevel = Level::ForcedValues;
         // Answers "Q" only when row 42 asks about the next trial level, and a space at every
         // other prompt. The run therefore goes on until that question appears.
         headless::SetResponder([] {
           return tp::Has(headless::RowText(42), "for the next trial level") ? std::string("Q") : std::string(" ");
         });
         RunTrialLevels();
       },
       [] {
         EXPECT_EQ(FullStoreNumber, 1);
         EXPECT_EQ(TrialSearchState, SearchState::Incomplete);
         EXPECT_EQ(TrialStore1Count, 500);
       }},
      {"fifty solutions",
       [] {
         tp::StartPuzzle(tp::TwoSolutionPuzzle(), Pause::WithinLevel);
         // The 48 solutions stored beforehand plus the puzzle's own two make the 50 that the check
         // expects.
         tp::StoreEarlierSolutions(48);
         tp::PlaySolve();
       },
       [] {
         EXPECT_EQ(SolutionCount, 50);
         EXPECT_EQ(TrialSearchState, SearchState::Incomplete);
       }},
      {"no solution at level 0",
       [] {
         tp::StartPuzzle(kDeadAtLevelZero, Pause::WithinLevel);
         tp::PlaySolve();
       },
       [] { EXPECT_GT(FilledCount, 0); }},
      {"no solution at level 9",
       [] {
         tp::StartPuzzle(kDeadAtLevelNine, Pause::WithinLevel);
         tp::PlaySolve();
       },
       [] {
         EXPECT_GT(TrialCount, 0);
         EXPECT_NE(TestCol, 0);
       }},
      {"a level example without its example grid",
       [] {
         // This ending starts no puzzle through StartPuzzle, so it resets on its own before
         // setting up the example.
         ResetPuzzleState();
         // The description viewer keeps the examples' captions in store 1.
         TrialStore1.Write(31) = "Caption of the level 3 example";
         SolveLevel = Level::Three;
         headless::SetResponder([] { return std::string(" "); });
         // The check expects ExampleMode "Y" and the caption in TrialStore1(31) still present. The
         // reset must clear the first and leave neither behind.
         ShowLevelExample();
       },
       [] {
         EXPECT_EQ(ExampleMode, "Y");
         EXPECT_FALSE(TrialStore1(31).empty());
       }},
  };
}

// A parameterised fixture: each instance receives one Ending, and SetUp prepares the headless
// screen that the play functions draw on.
class ResetAfterAPuzzleTest : public HeadlessTest, public ::testing::WithParamInterface<Ending> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }
};

// The values the reset keeps, taken before it.
struct Kept {
  // Indexed by column and row 0..9, so row 0 and column 0 are kept as well.
  std::vector<int16_t> last_puzzle;
  // Ten columns by ten rows by layers 0..10 gives 1100 values.
  std::vector<int16_t> snapshot;
  std::vector<std::string> solutions;
  // Entries 0..50, three fields each, stored flat in that order.
  std::vector<int16_t> change_list;
  int16_t candidate_total = 0;
  int16_t snapshot_candidate_total = 0;
  // Counts of trial stores 1 to 4, in that order.
  std::vector<int16_t> store_counts;
  Pause pause = Pause::InIteration;
  Level solve_level = Level::Zero;
  std::string key;
  std::string step_message;

  // Reads every kept value in a fixed order, so that the defaulted == below compares the states
  // before and after the reset element by element.
  static Kept Take() {
    Kept kept;
    for (int16_t r = 0; r <= 9; ++r) {
      for (int16_t c = 0; c <= 9; ++c) {
        kept.last_puzzle.push_back(LastPuzzle(c, r));
        for (int layer = 0; layer <= 10; ++layer) kept.snapshot.push_back(GridSnapshot(c, r, layer));
      }
    }
    for (int16_t k = 0; k <= 50; ++k) {
      kept.solutions.push_back(SolutionStore(k));
      for (int field = 0; field <= 2; ++field) kept.change_list.push_back(ChangeList(k, field));
    }
    kept.candidate_total = CandidateTotal;
    kept.snapshot_candidate_total = SnapshotCandidateTotal;
    kept.store_counts = {TrialStore1Count, TrialStore2Count, TrialStore3Count, TrialStore4Count};
    kept.pause = PauseSetting;
    kept.solve_level = SolveLevel;
    kept.key = KeyPressed;
    kept.step_message = StepMessage;
    return kept;
  }

  // The defaulted comparison checks every member in declaration order. One differing value
  // anywhere fails the whole comparison.
  bool operator==(const Kept&) const = default;
};

::testing::AssertionResult EveryCellFreshWithNineCandidates() {
  // Row 0 and column 0 must be all zero. Real cells must have 1 in layers 1..9, 9 in kCountLayer
  // and 0 elsewhere. For example, Grid(3,4,5) must be 1 and Grid(0,4,5) must be 0. The first
  // mismatch is reported with its indices.
  for (int16_t r = 0; r <= 9; ++r) {
    for (int16_t c = 0; c <= 9; ++c) {
      const bool cell = r > 0 && c > 0;
      for (int layer = 0; layer <= 12; ++layer) {
        const int16_t expected = !cell ? 0 : layer >= 1 && layer <= 9 ? 1 : layer == kCountLayer ? 9 : 0;
        if (Grid(c, r, layer) != expected) {
          return ::testing::AssertionFailure()
                 << "Grid(" << c << "," << r << "," << layer << ") is " << Grid(c, r, layer) << ", not " << expected;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs the ending, clears the responder, confirms the left-over state, snapshots the kept values,
// then resets. Checking the left-over state first means a reset that did nothing cannot pass.
TEST_P(ResetAfterAPuzzleTest, ResetsThePuzzleAndKeepsWhatLaterChoicesNeed) {
  const Ending& ending = GetParam();
  ending.play();
  // An empty responder, so the ending's scripted answers cannot answer later prompts.
  headless::SetResponder({});
  ending.check_left_over();
  const Kept kept = Kept::Take();

  // Everything below compares the state against the reset's defaults or against the snapshot just
  // taken.
  ResetPuzzleState();

  // The grid geometry of the built-in font.
  EXPECT_EQ(FontWidth, 8);
  EXPECT_EQ(FontHeight, 16);
  EXPECT_EQ(CellWidth, 64);
  EXPECT_EQ(CellHeight, 64);
  EXPECT_EQ(GridLeft, 36);
  EXPECT_EQ(GridTop, 22);
  EXPECT_TRUE(EveryCellFreshWithNineCandidates());
  // Work tables for units 0..9 must be zero in every field.
  for (int16_t k = 0; k <= 9; ++k) {
    for (int field = 0; field <= 3; ++field) {
      EXPECT_EQ(UnitWork(k, field), 0);
      EXPECT_EQ(SetTable(k, field), 0);
    }
    for (int field = 0; field <= 1; ++field) EXPECT_EQ(TestCandidates(k, field), 0);
  }
  // BoxWork spans a 4 by 4 index range with 15 items each.
  for (int16_t c = 0; c <= 3; ++c) {
    for (int16_t r = 0; r <= 3; ++r) {
      for (int item = 0; item <= 14; ++item) EXPECT_EQ(BoxWork(c, r, item), 0);
    }
  }
  for (int16_t k = 0; k <= 50; ++k) {
    for (int field = 0; field <= 2; ++field) EXPECT_EQ(StepCells(k, field), 0);
  }
  // Counts non-zero entries instead of asserting each one, so a failure gives a single message
  // rather than a thousand.
  int forced_left = 0;
  for (int16_t c = 0; c <= 9; ++c) {
    for (int16_t r = 0; r <= 9; ++r) {
      for (int layer = 0; layer <= 9; ++layer) forced_left += ForcedChanges(c, r, layer) != 0;
    }
  }
  EXPECT_EQ(forced_left, 0) << "ForcedChanges";
  int keys_left = 0;
  // k covers store 2's full range. The modulo folds k into the smaller ranges of the other stores.
  // For k = 1500 this reads TrialStore1(498), TrialStore2(1500), TrialStore3(1500) and
  // TrialStore4(499). Each non-empty entry adds 1.
  for (int16_t k = 0; k <= 3000; ++k) {
    keys_left += !TrialStore1(k % 501).empty() + !TrialStore2(k).empty() + !TrialStore3(k % 2001).empty() +
                 !TrialStore4(k % 1001).empty();
  }
  EXPECT_EQ(keys_left, 0) << "the trial stores are erased";
  EXPECT_EQ(ExampleMode, "");
  EXPECT_EQ(FilledCount, 0);
  EXPECT_EQ(SnapshotFilledCount, 0);
  EXPECT_EQ(TrialCount, 0);
  EXPECT_EQ(SolutionCount, 0);
  EXPECT_EQ(IterateLevel, Method::DigitsAppearingOnce);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(TestCol, 0);
  EXPECT_EQ(TestRow, 0);
  EXPECT_EQ(TestDigit, 0);
  EXPECT_EQ(PassChanged, 0);
  // After the reset the search state reads AllTried, not Running or Incomplete, and SavedPause is
  // back to WithinLevel.
  EXPECT_EQ(TrialSearchState, SearchState::AllTried);
  EXPECT_EQ(FullStoreNumber, 0);
  EXPECT_EQ(StageCount, 0);
  EXPECT_EQ(SavedPause, Pause::WithinLevel);

  // Compared with the snapshot taken before ResetPuzzleState, so any kept value the reset disturbs
  // shows here.
  EXPECT_TRUE(Kept::Take() == kept)
      << "LastPuzzle, GridSnapshot, SolutionStore, ChangeList, CandidateTotal, SnapshotCandidateTotal, the trial-store "
         "counts, PauseSetting, SolveLevel, KeyPressed and StepMessage are kept";
}

// After the reset the next puzzle, solved at level 0, reads as solved: a
// search state, a stage count or an example mode left over would show.
TEST_P(ResetAfterAPuzzleTest, TheNextPuzzleReportsItsOwnResult) {
  // Only the ending's play is run here. Any state it leaves reaches the next puzzle through
  // whatever the program does when that puzzle starts.
  GetParam().play();
  headless::SetResponder({});

  tp::StartPuzzle(kSimplePuzzle, Pause::WithinLevel);
  const std::vector<tp::Wait> waits = tp::PlaySolve();

  // The last wait is the final prompt of the solve. Its status and row 39 carry the puzzle's
  // reported result.
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits.back().status, 101);
  EXPECT_EQ(waits.back().row39.substr(0, 36), "  Puzzle solved;  Level 0 (Simple). ");
  // row39_foreground holds one colour code per character. Positions 1 through 34 must all be
  // colour 4.
  EXPECT_EQ(waits.back().row39_foreground.substr(1, 34), std::string(34, '4')) << "the result line in red";
}

// The trial stores keep their counts through the reset; the next search
// starts from empty stores all the same. A puzzle whose level 10 settles it
// reads as a complete search with its own two solutions.
TEST_P(ResetAfterAPuzzleTest, TheNextSearchOfTheTrialsReportsItsOwnResult) {
  GetParam().play();
  headless::SetResponder({});

  // AtSolution makes the solve stop at the solution listing, which the loop below collects.
  tp::StartPuzzle(tp::TwoSolutionPuzzle(), Pause::AtSolution);
  const std::vector<tp::Wait> waits = tp::PlaySolve();

  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits.back().status, 114);
  EXPECT_EQ(TrimTrailingSpaces(waits.back().row39), "  Puzzle solved;  Level Trials (Outrageous!) 2 solutions.");
  std::vector<std::string> lists;
  // Gathers the text after column 41 of row 39 at each wait that offers "Show Next or Quit".
  // Exactly one such list, reading two solutions, is expected, so solutions carried over from an
  // ending would show.
  for (const tp::Wait& wait : waits) {
    if (tp::Has(wait.options, "Show Next or Quit")) lists.push_back(TrimTrailingSpaces(wait.row39.substr(41)));
  }
  EXPECT_EQ(lists, std::vector<std::string>{"2 solutions found."});
}

// Instantiates all three tests once for each ending returned by Endings().
INSTANTIATE_TEST_SUITE_P(Endings, ResetAfterAPuzzleTest, ::testing::ValuesIn(Endings()), ByCaseName());

}  // namespace
}  // namespace qorv
