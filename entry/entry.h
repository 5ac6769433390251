// Keying in, modifying, turning, loading and saving puzzles.
#pragma once

#include <cstdint>

namespace qorv {

void KeyInPuzzle();
void EnterTurnedPuzzle();
void ModifyPuzzle();
void LoadPuzzleFile();
// What SavePuzzleFile writes; the number picks the file's extension and the
// wording of the question.
enum class SaveKind : int16_t {
  Puzzle = 0,        // the givens, after they were keyed in, turned or modified
  Solutions = 1,     // the puzzle and its solutions, when S or Y answered the result line
  PartSolved = 2,    // the grid as a level end or level 9 leaves it
  Example = 3,       // a position for the description file
};

void SavePuzzleFile(SaveKind kind);
void CheckFileAccess(int16_t mode);     // a FileCheckMode
void SavePositionAsExample();

}  // namespace qorv
