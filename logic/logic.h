// The level driver and the logical methods of levels 0 to 8.
#pragma once

#include <cstdint>

#include "model/levels.h"

namespace qorv {

void RunLogicLevels();
// Runs the method once; a value that is no method does nothing.
void RunMethod(Method method);
// Level 0.
void StartLevelZero();
void FindDigitsAppearingOnce();
void FixCellAndFollowUp(int16_t col, int16_t row, int16_t digit);
// Level 1: locked digits.
void FindLockedDigits();
void EliminateFromThirdBox(int16_t box_start, int16_t line1, int16_t line2, int16_t digit, char line_kind);
// Levels 2 to 5: groups and trios.
void ScanUnitsForGroups(Method method);
// Levels 6 to 8: line patterns.
void ScanLinesForPatterns(Method method);
// How HighlightPattern treats the pattern's cells; Frame also writes the
// step's caption.
enum class HighlightMode : int16_t { Erase = 0, Frame = 1 };
void HighlightPattern(HighlightMode mode, char pattern_kind);

}  // namespace qorv
