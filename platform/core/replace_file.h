// A file written as a new one beside the file it replaces and put in that
// file's place in one step, so that the old file is never a part of the new.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qorv::platform::internal {

// The error number of a failed create, write, sync or rename: permission
// denied, read-only file system, disk full, quota exceeded, file-size limit,
// name too long, a write the disk failed, folder missing, or a path/file
// access error for the rest.
int16_t WriteErrorNumber(int error);

// A size limit set for the program (ulimit -f) makes a write that would
// pass it fail with its own error instead of ending the program, which is
// what the system does by default. Called before anything is written.
void KeepRunningPastFileSizeLimits();

// All of `bytes` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes);

struct NewFile {
  int fd = -1;                     // open for reading and writing when error is 0
  std::filesystem::path folder;    // where it is put in place
  // The hidden name it has in `folder`; "" while it has none. Where the file
  // system allows, a new file has no name until its content is complete, so
  // that a program killed while writing it leaves nothing at all.
  std::string path;
  bool synced = false;             // its bytes are on the disk
  int16_t error = 0;
};
// A new, empty file in the folder of `target`, locked for as long as `fd`
// stays open, with the permission bits of the file at `target` if one is
// there. Once it is named, its name is ".qorv-" and its own inode number: a
// killed program's new file is told apart from every file of the user's by
// that, not by its name alone, and goes from the folder here (a name over
// the file system's limit is kErrorNameTooLong).
NewFile CreateFileBeside(const std::filesystem::path& target);

// Writes the new file's bytes to the disk. Gives 0, or the error number of
// what the disk could not take (the file stays, for the caller to discard).
int16_t SyncNewFile(NewFile& file);

enum class Placed { Yes, TargetTaken, No };
struct Placement {
  Placed placed = Placed::No;
  int16_t error = 0;   // when No
};
// Puts the complete, synced new file in the place of `target`. A link, a
// file this program may not write, or something that is not a plain file is
// not replaced (70 for the first two, 75). With ExistingFile::Keep a file
// found at `target` is not replaced either: TargetTaken, and the new file
// stays as it is for another try. On No the new file is gone.
Placement PutInPlace(NewFile& file, const std::filesystem::path& target, ExistingFile existing);

// Removes a new file that will not be put in place and closes it.
void DiscardNewFile(NewFile& file);

// ---- Seams, for tests ---------------------------------------------------
// The conditions of file systems and machines that a test machine does not
// have, and errors no test machine can produce for real.
struct FileSystemSeams {
  // New files get a name from the start, as on a file system that cannot
  // make a file without one (some network and removable disks).
  bool named_new_files = false;
  // An unnamed new file cannot be given a name, as with no /proc mounted
  // and linkat refused.
  bool unnamed_files_unnameable = false;
  // Renames that must not replace a file are refused with EINVAL, as on
  // file systems without RENAME_NOREPLACE; so are hard links, with EPERM,
  // as on those without them.
  bool no_replace_refused = false;
  bool hard_links_refused = false;
  // The next line written, or the next sync of a new file, fails as if the
  // system had answered this error.
  int next_write_error = 0;
  int next_sync_error = 0;
  // Run just before a new file is put in place: what another program may do
  // while a save is written, at the one moment that matters.
  std::function<void()> before_placing = nullptr;
};
void SetFileSystemSeams(const FileSystemSeams& seams);
// The error the seams set for the next write, once; 0 when none.
int TakeFailureOfNextWrite();
// Back to the defaults (a fresh start of the platform).
void ResetFileSeams();

}  // namespace qorv::platform::internal
