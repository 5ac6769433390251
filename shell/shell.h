// The main routine, start-up, the main menu and the pause menu.
#pragma once

namespace qorv {

// Hands the layers below what they call upward (the screen's cell display,
// the pause menu). Every program that runs the routines calls it first;
// RunMainProgram does.
void ConnectLayers();
void RunMainProgram();
// The solve stages of the main loop for the puzzle in the grid: the logic
// levels, forced values and trials, then the graded result and its save.
void RunSolveSequence();
void SetUpPaletteAndFonts();
void ShowMainMenu();
void ChoosePauseInterval();

}  // namespace qorv
