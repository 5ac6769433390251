// Whole screens on the text screens (the menus, the file dialogs, the
// description): the cream of the prompt bar belongs to the grid's screen,
// where the bar is drawn whole with its outline. A message shown on a text
// screen, and whatever follows it there, leaves no piece of a bar: no cream
// strip behind "Press a key", no empty bar under the dialog's next questions.
// Nor does it leave any of the footer at the bottom of the screen, which
// belongs to the menus shown before a puzzle is stored.
//
// Each case runs a path that shows such a message, and at every key the
// program waits for (the picture the user has in front of them) the screen
// is looked at. With QORV_PANELS_PNG_DIR set, every such picture is written
// there as <case>-<wait>.png.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "entry/entry.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// A puzzle that the logic levels solve at level 0.
const std::string kPuzzle = "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

std::string PictureFolder() {
  const char* folder = std::getenv("QORV_PANELS_PNG_DIR");
  return folder == nullptr ? "" : folder;
}

// The prompt bar as the grid's screen draws it: cream inside a grey outline
// from x 4 to 81 text columns (of the font in use, the main font on that
// screen) and 5 pixels, y 648 to 694.
bool PromptBarIsWhole() {
  const int right = 81 * FontCellWidth() + 5;
  for (int x = 4; x <= right; ++x) {
    if (headless::PixelAt(x, 648) != kLabelColour || headless::PixelAt(x, 694) != kLabelColour) return false;
  }
  for (int y = 648; y <= 694; ++y) {
    if (headless::PixelAt(4, y) != kLabelColour || headless::PixelAt(right, y) != kLabelColour) return false;
  }
  return true;
}

// "" when the screen is whole: a screen without the whole prompt bar holds
// no cream at all. Else where the cream lies, as text rows and pixels.
std::string PieceOfABar() {
  if (PromptBarIsWhole()) return "";
  int count = 0;
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (headless::PixelAt(x, y) != kGroundColour) continue;
      ++count;
      x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
  }
  if (count == 0) return "";
  const auto text_row = [](int y) { return std::to_string(y / FontCellHeight() + 1); };
  return std::to_string(count) + " cream pixels in x " + std::to_string(x1) + "-" + std::to_string(x2) + ", y " +
         std::to_string(y1) + "-" + std::to_string(y2) + " (text rows " + text_row(y1) + "-" + text_row(y2) +
         ") on a screen without the prompt bar";
}

// The rows at the bottom of the screen: 42 and 43 of the font in use and of
// the built-in font, in which the footer is drawn.
int BottomRowsTop() { return 41 * std::min<int>(FontCellHeight(), 16); }

// Where the ink of the footer lies, as the first menu draws it: its pixels in
// the footer's colour at the bottom of the screen. Drawn on its own, on a
// screen made as the program makes it; the shared data and the platform are
// then as a fresh start leaves them.
const std::vector<std::pair<int, int>>& FooterInk() {
  static const std::vector<std::pair<int, int>> ink = [] {
    headless::Start();
    CreateSharedData();
    UseLiberationFonts();
    CreateScreen(kScreenWidth, kScreenHeight, 16);
    ClearScreen(kStatusGround);
    SetUpPaletteAndFonts();
    FirstMenuPending = 1;
    SolveLevel = Level::NoPuzzle;
    headless::Type("X");
    ShowMainMenu();
    std::vector<std::pair<int, int>> pixels;
    for (int y = BottomRowsTop(); y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (headless::PixelAt(x, y) == kNoteColour) pixels.emplace_back(x, y);
      }
    }
    headless::Start();
    CreateSharedData();
    return pixels;
  }();
  return ink;
}

// "" when none of the footer's ink shows; else where what is left of it lies.
std::string PieceOfTheFooter() {
  int count = 0;
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  for (const auto& [x, y] : FooterInk()) {
    if (headless::PixelAt(x, y) != kNoteColour) continue;
    ++count;
    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
  }
  if (count == 0) return "";
  return std::to_string(count) + " of the footer's " + std::to_string(FooterInk().size()) + " ink pixels in x " +
         std::to_string(x1) + "-" + std::to_string(x2) + ", y " + std::to_string(y1) + "-" + std::to_string(y2) +
         " on a screen without the footer";
}

bool Shows(const std::string& text) {
  for (int row = 1; row <= kTextRows; ++row) {
    if (headless::RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// How one case answers the program's waits, by what the screen asks; a
// path that another change reorders is still walked to its end.
struct Answers {
  std::string menu_key;               // the first choice at the main menu; X after it
  std::function<void()> at_menu = {};  // runs at the first menu, before its key
  std::string page_key = " ";         // at the description's first page prompt
  std::string overwrite = "N";        // at "Overwrite it?"
};

// Walks a case: at every wait the screen is checked, written out when asked,
// and answered. The faults found go to Faults(), one line each; Saw(text)
// says whether a wait showed that text.
class Walk {
 public:
  // `message`: the path's message, which must be gone when the menu comes;
  // `pictures`: the pictures are written when asked for (not where no file
  // may grow).
  Walk(std::string name, Answers answers, std::string message, bool pictures)
      : name_(std::move(name)), answers_(std::move(answers)), message_(std::move(message)), pictures_(pictures) {}

  std::string Answer() {
    ++waits_;
    if (pictures_ && !PictureFolder().empty()) {
      headless::WritePng(PictureFolder() + "/" + name_ + "-" + std::to_string(waits_) + ".png");
    }
    const std::string where =
        "wait " + std::to_string(waits_) + " (" + TrimTrailingSpaces(headless::RowText(CursorRow())) + "): ";
    if (const std::string fault = PieceOfABar(); !fault.empty()) faults_ += where + fault + "\n";
    // The menus show the footer until a puzzle is stored.
    const bool footer_shown = Shows("Main Menu.") && SolveLevel == Level::NoPuzzle;
    if (const std::string fault = PieceOfTheFooter(); !footer_shown && !fault.empty()) {
      faults_ += where + fault + "\n";
    }
    if (Shows("Main Menu.") && Saw(message_) && Shows(message_)) {
      faults_ += "wait " + std::to_string(waits_) + ": the menu is drawn over the message\n";
    }
    for (int row = 1; row <= kTextRows; ++row) screens_ += headless::RowText(row) + "\n";
    if (waits_ > 400) throw headless::ScriptExhausted("the walk does not end");
    return NextKey();
  }

  const std::string& Faults() const { return faults_; }
  bool Saw(const std::string& text) const { return screens_.find(text) != std::string::npos; }

 private:
  std::string NextKey() {
    const std::string row = headless::RowText(CursorRow());
    if (Shows("Main Menu.")) {
      if (menu_taken_) return "X";
      menu_taken_ = true;
      if (answers_.at_menu) answers_.at_menu();
      return answers_.menu_key;
    }
    if (row.find("Create it?") != std::string::npos) return create_asked_++ == 0 ? "Y" : "N";
    if (row.find("Overwrite it?") != std::string::npos) return answers_.overwrite;
    if (row.find("Save this puzzle?") != std::string::npos) return "Y";
    if (row.rfind("=> ", 0) == 0 || row.rfind(" ===>", 0) == 0) {
      // A dialog's first question takes a name, the one after its message
      // an empty line, which ends the dialog.
      if (names_asked_++ % 2 == 1) return "\r";
      headless::Type("abc\r");
      return "";
    }
    if (Shows("Enter a number into each cell")) {
      headless::Type(kPuzzle);
      return "";
    }
    if (Shows("to Save results, or")) return "S";
    if (row.find("Example (") != std::string::npos && !page_taken_) {
      page_taken_ = true;
      return answers_.page_key;
    }
    // Any other wait: a message, a step of the solve, a page.
    return " ";
  }

  std::string name_;
  Answers answers_;
  std::string message_;
  bool pictures_;
  std::string faults_;
  std::string screens_;
  int waits_ = 0;
  bool menu_taken_ = false;
  bool page_taken_ = false;
  int create_asked_ = 0;
  int names_asked_ = 0;
};

// A description of one page with a page prompt, `first_line` in front.
std::string Description(const std::string& first_line) {
  return first_line + "\r\n\\T\\DA page of the description.\\L\\P\r\n\\\\A\r\n\r\n";
}

struct Case {
  std::string name;
  std::function<void()> setup;
  Answers answers;
  std::string shown;   // the message the path is about, as the screen shows it
  bool as_nobody = false;
  long file_size_limit = -1;
  // Runs as the case's user in the working folder; false when the
  // restriction the case needs does not hold there.
  std::function<bool()> restricted = {};
};

class WholeScreenTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseLiberationFonts();
    if (!PictureFolder().empty()) {
      fs::create_directories(PictureFolder());
      // A case run as the user nobody writes its pictures too.
      fs::permissions(PictureFolder(), fs::perms::all);
    }
  }

  // The whole program from its start to X at the menu, walked as the case
  // answers, in a child process as the case's user and under its limits.
  // The working folder holds what the case set up.
  static child_test::Report RunProgram(const Case& c) {
    return child_test::RunInChild(
        {.as_nobody = c.as_nobody, .file_size_limit = c.file_size_limit}, [&c](child_test::Report& out) {
          if (c.restricted && !c.restricted()) {
            out["end"] = "not restricted";
            return;
          }
          Walk walk(TestNameOf(c.name), c.answers, c.shown, c.file_size_limit < 0);
          headless::SetResponder([&walk] { return walk.Answer(); });
          try {
            RunMainProgram();
            out["end"] = "returned";
          } catch (const headless::ProgramEnded& ended) {
            out["end"] = "exit " + std::to_string(ended.exit_code);
          } catch (const headless::ScriptExhausted& e) {
            out["end"] = e.what();
          }
          out["faults"] = walk.Faults();
          out["shown"] = walk.Saw(c.shown) ? "yes" : "no";
        });
  }

  static void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  TempWorkingFolder folder_;
};

// Every path that shows a message on a text screen, and what follows it
// there, on whole screens.
TEST_F(WholeScreenTest, MessagesOnTextScreensLeaveNoPieceOfABar) {
  const auto missing_fonts = [] {
    platform::SetFontLocations({
        {"LTYPEB.TTF", {"/nonexistent/LTYPEB.TTF"}},
        {"cour.ttf", {"/nonexistent/cour.ttf"}},
        {"consolab.ttf", {"/nonexistent/consolab.ttf"}},
        {"timesbd.ttf", {"/nonexistent/timesbd.ttf"}},
        {"arialbd.ttf", {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"}},
    });
  };
  const std::vector<Case> cases = {
      {.name = "no permission to make the files folder",
       .setup = [] { fs::permissions(".", fs::perms::owner_write, fs::perm_options::remove); },
       .answers = {.menu_key = "K"},
       .shown = " No permission to create the folder Sud_Data.",
       .as_nobody = true,
       .restricted = [] { return ::mkdir("Sud_Data", 0700) != 0; }},
      {.name = "a file in the files folder's place",
       .setup = [] { WriteFile("Sud_Data", "x"); },
       .answers = {.menu_key = "K"},
       .shown = " Sud_Data exists, but is not a folder."},
      {.name = "a file size limit at the save",
       .setup = [] { fs::create_directory("Sud_Data"); },
       .answers = {.menu_key = "K"},
       .shown = " File size limit reached - the file was not written.",
       .file_size_limit = 0},
      {.name = "a read-only file at the save of the results",
       .setup =
           [] {
             fs::create_directory("Sud_Data");
             WriteFile("Sud_Data/abc.txt", "kept\r\n");
             WriteFile("Sud_Data/abc.sud", "kept\r\n");
             fs::permissions("Sud_Data/abc.txt", fs::perms::owner_read | fs::perms::others_read);
             fs::permissions("Sud_Data/abc.sud", fs::perms::owner_read | fs::perms::others_read);
           },
       .answers = {.menu_key = "K", .overwrite = "Y"},
       .shown = " Access denied - protected file/folder.",
       .as_nobody = true,
       .restricted = [] { return !std::ofstream("Sud_Data/abc.txt", std::ios::app).is_open(); }},
      {.name = "an unreadable file at the load",
       .setup =
           [] {
             fs::create_directory("Sud_Data");
             WriteFile("Sud_Data/abc.sud", "1\r\n");
             fs::permissions("Sud_Data/abc.sud", fs::perms::none);
           },
       .answers = {.menu_key = "L"},
       .shown = " Access denied - protected file/folder.",
       .as_nobody = true,
       .restricted = [] { return !std::ifstream("Sud_Data/abc.sud").is_open(); }},
      {.name = "the files folder gone before the load",
       .setup = [] { fs::create_directory("Sud_Data"); },
       .answers = {.menu_key = "L", .at_menu = [] { fs::remove("Sud_Data"); }},
       .shown = "Files folder Sud_Data does not exist.  Key in and Save a new puzzle to create it."},
      {.name = "the description file missing",
       .setup = [] {},
       .answers = {.menu_key = "D"},
       .shown = " The description file Sudoku_Qorv.dsc is not in the program's folder:"},
      {.name = "an unreadable description file",
       .setup =
           [] {
             WriteFile("Sudoku_Qorv.dsc", Description(""));
             fs::permissions("Sudoku_Qorv.dsc", fs::perms::none);
           },
       .answers = {.menu_key = "D"},
       .shown = " Access denied - protected file/folder.",
       .as_nobody = true,
       .restricted = [] { return !std::ifstream("Sudoku_Qorv.dsc").is_open(); }},
      {.name = "a bad record in the description",
       .setup = [] { WriteFile("Sudoku_Qorv.dsc", Description("\\*#5 1,2#")); },
       .answers = {.menu_key = "D"},
       .shown = "Invalid data for example 5"},
      {.name = "an example without its data",
       .setup = [] { WriteFile("Sudoku_Qorv.dsc", Description("")); },
       .answers = {.menu_key = "D", .page_key = "5"},
       .shown = "Missing data for example 5"},
      {.name = "a description without its last empty line",
       .setup = [] { WriteFile("Sudoku_Qorv.dsc", "\\T\\DA page.\\L\\P\r\nThe last line."); },
       .answers = {.menu_key = "D"},
       .shown = " Input file has insufficient records!"},
      {.name = "a description that fails with a general error",
       .setup = [] { WriteFile("Sudoku_Qorv.dsc", Description("\\Zat row 0")); },
       .answers = {.menu_key = "D"},
       .shown = " General error - code  5"},
      {.name = "fonts missing at the start",
       .setup = missing_fonts,
       .answers = {.menu_key = "X"},
       .shown = "was not found."},
  };
  ASSERT_FALSE(FooterInk().empty()) << "no footer at the bottom of the first menu";
  UseLiberationFonts();
  std::string not_run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod(folder_.Path().c_str(), 0755);
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
      fs::permissions(entry.path(), fs::perms::owner_all);
      fs::remove_all(entry.path());
    }
    UseLiberationFonts();
    c.setup();
    const child_test::Report report = RunProgram(c);
    ASSERT_EQ(report.at("child"), "done");
    if (report.at("end") == "not restricted") {
      not_run += " " + c.name + ";";
      continue;
    }
    EXPECT_EQ(report.at("end"), "exit 0");
    EXPECT_EQ(report.at("shown"), "yes") << "the message of the path: " << c.shown;
    EXPECT_EQ(report.at("faults"), "");
  }
  if (!not_run.empty()) GTEST_SKIP() << "the user here may write or read what these cases must not:" << not_run;
}

// The results are saved from the text screen of the save dialog, and the
// main menu follows: "Press a key..." answered, the dialog's screen is left
// as whole as it was shown.
TEST_F(WholeScreenTest, TheSavedResultsLeaveTheirScreenWhole) {
  ASSERT_FALSE(FooterInk().empty()) << "no footer at the bottom of the first menu";
  UseLiberationFonts();
  CreateScreen(kScreenWidth, kScreenHeight, 16);
  SetUpPaletteAndFonts();
  ResetPuzzleState();
  fs::create_directory("Sud_Data");
  SolveLevel = Level::Zero;
  KeyPressed = "S";
  headless::Type("abc\r");
  std::string at_wait = "no wait";
  headless::SetResponder([&at_wait] {
    at_wait =
        Shows("File has been saved...") ? PieceOfABar() + PieceOfTheFooter() : "a wait before the file was saved";
    return std::string(" ");
  });
  SavePuzzleFile(SaveKind::Solutions);
  EXPECT_TRUE(fs::exists("Sud_Data/abc.txt"));
  EXPECT_EQ(at_wait, "");
  EXPECT_EQ(PieceOfABar(), "");
  EXPECT_EQ(PieceOfTheFooter(), "");
}

}  // namespace
}  // namespace qorv
