// Cell operations: the only ways the solvers change the grid.
#pragma once

#include <cstdint>

namespace qorv {

// How FixCell places a digit: the origin it writes, and what it does to the
// cell's peers.
enum class FixMode : int16_t {
  Given = 1,          // origin 1; peers cleared silently
  Placed = 2,         // origin 2; peers cleared silently
  TestDigit = 3,      // origin 3, the digit being tried in the test cell
  ShownStep = 7,      // origin 2; each peer removal listed and marked, the step shown
  KeepPeers = 8,      // origin 2; the peers keep their candidates
  PeersOnly = 9,      // no value written; peers cleared silently
  ChangeList = 10,    // origin 2; peers cleared silently
};

// What EliminateCandidate shows of a removal.
enum class EliminateMode : int16_t {
  Marked = 0,         // a removed candidate marked, its empty cell listed in the step
  Silent = 1,
  ListAlways = 2,     // the empty cell listed even when the candidate was not there
};

constexpr int16_t CodeOf(FixMode code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(EliminateMode code) { return static_cast<int16_t>(code); }

void FixCell(int16_t col, int16_t row, int16_t digit, FixMode mode);
void EliminateCandidate(int16_t col, int16_t row, int16_t digit, EliminateMode mode);
void FixCellsWithOneDigitLeft(int16_t one_pass);
void FixAllPlacedValues();
void EnterGivenDigit(int16_t col, int16_t row, int16_t digit);
void CheckSolution();
// True when every row, column and box holds each digit once: the grid is a
// full solution. Shows nothing and changes nothing.
bool GridHoldsSolution();
void CheckCandidateConsistency();

}  // namespace qorv
