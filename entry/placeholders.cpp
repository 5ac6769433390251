// Routines not built yet: each does the least that keeps its callers honest.
#include "entry/entry.h"
#include "model/state.h"

namespace qorv {

void KeyInPuzzle() { StatusCode = kStatusQuit; }
void EnterTurnedPuzzle() {}
void ModifyPuzzle() { StatusCode = kStatusQuit; }
void LoadPuzzleFile() { StatusCode = kStatusQuit; }
void SavePuzzleFile(int16_t) {}
void CheckFileAccess(int16_t) {}
void SavePositionAsExample() {}

}  // namespace qorv
