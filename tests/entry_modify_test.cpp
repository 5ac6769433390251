// The cursor editor that changes the givens of the puzzle on the screen.
#include <set>
#include <string>
#include <vector>

#include "model/positions.h"
#include "support/entry_sandbox.h"
#include "support/fixture.h"

namespace qorv {
namespace {

using headless::kDelete;
using headless::kDown;
using headless::kEnter;
using headless::kLeft;
using headless::kRight;
using headless::kUp;

void Press(const std::string& key, int times = 1) {
  for (int i = 0; i < times; ++i) headless::PushKey(key);
}

class ModifyTest : public HeadlessTest {
 protected:
  void SetUp() override { StartWithPuzzle(); }
  // The puzzle of the solve prompt: A1 = 1, E5 = 5, I9 = 9, named abc.sud.
  static void StartWithPuzzle() {
    entry_test::StartProgramForEntry();
    LastPuzzle.Write(1, 1) = 1;
    LastPuzzle.Write(5, 5) = 5;
    LastPuzzle.Write(9, 9) = 9;
    LoadGridState(GridSource::LastPuzzle, 1);
    PuzzleFileName = "abc.sud";
  }
  entry_test::TempWorkingFolder folder_;
};

// Moving about and erasing cells that hold nothing change nothing: F then
// stores nothing, marks no name and asks no save question.
TEST_F(ModifyTest, FinishWithoutAChangeStoresNothingAndOffersNoSave) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"F at once", {"F"}},
      {"erasing empty cells", {kUp, " ", kLeft, "0", kDelete, kDown, kDown, "f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithPuzzle();
    for (const std::string& key : c.keys) headless::PushKey(key);
    int waits = 0;
    headless::SetResponder([&waits] {
      ++waits;
      return std::string("N");
    });
    ModifyPuzzle();
    EXPECT_EQ(waits, 0) << "a wait after F (the save question)";
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(KeyPressed, "F");
    EXPECT_EQ(PuzzleFileName, "abc.sud");
    EXPECT_EQ(LastPuzzle(5, 5), 5);
    EXPECT_EQ(FilledCount, 3);
    EXPECT_EQ(PuzzleModified, 0);
  }
}

TEST_F(ModifyTest, EditsBecomeTheLastPuzzleAndTheNameIsMarkedOnce) {
  Press(kUp, 4);             // E1
  headless::Type("7");       // E1 := 7
  Press(kUp);                // at the edge: stays
  Press(kLeft, 10);          // A1, stopping at the edge
  Press(kDelete);            // A1 erased
  headless::Type("F");
  headless::Type("N");       // "Save this puzzle?"
  ModifyPuzzle();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(KeyPressed, "F");
  EXPECT_EQ(LastPuzzle(5, 1), 7);
  EXPECT_EQ(LastPuzzle(1, 1), 0);
  EXPECT_EQ(LastPuzzle(5, 5), 5);
  EXPECT_EQ(SolveLevel, Level::NotSolved);
  EXPECT_EQ(PuzzleFileName, "abc.sud (modified)");
  // Candidates rebuilt from the new values.
  EXPECT_EQ(FilledCount, 3);
  EXPECT_EQ(Grid(1, 1, 1), 1) << "A1 lost its 1, so 1 is a candidate again";
  EXPECT_EQ(Grid(1, 1, 7), 0) << "the new 7 in row 1";
  EXPECT_EQ(headless::PendingKeys(), 0u);

  // The same digit typed again is a change; the name is not marked twice.
  headless::Type("5FN");
  ModifyPuzzle();
  EXPECT_EQ(PuzzleFileName, "abc.sud (modified)");
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(ModifyTest, TheHintAndTheSaveQuestionFollowAChange) {
  std::string hint;
  std::string question;
  headless::Type("5F");
  headless::SetResponder([&] {
    hint = headless::RowText(42) + headless::RowText(43);
    question = headless::RowText(43);
    return std::string("n");
  });
  ModifyPuzzle();
  EXPECT_NE(hint.find("[if the above entry is incorrect"), std::string::npos);
  EXPECT_NE(question.find("Save this puzzle? (Y or N)"), std::string::npos);
}

TEST_F(ModifyTest, AnUnnamedPuzzleStaysUnnamed) {
  PuzzleFileName.clear();
  headless::Type("5FN");
  ModifyPuzzle();
  EXPECT_EQ(PuzzleFileName, "");
}

TEST_F(ModifyTest, EveryEraseKeyEmptiesACellAndErasingEverythingGives89) {
  Press(kDelete);               // E5 by Delete
  Press(kUp, 4);
  Press(kLeft, 4);
  headless::Type(" ");          // A1 by blank
  headless::Type("0");          // erasing an empty cell changes nothing
  Press(kDown, 8);
  Press(kRight, 8);
  headless::Type("0");          // I9 by 0
  headless::Type("f");
  ModifyPuzzle();
  EXPECT_EQ(StatusCode, kStatusNoDigits);
  EXPECT_EQ(SolveLevel, Level::NoPuzzle);
  EXPECT_EQ(LastPuzzle(1, 1) + LastPuzzle(5, 5) + LastPuzzle(9, 9), 0);
  EXPECT_EQ(PuzzleModified, 0);
  EXPECT_EQ(headless::PendingKeys(), 0u) << "no save is offered";
}

TEST_F(ModifyTest, QuitKeepsTheLastPuzzle) {
  headless::Type("8q");
  ModifyPuzzle();
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(PuzzleModified, 0);
  EXPECT_EQ(LastPuzzle(5, 5), 5);
  EXPECT_EQ(PuzzleFileName, "abc.sud");
}

// The refusal's message takes the instruction rows for its key; afterwards
// the editor's instructions are back as they stood before it.
TEST_F(ModifyTest, ARefusedDigitIsReportedAndTheCellKeepsItsContent) {
  std::string instructions_before;
  std::string shown;
  std::string instructions_after;
  std::string instruction_texts;
  headless::SetResponder([&] {
    if (instructions_before.empty()) {
      instructions_before = headless::RowText(42) + "\n" + headless::RowText(43);
      instruction_texts = headless::TextAt(42, 11, 23) + "|" + headless::TextAt(43, 9, 30) + "|" +
                          headless::TextAt(43, 50, 18);
      Press(kUp);           // E4
      headless::Type("5");  // E5 holds 5: the column
      return std::string();
    }
    if (shown.empty()) {
      shown = headless::RowText(39);
      return kEnter;
    }
    instructions_after = headless::RowText(42) + "\n" + headless::RowText(43);
    return std::string("F");
  });
  ModifyPuzzle();
  EXPECT_EQ(instruction_texts, "Arrow keys to navigate,|space or 0 to erase, Q to Quit|Press F to Finish.");
  EXPECT_EQ(instructions_after, instructions_before);
  EXPECT_NE(shown.find(" Digit 5 already appears in this Column."), std::string::npos);
  EXPECT_EQ(headless::ToneCount(), 1);
  EXPECT_EQ(Grid(5, 4, kValueLayer), 0);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(KeyPressed, "F");
}

// The colours on the outer edges of the four bars of a cell's frame: the
// grid's ground alone where the cell has no frame.
std::set<int> FrameColours(int16_t col, int16_t row) {
  const int x1 = GridLeft + CellWidth * (col - 1) + 2;
  const int y1 = GridTop + CellHeight * (row - 1) + 2;
  const int x2 = x1 + CellWidth - 5;
  const int y2 = y1 + CellHeight - 5;
  std::set<int> colours;
  for (int y = y1 + 1; y <= y2; ++y) {
    colours.insert(headless::PixelAt(x1 + 1, y));
    colours.insert(headless::PixelAt(x2 + 1, y));
  }
  for (int x = x1 + 1; x <= x2 - 2; ++x) {
    colours.insert(headless::PixelAt(x, y1 + 1));
    colours.insert(headless::PixelAt(x, y2 + 1));
  }
  return colours;
}

// F5 of this puzzle has no candidate once E5 (where the editor starts)
// holds 4, and 4 as its only one once E5 holds 3 instead. The red frame that
// marks it while it has none goes as soon as it has one again, whichever
// drawing shows it next: the puzzle prompt's, the solve's first, or the
// cell's own.
TEST_F(ModifyTest, TheNoCandidateFrameGoesWhenTheCellHasACandidateAgain) {
  struct Case {
    const char* name;
    int16_t col, row;
    GridDraw mode;
    std::string middle_line;   // F5's middle line of candidates afterwards
  };
  const Case cases[] = {
      {"the puzzle prompt", 1, 1, GridDraw::ValuesOnly, "       "},
      {"the solve's first drawing", 1, 1, GridDraw::Everything, " 4     "},
      {"the cell alone", 6, 5, GridDraw::Cell, " 4     "},
  };
  const std::string puzzle = "003020600900305001001806400008102900700000008006708200002609500800203009005010300";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    for (std::size_t i = 0; i < puzzle.size(); ++i) {
      LastPuzzle.Write(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1)) =
          static_cast<int16_t>(puzzle[i] - '0');
    }
    LoadGridState(GridSource::LastPuzzle, 1);
    DrawGrid(1, 1, GridDraw::ValuesOnly);

    headless::Type("4FN");
    ModifyPuzzle();
    DrawGrid(1, 1, GridDraw::ValuesOnly);
    ASSERT_EQ(Grid(6, 5, kCountLayer), 0);
    ASSERT_EQ(FrameColours(6, 5), std::set<int>{palette::kRed});

    headless::Type("3FN");
    ModifyPuzzle();
    ASSERT_EQ(Grid.Candidates(6, 5), DigitSet::Of(4));
    DrawGrid(c.col, c.row, c.mode);
    EXPECT_EQ(FrameColours(6, 5), std::set<int>{kGroundColour});
    EXPECT_EQ(headless::TextAt(20, 46, 7), c.middle_line);
  }
}

TEST_F(ModifyTest, TypedArrowLettersDoNothing) {
  headless::Type("UDLRX");  // letters, not arrow keys
  headless::Type("3F");     // so the 3 lands in E5
  headless::Type("N");
  ModifyPuzzle();
  EXPECT_EQ(LastPuzzle(5, 5), 3);
}

}  // namespace
}  // namespace qorv
