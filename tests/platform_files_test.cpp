// Text files, the file system and the folder listing, each test in a fresh
// folder of its own that becomes the working folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/core/file_seams.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/private_mount.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

std::vector<int16_t> g_errors;
std::string g_left_at_error;
void RecordError() { g_errors.push_back(LastErrorCode()); }

std::vector<std::string> NamesHere() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_errors.clear();
    InstallErrorRoutine(RecordError);
  }
  void TearDown() override { CloseTextFile(); }
  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  TempWorkingFolder folder_;
};

// Reads with `read` until error 62; the values read before it.
template <typename Read>
std::vector<std::string> ReadAll(Read read) {
  std::vector<std::string> values;
  for (int guard = 0; guard < 100; ++guard) {
    std::string value = "stale";
    const std::size_t errors = g_errors.size();
    read(value);
    if (g_errors.size() > errors) {
      EXPECT_EQ(g_errors.back(), 62);
      EXPECT_EQ(value, "");
      EXPECT_EQ(AtEndOfFile(), -1);
      return values;
    }
    values.push_back(value);
  }
  ADD_FAILURE() << "no end of file";
  return values;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> values;
};

TEST_F(FilesTest, FieldsFollowTheReadingRules) {
  const ReadCase cases[] = {
      {"plain lines", "1,2,3\r\n4,5\r\n", {"1", "2", "3", "4", "5"}},
      {"blanks and tabs around", "  a  ,\tb c\t, d \r\n", {"a", "b c", "d"}},
      {"quoted field", "\"x, y\" junk ,z\n", {"x, y", "z"}},
      {"quote keeps blanks", "\" q \",r", {" q ", "r"}},
      {"unclosed quote", "\"open, still", {"open, still"}},
      {"empty lines are empty fields", "\r\n\r\n1\r\n", {"", "", "1"}},
      {"trailing comma", "1,2,\r\n3\r\n", {"1", "2", "", "3"}},
      {"trailing comma at the very end", "1,2,", {"1", "2", ""}},
      {"blank field between commas", "1, ,3", {"1", "", "3"}},
      {"the four line ends", "a\rb\nc\r\nd\n\re", {"a", "b", "c", "d", "e"}},
      {"CR CR is an empty line", "a\r\rb", {"a", "", "b"}},
      {"byte 26 ends the file", std::string("a,b\x1a,c\r\n"), {"a", "b"}},
      {"NUL bytes are characters", std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
      {"empty file", "", {}},
      {"a UTF-8 byte-order mark first is no text", "\xEF\xBB\xBF" "5,3\r\n", {"5", "3"}},
      {"the mark alone is an empty file", "\xEF\xBB\xBF", {}},
      {"the mark elsewhere is text", "1,\xEF\xBB\xBF" "2", {"1", "\xEF\xBB\xBF" "2"}},
      {"only blanks", "  \t ", {}},
      {"blanks after the last line", "7\r\n   ", {"7"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_errors.clear();
    WriteBytes("case.txt", c.bytes);
    OpenTextFile("case.txt", FileMode::Read);
    ASSERT_TRUE(g_errors.empty());
    EXPECT_EQ(ReadAll(ReadTextField), c.values);
    CloseTextFile();
  }
}

TEST_F(FilesTest, LinesFollowTheReadingRules) {
  const ReadCase cases[] = {
      {"the four line ends", "one\r\ntwo\n\rthree\rfour\nfive", {"one", "two", "three", "four", "five"}},
      {"blanks and commas kept", "  a, \"b\" \r\n", {"  a, \"b\" "}},
      {"empty lines", "\r\n\n\r\r", {"", "", ""}},
      {"byte 26", std::string("x\r\n\x1ay\r\n"), {"x"}},
      {"empty file", "", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_errors.clear();
    WriteBytes("case.txt", c.bytes);
    OpenTextFile("case.txt", FileMode::Read);
    EXPECT_EQ(ReadAll(ReadTextLine), c.values);
    CloseTextFile();
  }
}

TEST_F(FilesTest, AtEndOfFileTurnsOnWhenNothingIsLeft) {
  WriteBytes("two.txt", "a\r\nb\r\n");
  OpenTextFile("two.txt", FileMode::Read);
  std::string line;
  EXPECT_EQ(AtEndOfFile(), 0);
  ReadTextLine(line);
  EXPECT_EQ(AtEndOfFile(), 0);
  ReadTextLine(line);
  EXPECT_EQ(line, "b");
  EXPECT_EQ(AtEndOfFile(), -1);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(FilesTest, WrittenLinesEndWithCrLfAndBackslashPathsWork) {
  fs::create_directory("Sud_Data");
  OpenTextFile("Sud_Data\\out.txt", FileMode::Replace);
  WriteTextLine("1,2, ,4");
  WriteTextLine("");
  EXPECT_EQ(CommitTextFile(ExistingFile::Keep), CommitResult::Done);
  EXPECT_TRUE(g_errors.empty());
  EXPECT_EQ(ReadBytes("Sud_Data/out.txt"), "1,2, ,4\r\n\r\n");
  EXPECT_EQ(PathIsFile("Sud_Data\\out.txt"), -1);
  EXPECT_EQ(PathIsFolder("Sud_Data"), -1);
  EXPECT_EQ(PathIsFile("Sud_Data"), 0);
  EXPECT_EQ(PathIsFolder("Sud_Data\\out.txt"), 0);
  EXPECT_EQ(PathIsFile("nothing"), 0);
  EXPECT_EQ(PathIsFolder(""), 0);
  // A replace with no line leaves an empty file.
  OpenTextFile("Sud_Data\\out.txt", FileMode::Replace);
  EXPECT_EQ(CommitTextFile(ExistingFile::Replace), CommitResult::Done);
  EXPECT_EQ(ReadBytes("Sud_Data/out.txt"), "");
}

struct ErrorCase {
  const char* name;
  void (*steps)();
  std::vector<int16_t> errors;
};

// Each case's steps raise exactly its errors, in order, and leave no file open.
void RunErrorCases(std::span<const ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_errors.clear();
    c.steps();
    EXPECT_EQ(g_errors, c.errors);
    CloseTextFile();
  }
}

TEST_F(FilesTest, FailuresRaiseTheirNumbers) {
  fs::create_directory("folder");
  WriteBytes("here.txt", "x\r\n");
  const ErrorCase cases[] = {
      {"not found", [] { OpenTextFile("missing.txt", FileMode::Read); }, {53}},
      {"folder missing (read)", [] { OpenTextFile("nofolder\\a.txt", FileMode::Read); }, {76}},
      {"folder missing (write)", [] { OpenTextFile("nofolder\\a.txt", FileMode::Replace); }, {76}},
      {"empty name", [] { OpenTextFile("", FileMode::Read); }, {64}},
      {"a folder is no file", [] { OpenTextFile("folder", FileMode::Read); }, {75}},
      {"slot in use",
       [] {
         OpenTextFile("here.txt", FileMode::Read);
         OpenTextFile("here.txt", FileMode::Read);
       },
       {55}},
      {"read with no file open",
       [] {
         std::string s;
         ReadTextLine(s);
         ReadTextField(s);
       },
       {52, 52}},
      {"write with no file open", [] { WriteTextLine("x"); }, {52}},
      {"write to a file open for reading",
       [] {
         OpenTextFile("here.txt", FileMode::Read);
         WriteTextLine("x");
       },
       {54}},
      {"read from a file open for writing",
       [] {
         OpenTextFile("new.txt", FileMode::Replace);
         std::string s;
         ReadTextField(s);
         ReadTextLine(s);
       },
       {54, 54}},
      {"folder exists", [] { CreateFolder("folder"); }, {75}},
      {"folder parent missing", [] { CreateFolder("a\\b"); }, {76}},
      {"a file has the folder's name", [] { CreateFolder("here.txt"); }, {kErrorFolderNameTaken}},
      {"a link to nothing has the folder's name",
       [] {
         fs::create_symlink("nothing", "dangling");
         CreateFolder("dangling");
       },
       {kErrorFolderNameTaken}},
      {"close twice", [] {
         CloseTextFile();
         CloseTextFile();
       }, {}},
  };
  RunErrorCases(cases);
  CreateFolder("Sud_Data");
  EXPECT_EQ(PathIsFolder("Sud_Data"), -1);
  if (::geteuid() != 0) {   // root reads everything
    WriteBytes("locked.txt", "x");
    fs::permissions("locked.txt", fs::perms::none);
    g_errors.clear();
    OpenTextFile("locked.txt", FileMode::Read);
    EXPECT_EQ(g_errors, std::vector<int16_t>{70});
  }
}

// The inode number of `name`.
uint64_t InodeOf(const std::string& name) {
  struct stat status {};
  EXPECT_EQ(::lstat(name.c_str(), &status), 0) << name;
  return status.st_ino;
}

// While it is written the new file has no name at all; on a file system
// that cannot make such a file it has a hidden one that carries its inode
// number. Either way it takes the old file's place only at the commit.
TEST_F(FilesTest, ReplaceWritesBesideTheFileAndPutsItInPlaceOnCommit) {
  WriteBytes("old.txt", "old\r\n");
  OpenTextFile("old.txt", FileMode::Replace);
  WriteTextLine("new");
  EXPECT_EQ(ReadBytes("old.txt"), "old\r\n") << "the old file stays until the commit";
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"}) << "the new file has no name yet";
  EXPECT_EQ(CommitTextFile(ExistingFile::Replace), CommitResult::Done);
  EXPECT_EQ(ReadBytes("old.txt"), "new\r\n");
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"});

  platform::internal::SetFileSystemSeams({.named_new_files = true});
  OpenTextFile("old.txt", FileMode::Replace);
  WriteTextLine("new");
  const std::vector<std::string> during = NamesHere();
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0], ".qorv-" + std::to_string(InodeOf(during[0]))) << "named after its own inode";
  EXPECT_EQ(ReadBytes("old.txt"), "new\r\n");
  EXPECT_EQ(CommitTextFile(ExistingFile::Replace), CommitResult::Done);
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"});
  platform::internal::ResetFileSeams();

  // Closed without a commit: nothing changes and nothing is left.
  OpenTextFile("old.txt", FileMode::Replace);
  WriteTextLine("dropped");
  CloseTextFile();
  EXPECT_EQ(ReadBytes("old.txt"), "new\r\n");
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"});

  // A name at the file system's limit is fine; one over it is a bad name.
  const std::string longest(255, 'x');
  OpenTextFile(longest, FileMode::Replace);
  EXPECT_EQ(CommitTextFile(ExistingFile::Keep), CommitResult::Done);
  EXPECT_TRUE(fs::exists(longest));
  EXPECT_TRUE(g_errors.empty());
  OpenTextFile(longest + "x", FileMode::Replace);
  EXPECT_EQ(g_errors, std::vector<int16_t>{kErrorNameTooLong});
  fs::remove(longest);

  const ErrorCase cases[] = {
      {"commit with no file open", [] { CommitTextFile(ExistingFile::Replace); }, {52}},
      {"commit of a file opened for reading",
       [] {
         OpenTextFile("old.txt", FileMode::Read);
         CommitTextFile(ExistingFile::Replace);
       },
       {54}},
      {"a link is not replaced",
       [] {
         fs::create_symlink("old.txt", "link.txt");
         OpenTextFile("link.txt", FileMode::Replace);
         WriteTextLine("through the link");
         CommitTextFile(ExistingFile::Replace);
       },
       {70}},
      {"a folder is not replaced",
       [] {
         fs::create_directory("folder.txt");
         OpenTextFile("folder.txt", FileMode::Replace);
       },
       {75}},
  };
  RunErrorCases(cases);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ReadBytes("old.txt"), "new\r\n");
  EXPECT_EQ(NamesHere(), (std::vector<std::string>{"folder.txt", "link.txt", "old.txt"}));
}

// A commit that may keep a file found at the name leaves one that appeared
// since the open alone and keeps the new file for a commit that replaces.
TEST_F(FilesTest, ACommitThatKeepsAFileThatAppearedWaitsForAnotherCommit) {
  OpenTextFile("late.txt", FileMode::Replace);
  WriteTextLine("new");
  WriteBytes("late.txt", "appeared\r\n");
  EXPECT_EQ(CommitTextFile(ExistingFile::Keep), CommitResult::FileAppeared);
  EXPECT_EQ(ReadBytes("late.txt"), "appeared\r\n");
  EXPECT_EQ(CommitTextFile(ExistingFile::Replace), CommitResult::Done);
  EXPECT_EQ(ReadBytes("late.txt"), "new\r\n");
  // Closed instead: nothing of the new file is left.
  OpenTextFile("later.txt", FileMode::Replace);
  WriteTextLine("new");
  WriteBytes("later.txt", "appeared\r\n");
  EXPECT_EQ(CommitTextFile(ExistingFile::Keep), CommitResult::FileAppeared);
  CloseTextFile();
  EXPECT_EQ(ReadBytes("later.txt"), "appeared\r\n");
  EXPECT_EQ(NamesHere(), (std::vector<std::string>{"late.txt", "later.txt"}));
  EXPECT_TRUE(g_errors.empty());
}

// A file that another program removes just as the save replaces it is no
// protected file: the new file takes the name, which is free now.
TEST_F(FilesTest, AFileThatGoesAsItIsReplacedIsNotSaidToBeProtected) {
  WriteBytes("old.txt", "old\r\n");
  ASSERT_EQ(::chmod("old.txt", 0640), 0);
  platform::internal::SetFileSystemSeams({.before_access_check = [] { fs::remove("old.txt"); }});
  OpenTextFile("old.txt", FileMode::Replace);
  WriteTextLine("new");
  EXPECT_EQ(CommitTextFile(ExistingFile::Replace), CommitResult::Done);
  platform::internal::ResetFileSeams();
  EXPECT_TRUE(g_errors.empty()) << g_errors.front();
  EXPECT_EQ(ReadBytes("old.txt"), "new\r\n");
  EXPECT_EQ(fs::status("old.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"});
}

// On a machine without /proc, as a user who may not link a file by its
// descriptor, an unnamed new file cannot be named: the save still works.
TEST_F(FilesTest, ASaveWorksWithoutProc) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hide /proc for a test and then act as another user";
  WriteBytes("old.txt", "old\r\n");
  fs::permissions(folder_.Path(), fs::perms::all);
  fs::permissions("old.txt", fs::perms::all);
  const auto report = child_test::RunInChild(
      {.as_nobody = true,
       .prepare = [] { return child_test::MountPrivateTmpfs({"/proc", "size=16k", nullptr, true}); }},
      [](child_test::Report& out) {
        out["proc"] = fs::exists("/proc/self/fd") ? "there" : "gone";
        OpenTextFile("old.txt", FileMode::Replace);
        WriteTextLine("new");
        CommitTextFile(ExistingFile::Replace);
        OpenTextFile("other.txt", FileMode::Replace);
        WriteTextLine("other");
        CommitTextFile(ExistingFile::Keep);
        for (int16_t error : g_errors) out["errors"] += std::to_string(error) + " ";
      });
  if (report.at("child").starts_with("skip: ")) GTEST_SKIP() << report.at("child").substr(6);
  ASSERT_EQ(report.at("child"), "done");
  EXPECT_EQ(report.at("proc"), "gone");
  EXPECT_EQ(report.count("errors"), 0u) << report.at("errors");
  EXPECT_EQ(ReadBytes("old.txt"), "new\r\n");
  EXPECT_EQ(ReadBytes("other.txt"), "other\r\n");
  EXPECT_EQ(NamesHere(), (std::vector<std::string>{"old.txt", "other.txt"}));
}

// A file-size limit and a protected file are errors of their own, and a
// replace that meets them leaves the old file whole.
TEST_F(FilesTest, WritesThatFailRaiseFileSizeLimitOrDenied) {
  WriteBytes("old.txt", "old\r\n");
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_all);
  const auto errors_in_child = [](child_test::ChildOptions options, void (*steps)()) {
    return child_test::RunInChild(options, [steps](child_test::Report& out) {
      g_errors.clear();
      steps();
      CloseTextFile();
      for (int16_t error : g_errors) out["errors"] += std::to_string(error) + " ";
    });
  };
  const auto full = child_test::RunInChild({.file_size_limit = 8}, [](child_test::Report& out) {
    g_errors.clear();
    // The new file is gone as the error is reported, before anyone is told.
    InstallErrorRoutine([] {
      RecordError();
      for (const std::string& name : NamesHere()) g_left_at_error += name + " ";
    });
    OpenTextFile("old.txt", FileMode::Replace);
    WriteTextLine("more than eight bytes");
    WriteTextLine("more");
    OpenTextFile("new.txt", FileMode::Replace);  // the slot is still in use
    CommitTextFile(ExistingFile::Replace);
    for (int16_t error : g_errors) out["errors"] += std::to_string(error) + " ";
    out["left at each error"] = g_left_at_error;
  });
  EXPECT_EQ(full.at("errors"), "81 81 55 81 ");
  EXPECT_EQ(full.at("left at each error"), "old.txt old.txt old.txt old.txt ");
  fs::permissions("old.txt", fs::perms::owner_read | fs::perms::others_read);
  const auto denied = errors_in_child({.as_nobody = true}, [] {
    OpenTextFile("old.txt", FileMode::Replace);
    WriteTextLine("new");
    CommitTextFile(ExistingFile::Replace);
  });
  EXPECT_EQ(denied.at("errors"), "70 ");
  fs::create_directory("locked");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  const auto folder_denied = errors_in_child({.as_nobody = true}, [] { CreateFolder("locked/made"); });
  EXPECT_EQ(folder_denied.at("errors"), std::to_string(kErrorFolderDenied) + " ");
  EXPECT_FALSE(fs::exists("locked/made"));
  fs::permissions("locked", fs::perms::owner_all);
  fs::remove("locked");
  EXPECT_EQ(ReadBytes("old.txt"), "old\r\n");
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"});
}

// Fills the file system at "disk" but for two pages: room for a part of a
// file.
void FillAllButTwoPages() {
  std::ofstream("disk/room", std::ios::binary) << std::string(8192, 'x');
  const int fd = ::open("disk/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const std::string block(4096, 'x');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
  fs::remove("disk/room");
}

// The new file of a write that fails is gone, with the disk space it took,
// by the time the error is reported: while its message waits for a key it
// would hold the space of a full disk, or of the next file the user
// saves, and for good if the program ended there. Each report of the error
// (the failed line, the lines after it, the commit) finds the folder and
// the disk as they were before the file was opened, on a file system of
// the test's own.
TEST_F(FilesTest, ANewFileThatCannotBeWrittenIsGoneWithItsSpaceWhenTheErrorIsReported) {
  struct Case {
    const char* name;
    long file_size_limit;   // below the room left on the disk, or none
    platform::internal::FileSystemSeams seams;
  };
  const Case cases[] = {
      {"a full disk", -1, {}},
      {"a full disk, new files named from the start", -1, {.named_new_files = true}},
      {"a file-size limit", 4096, {}},
      {"a file-size limit, new files named from the start", 4096, {.named_new_files = true}},
  };
  fs::create_directory("disk");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto report = child_test::RunInChild(
        {.file_size_limit = c.file_size_limit,
         .prepare = [] { return child_test::MountPrivateTmpfs({"disk", "size=64k", FillAllButTwoPages}); }},
        [&c](child_test::Report& out) {
          // The names in the folder and the free blocks of its disk.
          static const auto state = [] {
            struct statvfs disk {};
            ::statvfs("disk", &disk);
            std::string names;
            for (const fs::directory_entry& entry : fs::directory_iterator("disk")) names += entry.path().filename().string() + " ";
            return names + "| " + std::to_string(disk.f_bfree) + " blocks free";
          };
          static std::string at_errors;
          InstallErrorRoutine([] {
            RecordError();
            at_errors += state() + "\n";
          });
          platform::internal::SetFileSystemSeams(c.seams);
          out["before"] = state();
          g_errors.clear();
          OpenTextFile("disk/save.txt", FileMode::Replace);
          for (int line = 0; line < 20; ++line) WriteTextLine(std::string(1000, '5'));
          CommitTextFile(ExistingFile::Keep);
          for (int16_t error : g_errors) out["errors"] += std::to_string(error) + " ";
          out["at each error"] = at_errors;
        });
    if (report.at("child").starts_with("skip: ")) GTEST_SKIP() << report.at("child").substr(6);
    ASSERT_EQ(report.at("child"), "done");
    const std::string number = std::to_string(c.file_size_limit < 0 ? kErrorDiskFull : kErrorFileTooLarge);
    std::istringstream errors(report.at("errors"));
    int count = 0;
    for (std::string error; errors >> error; ++count) EXPECT_EQ(error, number);
    EXPECT_GE(count, 3) << "the failed line, a line after it and the commit";
    std::istringstream states(report.at("at each error"));
    for (std::string state; std::getline(states, state); --count) EXPECT_EQ(state, report.at("before"));
    EXPECT_EQ(count, 0) << "the folder and the disk looked at for every error";
  }
}

// New files that were never put in place go, and nothing else: the one
// being written when the program ends at once, and those an earlier run
// left when it was killed before putting its new file in place, found at
// the next save. A leftover is told apart by more than its name: a plain
// file with one name and no lock, whose name carries its own inode number,
// or, under the first name a new file has where it cannot be made without
// one, that is empty as well. A file of the user's named like one, a file
// with a second name, and the file of a running save stay. None is ever put
// in the place of the file it was meant for.
TEST_F(FilesTest, NewFilesNeverPutInPlaceAreRemovedAndNothingElse) {
  WriteBytes("old.txt", "old\r\n");
  OpenTextFile("old.txt", FileMode::Replace);
  WriteTextLine("new");
  platform::RemoveUnfinishedFile();
  EXPECT_EQ(NamesHere(), std::vector<std::string>{"old.txt"});
  CloseTextFile();

  // A save killed while it writes leaves nothing where the new file has no
  // name; a named one stays for the next save to find.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "unnamed");
    const auto killed = child_test::RunInChild({}, [named](child_test::Report&) {
      platform::internal::SetFileSystemSeams({.named_new_files = named});
      OpenTextFile("old.txt", FileMode::Replace);
      WriteTextLine("complete");
      ::raise(SIGKILL);
    });
    EXPECT_EQ(killed.at("child"), "signal 9");
    EXPECT_EQ(NamesHere().size(), named ? 2u : 1u);
  }
  // A leftover cut short, named as the program names them, and one killed
  // before it had its inode's name.
  WriteBytes("cut-short", "5,3");
  const std::string cut_short = ".qorv-" + std::to_string(InodeOf("cut-short"));
  fs::rename("cut-short", cut_short);
  WriteBytes(".qorv-new-k1ll3d00", "");

  // The user's: the program's name form with a number that is not the
  // file's inode, the form of earlier versions, a leftover's form on a file
  // with a second name, and the file of a save that is running.
  WriteBytes("mine", "mine");
  const std::string mine = ".qorv-" + std::to_string(InodeOf("mine") + 1);
  fs::rename("mine", mine);
  WriteBytes(".qorv-aaaaaa", "user");
  WriteBytes(".qorv-x", "user");
  // The first-name form: with content, too short, with a capital.
  WriteBytes(".qorv-new-abcd1234", "user");
  WriteBytes(".qorv-new-abc", "");
  WriteBytes(".qorv-new-abcD1234", "");
  WriteBytes("linked", "two names");
  const std::string linked = ".qorv-" + std::to_string(InodeOf("linked"));
  fs::create_hard_link("linked", linked);
  WriteBytes("held", "running");
  const std::string held_name = ".qorv-" + std::to_string(InodeOf("held"));
  fs::rename("held", held_name);
  const int held = ::open(held_name.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // A running save's first name, empty and locked.
  WriteBytes(".qorv-new-runn1ng0", "");
  const int running = ::open(".qorv-new-runn1ng0", O_RDONLY);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  const std::vector<std::string> users = {".qorv-aaaaaa", ".qorv-x", ".qorv-new-abcd1234", held_name, linked, mine};
  const std::vector<std::string> empty_ones = {".qorv-new-abc", ".qorv-new-abcD1234", ".qorv-new-runn1ng0"};

  OpenTextFile("other.txt", FileMode::Replace);
  WriteTextLine("other");
  CommitTextFile(ExistingFile::Keep);
  ::close(held);
  ::close(running);
  EXPECT_TRUE(g_errors.empty());
  std::vector<std::string> expected = users;
  expected.insert(expected.end(), empty_ones.begin(), empty_ones.end());
  for (const char* name : {"linked", "old.txt", "other.txt"}) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesHere(), expected);
  EXPECT_EQ(ReadBytes("old.txt"), "old\r\n");
  EXPECT_EQ(ReadBytes("other.txt"), "other\r\n");
  for (const std::string& name : users) EXPECT_NE(ReadBytes(name), "") << name;
}

// Two programs that save into one folder at once: the second's look for
// the new files of killed saves never takes the first's new file for one,
// while it is written or while it waits for the user's answer to a file
// that appeared, however the file system makes new files.
TEST_F(FilesTest, TwoSavesIntoOneFolderAtOnceLeaveEachOthersNewFileAlone) {
  struct Case {
    const char* name;
    platform::internal::FileSystemSeams seams;
    bool waits_for_answer;   // else the second saves while the first is written
  };
  const Case cases[] = {
      {"new files named from the start, while written", {.named_new_files = true}, false},
      {"new files named from the start, waiting", {.named_new_files = true}, true},
      {"new files named at the end, waiting", {}, true},
      {"new files copied to a named one at the end, waiting", {.unnamed_files_unnameable = true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_errors.clear();
    fs::remove("first.txt");
    fs::remove("second.txt");
    // The second program, started before the first opens its file, saves
    // when a byte comes and reports its errors.
    int go[2];
    int done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
      ::close(go[1]);
      ::close(done[0]);
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) ::_exit(1);
      g_errors.clear();
      OpenTextFile("second.txt", FileMode::Replace);
      WriteTextLine("second");
      CommitTextFile(ExistingFile::Keep);
      std::string errors;
      for (int16_t error : g_errors) errors += std::to_string(error) + " ";
      const bool reported = ::write(done[1], errors.data(), errors.size()) == static_cast<ssize_t>(errors.size());
      ::_exit(reported ? 0 : 1);
    }
    ::close(go[0]);
    ::close(done[1]);

    platform::internal::SetFileSystemSeams(c.seams);
    OpenTextFile("first.txt", FileMode::Replace);
    WriteTextLine("first");
    if (c.waits_for_answer) {
      WriteBytes("first.txt", "appeared\r\n");
      EXPECT_EQ(CommitTextFile(ExistingFile::Keep), CommitResult::FileAppeared);
    }
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    const std::string second_errors = child_test::ReadToEnd(done[0]);
    int status = 0;
    ::waitpid(second, &status, 0);
    if (!c.waits_for_answer) WriteTextLine("first, on");
    EXPECT_EQ(CommitTextFile(ExistingFile::Replace), CommitResult::Done);
    platform::internal::ResetFileSeams();

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(second_errors, "");
    EXPECT_TRUE(g_errors.empty()) << g_errors.front();
    EXPECT_EQ(ReadBytes("first.txt"), c.waits_for_answer ? "first\r\n" : "first\r\nfirst, on\r\n");
    EXPECT_EQ(ReadBytes("second.txt"), "second\r\n");
    EXPECT_EQ(NamesHere(), (std::vector<std::string>{"first.txt", "second.txt"}));
  }
}

// Saves killed at any moment, on file systems of every kind the program
// knows: the file they replace is always whole, the old content or the
// new, and after the next save no new file of theirs is left.
TEST_F(FilesTest, SavesKilledAtAnyMomentLeaveTheFileWholeAndNothingBehind) {
  const std::string old_content = "old\r\n";
  std::string new_content;
  for (int line = 0; line < 200; ++line) new_content += "5,3, , ,7, , , , \r\n";
  struct Kind {
    const char* name;
    platform::internal::FileSystemSeams seams;
  };
  const Kind kinds[] = {
      {"new files without a name", {}},
      {"new files that cannot be named at the end", {.unnamed_files_unnameable = true}},
      {"new files named from the start", {.named_new_files = true}},
      {"no rename that refuses to replace", {.named_new_files = true, .no_replace_refused_with = EINVAL}},
      {"nor hard links", {.named_new_files = true, .no_replace_refused_with = EINVAL, .hard_links_refused = true}},
  };
  std::mt19937 random(20240611);
  int torn = 0;
  int leftovers = 0;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (int kill = 0; kill < 60; ++kill) {
      WriteBytes("keep.sud", old_content);
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        platform::internal::SetFileSystemSeams(kind.seams);
        // Saves over and over; the first byte says the saving has begun.
        for (bool first = true;; first = false) {
          OpenTextFile("keep.sud", FileMode::Replace);
          if (first && ::write(ready[1], "x", 1) != 1) ::_exit(1);
          for (int line = 0; line < 200; ++line) WriteTextLine("5,3, , ,7, , , , ");
          CommitTextFile(ExistingFile::Replace);
        }
      }
      ::close(ready[1]);
      char byte = 0;
      ASSERT_EQ(::read(ready[0], &byte, 1), 1);
      ::close(ready[0]);
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      const std::string content = ReadBytes("keep.sud");
      if (content != old_content && content != new_content) ++torn;
      leftovers += static_cast<int>(NamesHere().size()) - 1;
    }
    platform::internal::SetFileSystemSeams(kind.seams);
    OpenTextFile("other.sud", FileMode::Replace);
    WriteTextLine("other");
    EXPECT_EQ(CommitTextFile(ExistingFile::Keep), CommitResult::Done);
    platform::internal::ResetFileSeams();
    EXPECT_EQ(NamesHere(), (std::vector<std::string>{"keep.sud", "other.sud"}));
    fs::remove("other.sud");
  }
  EXPECT_EQ(torn, 0);
  EXPECT_GT(leftovers, 0) << "no kill met a named new file: the kills came too early or too late";
  EXPECT_TRUE(g_errors.empty());
}

// A pipe, a device or a folder, or a link to one, is never waited on nor
// replaced: only a regular file is opened, in every mode, and the path tests
// tell a plain file from the rest.
TEST_F(FilesTest, OnlyARegularFileIsOpened) {
  ASSERT_EQ(::mkfifo("pipe.sud", 0666), 0);
  fs::create_symlink("/dev/zero", "zero.sud");
  fs::create_symlink("pipe.sud", "to-pipe.sud");
  fs::create_directory("folder.sud");
  WriteBytes("plain.sud", "x");
  fs::create_symlink("plain.sud", "to-plain.sud");
  for (const char* name : {"pipe.sud", "zero.sud", "to-pipe.sud", "folder.sud"}) {
    for (const FileMode mode : {FileMode::Read, FileMode::Replace}) {
      SCOPED_TRACE(std::string(name) + " mode " + std::to_string(static_cast<int>(mode)));
      // A child, for an open that would hang.
      const auto report = child_test::RunInChild({}, [name, mode](child_test::Report& out) {
        OpenTextFile(name, mode);
        WriteTextLine("x");
        CommitTextFile(ExistingFile::Replace);
        for (int16_t error : g_errors) out["errors"] += std::to_string(error) + " ";
      });
      EXPECT_EQ(report.at("child"), "done");
      EXPECT_EQ(report.at("errors"), "75 52 52 ");
    }
    EXPECT_EQ(PathIsPlainFile(name), 0) << name;
  }
  EXPECT_EQ(fs::status("pipe.sud").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink("zero.sud"));
  EXPECT_TRUE(fs::is_directory("folder.sud"));
  EXPECT_EQ(PathIsPlainFile("plain.sud"), -1);
  EXPECT_EQ(PathIsPlainFile("to-plain.sud"), -1);
  EXPECT_EQ(PathIsPlainFile("nothing.sud"), 0);
}

TEST_F(FilesTest, BinaryAndOddFilesDoNotHurt) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 256 == 26 ? 0 : (i * 7919) % 256));
  WriteBytes("noise.bin", bytes);
  OpenTextFile("noise.bin", FileMode::Read);
  std::string value;
  int reads = 0;
  while (AtEndOfFile() == 0 && reads < 1000000) {
    ReadTextField(value);
    ++reads;
  }
  EXPECT_EQ(AtEndOfFile(), -1);
  CloseTextFile();
}

// ---- What a save asks of the system, as strace sees it --------------------

// Runs `arguments` (the first found in PATH) in the working folder with its
// output and errors into `output`: its exit status, 127 when it could not
// be started, 128 and the number of a signal that ended it.
int RunProgram(const std::vector<std::string>& arguments, std::string& output) {
  const std::string output_file = (fs::current_path() / "program-output").string();
  const pid_t pid = ::fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    const int fd = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(127);
    // LeakSanitizer does not work in a program that is traced.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "").append("detect_leaks=0").c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ifstream in(output_file, std::ios::binary);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(output_file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Why strace cannot show here what a program asks of the system: "" when
// it can.
std::string WhyStraceCannotWatch() {
  std::string output;
  const int status = RunProgram({"strace", "-qq", "-o", "/dev/null", "true"}, output);
  if (status == 127) return "strace is not installed";
  if (status != 0) return "strace cannot trace a program here (ptrace refused?): " + output;
  return "";
}

// One save by save-file with `arguments`, in the working folder, under
// strace: the calls that succeeded, one a line, with the path of each
// descriptor; the exit status of save-file and what it and strace wrote.
struct TracedSave {
  int status = -1;
  std::string output;
  std::vector<std::string> calls;
};
TracedSave TraceSave(const std::vector<std::string>& arguments) {
  const std::string log = (fs::current_path() / "strace-log").string();
  std::vector<std::string> command = {
      "strace", "-qq", "-z", "-y", "-o", log, "-e",
      "trace=openat,open,creat,write,pwrite64,fsync,fdatasync,fchmod,fchown,rename,renameat,renameat2,link,linkat",
      QORV_SAVE_FILE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  TracedSave save;
  save.status = RunProgram(command, save.output);
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) save.calls.push_back(line);
  fs::remove(log);
  return save;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The path strace shows for the descriptor a call begins with ("" for none).
std::string DescriptorPath(const std::string& call) {
  static const std::regex descriptor(R"(^[a-z0-9_]+\(\d+<([^>]*)>)");
  std::smatch match;
  return std::regex_search(call, match, descriptor) ? match[1].str() : "";
}

// The names a call passes, in order.
std::vector<std::string> QuotedNames(const std::string& call) {
  static const std::regex quoted(R"q("((?:[^"\\]|\\.)*)")q");
  std::vector<std::string> names;
  for (auto at = std::sregex_iterator(call.begin(), call.end(), quoted); at != std::sregex_iterator(); ++at) {
    names.push_back((*at)[1].str());
  }
  return names;
}

// The steps of a save that make it last, as `calls` took them, for the file
// that ended at `target`: "W" bytes written into it (a run of writes once),
// "S" it synced, "P" it put at `target`, "F" the folder of `target` synced.
std::string SaveSteps(const std::vector<std::string>& calls, const std::string& target) {
  struct stat placed {};
  if (::stat(target.c_str(), &placed) != 0) return "no file at " + target;
  const std::string inode = std::to_string(placed.st_ino);
  const std::string folder = fs::canonical(fs::path(target).parent_path()).string();
  // Before it is put in place the file is unnamed ("#<inode>" to strace),
  // or has a hidden name after its inode.
  const auto is_the_file = [&inode](const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return name == "#" + inode || name == ".qorv-" + inode || name.starts_with(".qorv-" + inode + "-");
  };
  std::string steps;
  for (const std::string& call : calls) {
    const std::string name = call.substr(0, call.find('('));
    const std::string path = DescriptorPath(call);
    std::string step;
    if ((name == "write" || name == "pwrite64") && is_the_file(path)) step = "W";
    if ((name == "fsync" || name == "fdatasync") && is_the_file(path)) step = "S";
    if ((name == "fsync" || name == "fdatasync") && path == folder) step = "F";
    const std::vector<std::string> names = QuotedNames(call);
    if ((name.starts_with("rename") || name.starts_with("link")) && names.size() == 2 && names[1] == target) step = "P";
    if (!step.empty() && !(step == "W" && steps.ends_with("W"))) steps += step;
  }
  return steps;
}

// A save's new file is on the disk before it takes the place of the file
// it replaces, or of none, so that no crash can leave a part of it under
// that name; and the folder is synced after that, so that the name stays
// the new file's. Seen in what the save asks of the system, on file systems
// of each kind the saves know.
TEST_F(FilesTest, ASavedFileIsOnTheDiskBeforeItTakesItsPlaceAndTheFolderAfter) {
  if (const std::string why = WhyStraceCannotWatch(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool replaces;
  };
  const Case cases[] = {
      {"unnamed new files, over a file", {}, true},
      {"unnamed new files, a new name", {"--new"}, false},
      {"new files named from the start, over a file", {"--named"}, true},
      {"new files named from the start, a new name", {"--named", "--new"}, false},
      {"unnamed new files copied to a named one, over a file", {"--unnameable"}, true},
      {"unnamed new files copied to a named one, a new name", {"--unnameable", "--new"}, false},
  };
  fs::create_directory("Sud_Data");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("Sud_Data/save.sud");
    if (c.replaces) WriteBytes("Sud_Data/save.sud", "old\r\n");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"Sud_Data/save.sud", "5,3, , ,7, , , , ", "6, , ,1,9,5, , , "});
    const TracedSave save = TraceSave(arguments);
    ASSERT_EQ(save.status, 0) << save.output;
    EXPECT_EQ(ReadBytes("Sud_Data/save.sud"), "5,3, , ,7, , , , \r\n6, , ,1,9,5, , , \r\n");
    EXPECT_EQ(SaveSteps(save.calls, "Sud_Data/save.sud"), "WSPF") << Joined(save.calls);
    EXPECT_EQ(NamesHere(), (std::vector<std::string>{"Sud_Data"}));
  }
}

// Where the user may not give the new file the group of the file it
// replaces, the file is never open to its own group for more than to the
// others: not when it is made, not at any change, not in the end. Seen in
// the modes the save gives it, on file systems of each kind the saves know.
TEST_F(FilesTest, ANewFileInAnotherGroupIsNeverOpenToThatGroupBeyondTheOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as a user who does not own the files";
  if (const std::string why = WhyStraceCannotWatch(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* name;
    mode_t mode;
    mode_t expected;
  };
  const Case cases[] = {{"0640", 0640, 0600}, {"0664", 0664, 0644}, {"0674", 0674, 0644}};
  fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::create_directory("Sud_Data");
  ASSERT_EQ(::chown("Sud_Data", child_test::kNobody, child_test::kNobody), 0);
  // The mode a new file is made with, or given.
  static const std::regex mode_given(R"(^(?:(?:openat|open|creat)\(.*(?:O_CREAT|O_TMPFILE)|fchmod\().*, (0[0-7]+)\) = )");
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--named"}, std::vector<std::string>{"--unnameable"}}) {
    SCOPED_TRACE(options.empty() ? "unnamed new files" : options[0]);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The user's own file, in a group the user is not in.
      WriteBytes("Sud_Data/save.sud", "old\r\n");
      ASSERT_EQ(::chown("Sud_Data/save.sud", child_test::kNobody, 0), 0);
      ASSERT_EQ(::chmod("Sud_Data/save.sud", c.mode), 0);
      std::vector<std::string> arguments = {"--as", "65534:65534"};
      arguments.insert(arguments.end(), options.begin(), options.end());
      arguments.insert(arguments.end(), {"Sud_Data/save.sud", "5,3, , ,7, , , , "});
      const TracedSave save = TraceSave(arguments);
      ASSERT_EQ(save.status, 0) << save.output;
      std::vector<std::string> modes;
      for (const std::string& call : save.calls) {
        std::smatch match;
        if (std::regex_search(call, match, mode_given)) modes.push_back(match[1].str());
      }
      EXPECT_GE(modes.size(), 2u) << "made with a mode and given one" << Joined(save.calls);
      for (const std::string& given : modes) {
        const mode_t mode = static_cast<mode_t>(std::stoul(given, nullptr, 8));
        EXPECT_EQ((mode & S_IRWXG) & ~((mode & S_IRWXO) << 3), 0u) << given << " in\n" << Joined(save.calls);
      }
      struct stat saved {};
      ASSERT_EQ(::stat("Sud_Data/save.sud", &saved), 0);
      EXPECT_EQ(saved.st_mode & 07777, c.expected);
      EXPECT_EQ(saved.st_gid, child_test::kNobody);
    }
  }
}

// ---- The listing and the other commands -----------------------------------

std::vector<std::string> Listed(const std::string& pattern) {
  fs::remove("templist.txt");
  EXPECT_EQ(RunCommandLine({CommandLine::Action::ListFolder, "Sud_Data", pattern, "templist.txt"}), CommandResult::Done);
  std::vector<std::string> names;
  std::ifstream in("templist.txt");
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

TEST_F(FilesTest, ListingMatchesOnlyNamesInsideTheFolder) {
  fs::create_directory("Sud_Data");
  fs::create_directory("Sud_Data/sub.sud");
  for (const char* name : {"b.SUD", "a.sud", "c.txt", "x&y.sud", "q.sud"}) WriteBytes(std::string("Sud_Data/") + name, "");
  WriteBytes("outside.sud", "");
  struct ListCase {
    const char* pattern;
    std::vector<std::string> names;
  };
  const ListCase cases[] = {
      {"*.sud", {"a.sud", "b.SUD", "q.sud", "x&y.sud"}},
      {"*", {"a.sud", "b.SUD", "c.txt", "q.sud", "x&y.sud"}},
      {"a*", {"a.sud"}},
      {"*.t*t", {"c.txt"}},
      {"x&y.sud", {"x&y.sud"}},
      {"?.sud", {}},
      {"*.sud & del *", {}},
      {"*.sud | cat", {}},
      {"*.sud > out", {}},
      {"..\\*.sud", {}},
      {"../*.sud", {}},
      {"..", {}},
      {"sub.sud", {}},
      {"", {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Listed(c.pattern), c.names);
  }
  EXPECT_FALSE(fs::exists("out"));
  EXPECT_FALSE(fs::exists("Sud_Data/out"));
  EXPECT_TRUE(g_errors.empty());
}

// Names are typed and shown in the program's 8-bit characters and are UTF-8
// on the disk, so other programs read them; a name on the disk that is not
// UTF-8 is listed for the viewer with a replacement character, and is never
// taken for a typed one.
TEST_F(FilesTest, NamesAreUtf8OnTheDisk) {
  struct Case {
    std::string typed;    // as the program holds it
    std::string on_disk;
  };
  const Case cases[] = {
      {"caf\xE9.txt", "caf\xC3\xA9.txt"},       // Latin-1 letter
      {"\x80uro.txt", "\xE2\x82\xACuro.txt"},    // where Windows-1252 differs from Latin-1
      {"x\x81.txt", "x\xC2\x81.txt"},            // a byte Windows-1252 leaves undefined
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_disk);
    OpenTextFile(c.typed, FileMode::Replace);
    WriteTextLine("x");
    CommitTextFile(ExistingFile::Keep);
    EXPECT_TRUE(fs::exists(c.on_disk));
    EXPECT_EQ(PathIsFile(c.typed), -1);
    OpenTextFile(c.typed, FileMode::Read);
    std::string line;
    ReadTextLine(line);
    CloseTextFile();
    EXPECT_EQ(line, "x");
    std::string upper = c.typed;
    for (char& ch : upper) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    EXPECT_EQ(FileNameIgnoringCase(".", upper), c.typed);
    EXPECT_EQ(HostNameLength(c.typed), c.on_disk.size());
  }
  EXPECT_TRUE(g_errors.empty());

  fs::create_directory("Sud_Data");
  for (const char* name : {"caf\xC3\xA9.sud", "bad\xFF.sud", "\xCE\xB1.sud"}) WriteBytes(std::string("Sud_Data/") + name, "");
  EXPECT_EQ(Listed("*.sud"), (std::vector<std::string>{"bad\xEF\xBF\xBD.sud", "caf\xC3\xA9.sud", "\xCE\xB1.sud"}));
  EXPECT_EQ(Listed("caf\xE9*"), std::vector<std::string>{"caf\xC3\xA9.sud"});
  EXPECT_EQ(FileNameIgnoringCase("Sud_Data", "bad\xFF.sud"), "");
  EXPECT_EQ(PathIsFile("Sud_Data/bad\xFF.sud"), 0);
}

// The listing goes only into a new file the program makes itself, and only
// that file is shown and removed: a link or a file already under the
// listing's name is left exactly as it was (the listing is not written),
// and a file that comes to stand under the name afterwards is not the
// program's to show or remove.
TEST_F(FilesTest, TheListingFileIsOnlyEverTheProgramsOwn) {
  fs::create_directory("Sud_Data");
  WriteBytes("Sud_Data/a.sud", "");
  const CommandLine list{CommandLine::Action::ListFolder, "Sud_Data", "*.sud", "templist.txt"};
  const CommandLine show{CommandLine::Action::ShowInViewer, "", "", "templist.txt"};
  const CommandLine remove{CommandLine::Action::DeleteFile, "", "", "templist.txt"};

  EXPECT_EQ(RunCommandLine(list), CommandResult::Done);
  EXPECT_EQ(ReadBytes("templist.txt"), "a.sud\n");
  EXPECT_EQ(RunCommandLine(show), CommandResult::Done);
  EXPECT_EQ(headless::ViewerRequests(), std::vector<std::string>{"templist.txt"});
  EXPECT_EQ(RunCommandLine(remove), CommandResult::Done);
  EXPECT_FALSE(fs::exists("templist.txt"));

  WriteBytes("elsewhere.txt", "the user's\n");
  struct Planted {
    const char* name;
    void (*plant)();
  };
  const Planted cases[] = {
      {"a link to a file", [] { fs::create_symlink("elsewhere.txt", "templist.txt"); }},
      {"a link to nothing", [] { fs::create_symlink("nothing.txt", "templist.txt"); }},
      {"a plain file", [] { WriteBytes("templist.txt", "the user's list\n"); }},
      {"a folder", [] { fs::create_directory("templist.txt"); }},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    const fs::file_status before = fs::symlink_status("templist.txt");
    EXPECT_EQ(RunCommandLine(list), CommandResult::NameTaken);
    EXPECT_EQ(RunCommandLine(show), CommandResult::Failed);
    EXPECT_EQ(RunCommandLine(remove), CommandResult::Failed);
    EXPECT_EQ(fs::symlink_status("templist.txt").type(), before.type());
    if (fs::is_regular_file(fs::symlink_status("templist.txt"))) {
      EXPECT_EQ(ReadBytes("templist.txt"), "the user's list\n");
    }
    EXPECT_EQ(ReadBytes("elsewhere.txt"), "the user's\n");
    EXPECT_FALSE(fs::exists("nothing.txt"));
    fs::remove("templist.txt");
  }
  EXPECT_EQ(headless::ViewerRequests().size(), 1u);

  // Made by the program, then replaced by a file of someone else's.
  EXPECT_EQ(RunCommandLine(list), CommandResult::Done);
  fs::remove("templist.txt");
  WriteBytes("templist.txt", "someone else's\n");
  EXPECT_EQ(RunCommandLine(show), CommandResult::Failed);
  EXPECT_EQ(RunCommandLine(remove), CommandResult::Failed);
  EXPECT_EQ(ReadBytes("templist.txt"), "someone else's\n");
  EXPECT_EQ(headless::ViewerRequests().size(), 1u);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(FilesTest, EndProgramClosesTheOpenFile) {
  WriteBytes("w.txt", "x");
  OpenTextFile("w.txt", FileMode::Replace);
  EXPECT_THROW(EndProgram(), headless::ProgramEnded);
  OpenTextFile("w.txt", FileMode::Read);
  EXPECT_TRUE(g_errors.empty());
}

}  // namespace
}  // namespace qorv
