// The main routine, start-up, the main menu and the pause menu.
#pragma once

namespace qorv {

void RunMainProgram();
void SetUpPaletteAndFonts();
void ShowMainMenu();
void ChoosePauseInterval();

}  // namespace qorv
