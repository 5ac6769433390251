// Forced values (level 9), the trial levels and the solve outcome.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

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
void ShowDebugPanel(int16_t col, int16_t row, int16_t item, int16_t mode);

}  // namespace qorv
