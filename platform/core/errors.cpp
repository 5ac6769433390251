// Numbered errors. A failing operation raises its number and then does
// nothing more; the program's error routine decides whether the failing
// routine goes on with its next step (it returns) or everything running is
// abandoned (it throws ReturnToMainMenu through AbandonRunningRoutines).
#include <array>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/platform.h"

namespace qorv {
namespace {

ErrorRoutine g_routine = nullptr;
bool g_routine_running = false;
int16_t g_last_error = 0;

// The box's text of each number, as the system names the error.
constexpr auto kErrorTexts = std::to_array<std::pair<int16_t, const char*>>({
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
});

std::string ErrorText(int16_t number) {
  for (const auto& [code, text] : kErrorTexts) {
    if (code == number) return text;
  }
  return "Unprintable error";
}

// The routine may itself fail; while it runs, errors go to the box instead.
class RoutineRunning {
 public:
  RoutineRunning() { g_routine_running = true; }
  ~RoutineRunning() { g_routine_running = false; }
  RoutineRunning(const RoutineRunning&) = delete;
  RoutineRunning& operator=(const RoutineRunning&) = delete;
};

}  // namespace

void InstallErrorRoutine(ErrorRoutine routine) { g_routine = routine; }

void RaiseError(int16_t number) {
  g_last_error = number;
  HandleError();
}

void HandleError() {
  if (g_routine != nullptr && !g_routine_running) {
    RoutineRunning running;
    g_routine();
    return;
  }
  const std::string message = "Error " + std::to_string(g_last_error) + ": " + ErrorText(g_last_error) +
                              ".\nContinue?";
  if (!platform::CurrentBackend().AskToContinue(message)) EndProgram();
}

int16_t LastErrorCode() { return g_last_error; }

bool CheckIndex(int index, int upper) {
  if (index >= 0 && index <= upper) return true;
  RaiseError(kErrorSubscript);
  return false;
}

void AbandonRunningRoutines() { throw ReturnToMainMenu{}; }

}  // namespace qorv

namespace qorv::platform::internal {

void ResetErrors() {
  g_routine = nullptr;
  g_routine_running = false;
  g_last_error = 0;
}

}  // namespace qorv::platform::internal
