// Paths as the program composes them ("Sud_Data/name.sud") made usable here;
// a "\" is taken as a separator too, as on the desktop the program comes
// from (no name the dialogs accept holds one).
#pragma once

#include <filesystem>
#include <string_view>

namespace qorv::platform::internal {

inline std::filesystem::path HostPath(std::string_view composed) {
  std::string text(composed);
  for (char& ch : text) {
    if (ch == '\\') ch = '/';
  }
  return std::filesystem::path(text);
}

}  // namespace qorv::platform::internal
