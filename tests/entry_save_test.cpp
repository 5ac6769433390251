// Saving puzzles, part-solved puzzles, solutions and examples.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/entry_sandbox.h"
#include "model/positions.h"
#include "support/fixture.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using entry_test::ReadBytes;
using entry_test::WriteBytes;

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

const std::string kSolution =
    "534678912"
    "672195348"
    "198342567"
    "859761423"
    "426853791"
    "713924856"
    "961537284"
    "287419635"
    "345286179";

// The file form of the rows of `cells` (81 characters), `empty` for ".".
std::string FileRows(const std::string& cells, char empty) {
  std::string text;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (c > 0) text += ',';
      const char ch = cells[static_cast<std::size_t>(r * 9 + c)];
      text += ch == '.' ? empty : ch;
    }
    text += "\r\n";
  }
  return text;
}

void SetLastPuzzle(const std::string& cells) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const char ch = cells[static_cast<std::size_t>((r - 1) * 9 + c - 1)];
      LastPuzzle(c, r) = ch == '.' ? 0 : static_cast<int16_t>(ch - '0');
    }
  }
}

void SetGridValues(const std::string& cells) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const char ch = cells[static_cast<std::size_t>((r - 1) * 9 + c - 1)];
      Grid(c, r, kValueLayer) = ch == '.' ? 0 : static_cast<int16_t>(ch - '0');
    }
  }
}

using entry_test::LastPuzzleText;
using entry_test::ScreenText;

class SaveTest : public HeadlessTest {
 protected:
  void SetUp() override {
    entry_test::StartProgramForEntry();
    fs::create_directory("Sud_Data");
    SetLastPuzzle(kPuzzle);
    LoadGridState(-1, 1);
    StatusCode = 0;
  }
  // Queues `keys`; every wait after them is answered with Enter.
  static void Answer(const std::string& keys) {
    headless::Type(keys);
    headless::SetResponder([] { return std::string("\r"); });
  }
  entry_test::TempWorkingFolder folder_;
};

TEST_F(SaveTest, APuzzleIsNineLinesOfSeventeenCharacters) {
  Answer("Ymine\r");
  SavePuzzleFile(0);
  EXPECT_EQ(StatusCode, 0);
  const std::string bytes = ReadBytes("Sud_Data/mine.sud");
  EXPECT_EQ(bytes, FileRows(kPuzzle, ' '));
  EXPECT_EQ(bytes.size(), 9u * 19u);
  EXPECT_EQ(bytes.substr(0, 19), "5,3, , ,7, , , , \r\n");
  EXPECT_FALSE(fs::exists("Sud_Data/mine.sud.tmp"));
}

TEST_F(SaveTest, TheDialogShowsItsLinesAndAnUnnamedPuzzleTakesTheSavedName) {
  std::string dialog;
  int16_t name_colour = -1;
  headless::Type("Y");
  headless::SetResponder([&] {
    if (dialog.empty()) {
      dialog = ScreenText();
      name_colour = headless::CellAt(5, 10).foreground;
      headless::Type("mine\r");
    }
    return std::string("\r");
  });
  SavePuzzleFile(0);
  EXPECT_EQ(dialog.substr(dialog.find("Save the"), 38), "Save the unnamed puzzle as a new file.");
  EXPECT_EQ(name_colour, 1);
  for (const char* line : {"Name of the SUD file to save?  (.sud will be added automatically)",
                           "   - Press [ENTER] to abandon the save.", "=> "}) {
    EXPECT_NE(dialog.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(PuzzleFileName, "mine.sud");
  EXPECT_TRUE(fs::exists("Sud_Data/mine.sud"));
}

TEST_F(SaveTest, ANamedPuzzleSavedUnderAnotherNameKeepsItsOwnName) {
  PuzzleFileName = "abc.sud";
  std::string saved_line;
  headless::Type("Yother\r");
  headless::SetResponder([&saved_line] {
    saved_line = ScreenText();
    return std::string("\r");
  });
  SavePuzzleFile(0);
  EXPECT_NE(saved_line.find("Save the abc.sud puzzle as a new file."), std::string::npos);
  EXPECT_NE(saved_line.find("File has been saved..."), std::string::npos);
  EXPECT_EQ(PuzzleFileName, "abc.sud");
  EXPECT_TRUE(fs::exists("Sud_Data/other.sud"));
}

TEST_F(SaveTest, NoAtTheQuestionReturnsWithoutTheDialog) {
  Answer("N");
  SavePuzzleFile(0);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(ScreenText().find("Save the"), std::string::npos);
  EXPECT_TRUE(fs::is_empty("Sud_Data"));
}

TEST_F(SaveTest, NamesGetTheKindsExtensionWhenTheyHaveNoDot) {
  struct Case {
    int16_t kind;
    const char* typed;
    const char* file;
  };
  const Case cases[] = {
      {0, "  plain  ", "plain.sud"}, {0, "dotted.dat", "dotted.dat"}, {0, "end.", "end."},
      {1, "solved", "solved.txt"},   {2, "part", "part.sud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    KeyPressed = c.kind == 0 ? "" : "S";
    Answer(std::string(c.kind == 0 ? "Y" : "") + c.typed + "\r");
    SavePuzzleFile(c.kind);
    EXPECT_EQ(StatusCode, 0);
    EXPECT_TRUE(fs::exists(fs::path("Sud_Data") / c.file));
  }
}

TEST_F(SaveTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  WriteBytes("Sud_Data/old.sud", "old content");
  std::string question;
  // N: the name is asked for again; an empty name then ends the save.
  headless::Type("Yold\r");
  headless::SetResponder([&question] {
    if (question.empty()) {
      question = ScreenText();
      return std::string("N");
    }
    return std::string("\r");
  });
  SavePuzzleFile(0);
  EXPECT_NE(question.find("File already exists.  Overwrite it? (Y or N)"), std::string::npos);
  EXPECT_EQ(ReadBytes("Sud_Data/old.sud"), "old content");
  EXPECT_EQ(PuzzleFileName, "");
  EXPECT_EQ(StatusCode, 0);

  Answer("Yold\rY");
  SavePuzzleFile(0);
  EXPECT_EQ(ReadBytes("Sud_Data/old.sud"), FileRows(kPuzzle, ' '));
}

TEST_F(SaveTest, AMissingFilesFolderIsCreatedOnYesOnly) {
  fs::remove("Sud_Data");
  Answer("YN");
  SavePuzzleFile(0);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_FALSE(fs::exists("Sud_Data"));

  std::string created;
  headless::Type("YY");
  headless::SetResponder([&created] {
    if (created.empty()) {
      created = ScreenText();
      headless::Type("fresh\r");
    }
    return std::string("\r");
  });
  SavePuzzleFile(0);
  EXPECT_NE(created.find("Files folder Sud_Data does not exist.  Create it? (Y or N)"), std::string::npos);
  EXPECT_NE(created.find("Files folder has been created."), std::string::npos);
  EXPECT_EQ(ReadBytes("Sud_Data/fresh.sud"), FileRows(kPuzzle, ' '));
}

TEST_F(SaveTest, AnEmptyNameAbandonsTheSave) {
  Answer("Y\r");
  SavePuzzleFile(0);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_TRUE(fs::is_empty("Sud_Data"));
}

TEST_F(SaveTest, ANameThatWouldLeaveTheFilesFolderIsAskedForAgain) {
  fs::create_directory("Sud_Data/sub");
  const std::string absolute = (fs::current_path() / "abs.sud").string();
  for (const std::string& name : {std::string("../evil"), std::string("..\\evil"), std::string("sub/x"),
                                  std::string("sub\\x"), std::string("C:evil"), absolute}) {
    SCOPED_TRACE(name);
    std::string asked_again;
    headless::Type("Y" + name + "\r");
    headless::SetResponder([&asked_again] {
      if (asked_again.empty()) {
        asked_again = ScreenText();
        headless::Type("safe\r");
      }
      return std::string("\r");
    });
    PuzzleFileName = "";
    SavePuzzleFile(0);
    EXPECT_NE(asked_again.find(" A file name may not hold \"/\", \"\\\", \":\" or \"..\".  Try another name."),
              std::string::npos);
    EXPECT_TRUE(fs::exists("Sud_Data/safe.sud"));
    EXPECT_EQ(PuzzleFileName, "safe.sud");
    fs::remove("Sud_Data/safe.sud");
  }
  // Nothing was written anywhere but as Sud_Data/safe.sud.
  EXPECT_FALSE(fs::exists("evil.sud"));
  EXPECT_FALSE(fs::exists("abs.sud"));
  EXPECT_TRUE(fs::is_empty("Sud_Data/sub"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(SaveTest, ASolutionsFileHoldsThePuzzleAndEveryStoredSolution) {
  std::string second = kSolution;
  std::swap(second[2], second[3]);  // not a real solution; the file does not care
  SolutionStore(1) = kSolution + "00";
  SolutionStore(2) = second + "54";
  SolutionCount = 2;
  KeyPressed = "S";
  Answer("solved\r");
  SavePuzzleFile(1);
  EXPECT_EQ(ReadBytes("Sud_Data/solved.txt"), "Original Puzzle:\r\n" + FileRows(kPuzzle, ' ') + "Solution 1:\r\n" +
                                                   FileRows(kSolution, '0') + "Solution 2:\r\n" +
                                                   FileRows(second, '0'));
  EXPECT_EQ(Grid(3, 1, kValueLayer), second[2] - '0') << "the grid holds the last solution written";
}

TEST_F(SaveTest, ASolveWithoutAStoredSolutionWritesTheGridAsOneBlock) {
  KeyPressed = "Y";
  Answer("none\r");
  SavePuzzleFile(1);
  EXPECT_EQ(ReadBytes("Sud_Data/none.txt"),
            "Original Puzzle:\r\n" + FileRows(kPuzzle, ' ') + "Solution 1:\r\n" + FileRows(kPuzzle, '0'));
}

TEST_F(SaveTest, SolutionsAreSavedOnlyAfterSOrY) {
  KeyPressed = "Q";
  SavePuzzleFile(1);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_TRUE(fs::is_empty("Sud_Data"));
}

TEST_F(SaveTest, APartSolvedPuzzleHoldsTheGridsValues) {
  std::string part = kSolution;
  part[80] = '.';
  part[40] = '.';
  SetGridValues(part);
  KeyPressed = "S";
  Answer("part\r");
  SavePuzzleFile(2);
  EXPECT_EQ(ReadBytes("Sud_Data/part.sud"), FileRows(part, ' '));
}

TEST_F(SaveTest, AnExampleIsThePositionKeyOnOneLine) {
  ResetPuzzleState();
  Grid(1, 1, kValueLayer) = 5;
  for (int d = 1; d <= 9; ++d) Grid(1, 1, d) = 0;
  for (int d = 1; d <= 9; ++d) Grid(2, 1, d) = (d == 1 || d == 3 || d == 7 || d == 9) ? 1 : 0;
  for (int d = 1; d <= 9; ++d) Grid(3, 1, d) = 0;
  Answer("example\r");
  SavePositionAsExample();
  const std::string bytes = ReadBytes("Sud_Data/example.txt");
  EXPECT_EQ(bytes.substr(0, 9), "5,1379,,1");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), ','), 81);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(StepMessage, "");
  EXPECT_EQ(KeyPressed, "");
  EXPECT_EQ(PuzzleFileName, "example.txt") << "an example keeps the typed name";
}

TEST_F(SaveTest, EverySavedPuzzleLoadsBackAndASolutionsFileLoadsItsPuzzle) {
  const std::vector<std::string> puzzles = {kPuzzle, kSolution, std::string(40, '.') + "7" + std::string(40, '.'),
                                            "1........" + std::string(72, '.')};
  for (const std::string& puzzle : puzzles) {
    SCOPED_TRACE(puzzle);
    entry_test::StartProgramForEntry();
    SetLastPuzzle(puzzle);
    Answer("Yround\rY");
    SavePuzzleFile(0);
    KeyPressed = "S";
    Answer("round\rY");
    SavePuzzleFile(1);

    for (const char* name : {"round", "round.txt"}) {
      SCOPED_TRACE(name);
      entry_test::StartProgramForEntry();
      Answer(std::string(name) + "\r");
      LoadPuzzleFile();
      EXPECT_EQ(StatusCode, 0);
      EXPECT_EQ(LastPuzzleText(), puzzle);
    }
  }
}

// A save that cannot be completed leaves the file it would replace as it was.
class FailingSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteBytes("Sud_Data/keep.txt", "the earlier solutions\r\n");
  }
  // Saves the solutions over keep.txt; true when the routine returned (an
  // error without a message of its own goes back to the main menu instead).
  bool SaveOverKeep() {
    KeyPressed = "S";
    Answer("keep.txt\rY");
    try {
      SavePuzzleFile(1);
    } catch (const ReturnToMainMenu&) {
      CloseTextFile();
      return false;
    }
    return true;
  }
};

TEST_F(FailingSaveTest, ANewFileThatCannotBeCreatedLeavesTheOldOne) {
  fs::create_directory("Sud_Data/keep.txt.tmp");  // nothing can be written there
  const bool returned = SaveOverKeep();
  if (returned) {
    EXPECT_NE(StatusCode, 0);
  }
  EXPECT_EQ(ReadBytes("Sud_Data/keep.txt"), "the earlier solutions\r\n");
  EXPECT_EQ(ScreenText().find("File has been saved..."), std::string::npos);
}

TEST_F(FailingSaveTest, AnOpenThatFailsWithAMessageOfItsOwnSavesNothing) {
  OpenTextFile("busy.txt", FileMode::Write);  // the one file slot is taken
  const bool returned = SaveOverKeep();
  CloseTextFile();
  EXPECT_TRUE(returned);
  EXPECT_EQ(StatusCode, 55);
  EXPECT_EQ(ReadBytes("Sud_Data/keep.txt"), "the earlier solutions\r\n");
  EXPECT_EQ(ScreenText().find("File has been saved..."), std::string::npos);
}

TEST_F(FailingSaveTest, AWriteThatFailsPartWayLeavesTheOldOne) {
  // Every file this process writes may hold 64 bytes at most, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool returned = SaveOverKeep();
  setrlimit(RLIMIT_FSIZE, &old_limit);

  if (returned) {
    EXPECT_NE(StatusCode, 0);
  }
  EXPECT_EQ(ReadBytes("Sud_Data/keep.txt"), "the earlier solutions\r\n");
  EXPECT_EQ(ScreenText().find("File has been saved..."), std::string::npos);
}

}  // namespace
}  // namespace qorv
