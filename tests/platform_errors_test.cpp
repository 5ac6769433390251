// Numbered errors: the error routine either lets the failing routine go on
// or abandons everything back to the main menu; errors it cannot take go to
// the platform's own box.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "model/text.h"
#include "platform/core/file_seams.h"
#include "platform/platform.h"
#include "support/entry_sandbox.h"
#include "support/fixture.h"

namespace qorv {
namespace {

class ErrorsTest : public HeadlessTest {};

std::vector<int16_t> g_seen;

void ResumingRoutine() { g_seen.push_back(LastErrorCode()); }

void AbandoningRoutine() {
  g_seen.push_back(LastErrorCode());
  AbandonRunningRoutines();
}

// The routine itself fails, as the real one may while it shows its message.
void FailingRoutine() {
  g_seen.push_back(LastErrorCode());
  if (g_seen.size() == 1) MoveTextCursor(99, 1);
}

// A routine of the program: two steps, the first of which may fail.
std::vector<std::string> g_steps;
void TwoSteps() {
  g_steps.clear();
  MoveTextCursor(0, 0);
  g_steps.push_back("second");
}

TEST_F(ErrorsTest, AResumingRoutineLetsTheFailingRoutineGoOn) {
  g_seen.clear();
  InstallErrorRoutine(ResumingRoutine);
  TwoSteps();
  EXPECT_EQ(g_seen, std::vector<int16_t>{5});
  EXPECT_EQ(g_steps, std::vector<std::string>{"second"});
  // Still installed for the next error.
  RaiseError(53);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{5, 53}));
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

TEST_F(ErrorsTest, AnAbandoningRoutineUnwindsToTheMenuLoopAndStaysInForce) {
  g_seen.clear();
  InstallErrorRoutine(AbandoningRoutine);
  g_steps = {"untouched"};
  EXPECT_THROW(TwoSteps(), ReturnToMainMenu);
  EXPECT_TRUE(g_steps.empty());
  // The routine is not stuck as "running": the next error reaches it again.
  EXPECT_THROW(RaiseError(9), ReturnToMainMenu);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{5, 9}));
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
}

TEST_F(ErrorsTest, AnErrorInsideTheRoutineGoesToTheBox) {
  g_seen.clear();
  InstallErrorRoutine(FailingRoutine);
  RaiseError(62);
  EXPECT_EQ(g_seen, std::vector<int16_t>{62});
  ASSERT_EQ(headless::ErrorBoxMessages().size(), 1u);
  const std::string message = headless::ErrorBoxMessages()[0];
  EXPECT_NE(message.find("5"), std::string::npos) << message;
  EXPECT_NE(message.find("Continue?"), std::string::npos) << message;
  EXPECT_EQ(LastErrorCode(), 5);
  // After the box the routine takes errors again.
  RaiseError(53);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{62, 53}));
}

TEST_F(ErrorsTest, BeforeARoutineIsInstalledTheBoxAsks) {
  MoveTextCursor(50, 1);
  ASSERT_EQ(headless::ErrorBoxMessages().size(), 1u);
  EXPECT_NE(headless::ErrorBoxMessages()[0].find("Error 5"), std::string::npos);
  EXPECT_EQ(LastErrorCode(), 5);
  headless::SetErrorBoxAnswer(false);
  EXPECT_THROW(RaiseError(75), headless::ProgramEnded);
  headless::Start();   // forgets the routine, the answer and the messages
  EXPECT_TRUE(headless::ErrorBoxMessages().empty());
  EXPECT_EQ(LastErrorCode(), 0);
  MoveTextCursor(50, 1);
  EXPECT_EQ(headless::ErrorBoxMessages().size(), 1u);
}

// Before the error routine is installed, every number the program raises is
// named in the box by its own text; a number the program never raises by
// that of no error.
TEST_F(ErrorsTest, TheBoxNamesEveryErrorNumberByItsText) {
  struct Case {
    int16_t number;
    const char* text;
  };
  const Case cases[] = {
      {kErrorIllegalCall, "Illegal function call"},
      {kErrorSubscript, "Subscript out of range"},
      {kErrorBadFileNumber, "Bad file name or number"},
      {kErrorFileNotFound, "File not found"},
      {kErrorBadFileMode, "Bad file mode"},
      {kErrorFileAlreadyOpen, "File already open"},
      {kErrorFolderNameTaken, "File already exists"},
      {kErrorDiskFull, "Disk full"},
      {kErrorPastEndOfFile, "Input past end of file"},
      {kErrorBadFileName, "Bad file name"},
      {kErrorDeviceUnavailable, "Device unavailable"},
      {kErrorPermissionDenied, "Permission denied"},
      {kErrorAccess, "Path/File access error"},
      {kErrorPathNotFound, "Path not found"},
      {kErrorFolderDenied, "Permission denied"},
      {kErrorFolderNotCreated, "Path/File access error"},
      {kErrorReadOnlyDisk, "Read-only file system"},
      {kErrorQuotaExceeded, "Disk quota exceeded"},
      {kErrorFileTooLarge, "File size limit reached"},
      {kErrorNameTooLong, "File name too long"},
      {kErrorDiskWrite, "Disk write error"},
      {kErrorGeneral, "General error"},
      {13, "Unprintable error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    headless::Start();
    RaiseError(c.number);
    EXPECT_EQ(headless::ErrorBoxMessages(),
              std::vector<std::string>{"Error " + std::to_string(c.number) + ": " + c.text + ".\nContinue?"});
    EXPECT_EQ(LastErrorCode(), c.number);
  }
}

TEST_F(ErrorsTest, IndexChecksRaiseError9) {
  g_seen.clear();
  InstallErrorRoutine(ResumingRoutine);
  const struct {
    int index;
    int upper;
    bool inside;
  } cases[] = {{0, 9, true}, {9, 9, true}, {10, 9, false}, {-1, 9, false}, {-32768, 3000, false}};
  for (const auto& c : cases) {
    g_seen.clear();
    EXPECT_EQ(CheckIndex(c.index, c.upper), c.inside) << c.index;
    EXPECT_EQ(g_seen.size(), c.inside ? 0u : 1u) << c.index;
  }
  g_seen.clear();
  Grid.SetValue(10, 1, 7);     // outside: error 9, nothing inside changes
  const int16_t read = Grid(1, -1, 0);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(g_seen, (std::vector<int16_t>{9, 9}));
  EXPECT_EQ(LastErrorCode(), 9);
}

// ---- The file errors, each with the message the user sees ---------------

// What the user saw on status row 39 when the program stopped for `steps`'
// error, with the program's own error routine, in a fresh working folder;
// "abandoned" when the routine went back to the main menu.
struct Seen {
  std::string message;
  int16_t status = 0;
  bool abandoned = false;
};
Seen RunFileSteps(const std::function<void()>& steps) {
  TempWorkingFolder folder;
  entry_test::StartProgramForEntry();
  Seen seen;
  headless::SetResponder([&seen] {
    seen.message = TrimTrailingSpaces(headless::RowText(39)).substr(1);
    return std::string("\r");
  });
  try {
    steps();
  } catch (const ReturnToMainMenu&) {
    seen.abandoned = true;
  }
  seen.status = StatusCode;
  CloseTextFile();
  return seen;
}

struct FileErrorCase {
  const char* name;
  std::function<void()> steps;
  int16_t status;          // 999: a number without a message of its own
  std::string message;
};

const std::string kInvalidFolder = " Invalid Drive or Directory.";
const std::string kNameTooLong = " File name too long for this folder.";

void ExpectSeen(const FileErrorCase& c) {
  SCOPED_TRACE(c.name);
  const Seen seen = RunFileSteps(c.steps);
  EXPECT_EQ(seen.message, c.message);
  EXPECT_EQ(seen.status, c.status);
  EXPECT_EQ(seen.abandoned, c.status == kStatusGeneralError) << "a number with a message lets the routine go on";
}

// The errors of a missing folder and of a name too long, met for real.
TEST_F(ErrorsTest, FileErrorsMetForRealShowTheirMessages) {
  const std::string too_long(256, 'n');
  const std::vector<FileErrorCase> cases = {
      {"ENOENT: the folder removed while the new file was written",
       [] {
         std::filesystem::create_directory("Sud_Data");
         OpenTextFile("Sud_Data/a.sud", FileMode::Replace);
         WriteTextLine("1,2,3");
         std::filesystem::remove_all("Sud_Data");
         CommitTextFile(ExistingFile::Keep);
       },
       kErrorPathNotFound, kInvalidFolder},
      {"ENOENT: no such folder", [] { OpenTextFile("gone/a.sud", FileMode::Replace); }, kErrorPathNotFound, kInvalidFolder},
      {"ENOTDIR: a file in the folder's place",
       [] {
         entry_test::WriteBytes("Sud_Data", "x");
         OpenTextFile("Sud_Data/a.sud", FileMode::Replace);
       },
       kErrorPathNotFound, kInvalidFolder},
      {"ENAMETOOLONG: opened to be read", [too_long] { OpenTextFile(too_long, FileMode::Read); }, kErrorNameTooLong,
       kNameTooLong},
      {"a name too long to be replaced", [too_long] { OpenTextFile(too_long, FileMode::Replace); }, kErrorNameTooLong,
       kNameTooLong},
  };
  for (const FileErrorCase& c : cases) ExpectSeen(c);
}

// Every error the file code maps, handed to the real mapping by the
// platform's seam as the system would give it (the ones a test machine
// cannot produce, a quota among them, this way only): its number, and its
// message on the screen. A number without a message of its own goes back to
// the main menu.
TEST_F(ErrorsTest, EveryMappedWriteErrorShowsItsMessage) {
  const std::string denied = " Access denied - protected file/folder.";
  struct Case {
    const char* name;
    int error;
    int16_t status;
    std::string message;
  };
  const Case cases[] = {
      {"EACCES", EACCES, 70, denied},
      {"EPERM", EPERM, 70, denied},
      {"EBUSY", EBUSY, 70, denied},
      {"EROFS", EROFS, kErrorReadOnlyDisk, " Read-only file system - nothing can be saved there."},
      {"ENOSPC", ENOSPC, 61, " Disk full - the file was not written."},
      {"EDQUOT", EDQUOT, kErrorQuotaExceeded, " Disk quota exceeded - the file was not written."},
      {"EFBIG", EFBIG, kErrorFileTooLarge, " File size limit reached - the file was not written."},
      {"ENAMETOOLONG", ENAMETOOLONG, kErrorNameTooLong, kNameTooLong},
      {"ENOENT", ENOENT, kErrorPathNotFound, kInvalidFolder},
      {"ENOTDIR", ENOTDIR, kErrorPathNotFound, kInvalidFolder},
      {"EIO", EIO, kErrorDiskWrite, " Disk write error - the file was not written."},
      {"EXDEV", EXDEV, kStatusGeneralError, " General error - code  75" + std::string(30, ' ')},
  };
  for (const Case& c : cases) {
    ExpectSeen({c.name,
                [error = c.error] {
                  OpenTextFile("a.sud", FileMode::Replace);
                  platform::internal::SetFileSystemSeams({.next_write_error = error});
                  WriteTextLine("1,2,3");
                },
                c.status, TrimTrailingSpaces(c.message)});
  }
}

}  // namespace
}  // namespace qorv
