// The description viewer driven by small description files and key scripts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "describe/describe.h"
#include "describe_support.h"
#include "platform/fonts.h"
#include "platform/headless.h"

namespace qorv {
namespace {

using describe_test::DescriptionTest;

// Searches every text row from 1 to 43, the message row included, and stops at the first row that
// contains the text anywhere in it.
bool ScreenShows(const std::string& text) {
  for (int row = 1; row <= 43; ++row)
    if (headless::RowText(row).find(text) != std::string::npos) return true;
  return false;
}

// Builds a key of `commas` comma-ended fields that alternate "5," and "1234,"; 3 gives
// "5,1234,5,". The tests use 81 fields as a full grid and 80 or 82 as a wrong count.
std::string KeyWithCommas(int commas) {
  std::string key;
  for (int i = 0; i < commas; ++i) key += (i % 2 == 0) ? "5," : "1234,";
  return key;
}

// A position whose row 1 holds the twins 1,2 in A1 and B1, which take 1 and 2
// from C1; every other cell is filled.
std::string TwinsKey() {
  // These nine fields are row 1: A1 "12", B1 "12", C1 "123", then 4 to 9. The loop adds 72 "5,"
  // fields, so the key has 9 + 72 = 81 fields.
  std::string key = "12,12,123,4,5,6,7,8,9,";
  for (int i = 0; i < 72; ++i) key += "5,";
  return key;
}

// The page above the message rows.
uint64_t PageChecksum() {
  // Folds each pixel of pixel rows 0 to 41*16-1 into the sum, in order. A changed pixel, or a
  // pixel in a new place, changes the result, so equal sums mean an unchanged page.
  uint64_t sum = 1469598103934665603ull;
  for (int y = 0; y < 41 * 16; ++y)
    for (int x = 0; x < 820; ++x) sum = (sum ^ headless::PixelAt(x, y)) * 1099511628211ull;
  return sum;
}

// The test knows the viewer waits at a page prompt when row 43 shows "Example (".
bool AtPagePrompt() { return headless::RowText(43).find("Example (") != std::string::npos; }

TEST_F(DescriptionTest, EachFontChoiceShowsItsOwnVersionAndRecordsCountEverywhere) {
  // The caption record stands before the first marker, so both versions read it. The record for
  // example 4 stands between the two markers.
  WriteDescription({"\\*!51 caption in front!", "\\Dfirst version\\L", "\\\\A the first marker",
                    "\\Dsecond version\\L", "\\*#4 " + KeyWithCommas(81) + "#", "\\\\A",
                    "\\Dafter the second marker\\L"});
  struct Case {
    int16_t choice;
    std::string shown;
    std::vector<std::string> hidden;
  };
  const std::vector<Case> cases = {
      {1, "first version", {"second version", "after the second"}},
      {2, "second version", {"first version", "after the second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Each pass starts from a cleared state and screen, so the second choice can't pass on what
    // the first one stored or drew.
    ResetPuzzleState();
    ClearScreen(15);
    KeyPressed = "D";
    ShowProgramDescription(c.choice);
    EXPECT_TRUE(ScreenShows(c.shown));
    for (const std::string& text : c.hidden) EXPECT_FALSE(ScreenShows(text)) << text;
    EXPECT_EQ(TrialStore1(51), "caption in front");
    EXPECT_EQ(StatusCode, 0);
  }
  // Version 2 reads on to its closing marker, so it meets the record there.
  EXPECT_EQ(TrialStore1(104), KeyWithCommas(81));
}

TEST_F(DescriptionTest, FileWithoutMarkersIsShownToItsEnd) {
  // A line break in the file starts no new row: "one" and "two" join on row 1. \L ends the row,
  // and the empty line adds no blank row, so "three" lands on row 2.
  WriteDescription({"\\Done", "two\\L", "", "three"});
  ShowProgramDescription(1);
  EXPECT_EQ(headless::RowText(1).substr(0, 6), "onetwo");
  EXPECT_EQ(headless::RowText(2).substr(0, 5), "three");
  EXPECT_EQ(StatusCode, 0);
  // After the viewer returns, the main font is back in use.
  EXPECT_EQ(FontCellWidth(), platform::CellWidthOf(MainFont));
}

TEST_F(DescriptionTest, InlineCommandsActOnTheScreen) {
  WriteDescription({"\\Dabc\\Ldef", "ghi", "\\L\\Bb\\Gg\\Rr\\Kk", "\\Lx\\\\y\\qz\\", "\\L\\S|"});
  ShowProgramDescription(1);
  EXPECT_EQ(headless::TextAt(1, 1, 4), "abc ");
  EXPECT_EQ(headless::TextAt(2, 1, 7), "defghi ");
  // Pairs of column and expected colour for the letters written after \B, \G, \R and \K.
  const std::vector<std::pair<int, int16_t>> colours = {{1, 1}, {2, 2}, {3, 4}, {4, 0}};
  EXPECT_EQ(headless::TextAt(3, 1, 4), "bgrk");
  for (auto [column, colour] : colours) EXPECT_EQ(headless::CellAt(3, column).foreground, colour) << column;
  // In the file the line is x\\y\qz\, so the escaped backslash, \q and the lone backslash at the
  // end add no character.
  EXPECT_EQ(headless::TextAt(4, 1, 4), "xyz ");
  // \S moves the next text to column 76, which leaves 75 blanks before the bar.
  EXPECT_EQ(headless::TextAt(5, 1, 76), std::string(75, ' ') + "|");
}

TEST_F(DescriptionTest, TitleAndRememberedPositions) {
  WriteDescription({"\\T\\Ztitle page\\L\\Ysecond\\L\\Zthird"});
  ShowProgramDescription(1);
  EXPECT_EQ(headless::TextAt(2, 35, 11), "SUDOKU QORV");
  EXPECT_EQ(headless::TextAt(4, 1, 10), "title page");
  // \Y remembered row 5, column 1, and the second \Z went back there. "third" overwrote "second"
  // and left its last "d", giving "thirdd".
  EXPECT_EQ(headless::TextAt(5, 1, 7), "thirdd ");

  ClearScreen(15);
  WriteDescription({"\\T\\VW"});
  ShowProgramDescription(1);
  // \V writes in the description font's own rows, from the remembered row 4.
  EXPECT_EQ(headless::CellAt(4, 1).ch, 'W');
  // As with the width, the main font's cell height is back after the viewer returns.
  EXPECT_EQ(FontCellHeight(), platform::CellHeightOf(MainFont));
}

TEST_F(DescriptionTest, EndCommandDropsTheRest) {
  WriteDescription({"\\Dabc\\Edef", "ghi"});
  ShowProgramDescription(1);
  EXPECT_EQ(headless::TextAt(1, 1, 4), "abc ");
  EXPECT_FALSE(ScreenShows("def"));
  EXPECT_FALSE(ScreenShows("ghi"));
  // \E drops the rest of its line and the rest of the file, and leaves Q as the key, the same key
  // that ends the description at a prompt.
  EXPECT_EQ(KeyPressed, "Q");
}

TEST_F(DescriptionTest, BadRecordsAreReportedAndReadingGoesOn) {
  struct Case {
    std::string record;
    std::string report;
  };
  const std::vector<Case> cases = {
      {"\\*#5 " + KeyWithCommas(80) + "#", "Invalid data for example 5 "},
      {"\\*#5 " + KeyWithCommas(82) + "#", "Invalid data for example 5 "},
      {"\\*!54 a fourth caption!", "Invalid data for example 5 "},
      {"\\*#3 " + KeyWithCommas(81) + "X", "Invalid data for example 3 "},
      {"\\*!31 no closing mark", "Invalid data for example 3 "},
      {"\\*#x " + KeyWithCommas(81) + "#", "Invalid data for example  "},
      {"\\*!0", "Invalid data for example  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ResetPuzzleState();
    ClearScreen(15);
    KeyPressed = "D";
    WriteDescription({c.record, "\\Dafter"});
    std::vector<std::string> reports;
    // Reads the report from row 43 and answers it with any key. Each case must raise exactly one
    // report, after which reading goes on and "after" is shown.
    headless::SetResponder([&] {
      reports.push_back(headless::TextAt(43, 4, static_cast<int>(c.report.size())));
      return std::string("x");
    });
    ShowProgramDescription(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], c.report);
    EXPECT_EQ(headless::TextAt(1, 1, 5), "after");
    EXPECT_EQ(SolveLevel, Level::NoPuzzle);
  }
}

TEST_F(DescriptionTest, ValidRecordsAreStoredAndOthersIgnoredSilently) {
  const std::string first = KeyWithCommas(81);
  const std::string later = TwinsKey();
  WriteDescription({"\\*#7 " + first + "#", "\\*!72 hello there!", "\\*!73 !", "\\*?anything at all",
                    "\\*#7 " + later + "#", "\\*!91 forced!"});
  SolveLevel = Level::NotSolved;
  ShowProgramDescription(1);   // no key is waited for: the script is empty
  EXPECT_EQ(TrialStore1(107), later);
  EXPECT_EQ(TrialStore1(72), "hello there");
  EXPECT_EQ(TrialStore1(73), "");
  EXPECT_EQ(TrialStore1(91), "forced");
  EXPECT_EQ(SolveLevel, Level::NotSolved);
}

TEST_F(DescriptionTest, DigitsAtAPagePromptShowExamplesOverACopyOfThePage) {
  WriteDescription({"\\*#2 " + TwinsKey() + "#", "\\*!21 The twins take 1 and 2 from C1.!",
                    "\\Dpage one\\F\\P\\Dsame line", "\\D\\L\\Lnext line\\F\\Pdropped", "never shown"});
  SolveLevel = Level::NotSolved;
  std::vector<uint64_t> pages;
  std::vector<std::string> missing;
  std::string heading;
  std::string caption;
  int16_t status_at_example = 0;
  std::string grid_at_example;
  // Script: 2 shows example 2 and x returns from it. 4 and 7 have no record, so they bring
  // "Missing data" and x dismisses it. The space goes on past \P, and Esc at the second page's
  // prompt ends the description.
  std::vector<std::string> keys = {"2", "x", "4", "x", "7", "x", " ", "\x1b"};
  std::size_t next = 0;
  headless::SetResponder([&]() -> std::string {
    // Prompts come on the first page, after each of the three digits, and on the second page,
    // which makes the five checksums checked below.
    if (AtPagePrompt()) pages.push_back(PageChecksum());
    if (headless::RowText(43).find("Missing data") != std::string::npos)
      missing.push_back(headless::TextAt(43, 4, 26));
    // Captured once, at the first call where the example heading is on screen and no page prompt
    // is.
    if (heading.empty() && !AtPagePrompt() && headless::TextAt(39, 6, 21) == "=== EXAMPLE for Level") {
      heading = headless::TextAt(39, 6, 27);
      caption = headless::TextAt(41, 2, 37);
      status_at_example = StatusCode;
      grid_at_example = std::to_string(Grid(3, 1, 0)) + "/" + std::to_string(Grid(3, 1, 10));
    }
    if (next >= keys.size()) return "";
    return keys[next++];
  });
  ShowProgramDescription(1);

  EXPECT_EQ(heading, "=== EXAMPLE for Level 2 ===");
  EXPECT_EQ(caption, "The twins take 1 and 2 from C1.      ");
  EXPECT_EQ(status_at_example, kStatusQuit);   // the method stopped after its first step
  EXPECT_EQ(grid_at_example, "0/1");           // C1 kept only its 3
  EXPECT_EQ(missing, (std::vector<std::string>{"Missing data for example 4", "Missing data for example 7"}));
  // The first page was back, unchanged, after each example; the second
  // page's prompt ended the description with Esc.
  ASSERT_EQ(pages.size(), 5u);
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(pages[i], pages[0]) << i;
  EXPECT_TRUE(ScreenShows("same line"));
  EXPECT_TRUE(ScreenShows("next line"));
  // Esc at the second prompt drops the rest of that line and the rest of the file.
  EXPECT_FALSE(ScreenShows("dropped"));
  EXPECT_FALSE(ScreenShows("never shown"));
  EXPECT_EQ(KeyPressed, "Q");
  EXPECT_EQ(SolveLevel, Level::NotSolved);
}

TEST_F(DescriptionTest, QAtAPagePromptEndsTheDescription) {
  WriteDescription({"\\Dpage\\F\\Prest of line", "next line"});
  headless::Type("q");
  ShowProgramDescription(1);
  EXPECT_FALSE(ScreenShows("rest of line"));
  EXPECT_FALSE(ScreenShows("next line"));
  // The viewer took the typed q itself and left no key behind.
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(DescriptionTest, FileEndingWithoutAnEmptyLineReportsShortFileAndEnds) {
  WriteDescription({"\\Dlast line"}, false);
  std::vector<std::string> messages;
  headless::SetResponder([&] {
    messages.push_back(headless::RowText(39) + headless::RowText(40));
    return std::string("x");
  });
  ShowProgramDescription(1);
  EXPECT_TRUE(ScreenShows("last line"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(" Input file has insufficient records!"), std::string::npos);
  // When a file lacks its final empty line, the viewer shows the message on rows 39 and 40, waits
  // for one key and leaves status 62.
  EXPECT_EQ(StatusCode, 62);
  // The file slot is free again.
  OpenTextFile("Sudoku_Qorv.dsc", FileMode::Read);
  EXPECT_EQ(StatusCode, 62);
  CloseTextFile();
}

// Pixels of colour 1 (the blue of the first menu's note frame) in rows 38
// to 40, where the frame stands and the message about the file goes.
int BluePixelsAroundTheNote() {
  int blue = 0;
  // Text row n covers pixel rows (n-1)*16 to n*16-1, so this covers text rows 38 to 40.
  for (int y = 37 * 16; y < 40 * 16; ++y)
    for (int x = 0; x < 820; ++x) blue += headless::PixelAt(x, y) == 1 ? 1 : 0;
  return blue;
}

// D at the first menu, whose framed note is on the screen, without the file:
// the message names the file and the folder it was looked for in, and no
// piece of the frame is left around it.
TEST_F(DescriptionTest, MissingFileIsNamedWithItsFolderAndTheViewerReturns) {
  // Together with the typed d, this opens the first menu with its framed note and leaves D as the
  // chosen key.
  FirstMenuPending = 1;
  headless::Type("d");
  ShowMainMenu();
  ASSERT_EQ(KeyPressed, "D");
  ASSERT_GT(BluePixelsAroundTheNote(), 0) << "the note's frame";

  std::vector<std::string> shown;
  int blue = -1;
  // Only the first call, made while the message is up, records the rows and the blue count.
  headless::SetResponder([&] {
    if (shown.empty()) {
      shown = {headless::RowText(39), headless::RowText(40)};
      blue = BluePixelsAroundTheNote();
    }
    return std::string("x");
  });
  SolveLevel = Level::NotSolved;
  ShowProgramDescription(1);
  // The missing file leaves status 53 and keeps the puzzle level as it was.
  EXPECT_EQ(StatusCode, 53);
  EXPECT_EQ(SolveLevel, Level::NotSolved);
  ASSERT_EQ(shown.size(), 2u) << "no wait for a key";
  EXPECT_NE(shown[0].find(" The description file Sudoku_Qorv.dsc is not in the program's folder:"), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[1].find(" " + std::filesystem::current_path().string()), std::string::npos) << shown[1];
  EXPECT_EQ(blue, 0) << "pieces of the note's frame beside the message";
  EXPECT_EQ(BluePixelsAroundTheNote(), 0) << "pieces of the note's frame after the message";
  // Once the viewer has returned, row 39 holds only blanks.
  EXPECT_EQ(headless::RowText(39).find_first_not_of(' '), std::string::npos) << "the message is cleared";
}

}  // namespace
}  // namespace qorv
