// The level driver and the logical methods of levels 0 to 8.
#pragma once

#include <cstdint>

namespace qorv {

void RunLogicLevels();
// Runs method 0 to 8 once (the number is also the level that adds it); any
// other number does nothing.
void RunMethod(int16_t method_number);
// Level 0.
void StartLevelZero();
void FindDigitsAppearingOnce();
void FixCellAndFollowUp(int16_t col, int16_t row, int16_t digit);
// Level 1: locked digits.
void FindLockedDigits();
void EliminateFromThirdBox(int16_t box_start, int16_t line1, int16_t line2, int16_t digit, char line_kind);
// Levels 2 to 5: groups and trios.
void ScanUnitsForGroups(int16_t method);
// Levels 6 to 8: line patterns.
void ScanLinesForPatterns(int16_t method);
void HighlightPattern(int16_t mode, char pattern_kind);

}  // namespace qorv
