// Shows a text file in whatever viewer this machine has, without a shell.
#pragma once

#include <string>

namespace qorv::window {

// Copies `path` to a private temporary file (the caller may delete the
// original at once), then starts a viewer on the copy and returns without
// waiting. Does nothing when no viewer is installed.
void ShowTextInViewer(const std::string& path);

}  // namespace qorv::window
