// Routines not built yet: each does the least that keeps its callers honest.
#include "shell/shell.h"

namespace qorv {

void RunMainProgram() {}
void SetUpPaletteAndFonts() {}
void ShowMainMenu() {}
void ChoosePauseInterval() {}

}  // namespace qorv
