/*
 * Keeps one program-wide set of seams behind a mutex and routes the saves' rename, link, lock and
 * unlink calls through it, so a test can make them fail as a given file system or kernel would.
 * One-shot errors for the next write, sync or hidden-name removal are read and reset to 0 under
 * the lock, so each fires once. The other calls look at a copy taken under the lock.
 */
#include "platform/core/file_seams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

namespace qorv::platform::internal {

namespace {

struct SeamState {
  std::mutex mutex;
  FileSystemSeams seams;
};
// A function-local static, built on first use, so the state exists whenever any caller reaches it.
SeamState& Seams() {
  static SeamState state;
  return state;
}

// The member pointer picks which one-shot error; std::exchange returns it and leaves 0 behind.
int TakeSeamError(int FileSystemSeams::*error) {
  SeamState& state = Seams();
  const std::lock_guard lock(state.mutex);
  return std::exchange(state.seams.*error, 0);
}

}  // namespace

void SetFileSystemSeams(const FileSystemSeams& seams) {
  SeamState& state = Seams();
  const std::lock_guard lock(state.mutex);
  state.seams = seams;
}

void ResetFileSeams() { SetFileSystemSeams({}); }

FileSystemSeams CurrentSeams() {
  SeamState& state = Seams();
  const std::lock_guard lock(state.mutex);
  return state.seams;
}

int TakeFailureOfNextWrite() { return TakeSeamError(&FileSystemSeams::next_write_error); }

int TakeFailureOfNextSync() { return TakeSeamError(&FileSystemSeams::next_sync_error); }

int RenameNoReplace(const std::string& from, const std::string& to) {
  // A refusal mimics the system call: errno is set and -1 returned without touching the disk.
  if (const int refused = CurrentSeams().no_replace_refused_with; refused != 0) {
    errno = refused;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int HardLink(const std::string& from, const std::string& to) {
  if (CurrentSeams().hard_links_refused) {
    errno = EPERM;
    return -1;
  }
  return ::link(from.c_str(), to.c_str());
}

int LockFile(int fd, int operation) {
  // Only an exclusive request on a descriptor opened read-only is refused; shared locks and
  // writable descriptors go straight to flock.
  if (CurrentSeams().exclusive_locks_need_writing && (operation & LOCK_EX) != 0 &&
      (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;
    return -1;
  }
  return ::flock(fd, operation);
}

int RemoveHiddenName(const std::string& path) {
  if (const int error = TakeSeamError(&FileSystemSeams::next_hidden_name_removal_error); error != 0) {
    errno = error;
    return -1;
  }
  return ::unlink(path.c_str());
}

}  // namespace qorv::platform::internal
