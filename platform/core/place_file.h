// A file written as a new one beside the file it replaces and put in that
// file's place in one step, so that the old file is never a part of the new.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace qorv::platform::internal {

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
// there (its group's bits no wider than the others' unless it has that
// file's group; it is made so). Once it is named, its name is ".qorv-" and its own inode number: a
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
// Puts the complete, synced new file in the place of `target`, then syncs
// the folder. A link, a file this program may not write, or something that
// is not a plain file is not replaced (70 for the first two, 75); a file
// that has gone since it was looked at leaves its name free. With
// ExistingFile::Keep a file found at `target` is not replaced either:
// TargetTaken, and the new file stays as it is for another try. On No the
// new file is gone.
Placement PutInPlace(NewFile& file, const std::filesystem::path& target, ExistingFile existing);

// Removes a new file that will not be put in place and closes it.
void DiscardNewFile(NewFile& file);

}  // namespace qorv::platform::internal
