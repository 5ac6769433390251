// The calls that run up the layers, connected once at start-up: the cell
// operations (model/) draw through the screen's routines, and the methods
// and trials open the shell's pause menu.
#include "logic/pause_menu.h"
#include "model/cell_display.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace qorv {

void ConnectLayers() {
  InstallCellDisplay(ScreenCellDisplay());
  InstallPauseMenu(ChoosePauseInterval);
}

}  // namespace qorv
