// What the solving methods leave besides the grid.
//
// A method leaves more than a changed grid: the work tables (UnitWork,
// UnitPatterns, SetTable, BoxWork) show the unit, box or lines it looked at
// last, with its marks and matches, and the step highlight reads the cells
// of a trio or a line pattern from BoxWork. Only the work-table panel, the
// step highlight and the solver trace read the tables. Every write to them
// from the methods is made here, so that what they show is worked out in one
// place and the methods keep to their decisions.
//
// A quiet method often knows its outcome without searching (a unit or a
// digit's lines seen before, a grid where nothing can be found) and takes a
// shortcut. It must then leave what the search would have left: each such
// "...FindingNothing" and each replay below states what that is, beside the
// writes of the search itself. The tests run every method with the
// shortcuts off and on and compare everything left, tables included.
//
// The tables are written in a short form (model/unit_work.h) that becomes
// the tables only when a reader settles them, so the bookkeeping of a quiet
// scan nobody looks at costs a few stores.
#pragma once

#include <array>
#include <cstdint>

#include "logic/method_steps.h"
#include "model/grid_table.h"
#include "model/state.h"
#include "model/unit_work.h"

namespace qorv::logic {

// Whether the quiet methods may take their shortcuts. Off only in tests,
// which run every method both ways and compare what is left: every method
// then searches as if it knew nothing, and remembers nothing of it.
inline bool QuietShortcuts = true;

// Sets by place (a unit's cells' candidates) and by digit or line (places).
using DigitSets = std::array<DigitSet, 10>;
using PlaceSets = std::array<PlaceSet, 10>;

// ---- Level 0: digits with one place ----------------------------------------

// UnitWork's column 0 shows the places of the digit the scan looked at last.
// The full scan looks at every digit of every unit, so box 9's digit 9 comes
// last; the scan with its shortcut looks only at digits with a single place.
class DigitBook {
 public:
  void Looked(UnitKind kind, int unit, int digit, PlaceSet places) {
    LeaveInUnitWork(left::PlacesColumn{places});
    last_places_ = places;
    last_was_box9_digit9_ = kind == UnitKind::Box && unit == 9 && digit == 9;
  }
  // The scan's end. When it did not look at box 9's digit 9, that digit had
  // no single place when the scan came to it, so nothing it did after
  // changed those places: they are the grid's now.
  void End() const {
    LeaveInUnitWork(left::PlacesColumn{last_was_box9_digit9_ ? last_places_ : Grid.Places(UnitKind::Box, 9, 9)});
  }
  // A grid where no digit of any unit has a single place: the full scan
  // looks at every digit and places nothing.
  static void LeaveFindingNothing() { LeaveInUnitWork(left::PlacesColumn{Grid.Places(UnitKind::Box, 9, 9)}); }

 private:
  PlaceSet last_places_;
  bool last_was_box9_digit9_ = false;
};

// ---- Level 1: locked digits ------------------------------------------------

// Stage 2 copies the box it looks at into BoxWork, as the grid held it
// before the first change made while the box is looked at, and leaves in
// UnitWork how many places of a digit each of the box's columns and rows
// holds.
class BoxBook {
 public:
  void Start(int16_t box) {
    box_ = box;
    copy_left_ = false;
  }
  // The box's places by digit, as they were when the box came up.
  void LeaveLineCounts(const PlaceSets& places, int16_t digit);

 private:
  int16_t box_ = 1;
  bool copy_left_ = false;
};

// Stage 3 leaves, for every line of one kind, which box places along it hold
// the digit (bit 3 * (line - 1) + place - 1).
inline void LeaveBoxPlacesOnLines(uint32_t bits) { LeaveInUnitWork(left::BoxPlacesOnLines{bits}); }

// A grid where no stage finds anything: stage 2 begins by erasing the step
// cells and leaves the last box's copy, and stage 3 the last digit's rows
// (`rows_of_nine`, as LeaveBoxPlacesOnLines).
void LeaveLockedDigitsFindingNothing(uint32_t rows_of_nine);

// ---- Levels 2 to 5: the unit scan ------------------------------------------

struct UnitFacts;

// A single match of the matcher as BoxWork shows it: its members and
// entries, numbers 1 to 9 (kept small, as the facts of thousands of units
// are kept).
struct KeptMatch {
  std::array<uint8_t, 3> members{};
  std::array<uint8_t, 3> entries{};
};

// What a method did to a unit's tables without changing the grid, in quiet
// mode: done again without the search when the unit comes back holding the
// same.
struct QuietOutcome {
  PlaceSet marks_kept;   // UnitWork field 3 becomes (marked & marks_kept) | marks_set
  PlaceSet marks_set;
  PlaceSet blanked;
  EntrySet flipped;
  bool known = false;
  bool steps_erased = false;
  // BoxWork: the last single match of the matcher, and whether a search
  // without one came after it.
  bool matched = false;
  bool cleared_after = false;
  KeptMatch match;
};

// The unit scan's tables: the cells of identical groups (UnitWork field 3,
// kept over a kind's nine units), the group members no longer matched
// (UnitPatterns "---------"), the set entries a match has used (negative
// counts in SetTable) and BoxWork's matches; and what one search did to
// them, so that it can be done again without the search.
class UnitBook {
 public:
  void StartKind() { marked_ = PlaceSet{}; }
  void StartUnit() {
    blanked_ = PlaceSet{};
    flipped_ = EntrySet{};
  }
  // What a search does from here is recorded.
  void StartSearch() {
    outcome_ = QuietOutcome{};
    outcome_.marks_kept = PlaceSet::All();
    keepable_ = true;
  }

  void Mark(PlaceSet cells) {
    marked_ |= cells;
    outcome_.marks_set |= cells;
  }
  void Unmark(PlaceSet cells) {
    marked_ -= cells;
    outcome_.marks_set -= cells;
    outcome_.marks_kept -= cells;
  }
  void Blank(PlaceSet cells) { blanked_ |= cells; }
  void Flip(EntrySet entries) { flipped_ ^= entries; }
  void EraseStepCells() {
    StepCells.Erase();
    outcome_.steps_erased = true;
  }
  void LeaveMatch(const TripleMatch& match);

  // A unit without an identical group: the full search marks every cell
  // that has a match, `alike` (same count, same candidates), and nothing else.
  void LeaveIdenticalFindingNothing(PlaceSet alike) { Mark(alike); }
  // A trio search that cannot find anything: every search from a listed
  // entry 1 to 7 finds nothing and uses no entry.
  void LeaveTrioFindingNothing(EntrySet listed) {
    EraseStepCells();
    if (!(listed & kTripleBaseEntries).Empty()) LeaveMatch(TripleMatch{});
  }

  // What the search did, when it can be done again without it: it changed
  // nothing, and showed nothing.
  bool Keepable() const { return keepable_; }
  QuietOutcome Outcome() const {
    QuietOutcome outcome = outcome_;
    outcome.known = true;
    outcome.blanked = blanked_;
    outcome.flipped = flipped_;
    return outcome;
  }
  // What a search of `method` that did `outcome` leaves, without the search.
  void Replay(const QuietOutcome& outcome, Method method) {
    // Identical groups and trios start with no change recorded.
    if (method != Method::HiddenGroups) ClearStepFlags();
    marked_ = (marked_ & outcome.marks_kept) | outcome.marks_set;
    blanked_ = outcome.blanked;
    flipped_ = outcome.flipped;
    if (outcome.steps_erased) StepCells.Erase();
    if (outcome.matched) LeaveMatchInBoxWork(MatchOf(outcome.match));
    if (outcome.cleared_after) LeaveMatchInBoxWork(TripleMatch{});
  }

  // The tables as method `method` (IdenticalGroups to HiddenTrio) leaves
  // them at unit `unit`.
  void Leave(UnitKind kind, int16_t unit, const UnitFacts& facts, Method method) const;

  PlaceSet marked() const { return marked_; }
  PlaceSet blanked() const { return blanked_; }

 private:
  static TripleMatch MatchOf(const KeptMatch& kept) {
    TripleMatch match;
    match.found = true;
    for (std::size_t k = 0; k < 3; ++k) {
      match.members[k] = kept.members[k];
      match.entries[k] = kept.entries[k];
    }
    return match;
  }

  PlaceSet marked_;
  PlaceSet blanked_;
  EntrySet flipped_;
  QuietOutcome outcome_;
  bool keepable_ = true;
};

// A trio's cells and digits for the step highlight (BoxWork's row 0):
// the digits, then the cells.
void LeaveTrioForHighlight(const std::array<int16_t, 3>& digits, const std::array<CellRef, 3>& cells);

// ---- Levels 6 to 8: line patterns ------------------------------------------

// What a search on one digit's lines did without removing anything, in
// quiet mode. Whether a search removes anything, and what it leaves, depend
// on the places of the digit on the lines alone: the search is done again
// from this when the same places come back, for any digit.
struct QuietLineOutcome {
  EntrySet flipped;
  bool ends_left = false;           // UnitWork holds a Skyscraper's ends (else erased)
  left::SkyscraperEnds ends;        // their digit is the one searched
  const char* direction = nullptr;  // SkyscraperDirection's last value, when one was set
  // BoxWork: the last single match of the matcher, and whether a search
  // without one came after it.
  bool matched = false;
  TripleMatch match;
  bool cleared_after = false;
};

// The line scan's tables: the digit's places on the lines in SetTable, with
// the lines a find has used counted negative; a Skyscraper's free ends in
// UnitWork; BoxWork's matches; and what one search did to them, so that it
// can be done again without the search.
class LineBook {
 public:
  // The lines of one digit come up.
  void Start() { unit_work_ = left::Erased{}; }
  // What a search does from here is recorded.
  void StartSearch() { outcome_ = QuietLineOutcome{}; }
  void LeaveEnds(const left::SkyscraperEnds& ends, const char* direction) {
    unit_work_ = ends;
    outcome_.direction = direction;
    SkyscraperDirection = direction;
  }
  void EraseEnds() { unit_work_ = left::Erased{}; }
  const left::SkyscraperEnds* Ends() const { return std::get_if<left::SkyscraperEnds>(&unit_work_); }
  void LeaveMatch(const TripleMatch& match);

  // What the search did, for a search of these lines that removed nothing.
  QuietLineOutcome Outcome(EntrySet flipped) const;
  // What a search that did `outcome` on the lines of `digit` leaves, without
  // the search; gives the lines it used.
  EntrySet Replay(const QuietLineOutcome& outcome, int16_t digit) {
    ClearStepFlags();
    StepCells.Erase();
    if (outcome.ends_left) {
      left::SkyscraperEnds ends = outcome.ends;
      ends.digit = digit;
      unit_work_ = ends;
    } else {
      unit_work_ = left::Erased{};
    }
    if (outcome.direction != nullptr) SkyscraperDirection = outcome.direction;
    if (outcome.matched) LeaveMatchInBoxWork(outcome.match);
    if (outcome.cleared_after) LeaveMatchInBoxWork(TripleMatch{});
    return outcome.flipped;
  }
  // Lines where the method cannot find a pattern: no change recorded, and a
  // Swordfish's searches from lines 1 to 7 of two places leave BoxWork's
  // flag cleared.
  void LeaveFindingNothing(Method method, EntrySet two_places) {
    ClearStepFlags();
    StepCells.Erase();
    if (method == Method::Swordfish && !(two_places & kTripleBaseEntries).Empty()) LeaveMatchInBoxWork(TripleMatch{});
  }

  // The tables as the scan leaves them at these lines.
  void Leave(const PlaceSets& places, EntrySet flipped) const {
    LeaveInSetTable(left::LinePlaces{places, flipped});
    LeaveInUnitWork(unit_work_);
  }

 private:
  left::UnitWorkForm unit_work_ = left::Erased{};
  QuietLineOutcome outcome_;
};

// A pattern's base lines for the step highlight (BoxWork's rows 0 and 1):
// the cells of the first two places of each line shown, and the digit.
void LeaveLinePatternForHighlight(const std::array<int16_t, 3>& base, int16_t lines_shown, char line_kind,
                                  int16_t digit);

}  // namespace qorv::logic
