// The endings of a solve whose trial levels store no solution, played through
// the real main loop: a quit at the question between trial levels, a store
// that fills before that question, and a search that reaches the last trial
// level with positions still open. The result line says what happened, the
// solutions file ends with the same words, and the file, like whatever reads
// the grid afterwards, holds the position the user was shown, never a trial
// position the search left behind.

#include <filesystem>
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
#include "support/solving.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }


std::string Givens(std::string_view puzzle) {
  std::string digits(puzzle);
  for (char& ch : digits) {
    if (ch == '.') ch = '0';
  }
  return digits;
}

// The puzzle turned through +90 degrees: row r of the turned grid is column
// r of the puzzle read from the bottom up.
std::string Turned(std::string_view puzzle) {
  std::string turned(81, '0');
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) turned[static_cast<std::size_t>(r * 9 + c)] = Givens(puzzle)[static_cast<std::size_t>((8 - c) * 9 + r)];
  }
  return turned;
}

// Nine digits of `digits` from `row` (0..8), joined by commas, a digit 0
// written as `empty`.
std::string FileRow(const std::string& digits, int row, char empty) {
  std::string line;
  for (int c = 0; c < 9; ++c) {
    if (c > 0) line += ',';
    const char ch = digits[static_cast<std::size_t>(row * 9 + c)];
    line += ch == '0' ? empty : ch;
  }
  return line;
}

struct Ending {
  const char* name;
  std::string_view puzzle;
  const char* answer_after_level_ten;  // to the question "T, P or Q"
  const char* store_line;              // the store-full line shown before it, or ""
  const char* result;                  // the result line from row 39, column 2
};

const Ending kEndings[] = {
    {"quit at the question after level 10",
     "....2..1.7.........59..7.....1....9........68.875...218...5......5.61......8.....", "Q", "",
     " Search stopped before a solution was found."},
    {"store 1 full at level 10, then a quit",
     "1................................................................................", "Q",
     "Store 1 limit reached.", " Search stopped before a solution was found."},
    // Six rectangles of two digits each, which no logic decides: five trial
    // levels decide five of them, and the search ends with no solution and
    // positions left untried.
    {"the last trial level ends without a solution, at pause 5",
     "...53...22..64.3.5.35921.788..79.52.5278149369..25.78.798462153.62.75849.54.89267", "P5", "",
     " No further progress can be made."},
};

void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.name; }

class SolveEndingsTest : public HeadlessTest, public ::testing::WithParamInterface<Ending> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseLiberationFonts();
  }

  TempWorkingFolder folder_;
};

// Plays the user: K and the puzzle keyed in, N to saving it, a key to solve;
// P and 4 at the first step, so the levels run on to the offer of level 9,
// where T takes the solve to the trials; the ending's answer to the question
// after level 10, T at any later one; S at the result line and the name
// "ending"; then R, T (N to saving the turned puzzle) and L with the saved
// file, each shown at the puzzle prompt and left with Q; X at the last menu.
TEST_P(SolveEndingsTest, TheResultAndEverythingAfterItHoldTheShownPosition) {
  const Ending& ending = GetParam();
  enum class Stage { Solving, Trials, Saving, Retrieved, Turned, Loaded, Done } stage = Stage::Solving;
  std::size_t typed = 0;
  bool paused = false;
  int questions = 0;
  std::string typing;
  std::string shown_at_offer, at_result, result_line, store_line, retrieved, turned, loaded;
  int16_t filled_at_offer = -1, filled_at_result = -2;
  int16_t candidates_at_offer = -1, candidates_at_result = -2;

  headless::SetResponder([&]() -> std::string {
    if (!typing.empty()) {
      const std::string key(1, typing.front());
      typing.erase(0, 1);
      return key;
    }
    const std::string screen = ScreenText();
    const std::string row42 = headless::RowText(42);
    const std::string row43 = headless::RowText(43);
    if (Has(screen, " Main Menu.  Press:")) {
      switch (stage) {
        case Stage::Solving: return "K";
        case Stage::Saving: stage = Stage::Retrieved; return "R";
        case Stage::Retrieved: stage = Stage::Turned; return "T";
        case Stage::Turned: stage = Stage::Loaded; typing = "ending.txt\r"; return "L";
        default: stage = Stage::Done; return "X";
      }
    }
    if (Has(row42, "Enter a number into each cell")) {
      if (typed < ending.puzzle.size()) {
        const char ch = ending.puzzle[typed++];
        return std::string(1, ch == '.' ? '0' : ch);
      }
      return "F";
    }
    if (Has(row43, "Save this puzzle? (")) return "N";
    if (Has(row42, "M to Modify")) {
      switch (stage) {
        case Stage::Solving: return " ";
        case Stage::Retrieved: retrieved = GridValues(); return "Q";
        case Stage::Turned: turned = GridValues(); return "Q";
        case Stage::Loaded: loaded = GridValues(); return "Q";
        default: return "Q";
      }
    }
    if (stage == Stage::Solving && !paused) {
      paused = true;
      typing = "4";
      return "P";
    }
    if (Has(screen, "No solution found in Level 9 tests")) {
      shown_at_offer = GridValues();
      filled_at_offer = FilledCount;
      candidates_at_offer = CandidateTotal;
      stage = Stage::Trials;
      return "T";
    }
    const std::string status = headless::TextAt(39, 2, 60);
    if (stage == Stage::Trials && (Has(status, " Search stopped") || Has(status, " No Solution") ||
                                   Has(status, " No further progress"))) {
      result_line = status.substr(0, std::string_view(ending.result).size());
      at_result = GridValues();
      filled_at_result = FilledCount;
      candidates_at_result = CandidateTotal;
      stage = Stage::Saving;
      return "S";
    }
    if (stage == Stage::Trials && Has(row42 + row43, "Q to Quit")) {
      ++questions;
      if (questions == 1) {
        store_line = headless::TextAt(39, 42, 22);
        const std::string answer = ending.answer_after_level_ten;
        typing = answer.substr(1);
        return answer.substr(0, 1);
      }
      return "T";
    }
    if (stage == Stage::Saving && Has(screen, "Create it?") && !Has(screen, "=> ")) return "Y";
    if (stage == Stage::Saving && Has(screen, "=> ") && !Has(screen, "File has been saved")) {
      typing = "nding\r";
      return "e";
    }
    return " ";
  });
  ExpectEndsWithExitCodeZero(RunMainProgram);

  ASSERT_EQ(stage, Stage::Done);
  ASSERT_FALSE(shown_at_offer.empty()) << "the trials were offered";
  EXPECT_EQ(result_line, ending.result);
  if (*ending.store_line != '\0') {
    EXPECT_EQ(store_line, ending.store_line);
  }
  EXPECT_EQ(at_result, shown_at_offer) << "the grid at the result is the one shown before the trials";
  EXPECT_EQ(filled_at_result, filled_at_offer);
  EXPECT_EQ(candidates_at_result, candidates_at_offer);

  // The file ends with the result line's words: the list is not complete.
  const std::vector<std::string> lines = FileLines(folder_.Path() / "Sud_Data" / "ending.txt");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(" " + lines[20], ending.result);
  EXPECT_EQ(lines[0], "Original Puzzle:");
  EXPECT_EQ(lines[10], "Part-solved grid:");
  const std::string givens = Givens(ending.puzzle);
  for (int row = 0; row < 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(lines[static_cast<std::size_t>(1 + row)], FileRow(givens, row, ' '));
    EXPECT_EQ(lines[static_cast<std::size_t>(11 + row)], FileRow(shown_at_offer, row, '0'));
  }

  EXPECT_EQ(retrieved, givens) << "R";
  EXPECT_EQ(turned, Turned(ending.puzzle)) << "T";
  EXPECT_EQ(loaded, givens) << "the loader reads the puzzle at the head of the file";
}

INSTANTIATE_TEST_SUITE_P(Endings, SolveEndingsTest, ::testing::ValuesIn(kEndings),
                         ByCaseName());

}  // namespace
}  // namespace qorv
