// What the solving methods keep from one call to the next while a puzzle is
// solved, in one place: the facts about the units and lines they have seen
// and the memos of what they worked out from a content (logic/content_memo.h).
// The trials run the methods hundreds of thousands of times on positions of
// one puzzle, and these make the repeats cheap.
//
// Nothing kept here may change what a solve does, only how fast: a solve
// gives the same whatever was solved before it. The memory is dropped when a
// new puzzle begins (ResetPuzzleState, a level example), so that it holds
// only what the puzzle under way gave it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "logic/bookkeeping.h"
#include "logic/content_memo.h"
#include "logic/unit_scan.h"
#include "model/grid_table.h"
#include "model/levels.h"
#include "model/state.h"
#include "model/unit_work.h"

namespace qorv::logic {

// ---- Levels 6 to 8: one digit on the lines of one kind ---------------------

// One digit on the lines of one kind, and whether each method can find a
// pattern there at all: worked out once for each version of the grid, and
// kept while the places stay the same (the trials go back and forth between
// positions that differ in a few places).
struct LineFacts {
  uint64_t version = 0;   // the grid's when worked out (the solve's memory starts with one no grid has)
  PlaceSets places{};
  EntrySet two_places;
  EntrySet few_places;
  // Two lines of the same two places; two lines of two places sharing one;
  // three lines of two or three places making exactly three between them.
  bool x_wing = false;
  bool skyscraper = false;
  bool swordfish = false;
};

// A digit's places on the nine lines of a kind, as the memos' key.
struct LinePlacesKey {
  PlaceSets places{};   // by line, 1 to 9 (entry 0 stays empty)
  bool operator==(const LinePlacesKey&) const = default;
};

// The places searched, by which method and on which kind of line.
struct SearchKey {
  LinePlacesKey places;
  Method method{};
  char line_kind = 0;
  bool operator==(const SearchKey&) const = default;
};

// ---- The memory ---------------------------------------------------------------

// Every part starts at zero, so that the memory takes no room in the
// program file (the memos are large); Clear sets the stamps and versions
// that no unit and no grid has, before the first use.
struct SolveMemory {
  // Level 0: the stamp each unit (0..26) had when it was last found to hold
  // no digit with a single place; while it keeps that stamp it need not be
  // looked at again.
  std::array<uint64_t, 27> without_single{};
  // Levels 2 to 5: the facts of every unit, by kind and unit, each of the
  // stamp it was read at; and what was found out about the unit contents
  // seen lately, in one unit or another.
  std::array<std::array<UnitFacts, 10>, 3> unit_facts{};
  ContentMemo<ContentKey, FoundOut, 14> found_out;
  // Levels 6 to 8: the facts of each digit's lines, [kind][digit], columns
  // first; what was worked out for the places seen lately, for one digit or
  // another; and what the searches of those places did without removing
  // anything, to be done again without searching (logic/bookkeeping.h).
  std::array<std::array<LineFacts, 10>, 2> line_facts{};
  ContentMemo<LinePlacesKey, LineFacts, 12> line_facts_memo;
  ContentMemo<SearchKey, QuietLineOutcome, 12> quiet_line_outcomes;

  // Everything forgotten.
  void Clear();

  // No unit's stamp and no grid's version.
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
};

namespace detail {
// The one memory, all zero before the program starts (pages of the memos
// that no solve reaches are never touched), and the puzzle (PuzzleSerial)
// it holds what was worked out for: none at first, so that it is cleared
// before its first use.
inline constinit SolveMemory memory;
inline uint32_t memory_of_puzzle = std::numeric_limits<uint32_t>::max();
void ForgetEarlierPuzzle();
}  // namespace detail

// The memory of the puzzle being solved, cleared first when a new puzzle has
// begun since it was last asked for (PuzzleSerial in model/state.h).
inline SolveMemory& Memory() {
  if (detail::memory_of_puzzle != PuzzleSerial) [[unlikely]] detail::ForgetEarlierPuzzle();
  return detail::memory;
}

}  // namespace qorv::logic
