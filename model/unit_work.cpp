// The work tables of the solving methods: one unit (row, column or box) or
// one box copied out of the grid with its candidate patterns, the member sets
// listed from them, and the matcher that finds three sets making exactly
// three values between them; and the writing out of what the methods left.
#include "model/unit_work.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/state.h"

namespace qorv {
namespace {

// A filled or blanked cell's pattern holds no '1', so CountPatterns and the listers see no
// candidate in it.
constexpr const char* kFilledPattern = "---------";

// The members of a set entry: two when the third is 0, else three.
struct Members {
  int16_t first = 0;
  int16_t second = 0;
  int16_t third = 0;
  bool Two() const { return third == 0; }
};

Members MembersOf(const SetRows& rows, int16_t entry) {
  const auto& row = rows[static_cast<std::size_t>(entry)];
  return {row[1], row[2], row[3]};
}

// Does the set lie inside the union (u1, u2, u3) as a pair or as all three?
bool FitsUnion(const Members& set, int16_t u1, int16_t u2, int16_t u3) {
  // For a pair, the first member must be u1 or u2 and the second u2 or u3. With union (2,5,7), the
  // pairs (2,5), (2,7) and (5,7) fit. A triple fits only when it equals the union.
  if (set.Two()) return (set.first == u1 || set.first == u2) && (set.second == u2 || set.second == u3);
  return set.first == u1 && set.second == u2 && set.third == u3;
}

// Slot 0 of an entry is its count. A negative count marks the entry as used by a triple match, and
// the match loops skip it.
int16_t& CountOf(SetRows& rows, int16_t entry) { return rows[static_cast<std::size_t>(entry)][0]; }

// An entry with its count and up to three members, the lowest of a set.
template <typename Members>
void ListEntry(SetRows& rows, int entry, int16_t count, Members members) {
  // Members are taken in the container's own order, at most three. Slots after the last member
  // keep what they held, 0 in a fresh SetRows.
  auto& row = rows[static_cast<std::size_t>(entry)];
  row[0] = count;
  std::size_t slot = 1;
  for (const int member : members) {
    if (slot > 3) break;
    row[slot++] = static_cast<int16_t>(member);
  }
}

SetRows RowsOf(const left::SetTableForm& form) {
  SetRows rows;
  EntrySet flipped;
  if (const auto* places = std::get_if<left::DigitPlaces>(&form)) {
    rows = ListDigitPlaces(places->places);
    flipped = places->flipped;
  } else if (const auto* cells = std::get_if<left::CellDigits>(&form)) {
    rows = ListCellDigits(cells->count, cells->candidates);
    flipped = cells->flipped;
  } else if (const auto* lines = std::get_if<left::LinePlaces>(&form)) {
    rows = ListLinePlaces(lines->places);
    flipped = lines->flipped;
  }
  // Negating the entries in `flipped` reproduces on the rebuilt rows the marks that MatchTriple
  // left on the rows it was given.
  for (const int entry : flipped) CountOf(rows, static_cast<int16_t>(entry)) *= -1;
  return rows;
}

// The nine pattern characters of a cell's candidates.
void WritePattern(std::string& pattern, DigitSet candidates) {
  // Position d-1 holds '1' when d is a candidate: candidates {2,5} give "010010000".
  pattern.assign(9, '0');
  for (const int digit : candidates) pattern[static_cast<std::size_t>(digit - 1)] = '1';
}

// Slot 0 of the patterns: how many of slots 1..9 hold a '1' for each digit.
void CountPatterns() {
  // Counts are kept as characters, '0' plus the number of places. For example, digit 3 in slots 1
  // and 4 puts '2' at position 2. A pattern shorter than nine characters contributes only what it
  // holds.
  std::array<char, 9> places{'0', '0', '0', '0', '0', '0', '0', '0', '0'};
  for (int16_t k = 1; k <= 9; ++k) {
    const std::string& cell = UnitPatterns(k);
    const std::size_t length = std::min<std::size_t>(cell.size(), 9);
    for (std::size_t d = 0; d < length; ++d) {
      if (cell[d] == '1') ++places[d];
    }
  }
  UnitPatterns.Write(0).assign(places.begin(), places.end());
}

void WriteUnitWork(const left::UnitWorkForm& form) {
  // The table is erased first, so each form writes onto zeros and every element it does not set
  // reads 0.
  UnitWork.Erase();
  if (const auto* column = std::get_if<left::PlacesColumn>(&form)) {
    for (int16_t place = 1; place <= 9; ++place) UnitWork.Write(place, 0) = column->places.Contains(place) ? 1 : 0;
  } else if (const auto* counts = std::get_if<left::BoxLineCounts>(&form)) {
    for (int16_t line = 1; line <= 3; ++line) {
      UnitWork.Write(line, 1) = counts->in_column[static_cast<std::size_t>(line - 1)];
      UnitWork.Write(line, 2) = counts->in_row[static_cast<std::size_t>(line - 1)];
    }
  } else if (const auto* places = std::get_if<left::BoxPlacesOnLines>(&form)) {
    for (int16_t line = 1; line <= 9; ++line) {
      for (int16_t place = 1; place <= 3; ++place) {
        if ((places->bits >> (3 * (line - 1) + place - 1) & 1u) != 0) UnitWork.Write(line, place) = 1;
      }
    }
  } else if (const auto* copy = std::get_if<left::UnitCopy>(&form)) {
    for (int16_t slot = 1; slot <= 9; ++slot) {
      const CellRef cell = CellOfUnit(copy->kind, copy->unit, slot);
      // `count` is indexed by slot 1 to 9. Column 3 holds 1 when the slot is marked.
      UnitWork.Write(slot, 0) = copy->count[static_cast<std::size_t>(slot)];
      UnitWork.Write(slot, 1) = cell.col;
      UnitWork.Write(slot, 2) = cell.row;
      UnitWork.Write(slot, 3) = copy->marked.Contains(slot) ? 1 : 0;
    }
  } else if (const auto* ends = std::get_if<left::SkyscraperEnds>(&form)) {
    // The digit goes to (0,0). The place and line of each end go to rows 1 and 2.
    UnitWork.Write(0, 0) = ends->digit;
    UnitWork.Write(1, 0) = ends->place1;
    UnitWork.Write(1, 1) = ends->line1;
    UnitWork.Write(2, 0) = ends->place2;
    UnitWork.Write(2, 1) = ends->line2;
  }
}

// There is no erase here: slots 1 to 9 are all rewritten, and slot 0 is rewritten by
// CountPatterns.
void WriteUnitPatterns(const left::UnitPatternsCopy& copy) {
  for (int16_t slot = 1; slot <= 9; ++slot) {
    std::string& pattern = UnitPatterns.Write(slot);
    if (copy.open.Contains(slot)) {
      WritePattern(pattern, copy.candidates[static_cast<std::size_t>(slot)]);
    } else {
      pattern = kFilledPattern;
    }
  }
  // Counting happens before the blanked slots are overwritten. Slot 0 therefore still counts the
  // candidates of blanked cells, while their own patterns read as filled.
  CountPatterns();
  for (int16_t slot = 1; slot <= 9; ++slot) {
    if (copy.blanked.Contains(slot)) UnitPatterns.Write(slot) = kFilledPattern;
  }
}

void WriteSetTable(const SetRows& rows) {
  SetTable.Erase();
  for (int16_t entry = 0; entry <= 9; ++entry) {
    for (int16_t slot = 0; slot <= 3; ++slot) {
      const int16_t value = rows[static_cast<std::size_t>(entry)][static_cast<std::size_t>(slot)];
      // Only nonzero values are written. An all-zero set of rows leaves the table unwritten since
      // its erase, so the next Erase costs nothing.
      if (value != 0) SetTable.Write(entry, slot) = value;
    }
  }
}

// Layout: (0,0,0) is the found flag, (0,0,1..3) are the union members, and (0,0,4..6) are the
// three entries that make it.
void WriteTripleResult(const std::array<int16_t, 3>& members, const std::array<int16_t, 3>& entries) {
  BoxWork.Erase();
  BoxWork.Write(0, 0, 0) = 1;
  for (int i = 0; i < 3; ++i) {
    BoxWork.Write(0, 0, 1 + i) = members[static_cast<std::size_t>(i)];
    BoxWork.Write(0, 0, 4 + i) = entries[static_cast<std::size_t>(i)];
  }
}

void WriteBoxWork(const left::BoxWorkForm& form) {
  // Each cell of the box goes to its box coordinates: place 5 is (2,2). Items 1 to 12 are the grid
  // layers of the same number, and items 13 and 14 are the cell's grid column and row.
  if (const auto* copy = std::get_if<left::BoxCopy>(&form.base)) {
    BoxWork.Erase();
    for (int place = 1; place <= 9; ++place) {
      const CellRef cell = CellOfUnit(UnitKind::Box, copy->box, place);
      const auto box_col = static_cast<int16_t>((place - 1) % 3 + 1);
      const auto box_row = static_cast<int16_t>((place - 1) / 3 + 1);
      const auto& layers = copy->layers[static_cast<std::size_t>(place - 1)];
      for (int item = 1; item <= 12; ++item) BoxWork.Write(box_col, box_row, item) = layers[static_cast<std::size_t>(item - 1)];
      BoxWork.Write(box_col, box_row, 13) = cell.col;
      BoxWork.Write(box_col, box_row, 14) = cell.row;
    }
  } else if (const auto* result = std::get_if<left::TripleResult>(&form.base)) {
    WriteTripleResult(result->members, result->entries);
  }
  // found_cleared is applied after either base, so it clears the flag of a triple result as well.
  if (form.found_cleared) BoxWork.Write(0, 0, 0) = 0;
}

SetRows ReadSetTable() {
  SetRows rows{};
  for (int16_t entry = 0; entry <= 9; ++entry) {
    for (int16_t slot = 0; slot <= 3; ++slot) {
      rows[static_cast<std::size_t>(entry)][static_cast<std::size_t>(slot)] = SetTable(entry, slot);
    }
  }
  return rows;
}

}  // namespace

void SettleWorkTables() {
  // The flag is cleared before anything is written. The Writes below then do not settle again, and
  // the reads inside CountPatterns do not trip the Debug check. std::exchange leaves empty forms
  // behind, so each form is written out once.
  WorkTablesPending = false;
  left::Forms forms = std::exchange(left::forms, left::Forms{});
  if (forms.unit_work_pending) WriteUnitWork(forms.unit_work);
  if (forms.unit_patterns_pending) WriteUnitPatterns(forms.unit_patterns);
  if (forms.set_table_pending) WriteSetTable(RowsOf(forms.set_table));
  if (forms.box_work_pending) WriteBoxWork(forms.box_work);
}

void LeaveBoxCopyInBoxWork(int16_t box) {
  left::BoxCopy copy;
  copy.box = box;
  const auto& grid = std::as_const(Grid);
  for (int place = 1; place <= 9; ++place) {
    const CellRef cell = CellOfUnit(UnitKind::Box, box, place);
    auto& layers = copy.layers[static_cast<std::size_t>(place - 1)];
    for (int item = 1; item <= 12; ++item) layers[static_cast<std::size_t>(item - 1)] = grid(cell.col, cell.row, item);
  }
  // Only the form is kept; BoxWork itself is filled when something settles. The false is
  // found_cleared.
  left::forms.box_work = {copy, false};
  left::forms.box_work_pending = true;
  WorkTablesPending = true;
}

// Writes go straight into the tables. Each Write settles any waiting form first, so no older form
// can overwrite this copy later.
void CopyCellToUnitWork(int16_t col, int16_t row, int16_t slot) {
  UnitWork.Write(slot, 1) = col;
  UnitWork.Write(slot, 2) = row;
  std::string& pattern = UnitPatterns.Write(slot);
  if (Grid(col, row, kValueLayer) == 0) {
    UnitWork.Write(slot, 0) = Grid(col, row, kCountLayer);
    DigitSet candidates;
    // The candidate set is rebuilt digit by digit from HasCandidate, then written as a pattern.
    for (int digit = 1; digit <= 9; ++digit) candidates = candidates.WithIf(digit, Grid.HasCandidate(col, row, digit));
    WritePattern(pattern, candidates);
  } else {
    UnitWork.Write(slot, 0) = 0;
    pattern = kFilledPattern;
  }
  // Slot 0 counts all nine slots, so the unit's other slots must already be copied when slot 9 is.
  if (slot == 9) CountPatterns();
}

void CopyCellToBoxWork(int16_t col, int16_t row) {
  // Grid cell column 5, row 8 lands at box coordinates (2,2).
  const auto box_col = static_cast<int16_t>((col - 1) % 3 + 1);
  const auto box_row = static_cast<int16_t>((row - 1) % 3 + 1);
  for (int item = 1; item <= 12; ++item) BoxWork.Write(box_col, box_row, item) = std::as_const(Grid)(col, row, item);
  BoxWork.Write(box_col, box_row, 13) = col;
  BoxWork.Write(box_col, box_row, 14) = row;
}

void ListDigitPlacesInUnit() {
  // Settles first because UnitPatterns is read below. Entry d gets the count and, in ascending
  // order, the slots whose pattern has d, but only when the digit has exactly 2 or 3 places.
  SettleWorkTables();
  const std::string& counts = UnitPatterns(0);
  for (int16_t d = 1; d <= 9; ++d) {
    const auto place = static_cast<std::size_t>(d - 1);
    // A count character the string lacks is taken as '0', so that digit is not listed.
    const char count = place < counts.size() ? counts[place] : '0';
    if (count != '2' && count != '3') continue;
    SetTable.Write(d, 0) = static_cast<int16_t>(count - '0');
    int16_t slot = 0;
    for (int16_t k = 1; k <= 9 && slot < 3; ++k) {
      const std::string& cell = UnitPatterns(k);
      if (place < cell.size() && cell[place] == '1') SetTable.Write(d, ++slot) = k;
    }
  }
}

void ListCellDigitsInUnit() {
  // The erase settles any waiting forms, so UnitWork and UnitPatterns read below are current. Only
  // cells with 2 or 3 candidates become entries; the rest stay 0.
  SetTable.Erase();
  for (int16_t k = 1; k <= 9; ++k) {
    const int16_t count = UnitWork(k, 0);
    if (count != 2 && count != 3) continue;
    SetTable.Write(k, 0) = count;
    const std::string& cell = UnitPatterns(k);
    int16_t slot = 0;
    for (int16_t d = 1; d <= 9 && slot < 3; ++d) {
      const auto place = static_cast<std::size_t>(d - 1);
      if (place < cell.size() && cell[place] == '1') SetTable.Write(k, ++slot) = d;
    }
  }
}

// These listers build rows in memory and touch no table. Entries that are not listed stay all
// zero.
SetRows ListCellDigits(const std::array<int16_t, 10>& count, const std::array<DigitSet, 10>& candidates) {
  SetRows rows{};
  for (std::size_t slot = 1; slot <= 9; ++slot) {
    if (count[slot] == 2 || count[slot] == 3) ListEntry(rows, static_cast<int>(slot), count[slot], candidates[slot]);
  }
  return rows;
}

SetRows ListDigitPlaces(const std::array<PlaceSet, 10>& places) {
  SetRows rows{};
  for (std::size_t digit = 1; digit <= 9; ++digit) {
    const int count = places[digit].Count();
    if (count == 2 || count == 3) ListEntry(rows, static_cast<int>(digit), static_cast<int16_t>(count), places[digit]);
  }
  return rows;
}

SetRows ListLinePlaces(const std::array<PlaceSet, 10>& places) {
  SetRows rows{};
  for (std::size_t line = 1; line <= 9; ++line) {
    const auto count = static_cast<int16_t>(places[line].Count());
    // A line with more than three places is listed by its count alone.
    ListEntry(rows, static_cast<int>(line), count, count <= 3 ? places[line] : PlaceSet{});
  }
  return rows;
}

// The base entry's members start the union. The loop looks for the first later entry with a
// positive count that extends the pair to three values or fits the union, and scans every entry
// after it for thirds that fit. Example: base (2,5) and second (5,7) give union (2,5,7), and third
// (2,7) fits.
TripleMatch MatchTriple(SetRows& rows, int16_t entry) {
  const Members base = MembersOf(rows, entry);
  int16_t u1 = base.first;
  int16_t u2 = base.second;
  int16_t u3 = base.Two() ? int16_t{0} : base.third;
  int16_t matches = 0;
  TripleMatch match;
  auto negate = [&](int16_t used) {
    CountOf(rows, used) = static_cast<int16_t>(-CountOf(rows, used));
    // The toggle tracks each entry's sign parity. A second entry negated for two thirds ends back
    // at a positive count and outside `flipped`.
    match.flipped ^= EntrySet::Of(used);
  };

  for (int16_t second = static_cast<int16_t>(entry + 1); second <= 8; ++second) {
    if (CountOf(rows, second) <= 0) continue;
    const Members b = MembersOf(rows, second);
    bool pairs = false;
    if (u3 == 0) {
      if (b.Two()) {
        // Two pairs sharing exactly one value: the other value of the second
        // becomes the third member. Identical pairs give nothing.
        if (b.first == u2 || (b.first == u1 && b.second != u2)) u3 = b.second;
        // Worked example: base (2,5) and second (1,2). Here b.second equals u1, so u3 becomes 1,
        // and the sort below gives (1,2,5).
        if (b.second == u1 || (b.second == u2 && b.first != u1)) u3 = b.first;
      } else if (u1 == b.first && u2 == b.second) {
        u3 = b.third;
      } else if (u1 == b.second && u2 == b.third) {
        u3 = b.first;
      } else if (u1 == b.first && u2 == b.third) {
        u3 = b.second;
      }
      if (u3 > 0) {
        pairs = true;
        // The union is kept ascending, which FitsUnion's pair test relies on.
        if (u3 < u1) {
          const int16_t third = u3;
          u3 = u2;
          u2 = u1;
          u1 = third;
        } else if (u3 < u2) {
          std::swap(u2, u3);
        }
      }
    } else {
      pairs = FitsUnion(b, u1, u2, u3);
    }
    if (!pairs) continue;

    for (int16_t third = static_cast<int16_t>(second + 1); third <= 9; ++third) {
      if (CountOf(rows, third) <= 0 || !FitsUnion(MembersOf(rows, third), u1, u2, u3)) continue;
      match.entries = {entry, second, third};
      ++matches;
      negate(second);
      negate(third);
    }
    // Only the first second entry that pairs with the base is ever tried.
    break;
  }

  // Only exactly one fitting third counts as found. With none, or with two or more, the entries
  // are cleared, but the negated counts and `flipped` remain.
  match.found = matches == 1;
  if (match.found) {
    match.members = {u1, u2, u3};
  } else {
    match.entries = {};
  }
  return match;
}

void FindTripleCombination(int16_t entry) {
  SettleWorkTables();
  SetRows rows = ReadSetTable();
  const TripleMatch match = MatchTriple(rows, entry);
  // Only the flipped entries are written back, so the other SetTable entries keep their counts.
  for (const int e : match.flipped) SetTable.Write(e, 0) = CountOf(rows, static_cast<int16_t>(e));
  if (match.found) {
    WriteTripleResult(match.members, match.entries);
  } else {
    // On no match only the found flag is cleared; the rest of BoxWork stays as it was.
    BoxWork.Write(0, 0, 0) = 0;
  }
}

}  // namespace qorv
