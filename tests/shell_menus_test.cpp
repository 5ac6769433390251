// The main menu and the pause-interval menu, read back through the text-cell
// shadow.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// Blank means no character other than a space, so an empty string also counts as blank because
// find_first_not_of returns npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Runs in a fresh working folder, so whether "Sud_Data" exists is the test's choice.
class InTempFolder : public HeadlessTest {
 protected:
  // The base SetUp runs first, so nothing it does can overwrite the globals set below.
  void SetUp() override {
    HeadlessTest::SetUp();
    VersionText = "v 5.0.0";
    FilesFolder = "Sud_Data";
    // The level names are packed in five-character fields padded with spaces: "Prep.", "Zero ",
    // "One  " and so on, 60 characters for twelve names; the trial names below use eight-character
    // fields.
    LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
    TrialLevelNames = "Eleven  Twelve  ThirteenFourteen";
  }
  // The path is relative, so the folder is made inside the temporary working folder that folder_
  // holds for the test.
  static void MakeFilesFolder() { fs::create_directory("Sud_Data"); }

 private:
  // As a member, it is built with the fixture before SetUp and released after the test, so every
  // test starts without "Sud_Data" unless it calls MakeFilesFolder.
  TempWorkingFolder folder_;
};

// ---- Main menu -------------------------------------------------------------

using MainMenuTest = InTempFolder;

// With FirstMenuPending set and no puzzle, the menu adds the introduction, the note and the
// footer; the lower-case "x" comes back as "X", and the flag is cleared.
TEST_F(MainMenuTest, FirstMenuShowsTheIntroductionNoteAndFooter) {
  FirstMenuPending = 1;
  SolveLevel = Level::NoPuzzle;
  // The key is queued before ShowMainMenu because the menu waits for a key before it returns.
  headless::Type("x");
  ShowMainMenu();
  EXPECT_EQ(KeyPressed, "X");
  EXPECT_EQ(FirstMenuPending, 0);

  // TextAt reads a count of characters from a row, starting at a column: here 30 characters of row
  // 5 from column 1.
  EXPECT_EQ(headless::TextAt(5, 1, 30), " This program examines in deta");
  EXPECT_EQ(headless::TextAt(9, 1, 27), " New Sudoku puzzles can be ");
  // In the 8-pixel font the frame's left bar (x 40-43) paints over half of
  // the "P" in column 6, so the text record no longer holds it.
  EXPECT_EQ(headless::TextAt(39, 6, 13), " lease note: ");
  // The note word is in colour 4 and the text after it, at column 19, in colour 8.
  EXPECT_EQ(headless::CellAt(39, 7).foreground, 4);
  EXPECT_EQ(headless::CellAt(39, 19).foreground, 8);
  // PixelAt takes x then y; with 16-pixel rows, y 615 falls in text row 39 (pixels 608 to 623) and
  // y 629 in row 40.
  EXPECT_EQ(headless::PixelAt(41, 615), 1);   // left bar of the note's frame
  EXPECT_EQ(headless::PixelAt(400, 629), 1);  // bottom bar

  // The menu starts on row 12 after the introduction; X leaves it standing.
  EXPECT_EQ(headless::TextAt(12, 1, 19), " Main Menu.  Press:");
  // "Main" at column 2 is in colour 1 and "Press" at column 14 in colour 2.
  EXPECT_EQ(headless::CellAt(12, 2).foreground, 1);
  EXPECT_EQ(headless::CellAt(12, 14).foreground, 2);
  EXPECT_EQ(headless::TextAt(14, 1, 29), "     K to Key in a new puzzle");
  EXPECT_EQ(headless::CellAt(14, 6).foreground, 1);
  // No "Sud_Data" folder exists here, so the load line is replaced by this grey (colour 8) note.
  EXPECT_EQ(headless::TextAt(16, 1, 42), "      (No saved puzzles available to load)");
  EXPECT_EQ(headless::CellAt(16, 8).foreground, 8);

  // Footer: 31 and 28 characters at row 43, columns 4 and 71, in the built-in font.
  const std::string made_with = headless::TextAt(43, 4, 31);
  const std::string rights = headless::TextAt(43, 71, 28);
  EXPECT_NE(made_with[0], ' ');
  EXPECT_NE(made_with[30], ' ');
  EXPECT_NE(rights[0], ' ');
  EXPECT_NE(rights[27], ' ');
}

// With the files folder present, a stored puzzle and a description font, every line K, L, R, T and
// D is shown, and the X line moves down to row 17.
TEST_F(MainMenuTest, LaterMenuOffersEverythingThatApplies) {
  MakeFilesFolder();
  FirstMenuPending = 0;
  SolveLevel = Level::NotSolved;
  PuzzleFileName = "hard1.txt";
  DescriptionFont = 1;
  headless::Type("X");
  ShowMainMenu();

  EXPECT_EQ(headless::TextAt(5, 1, 19), " Main Menu.  Press:");
  EXPECT_EQ(headless::TextAt(7, 1, 29), "     K to Key in a new puzzle");
  EXPECT_EQ(headless::TextAt(9, 1, 33), "     L to Load a puzzle from file");
  EXPECT_EQ(headless::TextAt(11, 1, 45), "     R to Retrieve the last puzzle  hard1.txt");
  // "hard1.txt" is 9 characters at the end of a 45-character line, so it starts at column 45 - 9 +
  // 1 = 37, where the colour-3 name begins.
  EXPECT_EQ(headless::CellAt(11, 37).foreground, 3);
  EXPECT_EQ(headless::TextAt(13, 1, 66),
            "     T to retrieve the last puzzle and Turn it through +90 degrees");
  EXPECT_EQ(headless::TextAt(15, 1, 51), "     D for a brief Description of the solving logic");
  EXPECT_EQ(headless::TextAt(17, 1, 26), " or  X to eXit the program");
  EXPECT_EQ(headless::CellAt(17, 6).foreground, 4);
  EXPECT_TRUE(IsBlank(headless::RowText(43)));  // no footer once a puzzle is stored
}

// Without the folder, row 9 holds the no-saved-puzzles note; an empty name shows as "(unnamed)";
// with DescriptionFont 0 the D line is dropped, so X sits on row 15 rather than 17.
TEST_F(MainMenuTest, UnnamedPuzzleAndNoDescriptionFont) {
  FirstMenuPending = 0;
  SolveLevel = Level::NotSolved;
  PuzzleFileName = "";
  DescriptionFont = 0;
  headless::Type("X");
  ShowMainMenu();
  EXPECT_EQ(headless::TextAt(9, 1, 42), "      (No saved puzzles available to load)");
  EXPECT_EQ(headless::TextAt(11, 37, 9), "(unnamed)");
  EXPECT_EQ(headless::TextAt(15, 1, 26), " or  X to eXit the program");
}

// keys are typed in order, with '^' standing for the up-arrow key; expected is the one key the
// menu should accept.
struct KeyCase {
  const char* name;
  bool files_folder;
  int16_t solve_level;
  std::string keys;
  std::string expected;
};
// gtest uses this overload to print a failing case by its name alone.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }


class MainMenuKeys : public InTempFolder, public ::testing::WithParamInterface<KeyCase> {};

// The menu must skip every key it does not offer and return the first one it does: in "lrtqk",
// with no puzzle and no folder, l, r, t and q are passed over and k comes back as "K".
TEST_P(MainMenuKeys, OnlyOfferedKeysAreTaken) {
  const KeyCase& c = GetParam();
  if (c.files_folder) MakeFilesFolder();
  // LevelNumbered turns the case's plain number into a Level, so the table can hold int16_t
  // values.
  SolveLevel = LevelNumbered(c.solve_level);
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    if (c.keys[i] == '^') {
      headless::PushKey(headless::kUp);
    } else {
      headless::Type(std::string(1, c.keys[i]));
    }
  }
  ShowMainMenu();
  EXPECT_EQ(KeyPressed, c.expected);
}

// The generator lambda names each instance after its case, so a failure reads as, for example,
// Cases/MainMenuKeys.FolderOffersL.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuKeys,
    ::testing::Values(
        KeyCase{"NoPuzzleNoFolderIgnoresLRT", false, -9, "lrtqk", "K"},
        KeyCase{"DAcceptedWithoutItsLine", false, -9, "zd", "D"},
        KeyCase{"FolderOffersL", true, -9, "rl", "L"},
        KeyCase{"StoredPuzzleOffersR", false, -1, "lr", "R"},
        KeyCase{"StoredPuzzleOffersT", false, 12, "Ht", "T"},
        KeyCase{"ArrowKeysIgnored", false, -9, "^^x", "X"},
        KeyCase{"SlashIgnored", false, -9, "/x", "X"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a choice, rows 4 to 25 are blank across 82 columns, while the row of tildes on row 3 from
// column 35 is left standing.
TEST_F(MainMenuTest, ChoiceBlanksTheMenu) {
  FirstMenuPending = 0;
  SolveLevel = Level::NotSolved;
  headless::Type("K");
  ShowMainMenu();
  for (int row = 4; row <= 25; ++row) {
    EXPECT_TRUE(IsBlank(headless::TextAt(row, 1, 82))) << "row " << row;
  }
  EXPECT_EQ(headless::TextAt(3, 35, 11), "~~~~~~~~~~~");
}

// ---- Pause-interval menu --------------------------------------------------

class PauseMenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    VersionText = "v 5.0.0";
    LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
    SolveLevel = Level::Three;
    // The screen is cleared to colour 15, the ground against which offered digits are later
    // checked as blue.
    ClearScreen(15);
  }
  // Runs the menu, looking at the screen while it waits for its first key.
  std::string RunMenu(const std::string& keys) {
    // The responder is called at each key wait; on its first call (next is still 0) it copies rows
    // 1 to 20, so seen holds the menu as drawn, and then it hands out the keys one at a time.
    std::string seen;
    std::size_t next = 0;
    headless::SetResponder([&] {
      if (next == 0) {
        for (int row = 1; row <= 20; ++row) seen += headless::RowText(row) + "\n";
      }
      return next < keys.size() ? std::string(1, keys[next++]) : std::string();
    });
    ChoosePauseInterval();
    return seen;
  }
  // Row40Word reads the 20-character pause field from column 2 of row 40.
  static std::string Row40Word() { return headless::TextAt(40, 2, 20); }
  // Status rows 39 and 40 as pixels: the menu draws over the whole screen and
  // puts the caller's image back.
  static std::vector<uint8_t> StatusRowPixels() {
    std::vector<uint8_t> pixels;
    // The loop covers pixel rows 608 to 639, which are text rows 39 and 40 at 16 pixels per row,
    // across the full screen width.
    for (int y = 38 * 16; y < 40 * 16; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) pixels.push_back(headless::PixelAt(x, y));
    }
    return pixels;
  }
};

// WithinLevel appears as "current value 1"; key 3 gives AtLevelNine, leaves KeyPressed empty and
// shows "Pause: at Level Nine" with "Pause:" in colour 1 and the value from column 9 in colour 3.
TEST_F(PauseMenuTest, MenuOffersEveryOtherValueAndAppliesTheChoice) {
  PauseSetting = Pause::WithinLevel;
  // The filled box from 300 to 320 is read back at (310, 310) after the menu closes.
  FillBox(300, 300, 320, 320, 4);  // something of the caller's on the screen
  MoveTextCursor(39, 21);
  PutText("Iterate Level: Zero ");
  const std::string seen = RunMenu("3");

  EXPECT_NE(seen.find(" Select the 'Pause' interval required (current value 1)  Press:"), std::string::npos);
  EXPECT_NE(seen.find("   0 to see all changes, including those in iteration of levels up to 8;"),
            std::string::npos);
  EXPECT_NE(seen.find("   4 to jump to solution (incl. level 9) without showing intermediate details;"),
            std::string::npos);
  EXPECT_NE(seen.find(" Q or Esc to leave unchanged."), std::string::npos);

  EXPECT_EQ(PauseSetting, Pause::AtLevelNine);
  EXPECT_EQ(KeyPressed, "");
  EXPECT_EQ(FinishPauseChosen, 0);
  EXPECT_EQ(headless::PixelAt(310, 310), 4);  // the screen is put back
  // A choice other than 0 blanks the 20-character "Iterate Level" field at row 39, column 21.
  EXPECT_TRUE(IsBlank(headless::TextAt(39, 21, 20)));
  EXPECT_EQ(Row40Word(), "Pause: at Level Nine");
  EXPECT_EQ(headless::CellAt(40, 2).foreground, 1);
  EXPECT_EQ(headless::CellAt(40, 9).foreground, 3);
}

// The "Iterate Level" field of the status line belongs to value 0 alone:
// every other choice blanks it, a choice of 0 leaves it.
TEST_F(PauseMenuTest, OnlyValueZeroKeepsTheIterateLevelField) {
  struct Case {
    int16_t current;
    std::string key;
    std::string field;  // row 39 from column 21 afterwards
  };
  const Case cases[] = {
      {0, "1", std::string(20, ' ')},
      {0, "2", std::string(20, ' ')},
      {0, "4", std::string(20, ' ')},
      {1, "0", "Iterate Level: Zero "},
  };
  // The fixture is not reset between cases, so each pass writes the field again before it runs the
  // menu.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + c.key);
    PauseSetting = PauseNumbered(c.current);
    MoveTextCursor(39, 21);
    PutText("Iterate Level: Zero ");
    RunMenu(c.key);
    // c.key[0] - '0' turns the typed digit into its number, so key "4" expects NumberOf to give 4.
    EXPECT_EQ(NumberOf(PauseSetting), c.key[0] - '0');
    EXPECT_EQ(headless::TextAt(39, 21, 20), c.field);
  }
}

// AtSolution offers only 5, as in the table below; the first wait records value 0's digit on row 7
// and value 5's colour on row 17, then answers "0", and the later keys 1 and 4 are ignored until 5
// is taken.
TEST_F(PauseMenuTest, OptionsNotOfferedAreGreyAndIgnored) {
  PauseSetting = Pause::AtSolution;
  std::string grey_digit;
  int16_t grey_fg = 0;
  int16_t grey_bg = 0;
  int16_t offered_fg = 0;
  const std::string later_keys = "145";
  std::size_t next = 0;
  headless::SetResponder([&] {
    if (grey_digit.empty()) {
      grey_digit = headless::TextAt(7, 4, 1);
      grey_fg = headless::CellAt(7, 4).foreground;
      grey_bg = headless::CellAt(7, 4).background;
      offered_fg = headless::CellAt(17, 4).foreground;
      return std::string("0");
    }
    return next < later_keys.size() ? std::string(1, later_keys[next++]) : std::string();
  });
  ChoosePauseInterval();
  EXPECT_EQ(grey_digit, "0");
  EXPECT_EQ(grey_fg, 8);
  EXPECT_EQ(grey_bg, 7);
  EXPECT_EQ(offered_fg, 1);
  EXPECT_EQ(PauseSetting, Pause::AtFinish);
  EXPECT_EQ(FinishPauseChosen, 0);  // 5 outside quiet mode
  EXPECT_EQ(Row40Word(), "Pause: at Finish    ");
}

// Which values each current value offers: an offered digit is blue on the
// screen's ground, one not offered grey on light grey and ignored when typed.
TEST_F(PauseMenuTest, EachCurrentValueOffersItsOwnValues) {
  struct Case {
    int16_t current;
    std::string offered;
  };
  // Value 4 offers only 5, and -1 offers nothing, so every digit is typed as ignored.
  const Case cases[] = {
      {0, "1234"}, {1, "0234"}, {2, "0134"}, {3, "0124"}, {4, "5"}, {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    PauseSetting = PauseNumbered(c.current);
    // SavedPause is reset in each case so that an earlier case cannot affect this one.
    SavedPause = Pause::WithinLevel;
    std::string shown;
    std::string ignored;
    // ignored collects the digits 0 to 5 that are not offered: for current value 0 it is "05".
    for (char digit = '0'; digit <= '5'; ++digit) {
      if (c.offered.find(digit) == std::string::npos) ignored += digit;
    }
    bool first = true;
    headless::SetResponder([&] {
      if (first) {
        first = false;
        for (int value = 0; value <= 5; ++value) {
          // Each value has its own row, two apart from row 7, so value 3's digit is at row 13,
          // column 4.
          const headless::TextCell cell = headless::CellAt(7 + 2 * value, 4);
          const bool blue = cell.foreground == 1 && cell.background == 15;
          const bool grey = cell.foreground == 8 && cell.background == 7;
          EXPECT_EQ(cell.ch, '0' + value);
          EXPECT_TRUE(blue || grey) << value;
          if (blue) shown += cell.ch;
        }
        // The ignored digits go in during the first wait and "q" then leaves; the check below
        // shows none of them changed the setting.
        headless::Type(ignored);
      }
      return std::string("q");
    });
    ChoosePauseInterval();
    EXPECT_EQ(shown, c.offered);
    EXPECT_EQ(NumberOf(PauseSetting), c.current) << "a value not offered was taken";
    EXPECT_EQ(KeyPressed, "Q");
  }
}

TEST_F(PauseMenuTest, TrialLevelsWordValueFourDifferently) {
  PauseSetting = Pause::AtLevelEnd;
  SolveLevel = Level::Eleven;
  const std::string seen = RunMenu("4");
  EXPECT_NE(seen.find("   4 to pause between each Trial level (10 - 13)."), std::string::npos);
  EXPECT_EQ(PauseSetting, Pause::AtSolution);
  EXPECT_EQ(Row40Word(), "Pause: at Level end ");
}

struct RequestCase {
  const char* name;
  int16_t pause;
  int16_t saved;
  int16_t solve_level;
  int16_t expected_pause;
  int16_t expected_saved;
  std::string word;
  int16_t word_colour;
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }


class PauseRequests : public PauseMenuTest, public ::testing::WithParamInterface<RequestCase> {};

// No menu and no key: the value is applied at once.
TEST_P(PauseRequests, ApplyWithoutTheMenu) {
  const RequestCase& c = GetParam();
  PauseSetting = PauseNumbered(c.pause);
  SavedPause = PauseNumbered(c.saved);
  SolveLevel = LevelNumbered(c.solve_level);
  ChoosePauseInterval();
  EXPECT_EQ(NumberOf(PauseSetting), c.expected_pause);
  EXPECT_EQ(NumberOf(SavedPause), c.expected_saved);
  // The label fills columns 2 to 8, and the 13-character word starts at column 9.
  EXPECT_EQ(headless::TextAt(40, 2, 7), "Pause: ");
  EXPECT_EQ(headless::TextAt(40, 9, 13), c.word);
  EXPECT_EQ(headless::CellAt(40, 9).foreground, c.word_colour);
  EXPECT_EQ(KeyPressed, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseRequests,
    ::testing::Values(
        RequestCase{"EightFromForcedValues", 8, 1, 9, 3, 1, "at Level Nine", 3},
        RequestCase{"NineAtTrialStart", 9, 1, 9, 4, 1, "at Solution  ", 3},
        RequestCase{"FiveTurnsIntoZero", 5, 1, 12, 0, -1, "In Iteration ", 4},
        RequestCase{"QuietModeRequestGoesToSaved", 10, 8, 9, 10, 3, "at Level Nine", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// In quiet mode the menu shows "current value 1", which is SavedPause's value; 0 sets InIteration,
// with SavedPause set to InIterationChosen and the word in colour 4.
TEST_F(PauseMenuTest, ZeroInQuietModeEndsQuietModeAtOnce) {
  PauseSetting = Pause::Quiet;
  SavedPause = Pause::WithinLevel;
  const std::string seen = RunMenu("0");
  EXPECT_NE(seen.find("(current value 1)"), std::string::npos);
  EXPECT_EQ(PauseSetting, Pause::InIteration);
  EXPECT_EQ(SavedPause, Pause::InIterationChosen);
  EXPECT_EQ(Row40Word(), "Pause: In Iteration ");
  EXPECT_EQ(headless::CellAt(40, 9).foreground, 4);
}

// In quiet mode 5 changes only SavedPause, and FinishPauseChosen becomes 1, unlike the 0 it keeps
// when 5 is chosen outside quiet mode.
TEST_F(PauseMenuTest, FiveInQuietModeIsRemembered) {
  PauseSetting = Pause::Quiet;
  SavedPause = Pause::AtSolution;
  RunMenu("5");
  EXPECT_EQ(PauseSetting, Pause::Quiet);
  EXPECT_EQ(SavedPause, Pause::AtFinish);
  EXPECT_EQ(FinishPauseChosen, 1);
}

struct LeaveCase {
  const char* name;
  std::string key;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }


class PauseLeave : public PauseMenuTest, public ::testing::WithParamInterface<LeaveCase> {};

// A menu with nothing offered (current value -1) can only be left; leaving
// changes nothing, not even the status rows.
TEST_P(PauseLeave, LeavesEverythingAsItWas) {
  PauseSetting = Pause::InIterationChosen;
  SavedPause = Pause::WithinLevel;
  FinishPauseChosen = 1;
  MoveTextCursor(40, 2);
  PutText("Pause: Within Level ");
  // A pixel copy of rows 39 and 40 is taken before the menu, to show the image put back is
  // unchanged.
  const std::vector<uint8_t> status_rows_before = StatusRowPixels();
  const std::string seen = RunMenu("0123" + GetParam().key);
  EXPECT_NE(seen.find("(current value -1)"), std::string::npos);
  EXPECT_EQ(PauseSetting, Pause::InIterationChosen);
  EXPECT_EQ(SavedPause, Pause::WithinLevel);
  EXPECT_EQ(FinishPauseChosen, 1);
  // q is returned as "Q", while Escape stays as the raw "\x1b".
  EXPECT_EQ(KeyPressed, GetParam().key == "q" ? "Q" : GetParam().key);
  EXPECT_EQ(StatusRowPixels(), status_rows_before);
}

// The two ways of leaving share one test body and are named "Q" and "Escape".
INSTANTIATE_TEST_SUITE_P(Cases, PauseLeave,
                         ::testing::Values(LeaveCase{"Q", "q"}, LeaveCase{"Escape", "\x1b"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qorv
