// Forced values (level 9), the trial levels and the solve outcome.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

// The ChangeCode of a pending change of a forced-values phase: the digit
// itself to remove it as a candidate, the digit plus ten to place it.
constexpr int16_t RemovalCode(int16_t digit) { return digit; }
constexpr int16_t PlacementCode(int16_t digit) { return static_cast<int16_t>(digit + 10); }
constexpr bool IsRemovalCode(int16_t code) { return code >= RemovalCode(1) && code <= RemovalCode(9); }
constexpr bool IsPlacementCode(int16_t code) { return code >= PlacementCode(1) && code <= PlacementCode(9); }
constexpr int16_t DigitOfPlacement(int16_t code) { return static_cast<int16_t>(code - PlacementCode(0)); }

// What the try of one candidate of the test cell came to: field 0 of its
// TestCandidates entry (field 1 holds the digit, entry 0 the count).
enum class TryOutcome : int16_t {
  NotTried = 0,
  Open = 1,         // the try left cells to solve
  Solved = 2,       // the try completed the grid
  Impossible = 9,   // the try left a cell without candidates
};
void SetTryOutcome(TryOutcome outcome);   // of the candidate being tried
TryOutcome TryOutcomeOf(int16_t entry);

void ChooseTestCell();
void FixNextTestCandidate();
void RunForcedValuesLevel();
void ApplyChangeList(char mode);
void RunForcedValuesPhase(char phase);
void CollectCommonChanges(int16_t branch_no);
void RunTrialLevels();
void RunTrialsOnPosition();
void StoreTrialPosition();
void ShowSolveOutcome();
// What the work-table panel shows; any other value shows nothing.
enum class PanelMode : int16_t {
  GridLayer = 0,        // one layer (row) of every cell
  GridCell = 1,         // every layer of one cell, then a key wait
  ForcedCell = 2,       // ForcedChanges of one cell and the test cell, then a key wait
  ForcedLayer = 3,      // one layer of ForcedChanges
  SetTable = 4,
  UnitWork = 5,
  TestCandidates = 6,
  ChangeList = 7,       // from entry `item`
  Erase = 9,            // a key wait, then the panel blanked
};
void ShowDebugPanel(int16_t col, int16_t row, int16_t item, PanelMode mode);

}  // namespace qorv
