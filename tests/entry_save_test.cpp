// Saving puzzles, part-solved puzzles, solutions and examples.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/positions.h"
#include "model/text.h"
#include "platform/core/file_seams.h"
#include "support/child_process.h"
#include "support/private_mount.h"
#include "support/entry_sandbox.h"
#include "support/fixture.h"

namespace qorv {
namespace {

// At the first wait, `seen` takes the screen's text and `keys` are typed
// there; every later wait is answered with Enter.
void KeepScreenAtFirstWaitThenType(std::string& seen, std::string keys) {
  headless::SetResponder([&seen, keys] {
    if (seen.empty()) {
      seen = ScreenText();
      headless::Type(keys);
    }
    return std::string("\r");
  });
}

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

// The names in the files folder, hidden ones included, in order.
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator("Sud_Data")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Octal(mode_t mode) {
  std::ostringstream text;
  text << std::oct << mode;
  return text.str();
}

void SetLastPuzzle(const std::string& cells) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const char ch = cells[static_cast<std::size_t>((r - 1) * 9 + c - 1)];
      LastPuzzle.Write(c, r) = ch == '.' ? 0 : static_cast<int16_t>(ch - '0');
    }
  }
}

void SetGridValues(const std::string& cells) {
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const char ch = cells[static_cast<std::size_t>((r - 1) * 9 + c - 1)];
      Grid.SetValue(c, r, ch == '.' ? 0 : static_cast<int16_t>(ch - '0'));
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
    LoadGridState(GridSource::LastPuzzle, 1);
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
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_EQ(StatusCode, 0);
  const std::string bytes = ReadBytes("Sud_Data/mine.sud");
  EXPECT_EQ(bytes, FileRows(kPuzzle, ' '));
  EXPECT_EQ(bytes.size(), 9u * 19u);
  EXPECT_EQ(bytes.substr(0, 19), "5,3, , ,7, , , , \r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"mine.sud"}) << "nothing else is left beside it";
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
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_EQ(dialog.substr(dialog.find("Save the"), 38), "Save the unnamed puzzle as a new file.");
  EXPECT_EQ(name_colour, 1);
  for (const char* line : {"Name of the SUD file to save?  (.sud will be added automatically)",
                           "   - Press [ENTER] to abandon the save.", "=> "}) {
    EXPECT_NE(dialog.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(PuzzleFileName, "mine.sud");
  EXPECT_TRUE(fs::exists("Sud_Data/mine.sud"));
}

// Every kind names what it saves in its heading and its file type in the
// question for the name.
TEST_F(SaveTest, EachKindSaysWhatItSavesAndItsFileType) {
  struct Case {
    int16_t kind;
    const char* heading;
    const char* question;
  };
  const Case cases[] = {
      {0, "Save the unnamed puzzle as a new file.", "Name of the SUD file to save?  (.sud will be added automatically)"},
      {1, "Save the unnamed solution(s) as a text file.",
       "Name of the TXT file to save?  (.txt will be added automatically)"},
      {2, "Save the unnamed part completed puzzle as a new file.",
       "Name of the SUD file to save?  (.sud will be added automatically)"},
      {3, "Save the unnamed as an example.", "Name of the TXT file to save?  (.txt will be added automatically)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PuzzleFileName = "";
    KeyPressed = c.kind == 0 ? "" : "S";
    if (c.kind == 0) headless::Type("Y");
    std::vector<std::string> rows;
    headless::SetResponder([&rows] {
      if (rows.empty()) {
        for (int row = 1; row <= kTextRows; ++row) rows.push_back(TrimTrailingSpaces(headless::RowText(row)));
      }
      return std::string("\r");  // an empty name: nothing is saved
    });
    SavePuzzleFile(static_cast<SaveKind>(c.kind));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kTextRows));
    EXPECT_EQ(rows[4], c.heading);  // row 5
    EXPECT_EQ(rows[6], c.question);
    EXPECT_EQ(rows[7], "   - Press [ENTER] to abandon the save.");
    EXPECT_TRUE(fs::is_empty("Sud_Data"));
  }
}

// After a puzzle's save its grid is drawn again with the candidate total; a
// part-solved puzzle, saved during a solve, gets its whole status lines back.
TEST_F(SaveTest, TheScreenAfterASaveShowsTheGridAndItsStatusLines) {
  struct Case {
    int16_t kind;
    int16_t solve_level;
    std::string row39;  // from column 2, trailing blanks dropped
    std::string row40;
  };
  const Case cases[] = {
      {0, -1, "", "Possibles: " + std::to_string(CandidateTotal)},
      {2, 9, "Solve Level: Nine", "Cell test 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
    SolveLevel = LevelNumbered(c.solve_level);
    PauseSetting = Pause::AtLevelNine;
    TrialCount = 3;
    KeyPressed = c.kind == 0 ? "" : "S";
    headless::Type(std::string(c.kind == 0 ? "Y" : "") + "kind" + std::to_string(c.kind) + "\r");
    headless::SetResponder([] { return std::string("\r"); });
    SavePuzzleFile(static_cast<SaveKind>(c.kind));
    EXPECT_EQ(TrimTrailingSpaces(headless::RowText(39).substr(1)), c.row39);
    EXPECT_EQ(TrimTrailingSpaces(TrimLeadingSpaces(headless::RowText(40))), c.row40);
    EXPECT_EQ(headless::RowText(5).find("Save the"), std::string::npos) << "the dialog is gone";
  }
}

TEST_F(SaveTest, ANamedPuzzleSavedUnderAnotherNameKeepsItsOwnName) {
  PuzzleFileName = "abc.sud";
  std::string saved_line;
  headless::Type("Yother\r");
  int16_t saved_colour = -1;
  headless::SetResponder([&] {
    saved_line = ScreenText();
    for (int row = 1; row <= kTextRows; ++row) {
      const std::size_t at = headless::RowText(row).find("File has been saved...");
      if (at != std::string::npos) saved_colour = headless::CellAt(row, static_cast<int>(at) + 1).foreground;
    }
    return std::string("\r");
  });
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_NE(saved_line.find("Save the abc.sud puzzle as a new file."), std::string::npos);
  EXPECT_NE(saved_line.find("File has been saved..."), std::string::npos);
  EXPECT_EQ(saved_colour, 3);
  EXPECT_EQ(PuzzleFileName, "abc.sud");
  EXPECT_TRUE(fs::exists("Sud_Data/other.sud"));
}

TEST_F(SaveTest, NoAtTheQuestionReturnsWithoutTheDialog) {
  Answer("N");
  SavePuzzleFile(SaveKind::Puzzle);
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
    SavePuzzleFile(static_cast<SaveKind>(c.kind));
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
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_NE(question.find("File already exists.  Overwrite it? (Y or N)"), std::string::npos);
  EXPECT_EQ(ReadBytes("Sud_Data/old.sud"), "old content");
  EXPECT_EQ(PuzzleFileName, "");
  EXPECT_EQ(StatusCode, 0);

  Answer("Yold\rY");
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_EQ(ReadBytes("Sud_Data/old.sud"), FileRows(kPuzzle, ' '));
}

// A file that another program puts under the name after the dialog found
// none there is not replaced without the question: N keeps it and asks for
// a name again, Y replaces it. Puzzles and the results of a solve alike.
TEST_F(SaveTest, AFileThatAppearsAfterTheNameWasCheckedIsReplacedOnlyAfterYes) {
  for (const SaveKind kind : {SaveKind::Puzzle, SaveKind::Solutions}) {
    const std::string file = kind == SaveKind::Puzzle ? "Sud_Data/new.sud" : "Sud_Data/new.txt";
    SCOPED_TRACE(file);
    for (const char answer : {'N', 'Y'}) {
      SCOPED_TRACE(answer);
      fs::remove_all("Sud_Data");
      fs::create_directory("Sud_Data");
      platform::internal::SetFileSystemSeams(
          {.before_placing = [file] { WriteBytes(file, "someone else's\r\n"); }});
      KeyPressed = "S";
      headless::Type(kind == SaveKind::Puzzle ? "Ynew\r" : "new\r");
      int questions = 0;
      int name_questions = 0;
      headless::SetResponder([&] {
        const std::string row = headless::RowText(CursorRow());
        if (row.find("File already exists.  Overwrite it?") != std::string::npos) {
          ++questions;
          return std::string(1, answer);
        }
        if (row.rfind("=> ", 0) == 0) ++name_questions;
        return std::string("\r");
      });
      SavePuzzleFile(kind);
      platform::internal::ResetFileSeams();
      EXPECT_EQ(StatusCode, 0);
      EXPECT_EQ(questions, 1);
      if (answer == 'N') {
        EXPECT_EQ(ReadBytes(file), "someone else's\r\n");
        EXPECT_EQ(name_questions, 1) << "the name is asked for again";
        EXPECT_EQ(PuzzleFileName, "");
      } else {
        EXPECT_EQ(ReadBytes(file).substr(0, 17), kind == SaveKind::Puzzle ? "5,3, , ,7, , , , " : "Original Puzzle:\r");
        EXPECT_EQ(name_questions, 0);
      }
      EXPECT_EQ(FolderNames(), std::vector<std::string>{fs::path(file).filename().string()}) << "no new file is left";
      PuzzleFileName = "";
      LoadGridState(GridSource::LastPuzzle, 1);
    }
  }
}

// The question for a file that appeared after its name was checked stands
// where the question for a file that was there from the start stands, with
// the same lines round it: at the question and at the wait after each
// answer, the screen and the cursor are the same on both ways.
TEST_F(SaveTest, TheQuestionForAFileThatAppearedIsLaidOutAsForOneThatWasThere) {
  struct Wait {
    std::string screen;
    int16_t row = 0;
    int16_t column = 0;
  };
  for (const SaveKind kind : {SaveKind::Puzzle, SaveKind::Solutions}) {
    const std::string file = kind == SaveKind::Puzzle ? "Sud_Data/new.sud" : "Sud_Data/new.txt";
    for (const char answer : {'N', 'Y'}) {
      std::vector<Wait> waits[2];
      for (const bool late : {false, true}) {
        SCOPED_TRACE(file + " " + answer + (late ? " late" : " there"));
        fs::remove_all("Sud_Data");
        fs::create_directory("Sud_Data");
        if (late) {
          platform::internal::SetFileSystemSeams(
              {.before_placing = [file] { WriteBytes(file, "someone else's\r\n"); }});
        } else {
          WriteBytes(file, "someone else's\r\n");
        }
        PuzzleFileName = "";
        KeyPressed = "S";
        headless::Type(kind == SaveKind::Puzzle ? "Ynew\r" : "new\r");
        bool asked = false;
        headless::SetResponder([&] {
          const bool question = headless::RowText(CursorRow()).find("Overwrite it?") != std::string::npos;
          // From the question on: the wait after the answer shows where it left the dialog.
          if (question || asked) waits[late].push_back({ScreenText(), CursorRow(), CursorColumn()});
          asked = asked || question;
          return question ? std::string(1, answer) : std::string("\r");
        });
        SavePuzzleFile(kind);
        platform::internal::ResetFileSeams();
        LoadGridState(GridSource::LastPuzzle, 1);
        ASSERT_GE(waits[late].size(), 2u) << "the question and the wait after it";
      }
      SCOPED_TRACE(file + " " + answer);
      for (std::size_t k : {0u, 1u}) {
        SCOPED_TRACE(k == 0 ? "at the question" : "at the wait after the answer");
        EXPECT_EQ(waits[1][k].screen, waits[0][k].screen);
        EXPECT_EQ(std::pair(waits[1][k].row, waits[1][k].column), std::pair(waits[0][k].row, waits[0][k].column))
            << "the cursor";
      }
    }
  }
}

// The ways a file system may make the new file of a save: without a name
// until it is complete, named from the start, or without a name it can
// never be given.
struct NewFileKind {
  const char* name;
  platform::internal::FileSystemSeams seams;
};
const NewFileKind kNewFileKinds[] = {
    {"without a name", {}},
    {"named from the start", {.named_new_files = true}},
    {"unnameable", {.unnamed_files_unnameable = true}},
};

// A save keeps what the user set on the file it replaces: its permission
// bits (a private file stays private), and its owner and group where the
// program may set them. A new file gets the usual bits less the umask.
// Whatever the file system makes of new files. A read-only file is replaced
// by root alone; anyone else is told why not and the file stays as it was.
TEST_F(SaveTest, AReplacedFileKeepsItsPermissionsAndANewFileFollowsTheUmask) {
  struct Case {
    const char* name;
    bool existing;
    mode_t mode;      // of the existing file
    mode_t umask;
    mode_t expected;
    bool nobodys = false;   // the existing file owned by the user nobody and its group
    bool root_only = false; // anyone but root is refused
  };
  const Case cases[] = {
      {"private", true, 0600, 022, 0600},
      {"group may read", true, 0640, 022, 0640},
      {"others may read, not the group", true, 0604, 022, 0604},
      {"group may write", true, 0660, 022, 0660},
      {"everyone may write", true, 0666, 077, 0666},
      {"read-only for all but root", true, 0444, 022, 0444, false, true},
      {"another user's, with their group", true, 0640, 022, 0640, true},
      {"new, umask 022", false, 0, 022, 0644},
      {"new, umask 077", false, 0, 077, 0600},
      {"new, umask 002", false, 0, 002, 0664},
  };
  const bool root = ::geteuid() == 0;
  std::string not_run;
  for (const NewFileKind& kind : kNewFileKinds) {
    SCOPED_TRACE(kind.name);
    const platform::internal::FileSystemSeams& seams = kind.seams;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.nobodys && !root) {
        if (not_run.find(c.name) == std::string::npos) not_run += std::string(" ") + c.name + ";";
        continue;
      }
      fs::remove("Sud_Data/mine.sud");
      if (c.existing) {
        WriteBytes("Sud_Data/mine.sud", "old\r\n");
        ASSERT_EQ(::chmod("Sud_Data/mine.sud", c.mode), 0);
        if (c.nobodys) {
          ASSERT_EQ(::chown("Sud_Data/mine.sud", child_test::kNobody, child_test::kNobody), 0);
        }
      }
      struct stat before {};
      ::stat("Sud_Data/mine.sud", &before);
      platform::internal::SetFileSystemSeams(seams);
      const mode_t umask_before = ::umask(c.umask);
      headless::Type(c.existing ? "Ymine\rY" : "Ymine\r");
      std::string messages;
      headless::SetResponder([&messages] {
        const std::string message = TrimTrailingSpaces(headless::RowText(39));
        if (!message.empty()) messages += message + "|";
        return std::string("\r");
      });
      SavePuzzleFile(SaveKind::Puzzle);
      ::umask(umask_before);
      platform::internal::ResetFileSeams();
      EXPECT_EQ(StatusCode, 0);
      if (c.root_only && !root) {
        EXPECT_EQ(messages, "  Access denied - protected file/folder.|");
        ASSERT_EQ(ReadBytes("Sud_Data/mine.sud"), "old\r\n");
      } else {
        EXPECT_EQ(messages, "");
        ASSERT_EQ(ReadBytes("Sud_Data/mine.sud"), FileRows(kPuzzle, ' '));
      }
      struct stat after {};
      ASSERT_EQ(::stat("Sud_Data/mine.sud", &after), 0);
      EXPECT_EQ(after.st_mode & 07777, c.expected) << std::oct << (after.st_mode & 07777);
      if (c.existing) {
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
      }
      EXPECT_EQ(FolderNames(), std::vector<std::string>{"mine.sud"});
    }
  }
  if (!not_run.empty()) {
    GTEST_SKIP() << "the other rows passed; only root can give a file to another user, not run:" << not_run;
  }
}

// A user who may not give a file its owner still saves over it, and the
// file keeps its group where the user is a member of that group (else no
// member of the group would be the file's owner, or could read it). Where
// it is not, the file takes the user's own group, which gets no more than
// the others: nobody reads it who could not before. Whatever the file
// system makes of new files.
TEST_F(SaveTest, AReplacedFileKeepsItsGroupWhereTheUserIsInItAndOpensToNoOtherGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as a user who does not own the files";
  constexpr uid_t kDaemon = 1;
  constexpr gid_t kRoot = 0;
  constexpr gid_t kShared = 4242;   // a group nobody is made a member of
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::vector<gid_t> nobodys_groups;
    mode_t expected;
    gid_t expected_group;
  };
  const Case cases[] = {
      {"the user's own file, in a group not theirs", child_test::kNobody, kRoot, 0640, {}, 0600, child_test::kNobody},
      {"that group may read, others too", child_test::kNobody, kRoot, 0664, {}, 0644, child_test::kNobody},
      {"others may read, not that group", child_test::kNobody, kRoot, 0604, {}, 0604, child_test::kNobody},
      {"that group may do all, others nothing", child_test::kNobody, kRoot, 0670, {}, 0600, child_test::kNobody},
      {"the user's own file, in a group of theirs", child_test::kNobody, kShared, 0640, {kShared}, 0640, kShared},
      {"another user's file, written through a group of the user's", kDaemon, kShared, 0660, {kShared}, 0660,
       kShared},
  };
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_exec);
  ASSERT_EQ(::chown("Sud_Data", child_test::kNobody, child_test::kNobody), 0);
  for (const NewFileKind& kind : kNewFileKinds) {
    SCOPED_TRACE(kind.name);
    const platform::internal::FileSystemSeams& seams = kind.seams;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      WriteBytes("Sud_Data/mine.sud", "old\r\n");
      ASSERT_EQ(::chown("Sud_Data/mine.sud", c.owner, c.group), 0);
      ASSERT_EQ(::chmod("Sud_Data/mine.sud", c.mode), 0);
      const child_test::Report report =
          child_test::RunInChild({.as_nobody = true, .groups = c.nobodys_groups}, [&seams](child_test::Report& out) {
            platform::internal::SetFileSystemSeams(seams);
            Answer("Ymine\rY");
            SavePuzzleFile(SaveKind::Puzzle);
            out["status"] = std::to_string(StatusCode);
          });
      ASSERT_EQ(report.at("child"), "done");
      EXPECT_EQ(report.at("status"), "0");
      EXPECT_EQ(ReadBytes("Sud_Data/mine.sud"), FileRows(kPuzzle, ' '));
      struct stat after {};
      ASSERT_EQ(::stat("Sud_Data/mine.sud", &after), 0);
      EXPECT_EQ(Octal(after.st_mode & 07777), Octal(c.expected));
      EXPECT_EQ(after.st_uid, child_test::kNobody);
      EXPECT_EQ(after.st_gid, c.expected_group);
      EXPECT_EQ(FolderNames(), std::vector<std::string>{"mine.sud"});
    }
  }
}

// Where new files cannot be given a name at the end (no /proc, links by
// descriptor refused), or a rename cannot refuse to replace (whatever the
// system answers to the asking), or there are no hard links either, or
// locks work as on NFS, saves work as anywhere: a new file, an overwrite,
// and a file that appears after the check is left alone; and the new file
// an earlier save left when it was killed goes.
TEST_F(SaveTest, SavesWorkOnFileSystemsThatLackWhatTheyUseFirst) {
  struct Kind {
    const char* name;
    platform::internal::FileSystemSeams seams;
  };
  const Kind kinds[] = {
      {"unnamed files cannot be named", {.unnamed_files_unnameable = true}},
      {"no rename that refuses to replace", {.named_new_files = true, .no_replace_refused_with = EINVAL}},
      {"a kernel without that rename", {.named_new_files = true, .no_replace_refused_with = ENOSYS}},
      {"that rename filtered out by a sandbox", {.named_new_files = true, .no_replace_refused_with = EPERM}},
      {"no such rename, unnamed files", {.no_replace_refused_with = ENOSYS}},
      {"nor hard links", {.named_new_files = true, .no_replace_refused_with = EINVAL, .hard_links_refused = true}},
      {"all of it", {.unnamed_files_unnameable = true, .no_replace_refused_with = EINVAL, .hard_links_refused = true}},
      {"locks as on NFS", {.exclusive_locks_need_writing = true}},
      {"locks as on NFS, new files named from the start", {.named_new_files = true, .exclusive_locks_need_writing = true}},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    fs::remove_all("Sud_Data");
    fs::create_directory("Sud_Data");
    // A killed save's new file, named after its own inode.
    WriteBytes("Sud_Data/left", "5,3, , ,7");
    struct stat left {};
    ASSERT_EQ(::stat("Sud_Data/left", &left), 0);
    fs::rename("Sud_Data/left", "Sud_Data/.qorv-" + std::to_string(left.st_ino));
    platform::internal::SetFileSystemSeams(kind.seams);
    Answer("Yfirst\r");
    SavePuzzleFile(SaveKind::Puzzle);
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(ReadBytes("Sud_Data/first.sud"), FileRows(kPuzzle, ' '));
    SetLastPuzzle(kSolution);
    Answer("Yfirst\rY");
    SavePuzzleFile(SaveKind::Puzzle);
    EXPECT_EQ(ReadBytes("Sud_Data/first.sud"), FileRows(kSolution, ' '));
    SetLastPuzzle(kPuzzle);

    platform::internal::FileSystemSeams appearing = kind.seams;
    appearing.before_placing = [] { WriteBytes("Sud_Data/second.sud", "someone else's\r\n"); };
    platform::internal::SetFileSystemSeams(appearing);
    Answer("Ysecond\rN\r");
    SavePuzzleFile(SaveKind::Puzzle);
    platform::internal::ResetFileSeams();
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(ReadBytes("Sud_Data/second.sud"), "someone else's\r\n");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"first.sud", "second.sud"})) << "nothing else is left";
    PuzzleFileName = "";
  }
}

TEST_F(SaveTest, AMissingFilesFolderIsCreatedOnYesOnly) {
  fs::remove("Sud_Data");
  Answer("YN");
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_FALSE(fs::exists("Sud_Data"));

  std::string created;
  headless::Type("YY");
  KeepScreenAtFirstWaitThenType(created, "fresh\r");
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_NE(created.find("Files folder Sud_Data does not exist.  Create it? (Y or N)"), std::string::npos);
  EXPECT_NE(created.find("Files folder has been created."), std::string::npos);
  EXPECT_EQ(ReadBytes("Sud_Data/fresh.sud"), FileRows(kPuzzle, ' '));
}

TEST_F(SaveTest, AnEmptyNameAbandonsTheSave) {
  Answer("Y\r");
  SavePuzzleFile(SaveKind::Puzzle);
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
    KeepScreenAtFirstWaitThenType(asked_again, "safe\r");
    PuzzleFileName = "";
    SavePuzzleFile(SaveKind::Puzzle);
    EXPECT_NE(asked_again.find(" A file name may not hold \"/\", \"\\\" or \":\", nor be \".\" or \"..\".  Try another name."),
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

// A name that loading could not find again is refused at the question: "*"
// asks the loader for a listing, and "." and ".." name folders. ".." inside a
// name is fine, and such a file loads back.
TEST_F(SaveTest, NamesThatCouldNotBeLoadedAreNotSaved) {
  const std::string wildcard = " A file name may not hold \"*\" or \"?\".  Try another name.";
  const std::string folder =
      " A file name may not hold \"/\", \"\\\" or \":\", nor be \".\" or \"..\".  Try another name.";
  struct Case {
    const char* typed;
    const std::string& refusal;
  };
  const Case cases[] = {{"a*b", wildcard}, {"what?", wildcard}, {"*", wildcard}, {".", folder}, {"..", folder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string asked_again;
    headless::Type(std::string("Y") + c.typed + "\r");
    KeepScreenAtFirstWaitThenType(asked_again, "safe\r");
    SavePuzzleFile(SaveKind::Puzzle);
    EXPECT_NE(asked_again.find(c.refusal), std::string::npos) << asked_again;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"safe.sud"});
    fs::remove("Sud_Data/safe.sud");
  }

  Answer("Ymy..puzzle\r");
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"my..puzzle"}) << "a name with a dot is used as typed";
  entry_test::StartProgramForEntry();
  Answer("my..puzzle\r");
  LoadPuzzleFile();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(LastPuzzleText(), kPuzzle);
}

// A name with an accented letter is saved under that name as other programs
// read it (UTF-8), and loads again by the name as typed.
TEST_F(SaveTest, AnAccentedNameIsSavedAndLoadedAsTyped) {
  const std::string cafe = "caf\xE9";  // as typed: the program's own 8-bit letter
  Answer("Y" + cafe + "\r");
  SavePuzzleFile(SaveKind::Puzzle);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"caf\xC3\xA9.sud"});
  EXPECT_EQ(PuzzleFileName, cafe + ".sud");
  entry_test::StartProgramForEntry();
  Answer(cafe + "\r");
  LoadPuzzleFile();
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(LastPuzzleText(), kPuzzle);
  EXPECT_EQ(PuzzleFileName, cafe + ".sud");
}

TEST_F(SaveTest, ASolutionsFileHoldsThePuzzleAndEveryStoredSolution) {
  std::string second = kSolution;
  std::swap(second[2], second[3]);  // not a real solution; the file does not care
  SolutionStore.Write(1) = kSolution + "00";
  SolutionStore.Write(2) = second + "54";
  SolutionCount = 2;
  KeyPressed = "S";
  Answer("solved\r");
  SavePuzzleFile(SaveKind::Solutions);
  EXPECT_EQ(ReadBytes("Sud_Data/solved.txt"), "Original Puzzle:\r\n" + FileRows(kPuzzle, ' ') + "Solution 1:\r\n" +
                                                   FileRows(kSolution, '0') + "Solution 2:\r\n" +
                                                   FileRows(second, '0'));
  EXPECT_EQ(Grid(3, 1, kValueLayer), second[2] - '0') << "the grid holds the last solution written";
}

// A search that did not finish (stopped by the user, at the store's 50
// solutions, with a trial store full, or with positions left after the last
// trial level) ends its file with what the result line said, by the status
// it showed: the solutions found, or why there are none. A complete one
// writes nothing more. The file still loads its puzzle.
TEST_F(SaveTest, ASolutionsFileOfAnIncompleteSearchSaysSo) {
  struct Case {
    const char* name;
    int16_t solutions;
    int16_t search_state;
    int16_t shown_status;   // of the result line answered with S
    std::string last_line;  // "" for none
  };
  const Case cases[] = {
      {"complete", 2, 0, 116, ""},
      {"nothing-found-all-tried", 0, 0, kStatusNoProgress, ""},
      {"stopped", 2, 2, 116, "2 solutions found. Others are possible.\r\n"},
      {"one", 1, 2, 118, "1 solution found. Others are possible.\r\n"},
      {"running", 1, 1, 115, "1 solution found. Others are possible.\r\n"},
      {"quit", 0, 1, kStatusTrialsStopped, "Search stopped before a solution was found.\r\n"},
      {"quit-after-a-full-store", 0, 2, kStatusTrialsStopped,
       "Search stopped before a solution was found.\r\n"},
      {"nothing-found-some-untried", 0, 2, kStatusNoProgress, "No further progress can be made.\r\n"},
      {"failed-check", 1, 2, kStatusNotASolution, "ERROR IN SOLUTION - program failure!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry_test::StartProgramForEntry();
    SetLastPuzzle(kPuzzle);
    SetGridValues(kPuzzle);
    for (int16_t n = 1; n <= c.solutions; ++n) SolutionStore.Write(n) = kSolution + "00";
    SolutionCount = c.solutions;
    TrialSearchState = static_cast<SearchState>(c.search_state);
    StatusCode = c.shown_status;
    KeyPressed = "S";
    Answer(std::string(c.name) + "\r");
    SavePuzzleFile(SaveKind::Solutions);
    std::string blocks;
    for (int16_t n = 1; n <= c.solutions; ++n) blocks += "Solution" + FormatInteger(n) + ":\r\n" + FileRows(kSolution, '0');
    if (c.solutions == 0) blocks = "Part-solved grid:\r\n" + FileRows(kPuzzle, '0');
    EXPECT_EQ(ReadBytes("Sud_Data/" + std::string(c.name) + ".txt"),
              "Original Puzzle:\r\n" + FileRows(kPuzzle, ' ') + blocks + c.last_line);

    entry_test::StartProgramForEntry();
    Answer(std::string(c.name) + ".txt\r");
    LoadPuzzleFile();
    EXPECT_EQ(StatusCode, 0);
    EXPECT_EQ(LastPuzzleText(), kPuzzle);
  }
}

// Without a stored solution the one block is the grid, headed as a solution
// only when it is one.
TEST_F(SaveTest, ASolveWithoutAStoredSolutionWritesTheGridAsOneBlock) {
  struct Case {
    std::string grid, name, heading;
  };
  const Case cases[] = {{kPuzzle, "part", "Part-solved grid:"}, {kSolution, "full", "Solution 1:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    SetGridValues(c.grid);
    KeyPressed = "Y";
    Answer(c.name + "\r");
    SavePuzzleFile(SaveKind::Solutions);
    EXPECT_EQ(ReadBytes("Sud_Data/" + c.name + ".txt"),
              "Original Puzzle:\r\n" + FileRows(kPuzzle, ' ') + c.heading + "\r\n" + FileRows(c.grid, '0'));
  }
}

TEST_F(SaveTest, SolutionsAreSavedOnlyAfterSOrY) {
  KeyPressed = "Q";
  SavePuzzleFile(SaveKind::Solutions);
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
  SavePuzzleFile(SaveKind::PartSolved);
  EXPECT_EQ(ReadBytes("Sud_Data/part.sud"), FileRows(part, ' '));
}

TEST_F(SaveTest, AnExampleIsThePositionKeyOnOneLine) {
  ResetPuzzleState();
  Grid.SetValue(1, 1, 5);
  for (int d = 1; d <= 9; ++d) Grid.SetFlag(1, 1, d, 0);
  for (int d = 1; d <= 9; ++d) Grid.SetFlag(2, 1, d, (d == 1 || d == 3 || d == 7 || d == 9) ? 1 : 0);
  for (int d = 1; d <= 9; ++d) Grid.SetFlag(3, 1, d, 0);
  Answer("example\r");
  SavePositionAsExample();
  const std::string bytes = ReadBytes("Sud_Data/example.txt");
  EXPECT_EQ(bytes.substr(0, 9), "5,1379,,1");
  EXPECT_EQ(bytes, ComposePositionKey() + "\r\n") << "the position key the model reads back";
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
    SavePuzzleFile(SaveKind::Puzzle);
    KeyPressed = "S";
    Answer("round\rY");
    SavePuzzleFile(SaveKind::Solutions);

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

// A save that cannot be completed loses nothing: the file it would replace
// stays as it was, no part of the new file is left, the solutions stay in
// memory, the puzzle keeps its name, and an ordinary failure (a protected
// file or folder, a full disk, a name too long) is said in plain words and
// the name is asked for again. Each case meets a real failure.
struct SaveFailure {
  const char* name;
  std::string typed;      // then Enter; Y answers "Overwrite it?", Enter every other wait
  std::string before;     // the puzzle's name before the save
  std::string shown;      // the message while the program waits
  child_test::ChildOptions child{};
  bool read_only_folder = false;
  bool read_only_file = false;  // keep.txt
  bool slot_in_use = false;
  bool abandoned = false;  // no message of its own: back to the main menu
};

class FailingSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteBytes("Sud_Data/keep.txt", "the earlier solutions\r\n");
    SolutionStore.Write(1) = kSolution + "00";
    SolutionCount = 1;
    // Solutions are saved at the end of a solve, with its status lines.
    LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
    SolveLevel = Level::Eight;
    // The user nobody may go into the working folder.
    fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

  // Saves the solutions in a child process as `failure` says and reports
  // what the user saw and what the program held afterwards.
  static child_test::Report Save(const SaveFailure& failure) {
    return child_test::RunInChild(failure.child, [&failure](child_test::Report& report) {
      PuzzleFileName = failure.before;
      KeyPressed = "S";
      headless::Type(failure.typed + "\r");
      int name_questions = 0;
      std::string shown;
      headless::SetResponder([&] {
        if (ScreenText().find(failure.shown) != std::string::npos) shown = failure.shown;
        for (const std::string& name : FolderNames()) {
          if (name.starts_with(".qorv-")) report["new file left while waiting"] = name;
        }
        const std::string row = headless::RowText(CursorRow());
        if (row.rfind("=> ", 0) == 0) {
          ++name_questions;
          // The message went with its key; the dialog goes on below its lines.
          report["status row at the name question"] = TrimTrailingSpaces(headless::RowText(39));
          report["name question below the band"] += CursorRow() < 37 ? "" : "no ";
        }
        return std::string(row.find("Overwrite it?") != std::string::npos ? "Y" : "\r");
      });
      report["how"] = "returned";
      try {
        SavePuzzleFile(SaveKind::Solutions);
      } catch (const ReturnToMainMenu&) {
        report["how"] = "abandoned";
        CloseTextFile();  // as the main menu loop does
      }
      report["status"] = std::to_string(StatusCode);
      report["name"] = PuzzleFileName;
      report["shown"] = shown;
      report["name questions"] = std::to_string(name_questions);
      report["solutions"] = std::to_string(SolutionCount) + " " + SolutionStore(1).substr(0, 81);
    });
  }
};

TEST_F(FailingSaveTest, NothingIsLostAndTheUserIsToldWhy) {
  const std::string denied = " Access denied - protected file/folder.";
  const std::vector<SaveFailure> cases = {
      {.name = "a read-only folder", .typed = "keep.txt", .before = "before.sud", .shown = denied,
       .child = {.as_nobody = true}, .read_only_folder = true},
      {.name = "a read-only folder, a new name", .typed = "new", .before = "", .shown = denied,
       .child = {.as_nobody = true}, .read_only_folder = true},
      {.name = "a read-only file", .typed = "keep.txt", .before = "abc.sud (modified)", .shown = denied,
       .child = {.as_nobody = true}, .read_only_file = true},
      {.name = "a file-size limit", .typed = "keep.txt", .before = "",
       .shown = " File size limit reached - the file was not written.", .child = {.file_size_limit = 64}},
      {.name = "a name too long for the file system", .typed = std::string(300, 'n'), .before = "",
       .shown = " A file name may not be longer than 255 characters here.  Try another name."},
      {.name = "accented letters, too long only on the disk", .typed = std::string(200, '\xE9'), .before = "",
       .shown = " That name is too long for the files folder.  Try another name."},
      {.name = "a link to a file outside", .typed = "link.txt", .before = "before.sud",
       .shown = " That name is a link, not a plain file.  Try another name."},
      {.name = "a link to nothing", .typed = "nowhere.txt", .before = "before.sud",
       .shown = " That name is a link, not a plain file.  Try another name."},
      {.name = "the one file slot in use", .typed = "keep.txt", .before = "", .shown = " This file is already open",
       .slot_in_use = true},
      {.name = "a folder in the way", .typed = "dir.txt", .before = "before.sud",
       .shown = " That name is a folder, not a file.  Try another name."},
      {.name = "a pipe in the way", .typed = "pipe.txt", .before = "before.sud",
       .shown = " That name is not a plain file.  Try another name."},
  };
  WriteBytes("outside.txt", "outside\r\n");
  ASSERT_EQ(::mkfifo("Sud_Data/pipe.txt", 0666), 0);
  fs::create_symlink("../outside.txt", "Sud_Data/link.txt");
  fs::create_symlink("../nothing.txt", "Sud_Data/nowhere.txt");
  fs::create_directory("Sud_Data/dir.txt");
  const std::vector<std::string> names_before = FolderNames();
  for (const SaveFailure& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions("Sud_Data", c.read_only_folder ? fs::perms::owner_read | fs::perms::owner_exec |
                                                         fs::perms::others_read | fs::perms::others_exec
                                                   : fs::perms::all);
    fs::permissions("Sud_Data/keep.txt", c.read_only_file ? fs::perms::owner_read | fs::perms::others_read
                                                          : fs::perms::owner_read | fs::perms::owner_write);
    if (c.slot_in_use) OpenTextFile("busy.txt", FileMode::Replace);

    const child_test::Report report = Save(c);
    CloseTextFile();

    ASSERT_EQ(report.at("child"), "done");
    EXPECT_EQ(report.at("how"), c.abandoned ? "abandoned" : "returned");
    if (!c.abandoned) {
      EXPECT_EQ(report.at("status"), "0") << "given up with an empty name";
      EXPECT_GE(std::stoi(report.at("name questions")), 1) << "the name is asked for again";
      EXPECT_EQ(report.at("status row at the name question"), "");
      EXPECT_EQ(report.at("name question below the band"), "") << "the question stays above the message band";
    }
    EXPECT_EQ(report.at("shown"), c.shown);
    EXPECT_EQ(report.count("new file left while waiting"), 0u) << "gone before any message waits";
    EXPECT_EQ(report.at("name"), c.before) << "the menu names the file the puzzle came from";
    EXPECT_EQ(report.at("solutions"), "1 " + kSolution) << "the solutions stay in memory";
    EXPECT_EQ(ReadBytes("Sud_Data/keep.txt"), "the earlier solutions\r\n");
    EXPECT_EQ(ReadBytes("outside.txt"), "outside\r\n");
    EXPECT_TRUE(fs::is_symlink("Sud_Data/link.txt"));
    EXPECT_FALSE(fs::exists("nothing.txt"));
    EXPECT_EQ(FolderNames(), names_before) << "no new or temporary file is left";
    EXPECT_EQ(fs::status("Sud_Data/pipe.txt").type(), fs::file_type::fifo);
  }
  fs::permissions("Sud_Data", fs::perms::owner_all);
}

// A files folder that cannot be made is named with the reason, once, and
// after its key the dialog ends: asking for a name could only bring the
// offer to create the folder back, round and round. A puzzle and the
// results of a solve alike.
TEST_F(FailingSaveTest, AFilesFolderThatCannotBeMadeIsNamedAndEndsTheDialog) {
  struct Case {
    const char* name;
    SaveKind kind;
    child_test::ChildOptions child;
    std::string shown;
  };
  const std::string here = folder_.Path().string();
  const auto read_only_here = [here] {
    const std::string why = child_test::MountPrivateTmpfs({here, "size=64k", nullptr, true});
    // The working folder is now the read-only one mounted over it.
    return why.empty() && ::chdir(here.c_str()) != 0 ? std::string("no way into the new file system") : why;
  };
  const Case cases[] = {
      {"no permission, the results of a solve", SaveKind::Solutions, {.as_nobody = true},
       " No permission to create the folder Sud_Data."},
      {"no permission, a puzzle", SaveKind::Puzzle, {.as_nobody = true},
       " No permission to create the folder Sud_Data."},
      {"a read-only file system, the results of a solve", SaveKind::Solutions, {.prepare = read_only_here},
       " Read-only file system - nothing can be saved there."},
      {"a read-only file system, a puzzle", SaveKind::Puzzle, {.prepare = read_only_here},
       " Read-only file system - nothing can be saved there."},
  };
  fs::remove_all("Sud_Data");
  // No folder may be made here by the user nobody.
  fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::remove);
  std::string not_run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const child_test::Report report = child_test::RunInChild(c.child, [&c](child_test::Report& out) {
      KeyPressed = "S";
      if (c.kind == SaveKind::Puzzle) headless::Type("Y");
      int create_questions = 0;
      headless::SetResponder([&]() -> std::string {
        const std::string row = headless::RowText(CursorRow());
        if (row.find("Create it?") != std::string::npos) {
          ++create_questions;
          return "Y";
        }
        if (row.rfind("=> ", 0) == 0) {
          out["name questions"] += "asked ";
          return "\r";
        }
        out["messages"] += TrimTrailingSpaces(headless::RowText(39)) + "|";
        return "x";
      });
      out["how"] = "returned";
      try {
        SavePuzzleFile(c.kind);
      } catch (const ReturnToMainMenu&) {
        out["how"] = "abandoned";
      }
      out["status"] = std::to_string(StatusCode);
      out["create questions"] = std::to_string(create_questions);
      out["folder made"] = PathIsFolder("Sud_Data") == -1 ? "yes" : "no";
    });
    if (report.at("child").starts_with("skip: ")) {
      not_run += std::string(" ") + c.name + ": " + report.at("child").substr(6) + ";";
      continue;
    }
    ASSERT_EQ(report.at("child"), "done");
    EXPECT_EQ(report.at("how"), "returned");
    EXPECT_EQ(report.at("status"), "0");
    EXPECT_EQ(report.at("messages"), " " + c.shown + "|") << "one message, with its reason, and one key";
    EXPECT_EQ(report.count("name questions"), 0u) << "no name is asked for";
    EXPECT_EQ(report.at("create questions"), "1");
    EXPECT_EQ(report.at("folder made"), "no");
  }
  fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(fs::exists("Sud_Data"));
  if (!not_run.empty()) GTEST_SKIP() << "the other cases passed; not run here:" << not_run;
}

// A files folder whose name something else holds (a file, a link to one, a
// link to nothing) is said to be that first: it is not offered to be
// created, nothing is written, and the file is left as it was.
TEST_F(SaveTest, AFilesFolderNameHeldByAFileIsSaidFirst) {
  for (const entry_test::FolderNameHolder& c : entry_test::kFolderNameHolders) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Sud_Data");
    c.plant();
    std::vector<std::string> waits;
    headless::Type("Y");
    headless::SetResponder([&waits] {
      waits.push_back(ScreenText());
      return std::string(waits.size() == 1 ? "Y" : "\r");
    });
    SavePuzzleFile(SaveKind::Puzzle);
    EXPECT_EQ(StatusCode, 0);
    ASSERT_FALSE(waits.empty());
    EXPECT_NE(waits[0].find("Files folder Sud_Data exists, but is not a folder."), std::string::npos) << waits[0];
    for (const std::string& screen : waits) {
      EXPECT_EQ(screen.find("does not exist"), std::string::npos);
      EXPECT_EQ(screen.find("Create it?"), std::string::npos);
      EXPECT_EQ(screen.find("Name of the"), std::string::npos) << "no name is asked for";
    }
    EXPECT_EQ(waits.size(), 1u) << "one wait, for the message";
    EXPECT_EQ(ReadBytes("Sud_Data"), c.name == std::string("a link to nothing") ? "" : "x");
    EXPECT_FALSE(fs::exists("nothing"));
    fs::remove("Sud_Data");
  }
}

// A file of the user's is never taken for a new file of the program's: a
// puzzle saved as ".qorv-aaaaaa" (the form the program's new files once had),
// or a file named as the program names its new files now, is still there,
// unchanged, after other puzzles have been saved into the folder, whether
// the file system makes new files without a name or not.
TEST_F(SaveTest, AUsersFileNamedLikeTheProgramsNewFilesIsKept) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "new files named from the start" : "new files without a name");
    fs::remove_all("Sud_Data");
    fs::create_directory("Sud_Data");
    // Named as a leftover would be, but not after its own inode.
    WriteBytes("Sud_Data/mine", "my notes\r\n");
    struct stat status {};
    ASSERT_EQ(::stat("Sud_Data/mine", &status), 0);
    const std::string look_alike = ".qorv-" + std::to_string(status.st_ino + 7);
    fs::rename("Sud_Data/mine", "Sud_Data/" + look_alike);

    platform::internal::SetFileSystemSeams({.named_new_files = named});
    for (const char* users : {".qorv-aaaaaa", ".qorv-new-a1b2c3d4"}) {
      Answer(std::string("Y") + users + "\r");
      SavePuzzleFile(SaveKind::Puzzle);
      EXPECT_EQ(StatusCode, 0);
      ASSERT_EQ(ReadBytes(std::string("Sud_Data/") + users), FileRows(kPuzzle, ' '));
    }
    for (const char* other : {"second", "third"}) {
      SetLastPuzzle(kSolution);
      Answer(std::string("Y") + other + "\r");
      SavePuzzleFile(SaveKind::Puzzle);
      SetLastPuzzle(kPuzzle);
    }
    EXPECT_EQ(ReadBytes("Sud_Data/.qorv-aaaaaa"), FileRows(kPuzzle, ' '));
    EXPECT_EQ(ReadBytes("Sud_Data/.qorv-new-a1b2c3d4"), FileRows(kPuzzle, ' '));
    EXPECT_EQ(ReadBytes("Sud_Data/" + look_alike), "my notes\r\n");
    std::vector<std::string> expected = {".qorv-aaaaaa", ".qorv-new-a1b2c3d4", look_alike, "second.sud", "third.sud"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
    platform::internal::ResetFileSeams();
  }
}

// The new file is written under a short name of its own first, so a name
// at the file system's limit is saved like any other.
TEST_F(FailingSaveTest, ANameAtTheFileSystemsLimitIsSaved) {
  const std::string longest = std::string(255 - 4, 'L') + ".txt";
  KeyPressed = "S";
  Answer(longest + "\r");
  SavePuzzleFile(SaveKind::Solutions);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(ReadBytes("Sud_Data/" + longest).substr(0, 18), "Original Puzzle:\r\n");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{longest, "keep.txt"}));
}

// An error that abandons the save for the main menu in the middle of the
// writing (here a file-size limit, reported as an error routine reports a
// number without a message of its own) takes no part of the new file along.
TEST_F(FailingSaveTest, ASaveAbandonedForTheMenuLeavesNoPartOfTheNewFile) {
  InstallErrorRoutine([] {
    StatusCode = LastErrorCode();
    AbandonRunningRoutines();
  });
  const child_test::Report report = child_test::RunInChild({.file_size_limit = 64}, [](child_test::Report& out) {
    PuzzleFileName = "";
    KeyPressed = "S";
    Answer("keep.txt\rY");
    out["how"] = "returned";
    try {
      SavePuzzleFile(SaveKind::Solutions);
    } catch (const ReturnToMainMenu&) {
      out["how"] = "abandoned";
    }
    out["name"] = PuzzleFileName;
    out["status"] = std::to_string(StatusCode);
  });
  EXPECT_EQ(report.at("how"), "abandoned");
  EXPECT_EQ(report.at("status"), std::to_string(kErrorFileTooLarge));
  EXPECT_EQ(report.at("name"), "") << "an unnamed puzzle stays unnamed";
  EXPECT_EQ(ReadBytes("Sud_Data/keep.txt"), "the earlier solutions\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"keep.txt"}) << "no part of the new file is left";
}

// ---- Each system error a save can meet, met for real --------------------

// Writes keep.txt as the folder's earlier file, then fills the folder's file
// system until a write fails.
void KeepAndFillUp() {
  WriteBytes("Sud_Data/keep.txt", "the earlier solutions\r\n");
  const int fd = ::open("Sud_Data/filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string block(4096, 'x');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

std::string NeedsRoot() { return ::geteuid() == 0 ? "" : "only root can act as a user who does not own the files"; }

struct SystemErrorCase {
  const char* name;        // the error as the system names it, and how it is met
  std::string shown;       // the message on status row 39
  child_test::ChildOptions child{};
  void (*before)() = nullptr;   // in the test, before the child runs
  // An error the system cannot give here, through the platform's seams.
  platform::internal::FileSystemSeams seams{};
  std::string typed = "keep.txt";   // the name saved to; keep.txt is overwritten after Y
};
void PrintTo(const SystemErrorCase& c, std::ostream* os) { *os << c.name; }

std::vector<SystemErrorCase> SystemErrorCases() {
  using child_test::MountPrivateTmpfs;
  using child_test::PrivateTmpfs;
  const std::string denied = " Access denied - protected file/folder.";
  return {
      {.name = "ENOSPC, a full tmpfs",
       .shown = " Disk full - the file was not written.",
       .child = {.prepare = [] { return MountPrivateTmpfs({"Sud_Data", "size=64k", KeepAndFillUp}); }}},
      {.name = "EDQUOT, a tmpfs with a user quota",
       .shown = " Disk quota exceeded - the file was not written.",
       .child = {.as_nobody = true,
                 .prepare =
                     [] {
                       if (const std::string why = NeedsRoot(); !why.empty()) return why;
                       return MountPrivateTmpfs({"Sud_Data", "size=1m,mode=0777,usrquota,usrquota_block_hardlimit=8k", [] {
                                                   WriteBytes("Sud_Data/keep.txt", "the earlier solutions\r\n");
                                                   fs::permissions("Sud_Data/keep.txt", fs::perms::owner_read |
                                                       fs::perms::owner_write | fs::perms::others_read | fs::perms::others_write);
                                                   // The quota of nobody used up.
                                                   WriteBytes("Sud_Data/filler", std::string(8192, 'x'));
                                                   if (::chown("Sud_Data/filler", child_test::kNobody, child_test::kNobody) != 0) {
                                                   }
                                                 }});
                     }}},
      {.name = "EDQUOT, simulated", .shown = " Disk quota exceeded - the file was not written.", .seams = {.next_write_error = EDQUOT}},
      // Write-back errors that the disk reports only when the file is synced.
      {.name = "EIO, at the sync", .shown = " Disk write error - the file was not written.", .seams = {.next_sync_error = EIO}},
      {.name = "ENOSPC, at the sync", .shown = " Disk full - the file was not written.", .seams = {.next_sync_error = ENOSPC}},
      {.name = "EDQUOT, at the sync", .shown = " Disk quota exceeded - the file was not written.",
       .seams = {.next_sync_error = EDQUOT}},
      // A new file linked in place under the new name, where a rename could
      // not be told not to replace, keeps its hidden name when that cannot
      // be removed: the link is taken back.
      {.name = "EIO, removing the hidden name of a new file linked in place",
       .shown = " Disk write error - the file was not written.",
       .seams = {.named_new_files = true, .no_replace_refused_with = EINVAL, .next_hidden_name_removal_error = EIO},
       .typed = "new.txt"},
      {.name = "EIO, removing the hidden name of an unnamed file linked in place",
       .shown = " Disk write error - the file was not written.",
       .seams = {.no_replace_refused_with = EINVAL, .next_hidden_name_removal_error = EIO},
       .typed = "new.txt"},
      {.name = "EFBIG, a file-size limit",
       .shown = " File size limit reached - the file was not written.",
       .child = {.file_size_limit = 64}},
      {.name = "EROFS, a read-only tmpfs",
       .shown = " Read-only file system - nothing can be saved there.",
       .child = {.prepare = [] {
         return MountPrivateTmpfs(
             {"Sud_Data", "size=64k", [] { WriteBytes("Sud_Data/keep.txt", "the earlier solutions\r\n"); }, true});
       }}},
      {.name = "EACCES, a folder the user may not write to",
       .shown = denied,
       .child = {.as_nobody = true},
       .before = [] {
         fs::permissions("Sud_Data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
       }},
      {.name = "EPERM, another user's file in a folder with the sticky bit",
       .shown = denied,
       .child = {.as_nobody = true, .prepare = NeedsRoot},
       .before = [] {
         fs::permissions("Sud_Data", fs::perms::all | fs::perms::sticky_bit);
         fs::permissions("Sud_Data/keep.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                                                  fs::perms::others_write);
       }},
  };
}

// Overwriting the earlier solutions meets the error: its own message is
// shown while the program waits, the name is asked for again, and nothing
// of the user's changes. The child reports what it saw in the folder.
class SystemErrorSaveTest : public FailingSaveTest, public ::testing::WithParamInterface<SystemErrorCase> {};

TEST_P(SystemErrorSaveTest, ShowsItsOwnMessageAndLosesNothing) {
  const SystemErrorCase& c = GetParam();
  if (c.before != nullptr) c.before();
  child_test::Report report = child_test::RunInChild(c.child, [&c](child_test::Report& out) {
    platform::internal::SetFileSystemSeams(c.seams);
    PuzzleFileName = "before.sud";
    KeyPressed = "S";
    headless::Type(c.typed + "\r");
    int name_questions = 1;
    headless::SetResponder([&] {
      const std::string row = headless::RowText(CursorRow());
      if (row.find("Overwrite it?") != std::string::npos) return std::string("Y");
      if (row.rfind("=> ", 0) == 0) ++name_questions;
      const std::string message = TrimTrailingSpaces(headless::RowText(39));
      if (!message.empty()) out["messages"] += message + "|";
      return std::string("\r");
    });
    out["how"] = "returned";
    try {
      SavePuzzleFile(SaveKind::Solutions);
    } catch (const ReturnToMainMenu&) {
      out["how"] = "abandoned";
    }
    out["status"] = std::to_string(StatusCode);
    out["name"] = PuzzleFileName;
    out["name questions"] = std::to_string(name_questions);
    for (const std::string& name : FolderNames()) {
      if (name != "filler") out["names"] += name + " ";
    }
    out["keep.txt"] = ReadBytes("Sud_Data/keep.txt");
  });
  fs::permissions("Sud_Data", fs::perms::owner_all, fs::perm_options::add);
  if (report.at("child").starts_with("skip: ")) GTEST_SKIP() << report.at("child").substr(6);
  ASSERT_EQ(report.at("child"), "done");
  EXPECT_EQ(report.at("how"), "returned");
  EXPECT_EQ(report["messages"], " " + c.shown + "|") << "one message, and it is this one";
  EXPECT_EQ(report.at("name questions"), "2") << "the name is asked for again";
  EXPECT_EQ(report.at("status"), "0");
  EXPECT_EQ(report.at("name"), "before.sud");
  EXPECT_EQ(report.at("names"), "keep.txt ") << "no new file is left";
  EXPECT_EQ(report.at("keep.txt"), "the earlier solutions\r\n");
}

INSTANTIATE_TEST_SUITE_P(Errors, SystemErrorSaveTest, ::testing::ValuesIn(SystemErrorCases()),
                         [](const ::testing::TestParamInfo<SystemErrorCase>& info) {
                           std::string name = info.param.name;
                           name = name.substr(0, name.find(','));
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace qorv
