// Routines not built yet: each does the least that keeps its callers honest.
#include "screen/screen.h"

namespace qorv {

void DrawFrame(int16_t, int16_t, int16_t&) {}
void DrawGrid(int16_t, int16_t, int16_t) {}
void MarkCandidate(int16_t, int16_t, int16_t, int16_t) {}
void DrawBigDigit(int16_t, int16_t, int16_t, int16_t) {}
void DrawAsterisk(int16_t, int16_t, int16_t) {}
void ShowInstruction(int16_t) {}
void ClearMessage(int16_t) {}
void ShowStatusLines(int16_t&) {}
void ShowStep(int16_t) {}
void ShowTitle() {}
void ShowStatusMessage() {}

}  // namespace qorv
