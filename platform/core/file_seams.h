// The conditions of file systems and machines that a test machine does not
// have, and errors no test machine can produce for real, for tests of the
// saves; and the calls of the saves that those conditions change.
#pragma once

#include <functional>
#include <string>

namespace qorv::platform::internal {

struct FileSystemSeams {
  // New files get a name from the start, as on a file system that cannot
  // make a file without one (some network and removable disks).
  bool named_new_files = false;
  // An unnamed new file cannot be given a name, as with no /proc mounted
  // and linkat refused.
  bool unnamed_files_unnameable = false;
  // Renames that must not replace a file are refused with this error:
  // EINVAL as on file systems without RENAME_NOREPLACE, ENOSYS as on
  // kernels without renameat2, EPERM as under a sandbox that filters it; 0
  // for none. Hard links are refused with EPERM, as on file systems without
  // them.
  int no_replace_refused_with = 0;
  bool hard_links_refused = false;
  // An exclusive lock on a file open only for reading is refused (EBADF),
  // as on NFS.
  bool exclusive_locks_need_writing = false;
  // The next line written, or the next sync of a new file, fails as if the
  // system had answered this error.
  int next_write_error = 0;
  int next_sync_error = 0;
  // The removal of a new file's hidden name, once the file is linked in
  // place under its own, fails as if the system had answered this error.
  int next_hidden_name_removal_error = 0;
  // Run just before a new file is put in place: what another program may do
  // while a save is written, at the one moment that matters.
  std::function<void()> before_placing = nullptr;
  // Run between the look at the file a new file replaces and the check that
  // this program may write it.
  std::function<void()> before_access_check = nullptr;
};
void SetFileSystemSeams(const FileSystemSeams& seams);
// Back to the defaults (a fresh start of the platform).
void ResetFileSeams();

// ---- For the saves --------------------------------------------------------

FileSystemSeams CurrentSeams();
// The error the seams set for the next write, or the next sync, once; 0 when none.
int TakeFailureOfNextWrite();
int TakeFailureOfNextSync();

// renameat2 with RENAME_NOREPLACE, link and flock, as the seams let them work.
int RenameNoReplace(const std::string& from, const std::string& to);
int HardLink(const std::string& from, const std::string& to);
int LockFile(int fd, int operation);
// unlink of the hidden name of a new file that is linked in place.
int RemoveHiddenName(const std::string& path);

}  // namespace qorv::platform::internal
