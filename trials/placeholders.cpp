// Routines not built yet: each does the least that keeps its callers honest.
// Level 9 and the trials find nothing, so an unfinished puzzle reaches the
// outcome with no solution rather than looping.
#include "trials/trials.h"

namespace qorv {

void ChooseTestCell() {}
void FixNextTestCandidate() {}
void RunForcedValuesLevel() {}
void ApplyChangeList(char) {}
void RunForcedValuesPhase(char) {}
void CollectCommonChanges(int16_t) {}
void RunTrialLevels() {}
void RunTrialsOnPosition() {}
void StoreTrialPosition() {}
void ShowSolveOutcome() {}
void ShowDebugPanel(int16_t, int16_t, int16_t, int16_t) {}

}  // namespace qorv
