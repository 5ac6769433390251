// A 9x9 table read out in reading order as one line of 81 characters, the
// form the puzzle files and the test tables use.
#pragma once

#include <cstdint>
#include <string>

#include "model/state.h"

namespace qorv {

// `value(c, r)` of every cell, A1 to I9, as its digit; `empty` where it is 0.
template <typename CellValue>
std::string InReadingOrder(CellValue value, char empty) {
  std::string text;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int v = value(c, r);
      text += v > 0 ? static_cast<char>('0' + v) : empty;
    }
  }
  return text;
}

// The grid's values, '0' (or `empty`) for an empty cell.
inline std::string GridValues(char empty = '0') {
  return InReadingOrder([](int16_t c, int16_t r) { return Grid(c, r, kValueLayer); }, empty);
}

}  // namespace qorv
