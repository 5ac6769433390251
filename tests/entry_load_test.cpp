// Loading puzzle files: the dialog, the listing and the reader's tolerance.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/positions.h"
#include "model/text.h"
#include "platform/backend.h"
#include "support/child_process.h"
#include "support/entry_sandbox.h"
#include "support/fixture.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using entry_test::ReadBytes;
using entry_test::WriteBytes;

// A puzzle in reading order, "." for an empty cell.
const std::string kPuzzle =
    "53..7...."
    "6..195..."
    ".98....6."
    "8...6...3"
    "4..8.3..1"
    "7...2...6"
    ".6....28."
    "...419..5"
    "....8..79";

// Nine different digits: shifting the cells never makes them clash.
const std::string kSparse =
    "1........"
    "....2...."
    "........3"
    "...4....."
    "......5.."
    ".6......."
    ".......7."
    "..8......"
    ".....9...";

// The cells of `givens` as fields: a digit, or one blank for an empty cell.
std::vector<std::string> Fields(const std::string& givens) {
  std::vector<std::string> fields;
  for (char ch : givens) fields.emplace_back(1, ch == '.' ? ' ' : ch);
  return fields;
}

// Nine lines of nine fields joined by ",", each line ended by `line_end`.
std::string PuzzleText(const std::string& givens, const std::string& line_end = "\r\n") {
  const auto fields = Fields(givens);
  std::string text;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (c > 0) text += ',';
      text += fields[static_cast<std::size_t>(r * 9 + c)];
    }
    text += line_end;
  }
  return text;
}

using entry_test::LastPuzzleText;
using entry_test::ScreenText;

// Runs the load dialog to its end: "returned", or "abandoned" when it went
// back to the main menu (the file slot freed, as the menu would).
std::string LoadToItsEnd() {
  try {
    LoadPuzzleFile();
  } catch (const ReturnToMainMenu&) {
    CloseTextFile();
    return "abandoned";
  }
  return "returned";
}

class LoadTest : public HeadlessTest {
 protected:
  void SetUp() override {
    entry_test::StartProgramForEntry();
    fs::create_directory("Sud_Data");
  }

  // Runs the load dialog with the typed lines; Enter answers every wait
  // for a key after them.
  void Load(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) headless::Type(line + "\r");
    waits_.clear();
    headless::SetResponder([this] {
      waits_.push_back(ScreenText());
      return std::string("\r");
    });
    LoadPuzzleFile();
  }
  // True when the screen showed `text` while the program waited for a key.
  bool ShownWhileWaiting(const std::string& text) const {
    for (const std::string& screen : waits_) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> waits_;

  entry_test::TempWorkingFolder folder_;
};

struct ToleranceCase {
  const char* name;
  std::string content;
  std::string expected;  // LastPuzzle afterwards; "" when nothing is stored
  int16_t status;
};

TEST_F(LoadTest, TheReaderToleratesWhatTheFieldRulesAllow) {
  const std::string shifted = "." + kSparse.substr(0, 80);
  std::string one_line;
  std::string field_per_line;
  for (const std::string& f : Fields(kPuzzle)) {
    one_line += f + ",";
    field_per_line += f + "\n";
  }
  const std::vector<ToleranceCase> cases = {
      {"the saved layout", PuzzleText(kPuzzle), kPuzzle, 0},
      {"LF line ends", PuzzleText(kPuzzle, "\n"), kPuzzle, 0},
      {"CR line ends", PuzzleText(kPuzzle, "\r"), kPuzzle, 0},
      {"LF CR line ends", PuzzleText(kPuzzle, "\n\r"), kPuzzle, 0},
      {"no line end at the end", PuzzleText(kPuzzle).substr(0, 9 * 19 - 2), kPuzzle, 0},
      {"all cells on one line", one_line, kPuzzle, 0},
      {"one cell a line", field_per_line, kPuzzle, 0},
      {"an empty line is an empty cell", "\r\n" + PuzzleText(kSparse), shifted, 0},
      {"a line ending in a comma adds an empty cell", "1,\r\n" + PuzzleText(kSparse).substr(2), "1." + kSparse.substr(1, 79), 0},
      {"a heading is skipped", "Puzzle number one\r\n" + PuzzleText(kPuzzle), kPuzzle, 0},
      {"a heading with a one-character piece takes a cell", "Name, A, here\r\n" + PuzzleText(kSparse), shifted, 0},
      {"a two-character field shifts the cells back", "10," + PuzzleText(kPuzzle), kPuzzle, 0},
      {"a two-character field in place of a cell shifts the later cells back",
       "1,10" + PuzzleText(kSparse).substr(3) + "\r\n", "1" + kSparse.substr(2) + ".", 0},
      {"quoted fields count by their content", "\"5\",\"3\",\"\"" + PuzzleText(kPuzzle).substr(5), kPuzzle, 0},
      {"a quoted text is skipped", "\"Puzzle, the first\"\r\n" + PuzzleText(kPuzzle), kPuzzle, 0},
      {"blanks and tabs round a field", " 5 ,\t3\t," + PuzzleText(kPuzzle).substr(4), kPuzzle, 0},
      {"0 . - and letters are empty cells", "5,3,0,.,7,-,x,Z, \r\n" + PuzzleText(kPuzzle).substr(19), kPuzzle, 0},
      {"the rest after 81 cells is not read", PuzzleText(kPuzzle) + "9,9,9,9\r\n", kPuzzle, 0},
      {"eighty cells are too few", PuzzleText(kPuzzle).substr(0, 9 * 19 - 4), "", 62},
      {"an empty file", "", "", 62},
      {"a UTF-8 byte-order mark first", "\xEF\xBB\xBF" + PuzzleText(kPuzzle), kPuzzle, 0},
      {"byte 26 ends the file", PuzzleText(kPuzzle).substr(0, 40) + "\x1a" + PuzzleText(kPuzzle), "", 62},
      {"nine lines of blanks and commas", PuzzleText(std::string(81, '.')), "", kStatusFileWithoutDigits},
      {"81 fields of letters", PuzzleText(std::string(81, 'x')), "", kStatusFileWithoutDigits},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    LastPuzzle.Write(2, 2) = 4;  // a previous puzzle
    SolveLevel = Level::NotSolved;
    PuzzleFileName = "before.sud";
    WriteBytes("Sud_Data/case.sud", c.content);
    Load({"case"});
    EXPECT_EQ(StatusCode, c.status);
    if (c.status == 0) {
      EXPECT_EQ(LastPuzzleText(), c.expected);
      EXPECT_EQ(PuzzleFileName, "case.sud");
      EXPECT_EQ(SolveLevel, Level::NotSolved);
      EXPECT_EQ(entry_test::GridFault(), "");
      EXPECT_EQ(FollowUpChanged, 0);
    } else {
      EXPECT_EQ(LastPuzzle(2, 2), 4) << "the previous puzzle is kept";
      EXPECT_EQ(SolveLevel, Level::NotSolved) << "and still offered by R and T";
      EXPECT_EQ(PuzzleFileName, "before.sud");
      EXPECT_TRUE(ShownWhileWaiting(c.status == kErrorPastEndOfFile ? " Input file has insufficient records!"
                                                               : " The file holds no digit - nothing was loaded."));
    }
  }
}

TEST_F(LoadTest, AClashingDigitStopsTheLoadWithTheDigitFramedInRed) {
  WriteBytes("Sud_Data/clash.sud", "5, 3, 5\r\n" + PuzzleText(kPuzzle).substr(6));
  LastPuzzle.Write(2, 2) = 4;
  PuzzleFileName = "before.sud";
  std::string shown;
  headless::Type("clash\r");
  headless::SetResponder([&shown] {
    if (shown.empty()) shown = headless::RowText(39);
    return std::string("\r");
  });
  LoadPuzzleFile();
  EXPECT_EQ(StatusCode, kStatusRowClash);
  EXPECT_NE(shown.find(" Digit 5 already appears in this Row."), std::string::npos);
  EXPECT_EQ(Grid(3, 1, kValueLayer), 5) << "the digit is put into C1 anyway";
  // C1's frame box starts at x 166, y 24 with the built-in font; its left bar is red.
  EXPECT_EQ(headless::PixelAt(168, 50), 4);
  EXPECT_EQ(LastPuzzle(2, 2), 4);
  EXPECT_EQ(PuzzleFileName, "before.sud");
  EXPECT_EQ(headless::ToneCount(), 1);
}

TEST_F(LoadTest, TheDialogShowsItsLinesAndAnEmptyLineReturns) {
  PuzzleFileName = "before.sud";
  Load({""});
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(PuzzleFileName, "before.sud");
  EXPECT_EQ(headless::RowText(5).substr(0, 16), " Load Data File:");
  EXPECT_EQ(headless::CellAt(5, 2).foreground, 1);
  const std::string screen = ScreenText();
  for (const char* line : {
           " Name of the .SUD file to load?   ( .sud will be added automatically if omitted)",
           "   - Key in             [ENTER]  to see a list of all .SUD files,",
           "         or (partname)  [ENTER]  to see a list of .SUD files with names",
           "                                 beginning with (partname).",
           "         or  just press [ENTER]  to abandon loading and return to the Menu.",
           " ===>",
       }) {
    EXPECT_NE(screen.find(line), std::string::npos) << line;
  }
}

// Each help line's star stands on the blank before its "[ENTER]", in blue;
// without a description font no star is drawn.
TEST_F(LoadTest, TheDialogsStarsStandBeforeTheirEnterInBlue) {
  for (const int16_t description_font : {1, 0}) {
    SCOPED_TRACE(description_font);
    entry_test::StartProgramForEntry();
    DescriptionFont = description_font;
    Load({""});
    int stars = 0;
    for (int row = 1; row <= kTextRows; ++row) {
      const std::string text = headless::RowText(row);
      // (The star's left edge touches the ")" of "(partname)".)
      if (text.find("  [ENTER]  to see a list of ") == std::string::npos) continue;
      ++stars;
      // "  [ENTER]" starts at the star's text column c; in the 8 x 16 font
      // the star's centre is (8c - 4, 16 row - 12), its strokes within
      // 5 pixels left and above and 7 and 6 right and below.
      const int c = static_cast<int>(text.find("[ENTER]")) - 1;
      const int x = 8 * c - 4;
      const int y = 16 * row - 12;
      int blue = 0;
      int other = 0;
      for (int py = y - 5; py <= y + 6; ++py) {
        for (int px = x - 5; px <= x + 7; ++px) {
          const uint8_t colour = headless::PixelAt(px, py);
          if (colour == 1) ++blue;
          if (colour != 1 && colour != 15) ++other;
        }
      }
      EXPECT_EQ(other, 0) << "row " << row;
      if (description_font > 0) {
        EXPECT_EQ(headless::PixelAt(x, y), 1) << "row " << row;
        EXPECT_GE(blue, 40) << "row " << row;
      } else {
        EXPECT_EQ(blue, 0) << "row " << row;
      }
    }
    EXPECT_EQ(stars, 2);
  }
}

TEST_F(LoadTest, NamesAreTrimmedAndGetTheExtensionWhenTheyHaveNoDot) {
  struct Case {
    const char* typed;
    const char* file;
  };
  const Case cases[] = {
      {"  abc  ", "abc.sud"},
      {"abc.txt", "abc.txt"},
      {"abc.", "abc."},
      {"my puzzle", "my puzzle.sud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    entry_test::StartProgramForEntry();
    WriteBytes(fs::path("Sud_Data") / c.file, PuzzleText(kPuzzle));
    Load({c.typed});
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(PuzzleFileName, c.file);
    EXPECT_EQ(LastPuzzleText(), kPuzzle);
    fs::remove(fs::path("Sud_Data") / c.file);
  }
}

// A typed name finds its file without regard to case when no file has the
// name exactly, as the listing matches; the menu then names the real file.
// ".." inside a name is a name like any other.
TEST_F(LoadTest, NamesFindTheirFilesWithoutRegardToCase) {
  for (const char* name : {"Upper.SUD", "abc.sud", "ABC.SUD", "my..puzzle.sud"}) {
    WriteBytes(fs::path("Sud_Data") / name, PuzzleText(kPuzzle));
  }
  fs::create_directory("Sud_Data/folder.sud");
  struct Case {
    const char* typed;
    const char* file;
  };
  const Case cases[] = {
      {"upper", "Upper.SUD"}, {"UPPER.sud", "Upper.SUD"}, {"abc", "abc.sud"},
      {"ABC.SUD", "ABC.SUD"},  {"Abc", "ABC.SUD"},        {"My..Puzzle.sud", "my..puzzle.sud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    entry_test::StartProgramForEntry();
    Load({c.typed});
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(PuzzleFileName, c.file);
    EXPECT_EQ(LastPuzzleText(), kPuzzle);
  }
  // A folder is no file in any case.
  entry_test::StartProgramForEntry();
  Load({"FOLDER"});
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_NE(ScreenText().find(" File Sud_Data/FOLDER.sud not found."), std::string::npos);
}

TEST_F(LoadTest, ANameNotInTheFolderIsReportedAndAskedAgain) {
  WriteBytes("Sud_Data/abc.sud", PuzzleText(kPuzzle));
  PuzzleFileName = "before.sud";
  std::string after_miss;
  std::string name_during_retry;
  headless::Type("xyz\r");
  headless::SetResponder([&] {
    if (after_miss.empty()) {
      after_miss = ScreenText();
      name_during_retry = PuzzleFileName;
      headless::Type("abc");
    }
    return std::string("\r");
  });
  LoadPuzzleFile();
  EXPECT_NE(after_miss.find(" File Sud_Data/xyz.sud not found.  Try another name, or [ENTER] to return."),
            std::string::npos);
  EXPECT_EQ(name_during_retry, "before.sud") << "the menu still names the previous puzzle";
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(PuzzleFileName, "abc.sud");
}

TEST_F(LoadTest, ANameThatWouldLeaveTheFilesFolderIsNotFound) {
  // Files outside the files folder that each name below would reach.
  WriteBytes("outside.sud", PuzzleText(kPuzzle));
  fs::create_directory("Sud_Data/sub");
  WriteBytes("Sud_Data/sub/inner.sud", PuzzleText(kPuzzle));
  const std::string absolute = (fs::current_path() / "outside.sud").string();
  const std::vector<std::string> names = {
      "../outside", "..\\outside", absolute, "sub/inner", "sub\\inner", "C:outside.sud", "C:\\outside.sud", "..",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    entry_test::StartProgramForEntry();
    PuzzleFileName = "before.sud";
    Load({name});  // then an empty line
    EXPECT_EQ(StatusCode, kStatusQuit);
    EXPECT_EQ(FilledCount, 0);
    EXPECT_EQ(PuzzleFileName, "before.sud");
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find(" A file name may not hold \"/\", \"\\\" or \":\", nor be \".\" or \"..\".  Try another name."),
              std::string::npos);
    EXPECT_EQ(screen.find("not found"), std::string::npos) << "one message, not two";
  }
}

// The headless back end, with the listing file's content taken at the moment
// the viewer is asked to show it (it is deleted right afterwards).
class ViewerWatch : public platform::Backend {
 public:
  ViewerWatch() : inner_(platform::CurrentBackend()) { platform::SetBackend(this); }
  ~ViewerWatch() override { platform::SetBackend(&inner_); }
  std::string PollKey() override { return inner_.PollKey(); }
  void FlushKeys() override { inner_.FlushKeys(); }
  void PaceLoop(int rate) override { inner_.PaceLoop(rate); }
  void PlayAlertTone() override { inner_.PlayAlertTone(); }
  void SetWindowTitle(std::string_view title) override { inner_.SetWindowTitle(title); }
  void SetWindowIcon() override { inner_.SetWindowIcon(); }
  [[noreturn]] void EndProgram() override {
    inner_.EndProgram();
    std::abort();
  }
  bool AskToContinue(std::string_view message) override { return inner_.AskToContinue(message); }
  void ShowInViewer(const std::string& path) override {
    shown.push_back(ReadBytes(path));
    inner_.ShowInViewer(path);
  }
  std::string ViewerName() override { return inner_.ViewerName(); }
  std::vector<std::string> shown;

 private:
  platform::Backend& inner_;
};

TEST_F(LoadTest, AStarListsTheMatchingFilesOfTheFolderInTheViewer) {
  for (const char* name : {"abc.sud", "abd.sud", "xyz.sud", "abc.txt", "notes.TXT", "my..puzzle.sud"}) {
    WriteBytes(fs::path("Sud_Data") / name, "");
  }
  fs::create_directory("Sud_Data/folder.sud");
  WriteBytes("outside.sud", "");
  struct Case {
    const char* typed;
    const char* listing;
  };
  const Case cases[] = {
      {"*", "abc.sud\nabd.sud\nmy..puzzle.sud\nxyz.sud\n"},
      {"ab*", "abc.sud\nabd.sud\n"},
      {"*.*", "abc.sud\nabc.txt\nabd.sud\nmy..puzzle.sud\nnotes.TXT\nxyz.sud\n"},
      {"my..*", "my..puzzle.sud\n"},
      {"*.txt", "abc.txt\nnotes.TXT\n"},
      // Characters a command interpreter would act on only ever fail to match.
      {"x* & echo hi > out.txt", ""},
      {"* | del *", ""},
      {"*> gone", ""},
      // A pattern cannot name another folder.
      {"../*", ""},
      {"..\\*", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    entry_test::StartProgramForEntry();
    headless::SetViewerName("xmessage");
    ViewerWatch watch;
    std::string after_listing;
    headless::Type(std::string(c.typed) + "\r");
    headless::SetResponder([&after_listing] {
      if (after_listing.empty()) after_listing = ScreenText();
      return std::string("\r");
    });
    LoadPuzzleFile();
    EXPECT_EQ(StatusCode, kStatusQuit) << "the prompt comes again after the listing";
    ASSERT_EQ(watch.shown.size(), 1u);
    EXPECT_EQ(watch.shown[0], c.listing);
    EXPECT_EQ(headless::ViewerRequests(), std::vector<std::string>{"templist.txt"});
    EXPECT_FALSE(fs::exists("templist.txt")) << "the listing file is deleted afterwards";
    EXPECT_FALSE(fs::exists("out.txt"));
    EXPECT_FALSE(fs::exists("gone"));
    EXPECT_NE(after_listing.find("    Sending file 'templist.txt' to xmessage (file will then be deleted)."),
              std::string::npos);
    EXPECT_NE(after_listing.find("      Mouse-click the Title bar of this program to 'refocus' here."),
              std::string::npos);
    EXPECT_NE(after_listing.find(" " + std::string(79, '-')), std::string::npos);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator("Sud_Data"), fs::directory_iterator()), 7);
}

// The line about the viewer stands whole on its row, with the longest
// viewer name too; the hint to click back into the program follows only
// when a viewer was started.
TEST_F(LoadTest, TheListingSaysWhichViewerShowsItOnOneRow) {
  WriteBytes("Sud_Data/abc.sud", "");
  struct Case {
    const char* viewer;
    std::string line;
    bool refocus;
    bool size_limit = false;   // ulimit -f 0 rather than a folder the user may not write to
  };
  const Case cases[] = {
      {"", "    No viewer is installed to show the list of files.", false},
      {"gnome-text-editor", "    Sending file 'templist.txt' to gnome-text-editor (file will then be deleted).", true},
      {"xmessage", "    The list of files could not be written in the program's folder.", false},
      {"xmessage", "    The list of files could not be written in the program's folder.", false, true},
  };
  // The user nobody may read the files folder but not write the program's.
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions("Sud_Data", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool read_only = c.line.find("could not") != std::string::npos && !c.size_limit;
    // Not the program's folder to write to, for the user nobody or for its owner.
    if (read_only) fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::remove);
    const child_test::ChildOptions options{.as_nobody = read_only, .file_size_limit = c.size_limit ? 0 : -1};
    const child_test::Report report = child_test::RunInChild(options, [this, &c](child_test::Report& out) {
      entry_test::StartProgramForEntry();
      headless::SetViewerName(c.viewer);
      Load({"*"});
      out["status"] = std::to_string(StatusCode);
      // The line below the listing's first rule.
      int line_row = 0;
      for (int row = kTextRows - 1; row >= 1; --row) {
        if (TrimTrailingSpaces(headless::RowText(row)) == " " + std::string(79, '-')) line_row = row + 1;
      }
      out["line"] = line_row > 0 ? TrimTrailingSpaces(headless::RowText(line_row)) : "";
      out["next"] = line_row > 0 ? TrimTrailingSpaces(headless::RowText(line_row + 1)) : "";
      out["viewer asked"] = std::to_string(headless::ViewerRequests().size());
      out["screen"] = ScreenText();
    });
    fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(report.at("child"), "done");
    EXPECT_EQ(report.at("status"), std::to_string(kStatusQuit));
    EXPECT_EQ(report.at("line"), c.line);
    EXPECT_EQ(report.at("next"),
              c.refocus ? std::string(23, ' ') + "      Mouse-click the Title bar of this program to 'refocus' here."
                        : " " + std::string(79, '-'));
    EXPECT_EQ(report.at("viewer asked"), c.refocus ? "1" : "0");
    EXPECT_EQ(report.at("screen").find("Notepad"), std::string::npos);
    EXPECT_FALSE(fs::exists("templist.txt"));
  }
  fs::permissions(folder_.Path(), fs::perms::owner_all);
}

TEST_F(LoadTest, AnOpenThatFailsAlthoughTheFileIsThereEndsTheLoad) {
  WriteBytes("Sud_Data/abc.sud", PuzzleText(kPuzzle));
  OpenTextFile("busy.txt", FileMode::Replace);  // the one file slot is taken
  PuzzleFileName = "before.sud";
  Load({"abc"});
  CloseTextFile();
  EXPECT_EQ(StatusCode, 55);
  EXPECT_TRUE(ShownWhileWaiting(" This file is already open"));
  EXPECT_EQ(PuzzleFileName, "before.sud");
  EXPECT_EQ(FilledCount, 0);
}

// Whatever way a load ends, the menu names afterwards the file the puzzle
// held came from, and that puzzle is still the one retrieved. Each case meets
// a real failure, in a child process (as the user nobody where a protected
// file must be one).
TEST_F(LoadTest, AFailedLoadKeepsThePreviousPuzzleAndItsName) {
  struct Case {
    const char* name;
    std::string typed;
    std::string shown;
    bool abandoned = false;  // no message of its own: back to the main menu
  };
  const std::vector<Case> cases = {
      {"a file that may not be read", "locked", " Access denied - protected file/folder."},
      {"a pipe in place of a file", "pipe", " That name is not a plain file.  Try another name."},
      {"a name too long for the file system", std::string(300, 'n'), " not found.  Try another name"},
      {"a file of too few cells", "short", " Input file has insufficient records!"},
  };
  WriteBytes("Sud_Data/locked.sud", PuzzleText(kSparse));
  fs::permissions("Sud_Data/locked.sud", fs::perms::none);
  ASSERT_EQ(::mkfifo("Sud_Data/pipe.sud", 0666), 0);
  WriteBytes("Sud_Data/short.sud", PuzzleText(kSparse).substr(0, 40));
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    for (int i = 0; i < 81; ++i) {
      const char ch = kPuzzle[static_cast<std::size_t>(i)];
      if (ch != '.') LastPuzzle.Write(i % 9 + 1, i / 9 + 1) = static_cast<int16_t>(ch - '0');
    }
    SolveLevel = Level::NotSolved;
    PuzzleFileName = "before.sud";
    const child_test::Report report = child_test::RunInChild({.as_nobody = true}, [&c](child_test::Report& out) {
      headless::Type(c.typed + "\r");
      std::string shown;
      headless::SetResponder([&] {
        if (ScreenText().find(c.shown) != std::string::npos) shown = c.shown;
        return std::string("\r");
      });
      out["how"] = LoadToItsEnd();
      out["shown"] = shown;
      out["name"] = PuzzleFileName;
      out["last puzzle"] = LastPuzzleText();
      out["solve level"] = std::to_string(NumberOf(SolveLevel));
    });
    ASSERT_EQ(report.at("child"), "done");
    EXPECT_EQ(report.at("how"), c.abandoned ? "abandoned" : "returned");
    EXPECT_EQ(report.at("shown"), c.shown);
    EXPECT_EQ(report.at("name"), "before.sud");
    EXPECT_EQ(report.at("last puzzle"), kPuzzle) << "R still retrieves the previous puzzle";
    EXPECT_EQ(report.at("solve level"), "-1") << "R and T are still offered";
  }
}

// A files folder that may not be searched hides whether the file is there:
// the load says access is denied, never that the file was not found.
TEST_F(LoadTest, AFilesFolderThatMayNotBeSearchedIsNotSaidToLackTheFile) {
  WriteBytes("Sud_Data/abc.sud", PuzzleText(kPuzzle));
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions("Sud_Data", fs::perms::owner_read | fs::perms::owner_write);
  const child_test::Report report = child_test::RunInChild({.as_nobody = true}, [](child_test::Report& out) {
    entry_test::StartProgramForEntry();
    PuzzleFileName = "before.sud";
    headless::Type("abc\r");
    headless::SetResponder([&out] {
      if (out.count("screen") == 0) out["screen"] = ScreenText();
      return std::string("\r");
    });
    LoadToItsEnd();
    out["name"] = PuzzleFileName;
  });
  fs::permissions("Sud_Data", fs::perms::owner_all);
  ASSERT_EQ(report.at("child"), "done");
  const std::string& screen = report.at("screen");
  EXPECT_NE(screen.find(" Access denied - protected file/folder."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("not found"), std::string::npos) << screen;
  EXPECT_EQ(report.at("name"), "before.sud");
}

// A name of the folder that is no plain file (a pipe, a device, a folder,
// or a link to one) is refused with what it is, and the name is asked for
// again, as the save dialog does: nothing ever waits on a pipe or a device.
// Each case runs in a child, which a hang would end.
TEST_F(LoadTest, ANameThatIsNoPlainFileIsAskedForAgain) {
  const std::string no_plain_file = " That name is not a plain file.  Try another name.";
  const std::string folder = " That name is a folder, not a file.  Try another name.";
  struct Case {
    const char* typed;
    const std::string& shown;
  };
  const Case cases[] = {
      {"fifo", no_plain_file},  {"FIFO.SUD", no_plain_file}, {"zero", no_plain_file},
      {"dir", folder},          {"to-dir", folder},
  };
  ASSERT_EQ(::mkfifo("Sud_Data/fifo.sud", 0666), 0);
  fs::create_symlink("/dev/zero", "Sud_Data/zero.sud");
  fs::create_directory("Sud_Data/dir.sud");
  fs::create_symlink("dir.sud", "Sud_Data/to-dir.sud");
  WriteBytes("Sud_Data/good.sud", PuzzleText(kPuzzle));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const child_test::Report report = child_test::RunInChild({}, [&c](child_test::Report& out) {
      entry_test::StartProgramForEntry();
      PuzzleFileName = "before.sud";
      headless::Type(std::string(c.typed) + "\r");
      headless::SetResponder([&out] {
        if (out.count("screen") == 0) {
          out["screen"] = ScreenText();
          out["name while asked again"] = PuzzleFileName;
          headless::Type("good\r");
        }
        return std::string("\r");
      });
      out["how"] = LoadToItsEnd();
      out["status"] = std::to_string(StatusCode);
      out["name"] = PuzzleFileName;
      out["puzzle"] = LastPuzzleText();
    });
    ASSERT_EQ(report.at("child"), "done");
    EXPECT_EQ(report.at("how"), "returned");
    EXPECT_NE(report.at("screen").find(c.shown), std::string::npos) << report.at("screen");
    EXPECT_EQ(report.at("screen").find("not found"), std::string::npos) << "one true message";
    EXPECT_EQ(report.at("name while asked again"), "before.sud");
    EXPECT_EQ(report.at("status"), "0");
    EXPECT_EQ(report.at("name"), "good.sud");
    EXPECT_EQ(report.at("puzzle"), kPuzzle);
  }
  EXPECT_EQ(fs::status("Sud_Data/fifo.sud").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::read_symlink("Sud_Data/zero.sud"), "/dev/zero");
  EXPECT_TRUE(fs::is_directory("Sud_Data/dir.sud"));
}

// The listing goes only into a new file of the program's own. Where
// "templist.txt" is already taken, that file (a link, or a file of the
// user's) is left exactly as it was, the user is told, and no viewer is
// started; "Sending file 'templist.txt'" is said only of the program's own.
TEST_F(LoadTest, AListingFileNameTakenByAnotherFileIsLeftAlone) {
  WriteBytes("Sud_Data/abc.sud", "");
  WriteBytes("elsewhere.txt", "the user's notes\r\n");
  struct Case {
    const char* name;
    void (*plant)();
  };
  const Case cases[] = {
      {"a link to a file elsewhere", [] { fs::create_symlink("elsewhere.txt", "templist.txt"); }},
      {"a file of the user's", [] { WriteBytes("templist.txt", "the user's list\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    headless::SetViewerName("xmessage");
    c.plant();
    const fs::file_status before = fs::symlink_status("templist.txt");
    const std::string content = ReadBytes("templist.txt");
    Load({"*"});
    EXPECT_EQ(StatusCode, kStatusQuit);
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find("    'templist.txt' is already in the program's folder, so no list is shown."), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Sending file"), std::string::npos);
    EXPECT_TRUE(headless::ViewerRequests().empty());
    EXPECT_EQ(fs::symlink_status("templist.txt").type(), before.type());
    if (fs::is_symlink("templist.txt")) {
      EXPECT_EQ(fs::read_symlink("templist.txt"), "elsewhere.txt");
    }
    EXPECT_EQ(ReadBytes("templist.txt"), content);
    EXPECT_EQ(ReadBytes("elsewhere.txt"), "the user's notes\r\n");
    fs::remove("templist.txt");
  }
  // Once the name is free again, the listing is shown and removed as before.
  entry_test::StartProgramForEntry();
  headless::SetViewerName("xmessage");
  Load({"*"});
  EXPECT_NE(ScreenText().find("    Sending file 'templist.txt' to xmessage (file will then be deleted)."),
            std::string::npos);
  EXPECT_EQ(headless::ViewerRequests().size(), 1u);
  EXPECT_FALSE(fs::exists("templist.txt"));
}

// A files folder whose name something else holds (a file, a link to one, a
// link to nothing) is said to be that, not missing.
TEST_F(LoadTest, AFilesFolderNameHeldByAFileIsSaidSo) {
  for (const entry_test::FolderNameHolder& c : entry_test::kFolderNameHolders) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    fs::remove_all("Sud_Data");
    c.plant();
    Load({});
    EXPECT_EQ(StatusCode, kStatusDialogStopped);
    EXPECT_EQ(waits_.size(), 1u);
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find("Files folder Sud_Data exists, but is not a folder."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("does not exist"), std::string::npos);
    EXPECT_FALSE(fs::is_directory("Sud_Data"));
    fs::remove("Sud_Data");
  }
}

TEST_F(LoadTest, AMissingFilesFolderIsReported) {
  fs::remove("Sud_Data");
  int waits = 0;
  headless::SetResponder([&waits] {
    ++waits;
    return std::string("\r");
  });
  LoadPuzzleFile();
  EXPECT_EQ(StatusCode, kStatusDialogStopped);
  EXPECT_EQ(waits, 1);
  EXPECT_NE(ScreenText().find("Files folder Sud_Data does not exist.  Key in and Save a new puzzle to create it."),
            std::string::npos);
}

}  // namespace
}  // namespace qorv
