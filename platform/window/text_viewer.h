// Shows a text file in whatever viewer this machine has, without a shell.
#pragma once

#include <string>

namespace qorv::window {

// The program ShowTextInViewer starts ("xdg-open", "xmessage", ...), or ""
// when none is installed.
std::string ViewerName();

// Copies `path` into a private temporary folder (the caller may delete the
// original at once), then starts a viewer on the copy and returns without
// waiting. The folder goes once the viewer has read the copy. Does nothing
// when no viewer is installed.
void ShowTextInViewer(const std::string& path);

// Removes the copies still waiting for their viewer (the program's end).
void RemoveViewerCopies();

}  // namespace qorv::window
