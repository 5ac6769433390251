// Instruction lines and message clearing, read back through the text-cell
// shadow: texts with their colours, the keys a prompt accepts, and where the
// cursor and colours are left.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/state.h"
#include "model/text.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

// Tests the instruction and message-clearing routines by filling the text rows with marks, calling
// ShowInstruction or ClearMessage, and reading rows 39 to 43 back from the headless text-cell
// record. For prompts that wait, a responder takes a MessageArea snapshot at the first key
// request, so the checks can compare what stood while waiting with what remains after the key.
// Each instruction case lists coloured pieces to expect, spans that must be blank afterwards, the
// cursor position and the key left in KeyPressed. Each clear case lists exactly which cells become
// blank and the background left behind, and further tests cover code 51 on the caller's row,
// dropped type-ahead keys and an unknown clear code.
constexpr int kColumns = 90;   // what the checks look at of each row

// Rows 39 to 43 as the text cells hold them at one moment.
struct MessageArea {
  // Indexed by row minus 39 and by column itself, so column 0 is never filled and stays default;
  // row 41 is held but FillMessageArea never marks it.
  std::array<std::array<headless::TextCell, kColumns + 1>, 5> cells{};

  // Copies columns 1 to kColumns of each row, so callers must not ask for columns past kColumns.
  static MessageArea Take() {
    MessageArea area;
    for (int row = 39; row <= 43; ++row)
      for (int column = 1; column <= kColumns; ++column)
        area.cells[static_cast<std::size_t>(row - 39)][static_cast<std::size_t>(column)] = headless::CellAt(row, column);
    return area;
  }
  // Expects a row from 39 to 43 and a column from 0 to kColumns; std::array's operator[] does no
  // range check.
  const headless::TextCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>(row - 39)][static_cast<std::size_t>(column)];
  }
  // Reads `count` characters going right; Text(43, 46, 11) returns the characters of columns 46 to
  // 56.
  std::string Text(int row, int column, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(At(row, column + i).ch);
    return text;
  }
};

// Pieces printed one after the other from (row, column), each in its colour.
struct Line {
  // One background for the whole line, while each piece carries its own foreground.
  int row, column;
  int background;
  std::vector<std::pair<int, std::string>> pieces;
};

// Walks the pieces left to right, moving the column on by each text's length. For {43, 46, 14,
// {{1, "Press a key"}, {0, " to continue..."}}} it checks columns 46 to 56 in colour 1, then 57 to
// 71 in colour 0, all on 14.
void ExpectLine(const MessageArea& area, const Line& line) {
  int column = line.column;
  for (const auto& [colour, text] : line.pieces) {
    EXPECT_EQ(area.Text(line.row, column, static_cast<int>(text.size())), text)
        << "at " << line.row << "," << column;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto& cell = area.At(line.row, column + static_cast<int>(i));
      EXPECT_EQ(cell.foreground, colour) << "'" << text << "' at " << line.row << "," << column + i;
      EXPECT_EQ(cell.background, line.background) << "'" << text << "' at " << line.row << "," << column + i;
    }
    column += static_cast<int>(text.size());
  }
}

// Returns the column just after the last piece: for the line above, 46 + 11 + 15 = 72.
int LineEnd(const Line& line) {
  int column = line.column;
  for (const auto& piece : line.pieces) column += static_cast<int>(piece.second.size());
  return column;
}

// Blanks from column `first` to `last` of `row`.
struct Blank {
  // Both ends are included.
  int row, first, last;
};

// Marks rows 39, 40, 42 and 43 with '#' in 8 on 7, so any cell a routine blanks or rewrites stands
// out; it leaves the colours at 8 on 7.
void FillMessageArea() {
  SetTextColours(8, 7);
  for (int row : {39, 40, 42, 43}) {
    MoveTextCursor(static_cast<int16_t>(row), 1);
    PutText(std::string(kColumns, '#'));
  }
}

struct InstructionCase {
  const char* name;
  int16_t code;
  int16_t pause = 1;
  int16_t level = 0;
  std::vector<std::string> answers;   // keys given while it waits, in order
  std::string key_left;               // KeyPressed afterwards ("" not checked)
  std::vector<Line> shown;            // while it waits, or after a code that does not wait
  std::vector<Blank> blank_after;
  std::pair<int, int> cursor;         // {0, 0}: right after the last shown line
};

// Only the first piece of the prompt, for the code 4 case where the rest of row 43 is not checked.
const Line kPressAKey{43, 46, 14, {{1, "Press a key"}}};

// Two-byte keys are built with an explicit length so the leading zero byte is kept rather than
// ending the string.
std::vector<InstructionCase> InstructionCases() {
  return {
      {"press a key to continue", 1, 1, 0, {"a"}, "A",
       {{43, 46, 14, {{1, "Press a key"}, {0, " to continue..."}}}},
       {{43, 42, 81}}, {43, 42}},
      {"testing", 0, 1, 0, {"\r"}, "\r",
       {{43, 46, 14, {{3, "Press a key"}, {12, " (testing)..."}}}}, {{43, 42, 81}}, {43, 42}},
      {"return", 2, 1, 0, {"x"}, "X", {{43, 46, 14, {{1, "Press a key"}, {0, " to return..."}}}}, {{43, 42, 81}}, {43, 42}},
      {"next level", 3, 1, 0, {"q"}, "Q",
       {{43, 46, 14, {{1, "Press a key"}, {0, " for next Level..."}}}}, {{43, 42, 81}}, {43, 42}},
      {"save this puzzle, other keys dropped", 6, 1, 0, {"x", std::string("\0H", 2), "n"}, "N",
       {{43, 50, 14, {{0, "Save this puzzle? ("}, {1, "Y"}, {0, " or "}, {1, "N"}, {0, ")"}}}},
       {{42, 2, 41}, {43, 2, 81}}, {43, 42}},
      {"show next or quit", 7, 1, 0, {"y", "q"}, "Q",
       {{43, 50, 14, {{0, "Show Next or Quit ("}, {1, "N"}, {0, " or "}, {1, "Q"}, {0, ")"}}}}, {{43, 42, 81}}, {43, 42}},
      {"modify or solve", 11, 1, 0, {}, "",
       {{42, 2, 14, {{1, "Options: "}, {1, "M"}, {0, " to Modify the puzzle, "}}},
        {43, 4, 14, {{1, "Q"}, {0, " to Quit,"}, {1, " any other key"}, {0, " to solve."}}}},
       {{43, 42, 81}}, {43, 42}},
      {"editor keys", 12, 1, 0, {}, "",
       {{42, 2, 14, {{1, "Options: "}, {1, "Arrow"}, {0, " keys to navigate,"}}},
        {43, 9, 14, {{1, "space"}, {0, " or "}, {1, "0"}, {0, " to erase, "}, {1, "Q"}, {0, " to Quit"}}}},
       {}, {43, 42}},
      {"partial solution with pause", 13, 2, 0, {}, "",
       {{42, 11, 14, {{1, "S"}, {0, " to Save partial solution"}}},
        {43, 11, 14, {{1, "P"}, {0, " to reset 'Pause', "}, {1, "Q"}, {0, " to Quit"}}}},
       {}, {43, 42}},
      {"partial solution without pause", 13, 3, 0, {}, "",
       {{43, 11, 14, {{1, "Q"}, {0, " to Quit"}}}}, {{43, 20, 41}}, {43, 42}},
      {"quit only", 14, 1, 0, {}, "", {{42, 2, 14, {{1, "Options: "}, {1, "Q"}, {0, " to Quit."}}}}, {{43, 2, 41}}, {43, 42}},
      {"pause and quit", 16, 0, 0, {}, "",
       {{42, 2, 14, {{1, "Options: "}, {1, "P"}, {0, " to reset 'Pause', "}, {1, "Q"}, {0, " to Quit"}}}}, {}, {43, 42}},
      {"quit without pause", 16, 4, 0, {}, "", {{42, 11, 14, {{1, "Q"}, {0, " to Quit"}}}}, {{42, 20, 41}}, {43, 42}},
      {"save results", 21, 1, 0, {"p", "s"}, "S",
       {{43, 46, 14, {{1, "Select "}, {0, "an Option to continue..."}}},
        {42, 2, 14, {{1, "Options: "}, {1, "S"}, {0, " to Save results, or"}}},
        {43, 11, 14, {{1, "Q"}, {0, " to Quit this puzzle"}}}},
       {{42, 2, 41}, {43, 2, 81}}, {43, 42}},
      {"level nine failed", 22, 1, 0, {"a", "t"}, "T",
       {{39, 42, 15, {{4, "No solution found in Level 9 tests"}}},
        {42, 2, 14, {{1, "Options: "}, {1, "T"}, {0, " for Trials, "}, {1, "Q"}, {0, " to Quit,"}}},
        {43, 8, 14, {{0, "or "}, {1, "S"}, {0, " to save partial solution,"}}}},
       {{39, 42, 81}, {42, 2, 41}, {43, 2, 81}}, {43, 42}},
      {"next trial level with pause", 23, 1, 0, {"s", "p"}, "P",
       {{42, 11, 14, {{1, "T"}, {0, " for the next trial level,"}}},
        {43, 8, 14, {{1, "P"}, {0, " to reset 'Pause', or "}, {1, "Q"}, {0, " to Quit."}}}},
       {{42, 2, 41}, {43, 2, 81}}, {43, 42}},
      {"next trial level", 24, 1, 0, {"t"}, "T",
       {{42, 11, 14, {{1, "T"}, {0, " for the next trial level or"}}}, {43, 8, 14, {{1, "Q"}, {0, " to Quit."}}}},
       {{42, 2, 41}, {43, 2, 81}}, {43, 42}},
      {"there may be more", 31, 1, 0, {}, "", {{40, 57, 15, {{4, "There may be more "}}}}, {{40, 56, 56}, {40, 75, 81}}, {43, 42}},
      {"store limit", 33, 1, 0, {}, "", {{39, 42, 15, {{4, "Store 2 limit reached."}}}}, {{39, 64, 81}}, {43, 42}},
      {"no solution yet", 34, 1, 0, {}, "", {{40, 57, 15, {{4, "No solution found yet "}}}}, {{40, 42, 56}, {40, 79, 81}}, {43, 42}},
      {"finish", 41, 1, 0, {}, "", {{43, 50, 14, {{1, "Press "}, {1, "F"}, {0, " to Finish."}}}}, {{43, 42, 49}}, {0, 0}},
      {"key-in help", 42, 1, 0, {}, "",
       {{42, 3, 14, {{0, "Enter a number into each cell, or "}, {1, "0"}, {0, " or "}, {1, "blank"}, {0, " to skip it;"}}},
        {43, 3, 14, {{1, "Options: "}, {1, "X"}, {0, " or "}, {1, "Backspace"}, {0, " to undo; "}, {1, "F"},
                     {0, " to Finish; "}, {1, "Q"}, {0, " to Quit and return to menu"}}}},
       {}, {0, 0}},
      {"entry notice", 43, 1, 0, {}, "",
       {{42, 4, 14, {{2, "[if the above entry is incorrect"}}}, {43, 5, 14, {{2, "press 'N' then 'M' to Modify it]"}}}},
       {}, {0, 0}},
      {"example banner", 44, 1, 3, {}, "", {{39, 6, 15, {{4, "=== EXAMPLE for Level 3 ==="}}}}, {{43, 42, 81}}, {0, 0}},
      {"invalid data", 45, 1, 2, {}, "", {{43, 4, 15, {{4, "Invalid data"}, {0, " for example 2 "}}}}, {{42, 2, 81}, {43, 2, 3}}, {0, 0}},
      {"missing data at level 0", 46, 1, 0, {}, "", {{43, 4, 15, {{4, "Missing data"}, {0, " for example"}}}}, {{43, 28, 81}}, {0, 0}},
      {"invalid text", 47, 1, 5, {}, "", {{43, 4, 15, {{4, "Invalid text"}, {0, " for example 5 "}}}}, {}, {0, 0}},
      {"options quit", 48, 1, 0, {}, "", {{42, 3, 14, {{1, "Options: "}, {1, "Q"}, {0, " to Quit."}}}}, {}, {0, 0}},
      {"options pause quit", 49, 1, 0, {}, "",
       {{42, 3, 14, {{1, "Options: "}, {1, "P"}, {0, " to reset 'Pause', "}, {1, "Q"}, {0, " to Quit"}}}}, {}, {0, 0}},
      {"press a key to return", 52, 1, 0, {"z"}, "Z", {{43, 46, 15, {{2, "Press a key to return..."}}}}, {{43, 42, 81}}, {43, 42}},
      {"example choice, Esc is Q", 53, 1, 0, {"\x1b"}, "Q",
       {{43, 2, 15, {{1, "Options: "}, {2, "Example ("}, {1, "0-9"}, {2, ");  "}, {1, "Q"}, {2, " to Quit"}}},
        {43, 66, 15, {{2, "Press a key..."}}}},
       {{42, 2, 81}, {43, 2, 81}}, {42, 2}},
      {"example choice, arrow stays", 53, 1, 0, {std::string("\0K", 2)}, std::string("\0K", 2), {}, {}, {42, 2}},
      {"press a key on the bar", 54, 1, 0, {"4"}, "4", {{43, 66, 14, {{2, "Press a key..."}}}}, {{43, 42, 81}}, {43, 42}},
      {"press a key on the status ground", 55, 1, 0, {"4"}, "4", {{43, 66, 15, {{2, "Press a key..."}}}}, {{43, 42, 81}}, {43, 42}},
      {"invalid code", 5, 1, 0, {}, "", {{39, 42, 15, {{5, "INVALID instruct CODE,  5 "}}}}, {{43, 42, 81}}, {43, 42}},
      {"invalid code below five still waits", 4, 1, 0, {"k"}, "K",
       {kPressAKey, {39, 42, 15, {{5, "INVALID instruct CODE,  4 "}}}}, {{43, 42, 81}}, {43, 42}},
      {"invalid code among the questions: their frame, no wait", 29, 1, 0, {}, "",
       {{39, 42, 15, {{5, "INVALID instruct CODE,  29 "}}}}, {{42, 2, 41}, {43, 2, 81}}, {43, 42}},
      {"invalid code above fifty", 60, 1, 0, {}, "", {{39, 42, 15, {{5, "INVALID instruct CODE,  60 "}}}}, {}, {39, 69}},
  };
}

// Lets gtest name a failing case by its code and name instead of dumping its bytes.
void PrintTo(const InstructionCase& c, std::ostream* os) { *os << "code " << c.code << " (" << c.name << ")"; }

class ScreenInstructionTest : public HeadlessTest, public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(ScreenInstructionTest, ShowsItsLinesWaitsForItsKeysAndTidiesUp) {
  const InstructionCase& c = GetParam();
  // The numbers in the case are turned into the enums the routines read.
  PauseSetting = PauseNumbered(c.pause);
  SolveLevel = LevelNumbered(c.level);
  // The "store limit" case expects this number in its text, "Store 2 limit reached.".
  FullStoreNumber = 2;
  FillMessageArea();
  // Colours unlike those any routine leaves, so the check at the end shows the routine sets 0 on
  // 15 itself.
  SetTextColours(5, 9);

  std::optional<MessageArea> while_waiting;
  std::size_t next_answer = 0;
  // A responder is set only for cases that wait; it snapshots the area on its first call, before
  // any key is given, then hands out the answers in order and empty strings after them.
  if (!c.answers.empty()) {
    headless::SetResponder([&]() -> std::string {
      if (!while_waiting) while_waiting = MessageArea::Take();
      return next_answer < c.answers.size() ? c.answers[next_answer++] : std::string();
    });
  }
  ShowInstruction(static_cast<Instruction>(c.code));
  const MessageArea after = MessageArea::Take();

  // A routine that returned on an earlier, wrongly accepted key leaves next_answer short of the
  // answers' count.
  if (!c.answers.empty()) {
    ASSERT_TRUE(while_waiting.has_value()) << "no wait";
    EXPECT_EQ(next_answer, c.answers.size()) << "left before the offered key";
    EXPECT_EQ(KeyPressed, c.key_left);
  }
  // Prompts that wait are checked against the snapshot, since the key may take them away; others
  // against the area after the call.
  const MessageArea& shown = while_waiting ? *while_waiting : after;
  for (const Line& line : c.shown) ExpectLine(shown, line);
  // Each span holds last - first + 1 cells; {43, 42, 81} must be 40 blanks.
  for (const Blank& blank : c.blank_after) {
    EXPECT_EQ(after.Text(blank.row, blank.first, blank.last - blank.first + 1),
              std::string(static_cast<std::size_t>(blank.last - blank.first + 1), ' '))
        << "row " << blank.row << " from " << blank.first;
  }
  // {0, 0} takes the end of the last shown line; such cases must list at least one line, or back()
  // has nothing to read.
  auto [row, column] = c.cursor;
  if (row == 0) {
    row = c.shown.back().row;
    column = LineEnd(c.shown.back());
  }
  EXPECT_EQ(CursorRow(), row);
  EXPECT_EQ(CursorColumn(), column);
  // One character written at the cursor shows the colours the routine left behind.
  PutText("z");
  EXPECT_EQ(headless::CellAt(row, column).foreground, 0);
  EXPECT_EQ(headless::CellAt(row, column).background, 15);
}

// Parameter names may hold only letters, digits and '_', so other characters become '_': code 7
// gives "7_show_next_or_quit".
INSTANTIATE_TEST_SUITE_P(Codes, ScreenInstructionTest, ::testing::ValuesIn(InstructionCases()),
                         [](const auto& info) {
                           std::string name = std::to_string(info.param.code) + "_";
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The caller writes "Sure? " at (42, 3), leaving the cursor at column 9, so "(Y or N)" must follow
// there and end with the cursor at 17.
TEST_F(HeadlessTest, CodeFiftyOneAsksOnTheCallersRow) {
  FillMessageArea();
  SetTextColours(0, 15);
  MoveTextCursor(42, 3);
  PutText("Sure? ");
  // The first key asked for is "x", which the prompt must refuse; every later one is "y".
  headless::SetResponder([n = 0]() mutable { return ++n == 1 ? std::string("x") : std::string("y"); });
  ShowInstruction(Instruction::YesOrNo);
  EXPECT_EQ(KeyPressed, "Y");
  const MessageArea area = MessageArea::Take();
  ExpectLine(area, {42, 9, 15, {{0, "("}, {1, "Y"}, {0, " or "}, {1, "N"}, {0, ")"}}});
  // Columns 1 and 2 come before the caller's text and keep their marks, as does everything after
  // the prompt and all of row 43.
  EXPECT_EQ(area.Text(42, 1, 2), "##");
  EXPECT_EQ(area.Text(42, 17, 20), std::string(20, '#'));
  EXPECT_EQ(area.Text(43, 1, kColumns), std::string(kColumns, '#'));
  EXPECT_EQ(CursorRow(), 42);
  EXPECT_EQ(CursorColumn(), 17);
}

// A key that the prompt accepts, typed before the prompt came up, is dropped:
// only the key typed at the prompt answers it.
TEST_F(HeadlessTest, EveryPromptThatWaitsDropsKeysTypedBeforeIt) {
  // typed_ahead is queued before the call, typed_at_prompt only when the prompt asks for a key.
  struct FlushCase {
    int16_t code;
    const char* typed_ahead;
    const char* typed_at_prompt;
  };
  const FlushCase cases[] = {
      {0, "a", "b"},  {1, "a", "b"},  {2, "q", "x"},   {3, "q", "p"},  {6, "y", "n"},
      {7, "n", "q"},  {21, "s", "q"}, {22, "ts", "q"}, {23, "p", "t"}, {24, "t", "q"},
      {51, "n", "y"}, {52, "a", "b"}, {53, "5", "q"},  {54, "a", "b"}, {55, "a", "b"},
  };
  // Each case starts the headless platform again, so no key or state of the case before it is left
  // over.
  for (const FlushCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    headless::Start();
    CreateSharedData();
    // Code 22 is given "ts" ahead, two keys its prompt would accept, and both must be dropped.
    headless::TypeAhead(c.typed_ahead);
    headless::Type(c.typed_at_prompt);
    ShowInstruction(static_cast<Instruction>(c.code));
    // KeyPressed holds the key in upper case, so the lower-case key typed is converted before
    // comparing.
    EXPECT_EQ(KeyPressed, ToUpperCase(c.typed_at_prompt));
    // Zero pending keys shows the typed-ahead keys were taken out of the queue, not just skipped
    // over.
    EXPECT_EQ(headless::PendingKeys(), 0u);
  }
}

// ---- ClearMessage --------------------------------------------------------

struct ClearCase {
  int16_t code;
  std::vector<Blank> blanks;
  // The background expected in every blanked cell.
  int blank_background;
  // Not always the start of a blank span: code 24 blanks row 40 from 56 but leaves the cursor at
  // (40, 2).
  std::pair<int, int> cursor;
  // The background the next text gets; code 96 blanks on 14 yet leaves 15, with the cursor at (43,
  // 82).
  int background_left;
};

std::vector<ClearCase> ClearCases() {
  return {
      {11, {{39, 2, 41}}, 15, {39, 2}, 15},
      {12, {{39, 42, 81}}, 15, {39, 42}, 15},
      {13, {{39, 2, 81}}, 15, {39, 2}, 15},
      {21, {{40, 2, 41}}, 15, {40, 2}, 15},
      {22, {{40, 42, 81}}, 15, {40, 42}, 15},
      {23, {{40, 2, 81}}, 15, {40, 2}, 15},
      {24, {{40, 56, 81}}, 15, {40, 2}, 15},
      {25, {{40, 25, 40}}, 15, {40, 2}, 15},
      {31, {{42, 2, 41}}, 14, {42, 2}, 14},
      {32, {{42, 42, 81}}, 14, {42, 42}, 14},
      {33, {{42, 2, 81}}, 14, {42, 2}, 14},
      {35, {{42, 2, 41}, {43, 2, 41}}, 14, {42, 2}, 14},
      {36, {{42, 42, 81}, {43, 42, 81}}, 14, {42, 42}, 14},
      {37, {{42, 2, 81}, {43, 2, 81}}, 14, {42, 2}, 14},
      {39, {{42, 2, 81}, {43, 2, 81}}, 15, {42, 2}, 15},
      {41, {{43, 2, 41}}, 14, {43, 2}, 14},
      {42, {{43, 42, 81}}, 14, {43, 42}, 14},
      {43, {{43, 2, 81}}, 14, {43, 2}, 14},
      {48, {{43, 2, 41}}, 15, {43, 2}, 15},
      {95, {{39, 2, 81}, {40, 2, 81}}, 15, {39, 2}, 15},
      {96, {{42, 2, 81}, {43, 2, 81}}, 14, {43, 82}, 15},
  };
}

void PrintTo(const ClearCase& c, std::ostream* os) { *os << "code " << c.code; }

class ScreenClearTest : public HeadlessTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ScreenClearTest, BlanksExactlyItsCellsAndLeavesCursorAndBackground) {
  const ClearCase& c = GetParam();
  FillMessageArea();
  // Background 9 is one no case expects, so background_left shows the routine set its own.
  SetTextColours(0, 9);
  ClearMessage(static_cast<Clear>(c.code));
  const MessageArea area = MessageArea::Take();
  // Every cell of the four marked rows is checked: blank if any span holds it, still '#'
  // otherwise, so a routine may blank no more and no less than its spans.
  for (int row : {39, 40, 42, 43}) {
    for (int column = 1; column <= kColumns; ++column) {
      bool blank = false;
      for (const Blank& b : c.blanks) blank = blank || (b.row == row && column >= b.first && column <= b.last);
      const auto& cell = area.At(row, column);
      if (blank) {
        EXPECT_EQ(cell.ch, ' ') << row << "," << column;
        EXPECT_EQ(cell.background, c.blank_background) << row << "," << column;
      } else {
        EXPECT_EQ(cell.ch, '#') << row << "," << column;
      }
    }
  }
  EXPECT_EQ(CursorRow(), c.cursor.first);
  EXPECT_EQ(CursorColumn(), c.cursor.second);
  // Row 30 lies outside every span, so writing there only reads back the colours left set.
  MoveTextCursor(30, 1);
  PutText("z");
  EXPECT_EQ(headless::CellAt(30, 1).background, c.background_left);
  EXPECT_EQ(headless::CellAt(30, 1).foreground, 0);   // the foreground stays
}

INSTANTIATE_TEST_SUITE_P(Codes, ScreenClearTest, ::testing::ValuesIn(ClearCases()),
                         [](const auto& info) { return "code_" + std::to_string(info.param.code); });

// Code 50 matches no clear case and prints its message in colour 5 at (39, 42); the text is 27
// characters, which leaves the cursor at 69, and rows 40 and 42 keep their marks.
TEST_F(HeadlessTest, ClearMessageWithAnUnknownCodeSaysSoInPurple) {
  FillMessageArea();
  ClearMessage(static_cast<Clear>(50));
  const MessageArea area = MessageArea::Take();
  ExpectLine(area, {39, 42, 15, {{5, "INVALID clearmsg CODE,  50 "}}});
  EXPECT_EQ(area.Text(40, 1, kColumns), std::string(kColumns, '#'));
  EXPECT_EQ(area.Text(42, 1, kColumns), std::string(kColumns, '#'));
  EXPECT_EQ(CursorRow(), 39);
  EXPECT_EQ(CursorColumn(), 69);
  PutText("z");
  // The foreground left set is 0, the colour the message text was written in.
  EXPECT_EQ(headless::CellAt(39, 69).foreground, 0);
}

}  // namespace
}  // namespace qorv
