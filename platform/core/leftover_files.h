// What a save that never ends can leave in a folder, and how the next save
// tells it from the user's files.
//
// A new file is made without a name where the file system allows (O_TMPFILE)
// and named only when it is complete; elsewhere it is made under a first
// name and at once renamed after its own inode number. Either way it is
// locked from its making until it is in place. The names a killed program
// can leave behind are therefore only these two, and the next save removes
// them by what they are, not by their names alone:
// - ".qorv-<inode>": a plain file, one name, unlocked, whose name carries
//   its own inode number;
// - ".qorv-new-<8 letters or digits>": a plain file, one name, unlocked and
//   empty (nothing is written into a new file before it carries its inode
//   number), so that even a file of the user's named so would lose nothing.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace qorv::platform::internal {

// ".qorv-" and `inode`, then "-1" to "-9" for the attempts after the first,
// when a file of the user's holds that name.
std::string InodeName(ino_t inode, int attempt);
inline constexpr int kInodeNameAttempts = 10;
// ".qorv-new-" and 8 letters or digits picked at random.
std::string FirstName();

// Removes from `folder` the new files that no running program holds: a
// save killed between naming its new file and putting it in place left them.
void SweepLeftovers(const std::filesystem::path& folder);

// The name of the new file not yet put in place, which a program that ends
// at once removes (RemoveUnfinishedFile). The end may come from another
// thread than the one writing: `update` runs with that end held off, on the
// name ("" while there is none).
void UpdateUnfinishedFile(const std::function<void(std::string& path)>& update);

}  // namespace qorv::platform::internal
