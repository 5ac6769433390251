// Routines not built yet: each does the least that keeps its callers honest.
// The methods change nothing, so the level driver sees no progress from them.
#include "logic/logic.h"

namespace qorv {

void RunLogicLevels() {}
void StartLevelZero() {}
void FindDigitsAppearingOnce() {}
void FixCellAndFollowUp(int16_t, int16_t, int16_t) {}
void FindLockedDigits() {}
void EliminateLockedDigit(int16_t, int16_t, int16_t, char) {}
void EliminateFromThirdBox(int16_t, int16_t, int16_t, int16_t, char) {}
void ScanUnitsForGroups(int16_t) {}
void FindIdenticalGroups() {}
void FindHiddenGroups() {}
void FindTrioInUnit(int16_t) {}
void ScanLinesForPatterns(int16_t) {}
void FindLinePattern(int16_t, int16_t, char) {}
void EliminateSeenByBothEnds(char) {}
void HighlightPattern(int16_t, char) {}

}  // namespace qorv
