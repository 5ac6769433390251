// Snapshots, position keys and stored solutions.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

// Where LoadGridState rebuilds the grid from; `index` picks the entry of a
// store.
enum class GridSource : int16_t {
  LastPuzzle = -1,      // the givens of the last puzzle, entered again
  Snapshot = 0,
  TrialStore1 = 1,      // the position keys of the trial stores 1 to 4
  TrialStore2 = 2,
  TrialStore3 = 3,
  TrialStore4 = 4,
  StepMessage = 8,      // the position key in StepMessage
  SolutionStore = 9,
};

// Trial store 1 to 4 as the source of its position keys.
constexpr GridSource TrialStoreSource(int16_t store) { return static_cast<GridSource>(store); }

// What StoreGridState keeps of the grid.
enum class StoreMode : int16_t {
  LastPuzzle = 0,       // the values become the last puzzle
  Snapshot = 1,         // layers 0 to 10 and the counters; filled cells marked tested
  FreshSnapshot = 2,    // as Snapshot, and every empty cell may be tested again
};

void StoreGridState(StoreMode mode);
void LoadGridState(GridSource source, int16_t index);
void StoreSolution();
// How many solutions the store holds, as the result screen words it: "2
// solutions found." and, after a search that did not finish, " Others are
// possible." behind it.
std::string SolutionsFoundText();

// The working grid as a position key: for each cell in reading order its
// digit, or its candidate digits in ascending order, followed by ",".
// Written into `key`, whose buffer the trial search reuses for every try.
void ComposePositionKey(std::string& key);
inline std::string ComposePositionKey() {
  std::string key;
  ComposePositionKey(key);
  return key;
}

}  // namespace qorv
