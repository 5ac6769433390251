// A file written as a new one beside the file it replaces and put in that
// file's place in one step, so that the old file is never a part of the new.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qorv::platform::internal {

// The error number of a failed create, write, sync or rename: 70 denied or
// protected, 61 disk full (or a file-size limit), 64 name too long, 76 folder
// missing, 75 anything else.
int16_t WriteErrorNumber(int error);

struct NewFile {
  int fd = -1;          // open for writing when error is 0
  std::string path;
  int16_t error = 0;
};
// A new, empty file in the folder of `target` under a short hidden name of
// its own: never an existing file or a link, and within the file system's
// limit however long `target`'s name is (a name over that limit is error 64).
// The file is locked for as long as `fd`, or a duplicate of it, stays open:
// new files of an earlier run that were never put in place (the program was
// killed) carry no lock, and go from the folder here.
NewFile CreateFileBeside(const std::filesystem::path& target);

// Puts the complete, closed `new_path` in the place of `target`. A link, or a
// file this program may not write, is not replaced (70). Gives 0, or the error
// number; `new_path` is removed then.
int16_t PutInPlace(const std::string& new_path, const std::filesystem::path& target);

// Removes `new_path`, a new file that will not be put in place.
void DiscardNewFile(const std::string& new_path);

}  // namespace qorv::platform::internal
