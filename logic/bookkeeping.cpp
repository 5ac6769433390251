// What the solving methods leave besides the grid (logic/bookkeeping.h).
#include "logic/bookkeeping.h"

#include <cstddef>

#include "logic/unit_scan.h"

namespace qorv::logic {
namespace {

// A match kept small, and the match again. Its numbers are 1 to 9; one that
// is not (which nothing gives) would leave the outcome unknown.
bool FitsKept(const TripleMatch& match) {
  bool fits = true;
  for (std::size_t k = 0; k < 3; ++k) {
    // Each member and entry must lie in 0 to 255 so that KeepMatch's narrowing to uint8_t keeps it
    // exactly.
    fits = fits && match.members[k] >= 0 && match.members[k] <= 255 && match.entries[k] >= 0 && match.entries[k] <= 255;
  }
  return fits;
}

// Each value is cast to uint8_t, and one outside 0 to 255 would wrap. LeaveMatch therefore clears
// keepable_ when FitsKept fails.
KeptMatch KeepMatch(const TripleMatch& match) {
  KeptMatch kept;
  for (std::size_t k = 0; k < 3; ++k) {
    kept.members[k] = static_cast<uint8_t>(match.members[k]);
    kept.entries[k] = static_cast<uint8_t>(match.entries[k]);
  }
  return kept;
}

}  // namespace

// ---- Level 1 ----------------------------------------------------------------

void BoxBook::LeaveLineCounts(const PlaceSets& places, int16_t digit) {
  // The box copy is left once per Start, at the first count, so BoxWork holds the box as it stood
  // before later changes.
  if (!copy_left_) {
    LeaveBoxCopyInBoxWork(box_);
    copy_left_ = true;
  }
  left::BoxLineCounts counts;
  const PlaceSet in_box = places[static_cast<std::size_t>(digit)];
  for (std::size_t line = 0; line < 3; ++line) {
    // Box lines are numbered 1 to 3. If all the digit's places lie in the box's first row,
    // in_row[0] is their count and in_row[1] and in_row[2] are 0.
    counts.in_column[line] = static_cast<int16_t>((in_box & BoxColumnPlaces(static_cast<int>(line) + 1)).Count());
    counts.in_row[line] = static_cast<int16_t>((in_box & BoxRowPlaces(static_cast<int>(line) + 1)).Count());
  }
  LeaveInUnitWork(counts);
}

void LeaveLockedDigitsFindingNothing(uint32_t rows_of_nine) {
  StepCells.Erase();
  // Box 9 stands for the last box stage 2 looks at.
  LeaveBoxCopyInBoxWork(9);
  LeaveBoxPlacesOnLines(rows_of_nine);
}

// ---- Levels 2 to 5 ------------------------------------------------------------

void UnitBook::LeaveMatch(const TripleMatch& match) {
  // BoxWork shows every match, found or not. The outcome keeps only the last found match and
  // whether an empty search followed it, which is what Replay restores.
  LeaveMatchInBoxWork(match);
  if (match.found) {
    keepable_ = keepable_ && FitsKept(match);
    outcome_.matched = true;
    outcome_.match = KeepMatch(match);
    outcome_.cleared_after = false;
  } else {
    outcome_.cleared_after = true;
  }
}

void UnitBook::Leave(UnitKind kind, int16_t unit, const UnitFacts& facts, Method method) const {
  // The marks and blanks gathered over the kind and the unit are shown here with the facts.
  LeaveInUnitWork(left::UnitCopy{kind, unit, facts.counts, marked_});
  LeaveInUnitPatterns(left::UnitPatternsCopy{facts.candidates, facts.open, blanked_});
  // The hidden methods list the digits' places, the exposed trio the cells'
  // digits.
  switch (method) {
    case Method::HiddenGroups:
    case Method::HiddenTrio: LeaveInSetTable(left::DigitPlaces{facts.places, flipped_}); break;
    case Method::ExposedTrio: LeaveInSetTable(left::CellDigits{facts.counts, facts.candidates, flipped_}); break;
    default: break;
  }
}

void LeaveTrioForHighlight(const std::array<int16_t, 3>& digits, const std::array<CellRef, 3>& cells) {
  for (std::size_t k = 0; k < 3; ++k) {
    const auto item = static_cast<int>(k);
    // Row 0 holds the digits at items 1 to 3 and the cells' columns at items 4 to 6. Row 1 holds
    // their rows at items 4 to 6.
    BoxWork.Write(0, 0, 1 + item) = digits[k];
    BoxWork.Write(0, 0, 4 + item) = cells[k].col;
    BoxWork.Write(0, 1, 4 + item) = cells[k].row;
  }
}

// ---- Levels 6 to 8 ------------------------------------------------------------

void LineBook::LeaveMatch(const TripleMatch& match) {
  LeaveMatchInBoxWork(match);
  if (match.found) {
    outcome_.matched = true;
    // The full TripleMatch is kept, so no range check is needed here.
    outcome_.match = match;
    outcome_.cleared_after = false;
  } else {
    outcome_.cleared_after = true;
  }
}

QuietLineOutcome LineBook::Outcome(EntrySet flipped) const {
  QuietLineOutcome outcome = outcome_;
  outcome.flipped = flipped;
  // Ends are copied only while UnitWork's form holds a Skyscraper's ends; otherwise ends_left
  // stays false.
  if (const left::SkyscraperEnds* ends = Ends()) {
    outcome.ends_left = true;
    outcome.ends = *ends;
  }
  return outcome;
}

void LeaveLinePatternForHighlight(const std::array<int16_t, 3>& base, int16_t lines_shown, char line_kind,
                                  int16_t digit) {
  // The lines' places are read from SetTable as the scan left it.
  SettleWorkTables();
  // Items 1 to 3 are zeroed, since a line pattern shows no trio digits.
  BoxWork.Write(0, 0, 1) = 0;
  BoxWork.Write(0, 0, 2) = 0;
  BoxWork.Write(0, 0, 3) = 0;
  for (int16_t k = 0; k < lines_shown; ++k) {
    const int16_t line = base[static_cast<std::size_t>(k)];
    for (int16_t slot = 1; slot <= 2; ++slot) {
      const CellRef cell = CellOnLine(line_kind, line, SetTable(line, slot));
      // Line k's places go to items 4 + 2k and 5 + 2k. For k = 1 and slot 2 that gives item 7, and
      // three lines reach item 9.
      const int item = 4 + 2 * k + (slot - 1);
      BoxWork.Write(0, 0, item) = cell.col;
      BoxWork.Write(0, 1, item) = cell.row;
    }
  }
  // The digit sits at item 12, past the places of three lines.
  BoxWork.Write(0, 0, 12) = digit;
}

}  // namespace qorv::logic
