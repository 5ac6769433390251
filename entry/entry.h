// Keying in, modifying, turning, loading and saving puzzles.
#pragma once

#include <cstdint>

namespace qorv {

void KeyInPuzzle();
void EnterTurnedPuzzle();
void ModifyPuzzle();
void LoadPuzzleFile();
void SavePuzzleFile(int16_t kind);      // a SaveKind
void CheckFileAccess(int16_t mode);     // a FileCheckMode
void SavePositionAsExample();

}  // namespace qorv
