// The methods' memory of the puzzle being solved (logic/solve_memory.h).
#include "logic/solve_memory.h"

#include "model/state.h"

namespace qorv::logic {
namespace {

SolveMemory memory;
uint32_t memory_of_puzzle = 0;   // the PuzzleSerial it holds what was worked out for

}  // namespace

void SolveMemory::Clear() {
  without_single.fill(std::numeric_limits<uint64_t>::max());   // never a unit's
  for (auto& of_kind : unit_facts) of_kind.fill(UnitFacts{});
  found_out.Clear();
  for (auto& of_kind : line_facts) of_kind.fill(LineFacts{});
  line_facts_memo.Clear();
  quiet_line_outcomes.Clear();
}

SolveMemory& Memory() {
  if (memory_of_puzzle != PuzzleSerial) {
    memory.Clear();
    memory_of_puzzle = PuzzleSerial;
  }
  return memory;
}

}  // namespace qorv::logic
