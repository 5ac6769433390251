// The unit scan of levels 2 to 5: each row, column and box in turn. A method
// matches what a unit held when the scan came to it, even after a find has
// changed the grid. What a unit holds is read once for each stamp of the
// unit and kept: the four methods scan the same units one after another, and
// a find changes only a few units. What was found out about a content is
// kept in a memo by the content (logic/content_memo.h), whichever unit held it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "logic/bookkeeping.h"
#include "model/grid_table.h"
#include "model/unit_work.h"

namespace qorv::logic {

using ByPlace = std::array<int16_t, 10>;

// A search that may be skipped when it cannot find anything: worked out once
// for each content of a unit.
enum class Maybe : int8_t { Unknown, No, Yes };

// What a unit holds, place by place: the methods' decisions depend on this
// alone, whichever unit holds it.
struct UnitContent {
  ByPlace counts{};       // by place: an open cell's count, 0 for a filled one (UnitWork field 0)
  DigitSets candidates{}; // by place: an open cell's candidates, none for a filled one
  PlaceSet open;
  // Defaulted, as the memo keys' are: a field added later is compared too.
  bool operator==(const UnitContent&) const = default;
};

// What was found out about one content.
struct FoundOut {
  Maybe alike_cells = Maybe::Unknown;    // at least as many cells of the same candidates as their count
  PlaceSet alike_cell_marks;             // cells with another of the same count and candidates
  Maybe alike_digits = Maybe::Unknown;   // two digits of the same two or three places
  Maybe trio_of_cells = Maybe::Unknown;  // a match of three cells' candidates is possible
  Maybe trio_of_digits = Maybe::Unknown; // a match of three digits' places is possible
  EntrySet cells_listed;                 // cells of count two or three (when trio_of_cells is known)
  EntrySet digits_listed;                // digits of two or three places (when trio_of_digits is known)
  std::array<QuietOutcome, 4> quiet{};   // by method, IdenticalGroups to HiddenTrio: what its search left (logic/bookkeeping.h)

  QuietOutcome& QuietOf(Method method) {
    return quiet[static_cast<std::size_t>(NumberOf(method) - NumberOf(Method::IdenticalGroups))];
  }
};

// A unit's content in 20 bytes, for keeping what was found out about it:
// each place's candidates with its count above them, and the open places.
// Only a content whose counts are 0 to 63 has one.
struct ContentKey {
  std::array<uint16_t, 9> cells{};
  PlaceSet open;
  bool operator==(const ContentKey&) const = default;
};

// One unit as the grid held it when the unit's stamp was `stamp`, and what
// was found out about that content.
struct UnitFacts : UnitContent, FoundOut {
  uint64_t stamp = 0;     // the unit's when it was read (the solve's memory starts with one no unit has)
  ContentKey key;         // of the content, when `keyed`
  bool keyed = false;
  uint64_t hash = 0;      // of the key
  PlaceSets places{};     // by digit: the open places holding it
  bool learned = false;   // something was found out since the content was read
};

struct SolveMemory;

class UnitScan {
 public:
  // The units' facts are kept in `memory`, the solve's (logic/solve_memory.h).
  explicit UnitScan(SolveMemory& memory) : memory_(memory) {}

  // The unit the scan comes to, read from the grid unless its facts are of
  // the unit as it is.
  void Copy(UnitKind kind, int16_t unit);

  UnitKind kind() const { return kind_; }
  CellRef Cell(int place) const { return (*cells_)[static_cast<std::size_t>(place)]; }
  UnitFacts& facts() const { return *facts_; }

  // Leaves the unit in the work tables as method `method` (2 to 5) had
  // written them.
  void Leave(Method method) const { book.Leave(kind_, unit_, *facts_, method); }

  // The method on this unit: done again from what it did the last time the
  // unit held the same (quiet mode), or searched and remembered if it
  // changed nothing.
  void Run(Method method);
  // The method searched on this unit, and remembered if it changed nothing.
  void Search(Method method);

  // What the methods leave in the unit's tables, and what they did to them.
  UnitBook book;

 private:
  SolveMemory& memory_;
  UnitKind kind_ = UnitKind::Row;
  int16_t unit_ = 1;
  const std::array<CellRef, 10>* cells_ = nullptr;
  UnitFacts* facts_ = nullptr;
};

void FindIdenticalGroups(UnitScan& scan);
void FindHiddenGroups(UnitScan& scan);
void FindTrioInUnit(UnitScan& scan, Method method);

}  // namespace qorv::logic
