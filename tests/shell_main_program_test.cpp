// The whole program on the headless back end: start-up, the main menu loop,
// the puzzle prompt and the error routine, driven by key plans that end in X.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/state.h"
#include "model/text.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class MainProgramTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseFonts(true);
  }

  static void UseFonts(bool description_fonts) {
    const std::string missing = "/nonexistent/font.ttf";
    platform::SetFontLocations({
        {"LTYPEB.TTF", {kLiberation + "LiberationMono-Bold.ttf"}},
        {"cour.ttf", {kLiberation + "LiberationMono-Regular.ttf"}},
        {"consolab.ttf", {kLiberation + "LiberationMono-Bold.ttf"}},
        {"timesbd.ttf", {description_fonts ? kLiberation + "LiberationSerif-Bold.ttf" : missing}},
        {"arialbd.ttf", {description_fonts ? kLiberation + "LiberationSans-Bold.ttf" : missing}},
    });
  }

  // Each wait for a key runs the next step of the plan; a step may look at the
  // screen or act, and gives the key. Runs the program until it ends.
  using Step = std::function<std::string()>;
  void RunPlan(std::vector<Step> plan) {
    plan_ = std::move(plan);
    next_ = 0;
    headless::SetResponder([this] {
      if (next_ >= plan_.size()) return std::string();
      const std::size_t step = next_++;
      return plan_[step]();
    });
    ExpectEndsWithExitCodeZero(RunMainProgram);
    EXPECT_EQ(next_, plan_.size()) << "not every planned key was asked for";
  }
  static Step Key(std::string key) {
    return [key] { return key; };
  }
  static std::string Screen(int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) text += headless::RowText(row) + "\n";
    return text;
  }

 private:
  TempWorkingFolder folder_;
  std::vector<Step> plan_;
  std::size_t next_ = 0;
};

TEST_F(MainProgramTest, XAtTheFirstMenuEndsAtOnce) {
  headless::Type("X");
  ExpectEndsWithExitCodeZero(RunMainProgram);
  EXPECT_EQ(headless::WindowTitle(), "Sudoku Qorv");
  EXPECT_EQ(VersionText, "v 5.0.0");
  EXPECT_EQ(headless::TextAt(2, 74, 7), "v 5.0.0");
  EXPECT_EQ(headless::TextAt(2, 35, 11), "SUDOKU QORV");
  EXPECT_EQ(headless::TextAt(12, 1, 19), " Main Menu.  Press:");
  EXPECT_EQ(headless::PixelAt(5, 300), 15);
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(SolveLevel, Level::NoPuzzle);
  EXPECT_EQ(FirstMenuPending, 0);
  EXPECT_EQ(DescriptionFontState, 1);
  EXPECT_EQ(FontWidth, 0) << "X must end the program before the puzzle state is reset";
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

TEST_F(MainProgramTest, DWithoutDescriptionFontShowsTheMenuAgain) {
  UseFonts(false);
  std::string first_menu;
  std::string second_menu;
  RunPlan({
      Key(" "),  // the start-up report about the description fonts
      [&] {
        first_menu = Screen(12, 20);
        return std::string("D");
      },
      [&] {
        second_menu = Screen(5, 12);
        return std::string("X");
      },
  });
  EXPECT_EQ(DescriptionFontState, 0);
  EXPECT_FALSE(Has(first_menu, "Description of the solving logic"));
  EXPECT_TRUE(Has(first_menu, " or  X to eXit the program"));
  EXPECT_EQ(headless::RowText(5).substr(0, 19), " Main Menu.  Press:");
  EXPECT_TRUE(Has(second_menu, "     K to Key in a new puzzle"));
  EXPECT_EQ(KeyPressed, "X");
}

// A general error shows its number and brings the menu back, abandoning the
// routine that raised it; a second one is handled the same way. A file error
// with a message of its own lets the failing routine go on.
TEST_F(MainProgramTest, ErrorRoutineHandlesGeneralAndFileErrors) {
  { std::ofstream("kept.txt") << "1\n"; }
  std::vector<std::string> error_lines;
  std::vector<int16_t> status_after_open;
  bool abandoned_routine_resumed = false;
  std::string menu_after_error;
  std::string file_message;
  bool failing_routine_went_on = false;
  int16_t status_seen_by_failing_routine = 0;

  RunPlan({
      [&] {
        OpenTextFile("kept.txt", FileMode::Read);  // the slot is in use when the error strikes
        MoveTextCursor(0, 1);                      // error 5
        abandoned_routine_resumed = true;
        return std::string("K");
      },
      [&] {
        error_lines.push_back(headless::TextAt(39, 2, 30));
        return std::string(" ");
      },
      [&] {
        // The first menu never got its key, so it comes back with its introduction.
        menu_after_error = Screen(5, 20);
        OpenTextFile("kept.txt", FileMode::Read);
        status_after_open.push_back(StatusCode);
        CloseTextFile();
        MoveTextCursor(1, 999);  // error 5 again
        abandoned_routine_resumed = true;
        return std::string("K");
      },
      [&] {
        error_lines.push_back(headless::TextAt(39, 2, 30));
        return std::string(" ");
      },
      [&] {
        OpenTextFile("missing.txt", FileMode::Read);  // error 53
        failing_routine_went_on = true;
        status_seen_by_failing_routine = StatusCode;
        return std::string("X");
      },
      [&] {
        file_message = headless::RowText(39);
        return std::string(" ");
      },
  });

  ASSERT_EQ(error_lines.size(), 2u);
  for (const std::string& line : error_lines) {
    EXPECT_EQ(line, " General error - code  5      ");
  }
  EXPECT_FALSE(abandoned_routine_resumed);
  EXPECT_TRUE(Has(menu_after_error, " Main Menu.  Press:"));
  ASSERT_EQ(status_after_open.size(), 1u);
  EXPECT_EQ(status_after_open[0], 0) << "the file slot stayed open after the abandoned routine";
  EXPECT_TRUE(Has(file_message, " File name not found in this folder."));
  EXPECT_TRUE(failing_routine_went_on);
  EXPECT_EQ(status_seen_by_failing_routine, 53);
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

TEST_F(MainProgramTest, KeyInWithoutDigitsReturnsToTheMenuSilently) {
  std::string menu_again;
  RunPlan({
      Key("K"),
      Key("F"),
      [&] {
        menu_again = Screen(5, 43);
        return std::string("X");
      },
  });
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(SolveLevel, Level::NoPuzzle);
  EXPECT_TRUE(Has(menu_again, " Main Menu.  Press:"));
  EXPECT_FALSE(Has(menu_again, "Retrieve"));
  EXPECT_FALSE(Has(menu_again, "No numbers were entered."));
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) EXPECT_EQ(LastPuzzle(col, row), 0);
  }
}

TEST_F(MainProgramTest, FAtThePuzzlePromptAsksAgain) {
  int prompts = 0;
  std::string hint;
  std::string menu_again;
  auto prompt = [&](std::string key) -> Step {
    return [&, key] {
      if (Has(headless::RowText(42), "M to Modify the puzzle")) ++prompts;
      return key;
    };
  };
  RunPlan({
      Key("K"),
      Key("5"),
      Key("F"),
      [&] {  // the save question, with the hint above it
        hint = headless::RowText(42) + headless::RowText(43);
        return std::string("N");
      },
      prompt("F"),
      prompt("Q"),
      [&] {
        menu_again = Screen(5, 20);
        return std::string("X");
      },
  });
  EXPECT_TRUE(Has(hint, "[if the above entry is incorrect")) << hint;
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(LastPuzzle(1, 1), 5);
  EXPECT_EQ(SolveLevel, Level::NotSolved);
  EXPECT_TRUE(Has(menu_again, "     R to Retrieve the last puzzle  (unnamed)"));
  EXPECT_TRUE(Has(menu_again, "Turn it through +90 degrees"));
}


// Keys typed ahead while keying in and modifying all reach the grid in
// order; keys typed ahead of the prompts that follow (the start of the
// key-in or of the editor, a save question) are dropped there.
TEST_F(MainProgramTest, KeysTypedAheadReachTheGridButNotTheNextPrompt) {
  std::vector<std::string> save_questions;
  auto save_question = [&] {
    save_questions.push_back(headless::RowText(43));
    return std::string("N");
  };
  RunPlan({
      [] {
        headless::Type("K");
        headless::TypeAhead("7");   // before the key-in starts: dropped
        return std::string();
      },
      [] {
        headless::Type("1");
        headless::TypeAhead("23456789FY");   // the Y ahead of the save question
        return std::string();
      },
      save_question,
      [] {
        headless::Type("M");
        headless::TypeAhead("9");   // before the editor starts: dropped
        return std::string();
      },
      [] {  // the editor starts on E5
        headless::Type("1");
        headless::PushKeyAhead(headless::kRight);
        headless::TypeAhead("2");
        headless::PushKeyAhead(headless::kDown);
        headless::TypeAhead("3FY");
        return std::string();
      },
      save_question,
      Key("Q"),   // the puzzle prompt
      Key("X"),
  });
  ASSERT_EQ(save_questions.size(), 2u);
  for (const std::string& row : save_questions) EXPECT_TRUE(Has(row, "Save this puzzle? (Y or N)")) << row;
  std::string first_row;
  for (int16_t col = 1; col <= 9; ++col) first_row += static_cast<char>('0' + LastPuzzle(col, 1));
  EXPECT_EQ(first_row, "123456789");
  EXPECT_EQ(LastPuzzle(5, 5), 1);
  EXPECT_EQ(LastPuzzle(6, 5), 2);
  EXPECT_EQ(LastPuzzle(6, 6), 3);
  int16_t givens = 0;
  for (int16_t row = 1; row <= 9; ++row)
    for (int16_t col = 1; col <= 9; ++col) givens = static_cast<int16_t>(givens + (LastPuzzle(col, row) > 0));
  EXPECT_EQ(givens, 12);
  EXPECT_FALSE(fs::exists("Sud_Data")) << "a Y typed ahead of a save question saved the puzzle";
}

// A puzzle with one open cell goes through the prompt, the logic levels and
// the result line, and the menu then offers it again.
TEST_F(MainProgramTest, PuzzleSolvedByLogicReachesTheResult) {
  const std::string solution =
      "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
  const std::string puzzle = "0" + solution.substr(1);
  std::size_t typed = 0;
  bool started = false;
  int calls = 0;
  std::string result;
  bool save_asked = false;
  headless::SetResponder([&]() -> std::string {
    if (++calls > 500) return "";
    if (!started) {
      started = true;
      return "K";
    }
    if (typed < puzzle.size()) return std::string(1, puzzle[typed++]);
    if (Has(headless::RowText(43), "Save this puzzle?")) {
      save_asked = true;
      return "N";
    }
    if (result.empty() && Has(headless::RowText(39), "Puzzle solved")) {
      result = headless::TextAt(39, 2, 34);
      return "Q";
    }
    if (!result.empty() && Has(headless::RowText(5), "Main Menu.")) return "X";
    return " ";
  });
  try {
    RunMainProgram();
    FAIL() << "RunMainProgram returned";
  } catch (const headless::ProgramEnded&) {
  }
  EXPECT_TRUE(save_asked);
  EXPECT_EQ(result, " Puzzle solved;  Level 0 (Simple).");
  EXPECT_EQ(FilledCount, 81);
  EXPECT_EQ(Grid(1, 1, kValueLayer), 5);
  EXPECT_EQ(SolveLevel, Level::NotSolved);
  EXPECT_EQ(LastPuzzle(1, 1), 0);
  EXPECT_EQ(LastPuzzle(2, 1), 3);
  EXPECT_TRUE(Has(Screen(5, 12), "R to Retrieve the last puzzle  (unnamed)"));
  EXPECT_TRUE(fs::is_empty(fs::current_path())) << "nothing is saved after N and Q";
}


// The description file is not in this folder: the viewer's open fails with a
// file error of its own, which is shown; the viewer goes on (and returns at
// once) and the menu comes back.
TEST_F(MainProgramTest, DescriptionFileMissingIsReportedAndTheMenuReturns) {
  std::string message;
  std::string folder;
  std::string menu_again;
  RunPlan({
      Key("D"),
      [&] {
        message = headless::TextAt(39, 2, 69);
        folder = headless::RowText(40);
        return std::string(" ");
      },
      [&] {
        menu_again = Screen(5, 5);
        return std::string("X");
      },
  });
  EXPECT_EQ(message, " The description file Sudoku_Qorv.dsc is not in the program's folder:");
  EXPECT_NE(folder.find(" " + std::filesystem::current_path().string()), std::string::npos) << folder;
  EXPECT_TRUE(Has(menu_again, " Main Menu.  Press:"));
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

// T stores the turned puzzle as the last one and asks to save it, without the
// hint that follows a keyed-in puzzle.
TEST_F(MainProgramTest, TurnedPuzzleIsStoredAndOfferedWithoutHint) {
  std::string rows_at_save;
  RunPlan({
      Key("K"),
      Key("5"),
      Key("F"),
      Key("N"),
      Key("Q"),  // puzzle prompt
      Key("T"),
      [&] {
        rows_at_save = headless::RowText(42) + "\n" + headless::RowText(43);
        return std::string("N");
      },
      Key("Q"),  // puzzle prompt
      Key("X"),
  });
  EXPECT_TRUE(Has(rows_at_save, "Save this puzzle?")) << rows_at_save;
  EXPECT_FALSE(Has(rows_at_save, "[if the above entry is incorrect")) << rows_at_save;
  EXPECT_EQ(LastPuzzle(1, 1), 0);
  EXPECT_EQ(LastPuzzle(9, 1), 5);  // A1 turned clockwise lands on I1
  EXPECT_EQ(PuzzleFileName, "");
}


// The menu names the puzzle that R retrieves: a loaded puzzle by its file,
// a puzzle keyed in or turned as unnamed, whatever was loaded before.
TEST_F(MainProgramTest, TheMenuNamesTheLastPuzzlesFile) {
  fs::create_directory("Sud_Data");
  {
    std::ofstream file("Sud_Data/abc.sud", std::ios::binary);
    file << "5, , , , , , , , \r\n";
    for (int row = 2; row <= 9; ++row) file << " , , , , , , , , \r\n";
  }
  // Row 11 is the R line when the files folder exists: the name from column 37.
  std::vector<std::string> names;
  auto at_menu = [&names](std::string keys) -> Step {
    return [&names, keys] {
      names.push_back(TrimTrailingSpaces(headless::RowText(11).substr(36)));
      headless::Type(keys);
      return std::string();
    };
  };
  RunPlan({
      Key("K"), Key("1"), Key("F"), Key("N"), Key("Q"),  // keyed in
      at_menu("Labc\r"), Key("Q"),                     // loaded
      at_menu("T"), Key("N"), Key("Q"),                 // turned
      at_menu("Labc\r"), Key("Q"),                     // loaded again
      at_menu("K"), Key("7"), Key("F"), Key("N"), Key("Q"),  // keyed in
      at_menu("X"),
  });
  EXPECT_EQ(names, (std::vector<std::string>{"(unnamed)", "abc.sud", "(unnamed)", "abc.sud", "(unnamed)"}));
}

// A file read to its 81st cell without a digit holds no puzzle: the load
// says so and waits, and the puzzle held before it, keyed in or loaded, is
// still offered by R and T under its own name, and R brings it back.
TEST_F(MainProgramTest, ALoadOfAFileWithoutADigitSaysSoAndKeepsThePuzzleHeld) {
  fs::create_directory("Sud_Data");
  const auto write = [](const std::string& name, const std::string& first_line, const std::string& line) {
    std::ofstream file("Sud_Data/" + name, std::ios::binary);
    file << first_line << "\r\n";
    for (int row = 2; row <= 9; ++row) file << line << "\r\n";
  };
  write("abc.sud", "5, , , , , , , , ", " , , , , , , , , ");
  write("commas.sud", " , , , , , , , , ", " , , , , , , , , ");
  write("letters.sud", "a,b,c,d,e,f,g,h,i", "A,B,C,D,E,F,G,H,I");
  struct Case {
    const char* name;
    std::vector<std::string> held;  // the keys that make the puzzle held, each at a wait
    std::string file;
    std::string menu_name;
  };
  const Case cases[] = {
      {"keyed in, blanks and commas", {"K", "5", "F", "N", "Q"}, "commas", "(unnamed)"},
      {"keyed in, letters", {"K", "5", "F", "N", "Q"}, "letters", "(unnamed)"},
      {"loaded, blanks and commas", {"L", "Q"}, "commas", "abc.sud"},
      {"loaded, letters", {"L", "Q"}, "letters", "abc.sud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> plan;
    for (const std::string& key : c.held) {
      plan.push_back(key == "L" ? Step([] {
        headless::Type("Labc\r");
        return std::string();
      })
                                : Key(key));
    }
    std::string menu_before, message, menu_after, retrieved;
    plan.insert(plan.end(), {
        [&] {
          menu_before = Screen(5, 20);
          headless::Type("L" + c.file + "\r");
          return std::string();
        },
        [&] {
          message = TrimTrailingSpaces(headless::TextAt(39, 2, 60));
          return std::string(" ");
        },
        [&] {
          menu_after = Screen(5, 20);
          return std::string("R");
        },
        [&] {
          for (int16_t row = 1; row <= 9; ++row) {
            for (int16_t col = 1; col <= 9; ++col) retrieved += static_cast<char>('0' + Grid(col, row, kValueLayer));
          }
          return std::string("Q");
        },
        Key("X"),
    });
    RunPlan(std::move(plan));
    EXPECT_EQ(message, " The file holds no digit - nothing was loaded.");
    EXPECT_TRUE(Has(menu_before, c.menu_name));
    EXPECT_EQ(menu_after, menu_before) << "R, T and the name are offered as before";
    EXPECT_TRUE(Has(menu_after, "     R to Retrieve the last puzzle  " + c.menu_name));
    EXPECT_TRUE(Has(menu_after, "     T to retrieve the last puzzle and Turn it"));
    EXPECT_EQ(retrieved, "5" + std::string(80, '0'));
  }
}

// The editor erases the only digit and finishes: the menu returns after the
// message, and with the last puzzle gone R and T are no longer offered.
TEST_F(MainProgramTest, ModifyThatEmptiesTheGridReportsNoNumbers) {
  std::vector<Step> plan{Key("K")};
  for (int cell = 1; cell < 41; ++cell) plan.push_back(Key("0"));  // up to E5, where the editor starts
  std::string message;
  std::string menu_again;
  plan.insert(plan.end(), {
      Key("5"),
      Key("F"),
      Key("N"),
      Key("M"),  // puzzle prompt
      Key(" "),  // editor: erase E5
      Key("F"),
      [&] {
        message = headless::TextAt(39, 2, 25);
        return std::string(" ");
      },
      [&] {
        menu_again = Screen(5, 20);
        return std::string("X");
      },
  });
  RunPlan(std::move(plan));
  EXPECT_EQ(message, " No numbers were entered.");
  EXPECT_EQ(SolveLevel, Level::NoPuzzle);
  EXPECT_TRUE(Has(menu_again, " Main Menu.  Press:"));
  EXPECT_FALSE(Has(menu_again, "Retrieve"));
}

}  // namespace
}  // namespace qorv
