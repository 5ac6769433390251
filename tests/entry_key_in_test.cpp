// Keying a puzzle in and turning the last puzzle.
#include <string>
#include <vector>

#include "model/positions.h"
#include "support/entry_sandbox.h"
#include "support/fixture.h"
#include "support/grid_text.h"

namespace qorv {
namespace {

using headless::kBackspace;
using headless::kEnter;

class KeyInTest : public HeadlessTest {
 protected:
  void SetUp() override { entry_test::StartProgramForEntry(); }
  entry_test::TempWorkingFolder folder_;
};

TEST_F(KeyInTest, DigitsBlanksAndZerosFillTheCellsInReadingOrderUntilF) {
  headless::Type("12 0\x33");  // 1 in A1, 2 in B1, C1 and D1 skipped, 3 in E1
  headless::PushKey(headless::kRight);  // ignored
  headless::Type("a,f");                // a and "," ignored; lower-case f finishes
  KeyInPuzzle();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(GridValues('.').substr(0, 9), "12..3....");
  EXPECT_EQ(FilledCount, 3);
  // The candidates are rebuilt from the givens.
  EXPECT_EQ(Grid(9, 1, 1), 0);
  EXPECT_EQ(Grid(9, 1, 4), 1);
  EXPECT_EQ(Grid(1, 1, kOriginLayer), kOriginGiven);
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(KeyInTest, InstructionsAreShownWhileKeyingIn) {
  headless::SetResponder([] {
    EXPECT_NE(headless::RowText(42).find("Enter a number into each cell, or 0 or blank to skip it;"),
              std::string::npos);
    EXPECT_NE(headless::RowText(43).find("Options: X or Backspace to undo; F to Finish; Q to Quit"),
              std::string::npos);
    return std::string("F");
  });
  KeyInPuzzle();
  EXPECT_EQ(StatusCode, 0);
}

TEST_F(KeyInTest, UndoStepsBackOneCellAndEmptiesIt) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string first_row;  // A1..I1 afterwards
    std::string second_row;
  };
  const std::vector<Case> cases = {
      {"undo on A1 does nothing", {"X", kBackspace, "5", "F"}, "5........", "........."},
      {"undo from A2 removes I1", {"00000000", "9", "X", "4", "F"}, "........4", "........."},
      {"backspace removes the digit behind", {"12", kBackspace, "3", "F"}, "13.......", "........."},
      {"lower-case x undoes", {"12x", "F"}, "1........", "........."},
      {"undo twice walks back two cells", {"123XX", "7", "F"}, "17.......", "........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    for (const std::string& k : c.keys) headless::Type(k);
    KeyInPuzzle();
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(GridValues('.').substr(0, 9), c.first_row);
    EXPECT_EQ(GridValues('.').substr(9, 9), c.second_row);
  }
}

TEST_F(KeyInTest, QuitReturnsAtOnceWithoutRebuilding) {
  headless::Type("123q");
  KeyInPuzzle();
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(FilledCount, 0);  // not rebuilt
  EXPECT_EQ(Grid(9, 1, 1), 1);
}

TEST_F(KeyInTest, RefusedDigitIsReportedAndTheSameCellAskedAgain) {
  struct Case {
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      // A1=5, then 5 in B1: the row.
      {"55", " Digit 5 already appears in this Row."},
      // 5 in A1, then B1..I1 skipped, 5 in A2: the column.
      {"5        5", " Digit 5 already appears in this Column."},
      // 5 in A1, then B2 after a row of blanks and A2 skipped: the box.
      {"5         5", " Digit 5 already appears in this Box."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    entry_test::StartProgramForEntry();
    headless::Type(c.keys);
    std::string shown;
    headless::SetResponder([&shown] {
      if (shown.empty()) {
        shown = headless::RowText(39);
        return std::string(kEnter);  // acknowledges the message
      }
      return std::string("F");
    });
    KeyInPuzzle();
    EXPECT_EQ(shown.substr(1, std::string(c.message).size()), c.message);
    EXPECT_EQ(headless::ToneCount(), 1);
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(FilledCount, 1);  // the refused digit is not entered
  }
}

TEST_F(KeyInTest, ADigitInTheRowAndTheColumnIsReportedForTheRow) {
  // 5 stands in A1 and in I9; a 5 keyed into I1 meets both.
  Grid.SetValue(1, 1, 5);
  Grid.SetValue(9, 9, 5);
  headless::Type("        5");  // A1..H1 kept as they are; 5 into I1
  std::string shown;
  headless::SetResponder([&shown] {
    if (shown.empty()) {
      shown = headless::RowText(39);
      return std::string(kEnter);
    }
    return std::string("Q");
  });
  KeyInPuzzle();
  EXPECT_NE(shown.find(" Digit 5 already appears in this Row."), std::string::npos);
}

TEST_F(KeyInTest, EightyOneCellsFinishWithoutF) {
  // A full valid grid, each row shifted.
  const std::string rows[9] = {"123456789", "456789123", "789123456", "234567891", "567891234",
                               "891234567", "345678912", "678912345", "912345678"};
  for (const std::string& row : rows) headless::Type(row);
  KeyInPuzzle();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(FilledCount, 81);
  EXPECT_EQ(CandidateTotal, 0);
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(KeyInTest, FinishingOnTheFirstCellLeavesTheGridEmpty) {
  headless::Type("F");
  KeyInPuzzle();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(FilledCount, 0);
}

// The first key is typed at the key-in's prompt, the rest ahead of the
// cursor, faster than the cells come up: each still reaches its own cell.
TEST_F(KeyInTest, KeysTypedAheadOfTheCursorAllReachTheirCells) {
  const std::string solved[9] = {"123456789", "456789123", "789123456", "234567891", "567891234",
                                 "891234567", "345678912", "678912345", "912345678"};
  std::string all_rows;
  for (const std::string& row : solved) all_rows += row;
  struct Case {
    const char* name;
    std::string at_prompt;
    std::string ahead;
    std::string values;   // the grid afterwards, "." for an empty cell
  };
  const Case cases[] = {
      {"digits, blanks and zeros", "1", "2 0345f", "12..345" + std::string(74, '.')},
      {"an undo among them", "1", "23X" "\b" "45F", "145" + std::string(78, '.')},
      {"a whole puzzle without F", all_rows.substr(0, 1), all_rows.substr(1), all_rows},
      {"keys before the key-in are dropped", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    if (c.at_prompt.empty()) {
      headless::TypeAhead("5");   // pressed while the menu gave way to the key-in
      headless::Type("1F");
    } else {
      headless::Type(c.at_prompt);
      headless::TypeAhead(c.ahead);
    }
    KeyInPuzzle();
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(GridValues('.'), c.values.empty() ? "1" + std::string(80, '.') : c.values);
    EXPECT_EQ(headless::PendingKeys(), 0u);
  }
}

// A refused digit's message is a prompt of its own: what was typed ahead of it
// is dropped, and the key-in goes on with what is typed after it.
TEST_F(KeyInTest, ARefusalDropsTheKeysTypedAheadOfItsMessage) {
  headless::Type("5");
  headless::TypeAhead("57");   // the second 5 clashes; the 7 was typed blind
  int waits = 0;
  headless::SetResponder([&waits] {
    ++waits;
    if (waits == 1) {
      EXPECT_NE(headless::RowText(39).find(" Digit 5 already appears in this Row."), std::string::npos);
      return std::string(kEnter);
    }
    if (waits > 2) return std::string();
    headless::Type("2");
    headless::TypeAhead("3F");
    return std::string();
  });
  EXPECT_NO_THROW(KeyInPuzzle());
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(GridValues('.').substr(0, 9), "523......");
}

// Held keys do not repeat while keying in, whether it finishes or is quit,
// and repeat again afterwards (the editor's arrows, the pages, the menus).
TEST_F(KeyInTest, HeldKeysDoNotRepeatWhileKeyingIn) {
  for (const char* last_key : {"F", "Q"}) {
    SCOPED_TRACE(last_key);
    entry_test::StartProgramForEntry();
    std::vector<bool> ignored_at_waits;
    headless::SetResponder([&] {
      ignored_at_waits.push_back(headless::KeyRepeatIgnored());
      return ignored_at_waits.size() == 1 ? std::string("1") : std::string(last_key);
    });
    KeyInPuzzle();
    EXPECT_EQ(ignored_at_waits, (std::vector<bool>{true, true}));
    EXPECT_FALSE(headless::KeyRepeatIgnored());
  }
}

class TurnTest : public KeyInTest {};

TEST_F(TurnTest, TurnsClockwiseAndFourTurnsGiveThePuzzleBack) {
  // A1=1, A9=9, I1=3, E5=5, B1=2.
  LastPuzzle.Write(1, 1) = 1;
  LastPuzzle.Write(1, 9) = 9;
  LastPuzzle.Write(9, 1) = 3;
  LastPuzzle.Write(5, 5) = 5;
  LastPuzzle.Write(2, 1) = 2;
  Table<int16_t, 9, 9> first = LastPuzzle;

  EnterTurnedPuzzle();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(Grid(1, 1, kValueLayer), 9);  // old A9 is the new A1
  EXPECT_EQ(Grid(9, 1, kValueLayer), 1);  // old A1 is the new I1
  EXPECT_EQ(Grid(9, 9, kValueLayer), 3);  // old I1 is the new I9
  EXPECT_EQ(Grid(9, 2, kValueLayer), 2);  // old B1 is the new I2
  EXPECT_EQ(Grid(5, 5, kValueLayer), 5);
  EXPECT_EQ(FilledCount, 5);
  EXPECT_EQ(LastPuzzle(1, 1), 1) << "the turn leaves the last puzzle alone";

  for (int turn = 2; turn <= 4; ++turn) {
    StoreGridState(StoreMode::LastPuzzle);
    ResetPuzzleState();
    EnterTurnedPuzzle();
    ASSERT_EQ(StatusCode, 0);
  }
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(Grid(c, r, kValueLayer), first(c, r)) << c << "," << r;
  }
}

TEST_F(TurnTest, AClashStopsTheTurnWithoutRebuilding) {
  // Only a hand-made last puzzle can clash: two 7s in column A become two in row 1.
  LastPuzzle.Write(1, 1) = 7;
  LastPuzzle.Write(1, 2) = 7;
  EnterTurnedPuzzle();
  EXPECT_EQ(StatusCode, kStatusRowClash);
  EXPECT_EQ(headless::ToneCount(), 1);
  EXPECT_EQ(FilledCount, 0);
}

}  // namespace
}  // namespace qorv
