// Status lines, the step display, the title block and the result line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

using headless::CellAt;
using headless::PixelAt;
using headless::TextAt;

// Compares the text first, then every cell under it for both colours, so a failure names the exact
// column. The default background 15 is the one FillRows restores and ClearScreen paints in SetUp.
void ExpectColoured(int row, int column, const std::string& text, int foreground, int background = 15) {
  EXPECT_EQ(TextAt(row, column, static_cast<int>(text.size())), text) << "at " << row << "," << column;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto cell = CellAt(row, column + static_cast<int>(i));
    EXPECT_EQ(cell.foreground, foreground) << "'" << text << "' at " << row << "," << column + i;
    EXPECT_EQ(cell.background, background) << "'" << text << "' at " << row << "," << column + i;
  }
}

// Paints each row with 90 '#' in colour 8 on 7 from column 1. Any '#' left afterwards shows a
// column that the code under test did not touch. For example, "#Possibles: 123  #" at column 24
// shows the write spanned columns 25 to 40 exactly. The colours are put back to 0 on 15 at the
// end.
void FillRows(std::initializer_list<int> rows) {
  SetTextColours(8, 7);
  for (int row : rows) {
    MoveTextCursor(static_cast<int16_t>(row), 1);
    PutText(std::string(90, '#'));
  }
  SetTextColours(0, 15);
}

class ScreenStatusTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPuzzleState();
    // Level names sit in fixed slots of five characters, "Prep." first, twelve slots making 60
    // characters. The trial levels eleven to fourteen take slots of eight characters from their
    // own string.
    LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
    TrialLevelNames = "Eleven  Twelve  ThirteenFourteen";
    VersionText = "v 5.0.0";
    ClearScreen(15);
  }
};

TEST_F(ScreenStatusTest, LevelLineNamesTheLevelAndTheMethodRunning) {
  FillRows({39, 40});
  SolveLevel = Level::Three;
  IterateLevel = Method::LockedDigits;
  PauseSetting = Pause::InIteration;
  CandidateTotal = 123;
  ShowStatusLines(StatusLinesMode::TotalAndLevel);
  // The label starts at column 2 in colour 1. The name follows at column 15 (2 + 13) in colour 4.
  // The iterate label starts at 21, and its method name at 36 (21 + 15).
  ExpectColoured(39, 2, "Solve Level: ", 1);
  ExpectColoured(39, 15, "Three", 4);
  ExpectColoured(39, 21, "Iterate Level: ", 1);
  // The method is named from the same five-character slots: LockedDigits shows as "One  ".
  ExpectColoured(39, 36, "One  ", 4);
  // The total fills exactly 16 columns, 25 to 40. The '#' at columns 24 and 41 survive, so nothing
  // is written beyond that field.
  EXPECT_EQ(TextAt(40, 24, 18), "#Possibles: 123  #");
  ExpectColoured(40, 25, "Possibles: 123 ", 8);
  
  IterateLevel = Method::HiddenGroups;   // the level's own method: no name
  ShowStatusLines(StatusLinesMode::TotalAndLevel);
  // The method slot is overwritten with spaces, not left holding the earlier "One  ".
  EXPECT_EQ(TextAt(39, 21, 20), "Iterate Level:      ");

  PauseSetting = Pause::WithinLevel;   // no method line
  // Row 39 is repainted so the next check can prove the line stops short of column 20.
  FillRows({39});
  ShowStatusLines(StatusLinesMode::TotalAndLevel);
  // Columns 1 and 20 keep their '#': with WithinLevel the line ends after the level name.
  EXPECT_EQ(TextAt(39, 1, 20), "#Solve Level: Three#");
}

// Each level reads its own slot. NotSolved ("Prep.") is the only one in colour 3. ForcedValues
// reads the ninth slot, and Eleven to Fourteen read the eight-character names.
TEST_F(ScreenStatusTest, LevelNamesFromPrepToFourteen) {
  const std::vector<std::pair<Level, std::string>> names{
      {Level::NotSolved, "Prep."}, {Level::Zero, "Zero "},         {Level::One, "One  "},
      {Level::Two, "Two  "},       {Level::Three, "Three"},        {Level::Four, "Four "},
      {Level::Five, "Five "},      {Level::Six, "Six  "},          {Level::Seven, "Seven"},
      {Level::Eight, "Eight"},     {Level::ForcedValues, "Nine "}, {Level::Ten, "Ten  "},
      {Level::Eleven, "Eleven  "}, {Level::Twelve, "Twelve  "},    {Level::Thirteen, "Thirteen"},
      {Level::Fourteen, "Fourteen"}};
  PauseSetting = Pause::AtSolution;
  for (const auto& [level, name] : names) {
    SolveLevel = level;
    ShowStatusLines(StatusLinesMode::TotalAndLevel);
    ExpectColoured(39, 15, name, level == Level::NotSolved ? 3 : 4);
  }
}

TEST_F(ScreenStatusTest, CandidateTotalIsLeftAloneFromPauseFourAndClearedWhenSolved) {
  FillRows({40});
  PauseSetting = Pause::AtSolution;
  CandidateTotal = 99;
  ShowStatusLines(StatusLinesMode::CandidateTotal);
  // With AtSolution the total field is not written at all: all 16 columns keep their '#'.
  EXPECT_EQ(TextAt(40, 25, 16), std::string(16, '#'));

  PauseSetting = Pause::WithinLevel;
  FilledCount = 81;
  ShowStatusLines(StatusLinesMode::CandidateTotal);
  // Once FilledCount reaches 81 the field is blanked with spaces, while columns 24 and 41 stay
  // '#'.
  EXPECT_EQ(TextAt(40, 24, 18), "#" + std::string(16, ' ') + "#");

  FillRows({40});
  FilledCount = 30;
  SolveLevel = Level::ForcedValues;   // level 9 counts cell tests there instead
  ShowStatusLines(StatusLinesMode::CandidateTotal);
  // Level nine leaves the total field alone even with cells still open.
  EXPECT_EQ(TextAt(40, 25, 16), std::string(16, '#'));
}

// ShowStatusLines takes the mode by reference and may rewrite it. TotalAndLevelTenthFull comes
// back as code 1 when TrialCount is 20 or 0, and stays code 2 for 21.
TEST_F(ScreenStatusTest, ModeTwoBecomesOneOnEveryTenthTrial) {
  PauseSetting = Pause::AtSolution;
  SolveLevel = Level::Eleven;
  for (auto [trials, expected] : std::vector<std::pair<int32_t, int16_t>>{{20, 1}, {21, 2}, {0, 1}}) {
    TrialCount = trials;
    // The mode is rebuilt on each pass because the previous call may have changed it.
    StatusLinesMode mode = StatusLinesMode::TotalAndLevelTenthFull;
    ShowStatusLines(mode);
    EXPECT_EQ(CodeOf(mode), expected) << trials;
  }
}

TEST_F(ScreenStatusTest, TrialLevelsShowSolutionsAndTrialsWithOneComma) {
  PauseSetting = Pause::AtSolution;
  SolveLevel = Level::Twelve;
  struct Case {
    int16_t solutions;
    int32_t trials;
    std::string solution_text, trial_text;
  };
  // The solution text uses "No solution" for zero, the singular for one and the plural above that.
  // The trial number gets a comma only before its last three digits: 12345 becomes "12,345" and
  // 1234567 becomes "1234,567"; 999 gets none.
  for (const Case& c : std::vector<Case>{{0, 7, " No solution", "Trial: 7"},
                                         {1, 999, " 1 solution.", "Trial: 999"},
                                         {3, 12345, " 3 solutions.", "Trial: 12,345"},
                                         {50, 1234567, " 50 solutions.", "Trial: 1234,567"}}) {
    FillRows({39, 40});
    SolutionCount = c.solutions;
    TrialCount = c.trials;
    ShowStatusLines(StatusLinesMode::Everything);
    ExpectColoured(40, 42, c.solution_text, 4);
    // Everything after the solution text, columns 56 to 81, is blanked whatever the text's length.
    EXPECT_EQ(TextAt(40, 56, 26), std::string(26, ' '));
    ExpectColoured(40, 25, c.trial_text, 8);
    // While a trial count exists, the level line is still drawn in row 39.
    ExpectColoured(39, 15, "Twelve  ", 4);
  }
  // No trial yet: row 39 is blanked, the level line included.
  TrialCount = 0;
  ShowStatusLines(StatusLinesMode::Everything);
  EXPECT_EQ(TextAt(39, 2, 80), std::string(80, ' '));
}

TEST_F(ScreenStatusTest, LevelNineCountsCellTestsAndModeOneOffersPauseAndQuit) {
  SolveLevel = Level::ForcedValues;
  TrialCount = 17;
  PauseSetting = Pause::WithinLevel;
  ShowStatusLines(StatusLinesMode::Everything);
  // At level nine the counter reads "Cell test N" where trial levels show "Trial: N".
  ExpectColoured(40, 25, "Cell test 17 ", 8);
  // WithinLevel offers the P and Q keys on row 42.
  EXPECT_EQ(TextAt(42, 2, 38), "Options: P to reset 'Pause', Q to Quit");

  FillRows({40, 42});
  SolveLevel = Level::NotSolved;   // a puzzle not being solved: the options only
  ShowStatusLines(StatusLinesMode::Everything);
  EXPECT_EQ(TextAt(42, 2, 38), "Options: P to reset 'Pause', Q to Quit");
  // The unsolved level is drawn in colour 3 rather than 4.
  ExpectColoured(39, 15, "Prep.", 3);
}

// ---- ShowStep ------------------------------------------------------------

int FramePixel(int c, int r) { return PixelAt(36 + (c - 1) * 64 + 12, 22 + (r - 1) * 64 + 5); }

// Draws the empty grid and fills StepCells and StepMessage before each test. The clearing modes
// must zero these and empty the message.
class ScreenStepTest : public ScreenStatusTest {
 protected:
  void SetUp() override {
    ScreenStatusTest::SetUp();
    DrawFrame(1, 1, Frame::EmptyGridWithBar);
    StepCells.Write(0, 0) = 2;
    StepCells.Write(1, 1) = 2;
    StepCells.Write(1, 2) = 3;
    StepCells.Write(2, 1) = 7;
    StepCells.Write(2, 2) = 8;
    StepMessage = "Single 4 in B3";
    SolveLevel = Level::Zero;
    PauseSetting = Pause::WithinLevel;
  }
};

// The responder runs at the wait, so it sees the screen mid-step. During the wait the frame is
// colour 12, the panel at (330, 610) is colour 1, and the message is at row 39, column 43.
// Afterwards the frame is back to 14, the panel is 15, and the step data is cleared.
TEST_F(ScreenStepTest, ModeOneFramesWaitsAndClears) {
  std::optional<int> frame_while_waiting, panel_while_waiting;
  std::string message_while_waiting;
  headless::SetResponder([&] {
    frame_while_waiting = FramePixel(7, 8);
    panel_while_waiting = PixelAt(330, 610);
    message_while_waiting = TextAt(39, 43, 14);
    return std::string("q");
  });
  ShowStep(StepMode::OrangeWaitClear);
  EXPECT_EQ(frame_while_waiting, 12);
  EXPECT_EQ(panel_while_waiting, 1);
  EXPECT_EQ(message_while_waiting, "Single 4 in B3");
  // The "q" answered is stored upper-cased.
  EXPECT_EQ(KeyPressed, "Q");
  EXPECT_EQ(FramePixel(7, 8), 14);
  EXPECT_EQ(FramePixel(2, 3), 14);
  EXPECT_EQ(PixelAt(330, 610), 15);
  EXPECT_EQ(StepMessage, "");
  EXPECT_EQ(StepCells(0, 0), 0);
  EXPECT_EQ(StepCells(2, 1), 0);
}

// BlueWaitClear draws the frame in colour 1 instead of 12, then restores 14 after the key.
TEST_F(ScreenStepTest, ModeTwoFramesInBlue) {
  std::optional<int> frame_while_waiting;
  headless::SetResponder([&] {
    frame_while_waiting = FramePixel(2, 3);
    return std::string("x");
  });
  ShowStep(StepMode::BlueWaitClear);
  EXPECT_EQ(frame_while_waiting, 1);
  EXPECT_EQ(FramePixel(2, 3), 14);
}

// OrangeWait keeps frame, panel, cells and message after its key. A later ClearOnly clears them
// all.
TEST_F(ScreenStepTest, ModeFiveKeepsEverythingUntilModeNine) {
  headless::SetResponder([] { return std::string("a"); });
  ShowStep(StepMode::OrangeWait);
  EXPECT_EQ(FramePixel(2, 3), 12);
  EXPECT_EQ(PixelAt(330, 610), 1);
  EXPECT_EQ(StepCells(0, 0), 2);
  EXPECT_EQ(StepMessage, "Single 4 in B3");

  headless::SetResponder(nullptr);   // mode 9 must not wait
  ShowStep(StepMode::ClearOnly);
  EXPECT_EQ(FramePixel(2, 3), 14);
  EXPECT_EQ(PixelAt(330, 610), 15);
  EXPECT_EQ(StepCells(0, 0), 0);
  EXPECT_EQ(StepMessage, "");
}

TEST_F(ScreenStepTest, ExampleModeShowsWithoutWaitingOrClearing) {
  ExampleMode = "Y";
  ShowStep(StepMode::OrangeWaitClear);   // no responder: a wait would throw
  EXPECT_EQ(FramePixel(7, 8), 12);
  EXPECT_EQ(TextAt(39, 43, 14), "Single 4 in B3");
  EXPECT_EQ(StepCells(0, 0), 2);
}

// Codes 0 and 3 neither draw nor clear: frame, cells and message stay as set up.
TEST_F(ScreenStepTest, OtherModesDoNothing) {
  ShowStep(static_cast<StepMode>(3));
  ShowStep(static_cast<StepMode>(0));
  EXPECT_EQ(FramePixel(2, 3), 14);
  EXPECT_EQ(StepCells(0, 0), 2);
  EXPECT_EQ(StepMessage, "Single 4 in B3");
}

// ---- ShowTitle -----------------------------------------------------------

TEST_F(ScreenStatusTest, TitleBlockOverTheScreenOrOnAFreshOne) {
  // This box shows whether ShowTitle clears the screen. With FirstMenuPending 1 it survives in
  // colour 4; with 0 the screen is cleared to 15. In both cases the cursor ends at row 3, column
  // 46, just past the eleven tildes that start at column 35.
  FillBox(0, 300, 100, 310, 4);
  FirstMenuPending = 1;
  ShowTitle();
  EXPECT_EQ(PixelAt(50, 305), 4);
  ExpectColoured(2, 74, "v 5.0.0", 8);
  ExpectColoured(2, 35, "SUDOKU QORV", 1);
  ExpectColoured(3, 35, "~~~~~~~~~~~", 1);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 46);

  FirstMenuPending = 0;
  ShowTitle();
  EXPECT_EQ(PixelAt(50, 305), 15);
  ExpectColoured(2, 35, "SUDOKU QORV", 1);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 46);
}

// ---- ShowStatusMessage ---------------------------------------------------

struct MessageCase {
  int16_t code;
  // Converted to SearchState in the test; a nonzero value turns "Puzzle solved" into "Solver
  // ended".
  int16_t search_state = 0;
  int16_t solutions = 0;
  std::string message;   // from 39,2 in red, as printed in one run with its tail
};

// Codes 52 to 98 are file, input and search failures; 100 to 118 are results. Cases 112, 116 and
// 117 carry a nonzero search state and so expect the "Solver ended" prefix. The solution suffix
// appears only when solutions are counted, as "At least" when ended.
std::vector<MessageCase> MessageCases() {
  const std::string solved = " Puzzle solved;  Level ";
  const std::string ended = " Solver ended;   Level ";
  return {
      {52, 0, 0, " Invalid Drive or Directory."},
      {64, 0, 0, " Invalid Drive or Directory."},
      {76, 0, 0, " Invalid Drive or Directory."},
      {53, 0, 0, " File name not found in this folder."},
      {54, 0, 0, " File name not found in this folder."},
      {55, 0, 0, " This file is already open"},
      {58, 0, 0, " Sud_Data exists, but is not a folder."},
      {77, 0, 0, " No permission to create the folder Sud_Data."},
      {78, 0, 0, " The folder Sud_Data could not be created."},
      {62, 0, 0, " Input file has insufficient records!"},
      {88, 0, 0, " The file holds no digit - nothing was loaded."},
      {89, 0, 0, " No numbers were entered."},
      {90, 0, 0, " Digit 5 already appears in this Row."},
      {91, 0, 0, " Digit 5 already appears in this Column."},
      {92, 0, 0, " Digit 5 already appears in this Box."},
      {93, 0, 0, " 50 solutions found (no space for more!)"},
      {94, 0, 0, " Extended Trials part-solved store limit reached."},
      {95, 0, 0, " Search stopped before a solution was found."},
      {96, 0, 0, " No Solution - all attempted trials failed."},
      {97, 0, 0, " No Solution - cell has no possible number."},
      {98, 0, 0, " ERROR IN SOLUTION - program failure!"},
      {100, 0, 0, " No further progress can be made."},
      {101, 0, 0, solved + "0 (Simple)."},
      {102, 0, 0, solved + "0 (Easy)."},
      {103, 0, 0, solved + "0 (Fairly easy)."},
      {104, 0, 0, solved + "1 (Moderate)."},
      {105, 0, 0, solved + "1 (A little tricky)."},
      {106, 0, 0, solved + "2 (Quite tricky)."},
      {107, 0, 0, solved + "3 (Tricky)."},
      {108, 0, 0, solved + "4 (Difficult)"},
      {109, 0, 0, solved + "5 (Hard)."},
      {110, 0, 0, solved + "6 (Very hard)."},
      {111, 0, 0, solved + "7 (Fiendish)."},
      {112, 2, 0, ended + "8 (Diabolical)."},
      {113, 0, 0, solved + "9 (Extreme)."},
      {114, 0, 0, solved + "Trials (Outrageous!)"},
      {114, 0, 1, solved + "Trials (Outrageous!) 1 solution."},
      {115, 0, 2, solved + "Trials (Monstrous!). 2 solutions."},
      {116, 2, 3, ended + "Trials (Mind-blowing!). At least 3 solutions."},
      {117, 1, 1, ended + "Trials (Unbelievable!). At least 1 solution."},
      {118, 0, 50, solved + "Trials (Impossible!). 50 solutions."},
  };
}

// Lets gtest print a failing case as its status code instead of the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << "status " << c.code; }

class ScreenMessageTest : public ScreenStatusTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ScreenMessageTest, ShowsTheMessageSoundsForFailuresAndOffersTheRightKeys) {
  const MessageCase& c = GetParam();
  // The folder name appears in the messages for codes 58, 77 and 78.
  FilesFolder = "Sud_Data";
  StatusCode = c.code;
  TrialSearchState = static_cast<SearchState>(c.search_state);
  SolutionCount = c.solutions;
  SolveLevel = Level::Five;
  PauseSetting = Pause::AtSolution;
  // This is the digit that messages 90 to 92 name.
  KeyPressed = "5";
  // Rows are filled so that the blanks the message writes show against the '#'.
  FillRows({39, 40, 42, 43});

  // Codes from 100 up offer Save or Quit. The responder answers "x" and then "s", so a key that is
  // not an option is ignored and the routine waits again until S.
  const bool offers_save = c.code >= 100;
  std::string row39, row42, row43;
  int tones_while_waiting = -1;
  headless::SetResponder([&, answers = std::vector<std::string>{"x", "s"}, n = std::size_t{0}]() mutable {
    // The rows are captured at the first wait only, before any repeated wait.
    if (row39.empty()) {
      row39 = TextAt(39, 1, 90);
      row42 = TextAt(42, 1, 90);
      row43 = TextAt(43, 1, 90);
      // Codes 96 to 98 sound one tone before the wait; every other code sounds none.
      tones_while_waiting = headless::ToneCount();
      for (std::size_t i = 0; i < c.message.size(); ++i) {
        EXPECT_EQ(CellAt(39, 2 + static_cast<int>(i)).foreground, 4) << i;
        EXPECT_EQ(CellAt(39, 2 + static_cast<int>(i)).background, 15) << i;
      }
    }
    return offers_save ? answers[n++ % 2] : std::string("x");
  });
  ShowStatusMessage();

  // Row indices are column minus one. The message starts at column 2 and is padded with spaces
  // through column 81. Columns 82 to 90 keep their '#'.
  EXPECT_EQ(row39.substr(0, 1 + c.message.size()), "#" + c.message);
  EXPECT_EQ(row39.substr(1 + c.message.size(), 81 - 1 - c.message.size()),
            std::string(81 - 1 - c.message.size(), ' '));
  EXPECT_EQ(row39.substr(81), std::string(9, '#'));
  EXPECT_EQ(tones_while_waiting, c.code >= 96 && c.code <= 98 ? 1 : 0);
  if (offers_save) {
    EXPECT_EQ(row42.substr(1, 30), "Options: S to Save results, or");
    EXPECT_EQ(row43.substr(10, 21), "Q to Quit this puzzle");
    EXPECT_EQ(row43.substr(45, 31), "Select an Option to continue...");
    EXPECT_EQ(KeyPressed, "S");
  } else {
    EXPECT_EQ(row43.substr(45, 26), "Press a key to continue...");
    EXPECT_EQ(KeyPressed, "X");
  }
  // A known code is left unchanged by the routine.
  EXPECT_EQ(StatusCode, c.code);
  // Afterwards the status lines are back: the level line from column 2
  // (fifty solutions clear all four rows instead).
  EXPECT_EQ(TextAt(39, 2, 18), c.code == 93 ? std::string(18, ' ') : "Solve Level: Five ");
}

// The solution count is part of each test name, because code 114 appears twice.
INSTANTIATE_TEST_SUITE_P(Codes, ScreenMessageTest, ::testing::ValuesIn(MessageCases()),
                         [](const auto& info) {
                           return "code_" + std::to_string(info.param.code) + "_" +
                                  std::to_string(info.param.solutions);
                         });

// Code 99 prints its message at column 45 and keeps the level line at column 15. It prompts "Press
// a key to return..." on row 43 from column 46 and sounds no tone.
TEST_F(ScreenStatusTest, QuitMessageStandsAtColumnFortyFiveWithoutATone) {
  StatusCode = 99;
  SolveLevel = Level::Two;
  PauseSetting = Pause::AtSolution;
  std::string row43;
  headless::SetResponder([&] {
    row43 = TextAt(43, 46, 24);
    return std::string("k");
  });
  ShowStatusMessage();
  EXPECT_EQ(row43, "Press a key to return...");
  ExpectColoured(39, 45, " Request to quit this puzzle;", 4);
  ExpectColoured(39, 15, "Two  ", 4);
  EXPECT_EQ(headless::ToneCount(), 0);
  EXPECT_EQ(StatusCode, 99);
  EXPECT_EQ(KeyPressed, "K");
}

// Codes outside the table, zero included, print "General error - code" with the number after two
// spaces, then 30 blanks. StatusCode is replaced by 999.
TEST_F(ScreenStatusTest, UnknownCodesBecomeAGeneralError) {
  for (int16_t code : {13, 119, 150, 0}) {
    StatusCode = code;
    SolveLevel = Level::NotSolved;
    std::string row39, row43;
    headless::SetResponder([&] {
      row39 = TextAt(39, 1, 90);
      row43 = TextAt(43, 46, 26);
      return std::string("a");
    });
    ShowStatusMessage();
    const std::string number = std::to_string(code);
    EXPECT_EQ(row39.substr(1, 23 + number.size()), " General error - code  " + number) << code;
    EXPECT_EQ(row39.substr(24 + number.size(), 30), std::string(30, ' ')) << code;
    EXPECT_EQ(row43, "Press a key to continue...") << code;
    EXPECT_EQ(StatusCode, 999) << code;
    // A puzzle not being solved: the left half of row 39 is cleared afterwards.
    EXPECT_EQ(TextAt(39, 2, 40), std::string(40, ' ')) << code;
  }
}

// After code 93, rows 39, 40, 42 and 43 are blank for 80 columns from column 2. The cursor is left
// at column 82, just past that span.
TEST_F(ScreenStatusTest, FiftySolutionsClearsAllFourRowsAfterwards) {
  StatusCode = 93;
  SolveLevel = Level::Twelve;
  PauseSetting = Pause::AtSolution;
  headless::SetResponder([] { return std::string("a"); });
  ShowStatusMessage();
  EXPECT_EQ(TextAt(39, 2, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(40, 2, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(42, 2, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(43, 2, 80), std::string(80, ' '));
  EXPECT_EQ(CursorRow(), 43);
  EXPECT_EQ(CursorColumn(), 82);
}

}  // namespace
}  // namespace qorv
