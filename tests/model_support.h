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
// entry routines leave it.
inline void EnterPuzzle(const std::string& puzzle) {
  ResetPuzzleState();
  for (int16_t n = 0; n < 81; ++n) {
    const char ch = puzzle[static_cast<std::size_t>(n)];
    if (ch >= '1' && ch <= '9') {
      Grid(static_cast<int16_t>(n % 9 + 1), static_cast<int16_t>(n / 9 + 1), kValueLayer) =
          static_cast<int16_t>(ch - '0');
      Grid(static_cast<int16_t>(n % 9 + 1), static_cast<int16_t>(n / 9 + 1), kOriginLayer) = kOriginGiven;
    }
  }
  FixAllPlacedValues();
}

// A valid full grid: each row is the one above shifted by three (by one more
// at each band).
inline int16_t SolvedValue(int c, int r) { return static_cast<int16_t>(((r - 1) * 3 + (r - 1) / 3 + (c - 1)) % 9 + 1); }

inline void FillSolvedGrid() {
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      for (int layer = 0; layer <= 12; ++layer) Grid(c, r, layer) = 0;
      Grid(c, r, kValueLayer) = SolvedValue(c, r);
      Grid(c, r, kOriginLayer) = kOriginPlaced;
    }
  }
  FilledCount = 81;
  CandidateTotal = 0;
}

// The candidate masks as kept agree with the flags: checked unless a direct
// write to the flags has left them waiting for a recount.
inline ::testing::AssertionResult MasksInStep() {
  if (Grid.MasksAwaitRecount()) return ::testing::AssertionSuccess();
  struct Way {
    const char* name;   // [first][second]
    CandidateMasks::Square CandidateMasks::*masks;
  };
  const CandidateMasks& kept = Grid.KeptMasks();
  const CandidateMasks counted = std::as_const(Grid).CountMasks();
  for (const Way way : {Way{"cell [col][row]", &CandidateMasks::cell}, Way{"row [row][digit]", &CandidateMasks::in_row},
                        Way{"column [col][digit]", &CandidateMasks::in_column},
                        Way{"box [box][digit]", &CandidateMasks::in_box}}) {
    for (int first = 1; first <= 9; ++first) {
      for (int second = 1; second <= 9; ++second) {
        const Mask have = (kept.*way.masks)[first][second];
        const Mask want = (counted.*way.masks)[first][second];
        if (have != want) {
          return ::testing::AssertionFailure() << way.name << " [" << first << "][" << second << "] is " << have
                                               << ", the flags give " << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The invariants every cell operation keeps, checked against a recount. The
// grid is read as a const grid, so the check itself leaves the masks alone.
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
