// Measures the cell operations on their quiet path (no drawing): candidate
// removals, removals of candidates already gone, and placements with their
// peer eliminations. Build without sanitizers for meaningful figures.
#include <chrono>
#include <cstdio>

#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "shell/shell.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A grid with every candidate open, and its snapshot to come back to.
void PrepareOpenGrid() {
  qorv::ResetPuzzleState();
  qorv::FixAllPlacedValues();
  qorv::StoreGridState(qorv::StoreMode::Snapshot);
}

int16_t SolvedValue(int c, int r) { return static_cast<int16_t>(((r - 1) * 3 + (r - 1) / 3 + (c - 1)) % 9 + 1); }

}  // namespace

int main() {
  using namespace qorv;
  ConnectLayers();
  headless::Start();
  CreateSharedData();
  PauseSetting = Pause::Quiet;
  PrepareOpenGrid();

  constexpr int kRounds = 40000;

  // Every one of the 729 candidates removed, then the grid restored (untimed).
  Clock::duration removing{};
  Clock::duration repeating{};
  long long removals = 0;
  long long checks = 0;
  for (int round = 0; round < kRounds; ++round) {
    LoadGridState(qorv::GridSource::Snapshot, 0);
    const auto mode = static_cast<qorv::EliminateMode>(round % 2);
    auto start = Clock::now();
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        for (int16_t d = 1; d <= 9; ++d) EliminateCandidate(c, r, d, mode);
      }
    }
    auto middle = Clock::now();
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        for (int16_t d = 1; d <= 9; ++d) EliminateCandidate(c, r, d, mode);
      }
    }
    auto end = Clock::now();
    removing += middle - start;
    repeating += end - middle;
    removals += 729;
    checks += 729;
  }
  if (CandidateTotal != 0) std::puts("unexpected candidate total");

  // A whole solution placed cell by cell, each placement clearing its peers.
  Clock::duration placing{};
  long long placements = 0;
  for (int round = 0; round < kRounds; ++round) {
    LoadGridState(qorv::GridSource::Snapshot, 0);
    FilledCount = 0;
    auto start = Clock::now();
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) FixCell(c, r, SolvedValue(c, r), FixMode::Placed);
    }
    placing += Clock::now() - start;
    placements += 81;
  }
  if (FilledCount != 81 || CandidateTotal != 0) std::puts("unexpected counters after placing");

  // Whole positions: snapshot restore and one pass of single fixing.
  Clock::duration restoring{};
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    LoadGridState(qorv::GridSource::Snapshot, 0);
    restoring += Clock::now() - start;
  }

  std::printf("candidate removals:        %8.1f million/s\n", removals / Seconds(removing) / 1e6);
  std::printf("removals of absent digits: %8.1f million/s\n", checks / Seconds(repeating) / 1e6);
  std::printf("placements (FixCell 2):    %8.1f million/s\n", placements / Seconds(placing) / 1e6);
  std::printf("snapshot restores:         %8.2f million/s\n", kRounds / Seconds(restoring) / 1e6);
  return 0;
}
