// Helpers of the puzzle-model tests: a grid entered as a puzzle, and a
// recount of the grid's invariants (the puzzle sets: support/data_sets.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/cells.h"
#include "model/state.h"
#include "support/data_sets.h"

namespace qorv::model_test {

// A fresh grid holding `puzzle` as givens with its candidates rebuilt, as the
// entry routines leave it, the values set straight into the model: no clash
// check, nothing drawn (support/solving.h enters them as the key-in does).
inline void PlaceGivens(const std::string& puzzle) {
  ResetPuzzleState();
  for (int16_t n = 0; n < 81; ++n) {
    const char ch = puzzle[static_cast<std::size_t>(n)];
    if (ch >= '1' && ch <= '9') {
      Grid.SetValue(n % 9 + 1, n / 9 + 1, static_cast<int16_t>(ch - '0'));
      Grid.SetOrigin(n % 9 + 1, n / 9 + 1, kOriginGiven);
    }
  }
  FixAllPlacedValues();
}

// The values of two cells swapped.
inline void SwapValues(int c1, int r1, int c2, int r2) {
  const int16_t first = Grid.Value(c1, r1);
  Grid.SetValue(c1, r1, Grid.Value(c2, r2));
  Grid.SetValue(c2, r2, first);
}

// A valid full grid: each row is the one above shifted by three (by one more
// at each band).
inline int16_t SolvedValue(int c, int r) { return static_cast<int16_t>(((r - 1) * 3 + (r - 1) / 3 + (c - 1)) % 9 + 1); }

inline void FillSolvedGrid() {
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      Grid.ClearCell(c, r);
      Grid.SetValue(c, r, SolvedValue(c, r));
      Grid.SetOrigin(c, r, kOriginPlaced);
    }
  }
  FilledCount = 81;
  CandidateTotal = 0;
}

// The candidate masks as kept agree with the flags.
inline ::testing::AssertionResult MasksInStep() {
  const std::string differ = Grid.MasksOutOfStep();
  if (differ.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ;
}

// The invariants every cell operation keeps, checked against a recount.
inline ::testing::AssertionResult GridIsConsistent() {
  if (auto masks = MasksInStep(); !masks) return masks;
  const auto& grid = std::as_const(Grid);
  int filled = 0;
  int total = 0;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      int flags = 0;
      for (int16_t k = 1; k <= 9; ++k) {
        const int16_t flag = grid(c, r, k);
        if (flag != 0 && flag != 1) {
          return ::testing::AssertionFailure() << "flag " << k << " of (" << c << "," << r << ") is " << flag;
        }
        flags += flag;
      }
      const int cell = (r - 1) * 9 + c - 1;
      if (grid(c, r, kValueLayer) == 0 && grid(c, r, kCountLayer) <= 1 && Grid.NextMaybeFew(cell) != cell) {
        return ::testing::AssertionFailure() << "open cell (" << c << "," << r << ") of count "
                                             << grid(c, r, kCountLayer) << " is not among the few-candidate cells";
      }
      if (grid(c, r, kValueLayer) != 0) {
        ++filled;
        if (flags != 0 || grid(c, r, kCountLayer) != 0) {
          return ::testing::AssertionFailure() << "filled cell (" << c << "," << r << ") keeps candidates";
        }
      } else if (grid(c, r, kCountLayer) != flags) {
        return ::testing::AssertionFailure() << "count of (" << c << "," << r << ") is " << grid(c, r, kCountLayer)
                                             << ", flags " << flags;
      }
      total += grid(c, r, kCountLayer);
    }
  }
  if (filled != FilledCount) {
    return ::testing::AssertionFailure() << "FilledCount " << FilledCount << ", recount " << filled;
  }
  if (total != CandidateTotal) {
    return ::testing::AssertionFailure() << "CandidateTotal " << CandidateTotal << ", recount " << total;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qorv::model_test
