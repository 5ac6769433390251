// Cell operations: the only ways the solvers change the grid.
#pragma once

#include <cstdint>

namespace qorv {

// FixMode and EliminateMode values are listed with the routines.
void FixCell(int16_t col, int16_t row, int16_t digit, int16_t mode);
void EliminateCandidate(int16_t col, int16_t row, int16_t digit, int16_t mode);
void FixCellsWithOneDigitLeft(int16_t one_pass);
void FixAllPlacedValues();
void EnterGivenDigit(int16_t col, int16_t row, int16_t digit);
void CheckSolution();
// True when every row, column and box holds each digit once: the grid is a
// full solution. Shows nothing and changes nothing.
bool GridHoldsSolution();
void CheckCandidateConsistency();

}  // namespace qorv
