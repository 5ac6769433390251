// Routines not built yet: each does the least that keeps its callers honest.
#include "model/cells.h"
#include "model/positions.h"
#include "model/unit_work.h"

namespace qorv {

void FixCell(int16_t, int16_t, int16_t, int16_t) {}
void EliminateCandidate(int16_t, int16_t, int16_t, int16_t) {}
void FixCellsWithOneDigitLeft(int16_t) {}
void FixAllPlacedValues() {}
void EnterGivenDigit(int16_t, int16_t, int16_t) {}
void CheckSolution() {}
void CheckCandidateConsistency() {}
void StoreGridState(int16_t) {}
void LoadGridState(int16_t, int16_t) {}
void StoreSolution() {}
void CopyCellToUnitWork(int16_t, int16_t, int16_t) {}
void CopyCellToBoxWork(int16_t, int16_t) {}
void ListDigitPlacesInUnit() {}
void ListCellDigitsInUnit() {}
void FindTripleCombination(int16_t) {}

}  // namespace qorv
