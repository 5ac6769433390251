// The unit and box work tables of the solving methods, and set matching.
#pragma once

#include <cstdint>

namespace qorv {

void CopyCellToUnitWork(int16_t col, int16_t row, int16_t slot);
void CopyCellToBoxWork(int16_t col, int16_t row);
void ListDigitPlacesInUnit();
void ListCellDigitsInUnit();
void FindTripleCombination(int16_t entry);

}  // namespace qorv
