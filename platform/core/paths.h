// Paths as the program composes them ("Sud_Data/name.sud") made usable here;
// a "\" is taken as a separator too, as on the desktop the program comes
// from (no name the dialogs accept holds one). The program's texts are 8-bit
// (code_page.h); the file system's names are UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qorv::platform::internal {

// `text` in the program's 8-bit characters as UTF-8.
std::string HostName(std::string_view text);
// A UTF-8 name in the program's 8-bit characters; nothing when it is not
// valid UTF-8 or holds a character the program cannot show or type.
std::optional<std::string> ProgramName(std::string_view host_name);
// A name from the file system as valid UTF-8, for a viewer: every byte that
// is not part of a valid character becomes U+FFFD.
std::string ShowableName(std::string_view host_name);

inline std::filesystem::path HostPath(std::string_view composed) {
  std::string text(composed);
  for (char& ch : text) {
    if (ch == '\\') ch = '/';
  }
  return std::filesystem::path(HostName(text));
}

}  // namespace qorv::platform::internal
