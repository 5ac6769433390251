// The labelled puzzle set (support/data_sets.h) and the grid's values to
// compare with its solutions.
#pragma once

#include <string>

#include "model/state.h"
#include "support/data_sets.h"

namespace qorv {

// The grid's values in reading order, '0' for an empty cell.
inline std::string GridValues() {
  std::string values;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) values += static_cast<char>('0' + Grid(c, r, kValueLayer));
  }
  return values;
}

}  // namespace qorv
