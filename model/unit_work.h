// The work tables of the solving methods: one unit (row, column or box) or
// one box as a method saw it, the member sets listed from it, and the matcher
// that finds three sets making exactly three values between them.
//
// The methods scan on the grid's sets of candidates and places. What they
// would have written into UnitWork, UnitPatterns, SetTable and BoxWork is
// left here in a short form (the Leave... routines below, called from
// logic/bookkeeping.h alone); the tables are filled from it by
// SettleWorkTables, which whatever reads them calls first (the work-table
// panel, the step highlight, the solver trace, a test), or by the next write
// to any of them, so a scan that nobody looks at never writes a table.
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "model/grid_table.h"
#include "model/state.h"

namespace qorv {

// ---- The routines that fill the tables from the grid ------------------------

void CopyCellToUnitWork(int16_t col, int16_t row, int16_t slot);
void CopyCellToBoxWork(int16_t col, int16_t row);
void ListDigitPlacesInUnit();
void ListCellDigitsInUnit();
void FindTripleCombination(int16_t entry);

// ---- The triple matcher on a set table of the caller's ----------------------

// Entries 0..9 of a set table: a count (negative once a match has used the
// entry), then up to three members (0 when fewer).
using SetRows = std::array<std::array<int16_t, 4>, 10>;

// A set of a set table's entries 1..9 (the cells, digits or lines listed).
using EntrySet = SetOfNine<struct EntryKind>;

struct TripleMatch {
  bool found = false;                // exactly one match
  std::array<int16_t, 3> members{};  // when found: the three values, ascending
  std::array<int16_t, 3> entries{};  // when found: the base entry, the second, the third
  EntrySet flipped;                  // entries whose count changed sign
};

// The entries a search for a triple starts from, 1 to 7: a match needs two
// more entries after its first.
inline constexpr EntrySet kTripleBaseEntries = EntrySet::Span(1, 7);

// FindTripleCombination's search from `entry`, on `rows`: the entries a
// match uses get their count negated (an entry used twice is negated twice).
TripleMatch MatchTriple(SetRows& rows, int16_t entry);

// Whether three of `entries` have exactly three members between them,
// members given as sets (of digits or places) by entry: a match needs that,
// so without it a search finds nothing and uses no entry.
template <typename Members>
bool AnyThreeMakeThree(const std::array<Members, 10>& members, EntrySet entries) {
  if (entries.Count() < 3) return false;
  std::array<Members, 9> listed{};
  int count = 0;
  for (const int entry : entries) listed[static_cast<std::size_t>(count++)] = members[static_cast<std::size_t>(entry)];
  for (int a = 0; a < count; ++a) {
    for (int b = a + 1; b < count; ++b) {
      const Members pair = listed[static_cast<std::size_t>(a)] | listed[static_cast<std::size_t>(b)];
      if (pair.Count() > 3) continue;
      for (int c = b + 1; c < count; ++c) {
        if ((pair | listed[static_cast<std::size_t>(c)]).Count() == 3) return true;
      }
    }
  }
  return false;
}

// The set tables the methods list, by entry 1..9: a unit's cells whose count
// is two or three, with their first three candidates; a unit's digits with
// two or three places; the lines of one kind with a digit's places on them,
// every line with its count and its places when it has three or fewer.
SetRows ListCellDigits(const std::array<int16_t, 10>& count, const std::array<DigitSet, 10>& candidates);
SetRows ListDigitPlaces(const std::array<PlaceSet, 10>& places);
SetRows ListLinePlaces(const std::array<PlaceSet, 10>& places);

// ---- What the methods leave in the tables -----------------------------------

namespace left {

// UnitWork: everything 0 ...
struct Erased {};
// ... but (place, 0) = 1 at the places of a digit in a unit (level 0);
struct PlacesColumn {
  PlaceSet places;
};
// ... (line, 1) and (line, 2): candidates of a digit in the box's columns
// and rows 1..3 (locked digits, stage 2);
struct BoxLineCounts {
  std::array<int16_t, 3> in_column{};
  std::array<int16_t, 3> in_row{};
};
// ... (line, place) = 1 where line 1..9 holds the digit in the box at place
// 1..3 along it: bit 3 * (line - 1) + place - 1 (locked digits, stage 3);
struct BoxPlacesOnLines {
  uint32_t bits = 0;
};
// ... a unit copied slot by slot: (slot, 0) the count of an open cell, 0 for
// a filled one, (slot, 1..2) the cell, (slot, 3) 1 where `marked` (groups);
struct UnitCopy {
  UnitKind kind = UnitKind::Row;
  int16_t unit = 1;
  std::array<int16_t, 10> count{};
  PlaceSet marked;
};
// ... the Skyscraper's digit (0, 0) and its free ends (1, 0..1), (2, 0..1)
// as place along and number of their base line.
struct SkyscraperEnds {
  int16_t digit = 0;
  int16_t place1 = 0;
  int16_t line1 = 0;
  int16_t place2 = 0;
  int16_t line2 = 0;
};
using UnitWorkForm = std::variant<Erased, PlacesColumn, BoxLineCounts, BoxPlacesOnLines, UnitCopy, SkyscraperEnds>;

// UnitPatterns of a unit copy: slot k holds "---------" for a filled or a
// blanked cell, else its candidates as nine '1' and '0'; slot 0 the number of
// open cells holding each digit.
struct UnitPatternsCopy {
  std::array<DigitSet, 10> candidates{};
  PlaceSet open;
  PlaceSet blanked;
};

// SetTable, every entry 0 but those listed from ...
// ... a unit's digit places: digits with two or three places;
struct DigitPlaces {
  std::array<PlaceSet, 10> places{};
  EntrySet flipped;
};
// ... a unit's cells: cells whose count is two or three, with their first
// three candidates;
struct CellDigits {
  std::array<int16_t, 10> count{};
  std::array<DigitSet, 10> candidates{};
  EntrySet flipped;
};
// ... the places of a digit on the nine lines of a kind: every line with its
// count, and its places when it has three or fewer.
struct LinePlaces {
  std::array<PlaceSet, 10> places{};
  EntrySet flipped;
};
using SetTableForm = std::variant<DigitPlaces, CellDigits, LinePlaces>;

// BoxWork: one box copied (layers 1..12 of its cells in reading order, then
// column and row), or a matcher's result; either way (0, 0, 0) set to 0
// afterwards when `found_cleared`. With neither, only that.
struct BoxCopy {
  int16_t box = 1;
  std::array<std::array<int16_t, 12>, 9> layers{};
};
struct TripleResult {
  std::array<int16_t, 3> members{};
  std::array<int16_t, 3> entries{};
};
struct BoxWorkForm {
  std::variant<std::monostate, BoxCopy, TripleResult> base;
  bool found_cleared = false;
};

// What is waiting to be written; `pending` says which.
struct Forms {
  UnitWorkForm unit_work;
  UnitPatternsCopy unit_patterns;
  SetTableForm set_table;
  BoxWorkForm box_work;
  bool unit_work_pending = false;
  bool unit_patterns_pending = false;
  bool set_table_pending = false;
  bool box_work_pending = false;
};
inline Forms forms;

}  // namespace left

inline void LeaveInUnitWork(const left::UnitWorkForm& form) {
  left::forms.unit_work = form;
  left::forms.unit_work_pending = true;
  WorkTablesPending = true;
}

inline void LeaveInUnitPatterns(const left::UnitPatternsCopy& form) {
  left::forms.unit_patterns = form;
  left::forms.unit_patterns_pending = true;
  WorkTablesPending = true;
}

inline void LeaveInSetTable(const left::SetTableForm& form) {
  left::forms.set_table = form;
  left::forms.set_table_pending = true;
  WorkTablesPending = true;
}

// A matcher's call: a single match replaces BoxWork, anything else only
// clears its found flag.
inline void LeaveMatchInBoxWork(const TripleMatch& match) {
  left::BoxWorkForm& box = left::forms.box_work;
  if (match.found) {
    box.base = left::TripleResult{match.members, match.entries};
    box.found_cleared = false;
  } else {
    box.found_cleared = true;
  }
  left::forms.box_work_pending = true;
  WorkTablesPending = true;
}

// A box copied as the grid holds it now.
void LeaveBoxCopyInBoxWork(int16_t box);

}  // namespace qorv
