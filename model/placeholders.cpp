// Routines not built yet: each does the least that keeps its callers honest.
#include "model/cells.h"
#include "model/positions.h"
#include "model/unit_work.h"

namespace qorv {

void CopyCellToUnitWork(int16_t, int16_t, int16_t) {}
void CopyCellToBoxWork(int16_t, int16_t) {}
void ListDigitPlacesInUnit() {}
void ListCellDigitsInUnit() {}
void FindTripleCombination(int16_t) {}

}  // namespace qorv
