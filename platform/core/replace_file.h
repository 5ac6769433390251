// A file written as a new one beside the file it replaces and put in that
// file's place in one step, so that the old file is never a part of the new.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qorv::platform::internal {

// The error number of a failed create, write, sync or rename: permission
// denied, read-only file system, disk full, quota exceeded, file-size limit,
// name too long, folder missing, or a path/file access error for the rest.
int16_t WriteErrorNumber(int error);

struct NewFile {
  int fd = -1;                     // open for writing when error is 0
  std::filesystem::path folder;    // where it is put in place
  // The hidden name it has in `folder`; "" while it has none. Where the file
  // system allows, a new file has no name until its content is complete, so
  // that a program killed while writing it leaves nothing at all.
  std::string path;
  int16_t error = 0;
};
// A new, empty file in the folder of `target`, locked for as long as `fd`,
// or a duplicate of it, stays open. Once it is named, its name is ".qorv-"
// and its own inode number: a killed program's new file is told apart from
// every file of the user's by that, not by its name alone, and goes from the
// folder here (a name over the file system's limit is kErrorNameTooLong).
NewFile CreateFileBeside(const std::filesystem::path& target);

// Puts the complete new file in the place of `target`; `fd` is the file, or a
// duplicate of it, still open. A link, a file this program may not write, or
// something that is not a plain file is not replaced (70 for the first two,
// 75). Gives 0, or the error number; the new file is gone then.
int16_t PutInPlace(NewFile& file, int fd, const std::filesystem::path& target);

// Removes the name of a new file that will not be put in place; the file
// itself goes when its last descriptor is closed.
void DiscardNewFile(NewFile& file);

// For tests: new files get a name from the start, as on a file system that
// cannot make a file without one (some network and removable disks).
void UseNamedNewFiles(bool named);
// For tests: the next line written fails as if the system had answered
// `error`, for the errors no test machine can produce for real.
void FailNextWrite(int error);
// The error FailNextWrite asked for, once; 0 when none.
int TakeFailureOfNextWrite();
// Back to the defaults of both (a fresh start of the platform).
void ResetFileSeams();

}  // namespace qorv::platform::internal
