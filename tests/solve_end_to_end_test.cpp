// Whole solves through the real main loop on the headless back end: a puzzle
// keyed in at the menu, solved at pause 1 with every step acknowledged,
// graded on the result line and its solutions saved; and a puzzle without a
// solution that ends with its reason and the menu again.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/grid_text.h"
#include "support/known_puzzles.h"
#include "support/solving.h"
#include "support/temp_folder.h"
#include "support/trial_puzzles.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

using namespace known_puzzles;

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class SolveEndToEndTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseLiberationFonts();
  }

  // Plays the user: K at the first menu, the puzzle keyed in cell by cell and
  // finished with F, N to the save question, a key to solve, any key at every
  // step, `result_key` at the result line, then the save dialog (Y to create
  // the folder, the name "graded"), and X at the next menu. `during_solve`,
  // when given, may answer any other wait first (an empty key: not this one).
  void PlaySolve(std::string_view puzzle, std::string result_key,
                 std::function<std::string()> during_solve = {}, std::string name = "graded") {
    std::size_t typed = 0;
    int menus = 0;
    const std::string kName = name + "\r";
    std::size_t name_keys = 0;
    headless::SetResponder([&, puzzle, result_key]() -> std::string {
      ++answers_;
      if (answers_ > 2000) return "";  // a solve that never ends fails here
      const std::string screen = ScreenText();
      if (Has(screen, " Main Menu.  Press:") && !Has(screen, "Enter a number")) {
        return ++menus == 1 ? "K" : "X";
      }
      if (Has(headless::RowText(42), "Enter a number into each cell")) {
        if (typed < puzzle.size()) {
          const char ch = puzzle[typed++];
          return std::string(1, ch == '.' ? '0' : ch);
        }
        return "F";
      }
      if (Has(headless::RowText(43), "Save this puzzle? (")) return "N";
      if (Has(headless::RowText(43), "Q to Quit this puzzle")) {
        result_line_ = headless::RowText(39);
        level_at_result_ = SolveLevel;
        return result_key;
      }
      // The name, one key a wait, ended by Enter.
      if (Has(screen, "=> ") && name_keys < kName.size()) return std::string(1, kName[name_keys++]);
      if (Has(screen, "Create it?") && name_keys == 0) return "Y";
      if (Has(screen, "No Solution")) result_line_ = headless::RowText(39);
      if (during_solve) {
        std::string key = during_solve();
        if (!key.empty()) return key;
      }
      ++acknowledged_;
      return "T";
    });
    ExpectEndsWithExitCodeZero(RunMainProgram);
  }

  TempWorkingFolder folder_;
  int answers_ = 0;
  int acknowledged_ = 0;
  std::string result_line_;
  Level level_at_result_ = Level::NoPuzzle;

 private:
};

std::string Joined(std::string_view digits, char empty) {
  std::string line;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0) line += ',';
    line += digits[i] == '.' || digits[i] == '0' ? empty : digits[i];
  }
  return line;
}

// What the status lines show: row 39, and row 40 from column 25 (its left
// part names the pause setting, written by the pause menu alone).
std::string StatusRows() { return headless::RowText(39) + "\n" + headless::RowText(40).substr(24); }

// A saved puzzle file that holds `grid` as the levels left it: more digits
// than the puzzle's givens.
void ExpectPartSolvedFile(const fs::path& file, std::string_view grid, std::string_view puzzle) {
  const std::vector<std::string> lines = FileLines(file);
  ASSERT_EQ(lines.size(), 9u);
  for (std::size_t row = 0; row < 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(lines[row], Joined(grid.substr(row * 9, 9), ' '));
  }
  const auto filled = std::count_if(grid.begin(), grid.end(), [](char ch) { return ch != '0'; });
  const auto givens = std::count_if(puzzle.begin(), puzzle.end(), [](char ch) { return ch != '.'; });
  EXPECT_GT(filled, givens) << "the file holds the part-solved grid, not the puzzle";
}

TEST_F(SolveEndToEndTest, KeyedInPuzzleIsSolvedStepByStepGradedAndItsSolutionSaved) {
  PlaySolve(kSimplePuzzle, "S");

  EXPECT_EQ(level_at_result_, Level::Zero);
  EXPECT_EQ(result_line_.substr(1, 34), " Puzzle solved;  Level 0 (Simple).");
  EXPECT_GT(acknowledged_, 1) << "the start of level zero and its steps each wait at pause 1";
  EXPECT_EQ(SolveLevel, Level::NotSolved);

  const std::vector<std::string> lines = FileLines(folder_.Path() / "Sud_Data" / "graded.txt");
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Original Puzzle:");
  for (int row = 0; row < 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(lines[static_cast<std::size_t>(1 + row)],
              Joined(kSimplePuzzle.substr(static_cast<std::size_t>(row) * 9, 9), ' '));
    EXPECT_EQ(lines[static_cast<std::size_t>(11 + row)],
              Joined(kSimpleSolution.substr(static_cast<std::size_t>(row) * 9, 9), '0'));
  }
  EXPECT_EQ(lines[10], "Solution 1:");
}

TEST_F(SolveEndToEndTest, QAtTheResultLineSavesNothing) {
  PlaySolve(kSimplePuzzle, "Q");
  EXPECT_EQ(result_line_.substr(1, 34), " Puzzle solved;  Level 0 (Simple).");
  EXPECT_FALSE(fs::exists(folder_.Path() / "Sud_Data"));
}

TEST_F(SolveEndToEndTest, PuzzleWithoutSolutionEndsWithItsReasonAndTheMenu) {
  PlaySolve(kDeadAtLevelZero, "Q");
  EXPECT_LT(answers_, 2000);
  EXPECT_TRUE(Has(result_line_, " No Solution - ")) << result_line_;
  EXPECT_FALSE(fs::exists(folder_.Path() / "Sud_Data"));
}

TEST_F(SolveEndToEndTest, PartSolvedPuzzleIsSavedAtALevelEndStop) {
  // Needs more than the logical levels, so every level ends with a stop.
  constexpr std::string_view kBeyondLogic =
      ".....7.16.5.2................2.4.5.......6.8..3..1.......7..2..6.4......1........";
  enum class Next { FirstWait, PauseMenu, FirstStop, StopAfterSave, Done } next = Next::FirstWait;
  std::string grid_at_stop, status_at_stop, grid_after_save, status_after_save;
  Level level_at_stop = Level::NoPuzzle;
  PlaySolve(kBeyondLogic, "Q", [&]() -> std::string {
    const bool at_stop = headless::TextAt(43, 57, 18) == " for next Level...";
    switch (next) {
      case Next::FirstWait:  // level zero's first wait: P, and pause 2 in the menu
        if (Has(headless::RowText(43), "Press a key to continue...") && !Has(headless::RowText(42), "M to Modify")) {
          next = Next::PauseMenu;
          return "P";
        }
        break;
      case Next::PauseMenu:
        next = Next::FirstStop;
        return "2";
      case Next::FirstStop:
        if (!at_stop) break;
        grid_at_stop = GridValues();
        status_at_stop = StatusRows();
        level_at_stop = SolveLevel;
        next = Next::StopAfterSave;
        return "S";
      case Next::StopAfterSave:  // the stop shown again after the save
        if (!at_stop) break;
        grid_after_save = GridValues();
        status_after_save = StatusRows();
        next = Next::Done;
        return "Q";
      case Next::Done:
        break;
    }
    return "";
  }, "partial");

  EXPECT_EQ(next, Next::Done);
  EXPECT_EQ(level_at_stop, Level::Zero) << "the first stop ends level 0";
  EXPECT_EQ(grid_after_save, grid_at_stop);
  EXPECT_TRUE(Has(status_at_stop, "Solve Level: Zero")) << status_at_stop;
  EXPECT_EQ(status_after_save, status_at_stop) << "the status lines are shown again after the save";
  ExpectPartSolvedFile(folder_.Path() / "Sud_Data" / "partial.sud", grid_at_stop, kBeyondLogic);
  EXPECT_FALSE(fs::exists(folder_.Path() / "Sud_Data" / "graded.txt"));
}

// S at the offer of the trials saves the grid as the levels left it; the
// offer comes again, and T then goes on to the trials. The puzzle is an open
// deadly rectangle and two cells that the first pass fills.
TEST_F(SolveEndToEndTest, PartSolvedPuzzleIsSavedAtTheOfferOfTheTrials) {
  const std::string puzzle = trial_puzzles::WithOpenCells({trial_puzzles::kRectangle1, {"A1", "I9"}});
  const std::string_view kBeyondLogic = puzzle;
  int offers = 0;
  std::string grid_at_offer, status_at_offer, status_at_second_offer;
  PlaySolve(kBeyondLogic, "Q", [&]() -> std::string {
    if (Has(headless::RowText(43), "Show Next or Quit")) return "Q";
    if (!Has(headless::RowText(39), "No solution found in Level 9 tests")) return "";
    if (++offers > 1) {
      status_at_second_offer = StatusRows();
      return "T";
    }
    grid_at_offer = GridValues();
    status_at_offer = StatusRows();
    return "S";
  }, "offer");

  EXPECT_EQ(offers, 2) << "the offer comes again after the save";
  EXPECT_TRUE(Has(status_at_offer, "Solve Level: Nine")) << status_at_offer;
  EXPECT_EQ(status_at_second_offer, status_at_offer) << "the status lines are shown again after the save";
  EXPECT_TRUE(IsTrialLevel(level_at_result_)) << "T after the save leads to the trials";
  ExpectPartSolvedFile(folder_.Path() / "Sud_Data" / "offer.sud", grid_at_offer, kBeyondLogic);
}

}  // namespace
}  // namespace qorv
