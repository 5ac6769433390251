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
// What CheckFileAccess makes sure of before a file is read or written.
enum class FileCheckMode : int16_t {
  FolderForLoad = 1,   // the files folder exists, before the load dialog
  FolderForSave = 2,   // the same before a save; the folder may be created
  FileToLoad = 3,      // the typed name is an existing file
  FileToSave = 4,      // the typed name is no file yet, or may be overwritten
};

void CheckFileAccess(FileCheckMode mode);
void SavePositionAsExample();

}  // namespace qorv
