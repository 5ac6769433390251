// The pause menu, which the methods and the trials open when P is pressed at
// a step. It belongs to the shell above them, which hands it down once at
// start-up (ConnectLayers in shell/).
#pragma once

namespace qorv {

using PauseMenu = void (*)();

void InstallPauseMenu(PauseMenu menu);

// Runs the installed menu; without one the program ends with a message naming
// the missing start-up call.
void OpenPauseMenu();

}  // namespace qorv
