// Pieces shared by the file dialogs of the loader and the saver.
#pragma once

#include <string>
#include <string_view>

namespace qorv::entry {

// The typed line with the blanks round it removed.
std::string TrimBlanks(std::string_view text);
// `name` with "." + `extension` appended when it holds no "." at all.
std::string WithExtension(std::string name, std::string_view extension);

// True when `name` can only ever name a file inside the files folder: no
// folder separator, no drive, no "..", not absolute. A typed name is used
// only after it passes this test.
bool NameStaysInFilesFolder(std::string_view name);
// What the user is told about a name that fails the test above.
inline constexpr std::string_view kNameLeavesFolderText =
    " A file name may not hold \"/\", \"\\\", \":\" or \"..\".";

// The path of `name` in the files folder, with this system's separator.
std::string PathInFilesFolder(std::string_view name);

}  // namespace qorv::entry
