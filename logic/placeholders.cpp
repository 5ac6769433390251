// Routines not built yet: each does the least that keeps its callers honest.
// The methods change nothing, so the level driver sees no progress from them.
#include "logic/logic.h"

namespace qorv {

void RunLogicLevels() {}
void StartLevelZero() {}
void FindDigitsAppearingOnce() {}
void FixCellAndFollowUp(int16_t, int16_t, int16_t) {}

}  // namespace qorv
