// The methods' memory of the puzzle being solved (logic/solve_memory.h).
#include "logic/solve_memory.h"

#include "model/state.h"

namespace qorv::logic {

void SolveMemory::Clear() {
  without_single.fill(kNever);
  UnitFacts unread;
  unread.stamp = kNever;
  for (auto& of_kind : unit_facts) of_kind.fill(unread);
  found_out.Clear();
  LineFacts unworked;
  unworked.version = kNever;
  for (auto& of_kind : line_facts) of_kind.fill(unworked);
  line_facts_memo.Clear();
  quiet_line_outcomes.Clear();
}

namespace detail {

void ForgetEarlierPuzzle() {
  memory.Clear();
  memory_of_puzzle = PuzzleSerial;
}

}  // namespace detail
}  // namespace qorv::logic
