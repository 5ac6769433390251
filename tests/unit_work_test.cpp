/*
 * Tests how one unit of the grid is copied into the work tables UnitWork, UnitPatterns, SetTable
 * and BoxWork, and how place and digit sets are listed from that copy. It also tests how
 * FindTripleCombination picks three set entries from SetTable. Hand-built rows and boxes pin exact
 * table contents. Seeded random positions check that the Leave* forms produce the same tables as
 * the direct copy and matching routines once the tables are settled; these forms leave a result
 * waiting instead of writing it at once. The last two tests check that unit contents and memo keys
 * compare unequal when any single field changes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logic/solve_memory.h"
#include "logic/unit_scan.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "support/fixture.h"
#include "support/model_grid.h"

namespace qorv {
namespace {

class UnitWorkTables : public HeadlessTest {
 protected:
  // The base setup runs first, then ResetPuzzleState, so grid cells and tables set by one test do
  // not reach the next.
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPuzzleState();
  }

  // An open cell whose candidates are exactly `digits`.
  static void SetCandidates(int16_t c, int16_t r, const std::string& digits) {
    // Value 0 keeps the cell open, and the count is the string length, so the string must not
    // repeat a digit or the count would disagree with the flags. For example, "139" sets flags 1,
    // 3 and 9 and a count of 3.
    Grid.SetValue(c, r, 0);
    for (int16_t d = 1; d <= 9; ++d) Grid.SetFlag(c, r, d, digits.find(static_cast<char>('0' + d)) != std::string::npos);
    Grid.SetCount(c, r, static_cast<int16_t>(digits.size()));
  }

  static void SetValue(int16_t c, int16_t r, int16_t value) {
    // Flags are cleared and the count is 0, so the copy gives this place the pattern "---------"
    // and a count of 0.
    for (int16_t d = 1; d <= 9; ++d) Grid.SetFlag(c, r, d, 0);
    Grid.SetValue(c, r, value);
    Grid.SetCount(c, r, 0);
  }

  static void CopyRow(int16_t r) {
    // Column c of the row becomes place c of the unit copy, so places 1..9 run left to right.
    for (int16_t c = 1; c <= 9; ++c) CopyCellToUnitWork(c, r, c);
  }

  static std::vector<int16_t> Entry(int16_t e) {
    // Settling first makes any waiting form get written before SetTable is read. The result is
    // slot 0 (the count) followed by member slots 1..3.
    SettleWorkTables();
    return {SetTable(e, 0), SetTable(e, 1), SetTable(e, 2), SetTable(e, 3)};
  }
};

TEST_F(UnitWorkTables, UnitCopyPatternsAndCounts) {
  // Row 4: digit 1 in two cells, digit 2 in none, digit 3 in four, digit 9 in three.
  SetCandidates(1, 4, "139");
  SetCandidates(2, 4, "13");
  SetValue(3, 4, 2);
  SetCandidates(4, 4, "34");
  SetCandidates(5, 4, "3456");
  SetCandidates(6, 4, "45");
  SetCandidates(7, 4, "59");
  SetCandidates(8, 4, "6789");
  SetCandidates(9, 4, "78");
  // The stale pattern 0 must be replaced by the copy with per-digit place counts.
  UnitPatterns.Write(0) = "stale";
  CopyRow(4);
  // A place's pattern is its candidate flags for digits 1..9, so "139" gives "101000001"; a filled
  // place gives dashes.
  EXPECT_EQ(UnitPatterns(1), "101000001");
  EXPECT_EQ(UnitPatterns(3), "---------");
  EXPECT_EQ(UnitPatterns(8), "000001111");
  // Pattern 0 counts the places of each digit. Digit 1 is in places 1 and 2, giving '2'. Digit 3
  // is in places 1, 2, 4 and 5, giving '4'. Digit 9 is in places 1, 7 and 8, giving '3'.
  EXPECT_EQ(UnitPatterns(0), "204332223");
  // Slot 0 holds the candidate count: 3 for "139" and 0 for the filled place 3. Slots 1 and 2 hold
  // the cell's column and row, here 7 and 4 for place 7.
  EXPECT_EQ(UnitWork(1, 0), 3);
  EXPECT_EQ(UnitWork(3, 0), 0);
  EXPECT_EQ(UnitWork(7, 1), 7);
  EXPECT_EQ(UnitWork(7, 2), 4);

  // Places of each digit: only counts of 2 and 3 are listed, and the table is
  // not cleared first.
  SetTable.Erase();
  // Entry 3 is seeded with 9s to show that the listing neither clears nor rewrites an entry whose
  // digit has four places.
  SetTable.Write(3, 0) = 9;
  SetTable.Write(3, 1) = 9;
  ListDigitPlacesInUnit();
  // Entry d holds digit d's place count, then its places in ascending order. Digit 1 at places 1
  // and 2 gives {2,1,2,0}; digit 2 has no place and stays zero.
  EXPECT_EQ(Entry(1), (std::vector<int16_t>{2, 1, 2, 0}));
  EXPECT_EQ(Entry(2), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(Entry(3), (std::vector<int16_t>{9, 9, 0, 0})) << "a digit with four places is left alone";
  EXPECT_EQ(Entry(4), (std::vector<int16_t>{3, 4, 5, 6}));
  EXPECT_EQ(Entry(9), (std::vector<int16_t>{3, 1, 7, 8}));

  // Digits of each cell: only cells with 2 or 3 candidates; the table is erased.
  SetTable.Write(3, 0) = 9;
  // The 9 just written into entry 3 must vanish, because this listing erases SetTable first. Entry
  // e now describes place e: its count, then its digits ascending, so place 1 with "139" gives
  // {3,1,3,9}.
  ListCellDigitsInUnit();
  EXPECT_EQ(Entry(1), (std::vector<int16_t>{3, 1, 3, 9}));
  EXPECT_EQ(Entry(3), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(Entry(5), (std::vector<int16_t>{0, 0, 0, 0})) << "four candidates are not listed";
  EXPECT_EQ(Entry(8), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(Entry(9), (std::vector<int16_t>{2, 7, 8, 0}));
}

TEST_F(UnitWorkTables, FilledUnitListsNothing) {
  // Place c of row 2 holds digit c, so no place is left open.
  for (int16_t c = 1; c <= 9; ++c) SetValue(c, 2, c);
  CopyRow(2);
  for (int16_t k = 1; k <= 9; ++k) EXPECT_EQ(UnitPatterns(k), "---------");
  EXPECT_EQ(UnitPatterns(0), "000000000");
  SetTable.Erase();
  ListDigitPlacesInUnit();
  // With no open place, neither listing writes any entry, entry 0 included.
  for (int16_t e = 0; e <= 9; ++e) EXPECT_EQ(Entry(e), (std::vector<int16_t>{0, 0, 0, 0}));
  ListCellDigitsInUnit();
  for (int16_t e = 0; e <= 9; ++e) EXPECT_EQ(Entry(e), (std::vector<int16_t>{0, 0, 0, 0}));
}

TEST_F(UnitWorkTables, BoxCopyUsesLocalPlaces) {
  SetCandidates(5, 8, "27");
  Grid.SetOrigin(5, 8, 0);
  // BoxWork item 12 below must equal the tested value 1 set here.
  Grid.SetTested(5, 8, 1);
  // Cell (5,8) is local column 2 and local row 2 of its box (columns 4–6, rows 7–9), so it lands
  // at BoxWork(2,2). Items 1–9 are its candidate flags, item 10 its count, and items 13 and 14 its
  // grid column and row.
  CopyCellToBoxWork(5, 8);
  EXPECT_EQ(BoxWork(2, 2, 2), 1);
  EXPECT_EQ(BoxWork(2, 2, 3), 0);
  EXPECT_EQ(BoxWork(2, 2, 7), 1);
  EXPECT_EQ(BoxWork(2, 2, 10), 2);
  EXPECT_EQ(BoxWork(2, 2, 12), 1);
  EXPECT_EQ(BoxWork(2, 2, 13), 5);
  EXPECT_EQ(BoxWork(2, 2, 14), 8);
  // Cell (9,3) is local (3,3) of its box. Items 13 and 14 still hold grid coordinates, 9 and 3,
  // not local ones.
  CopyCellToBoxWork(9, 3);
  EXPECT_EQ(BoxWork(3, 3, 13), 9);
  EXPECT_EQ(BoxWork(3, 3, 14), 3);
}

// One FindTripleCombination case: the entries to load into SetTable, the base entry to start from,
// and what BoxWork and the entry counts must hold afterwards.
struct TripleCase {
  const char* what;
  // A one-element set {-e} instead negates entry e's count, which must already be loaded by an
  // earlier set in the list.
  std::vector<std::vector<int16_t>> sets;   // entry, then its members
  int16_t base;
  int16_t found;                           // BoxWork(0, 0, 0)
  std::vector<int16_t> members;            // BoxWork(0, 0, 1..3) when found
  std::vector<int16_t> entries;            // BoxWork(0, 0, 4..6) when found
  // A count that is negative afterwards shows the search took that entry; a positive one shows it
  // was left alone or restored.
  std::vector<std::pair<int16_t, int16_t>> counts;   // entry, count afterwards
};

TEST_F(UnitWorkTables, FindTripleCombinationCases) {
  // Worked example: base 2 holds {4,7}, and entry 5 {4,9} joins it into the three digits {4,7,9}.
  // Entry 6 {7,9} fits inside those digits, so entries 2, 5 and 6 form the triple. Entries 5 and 6
  // turn negative while the base keeps its count.
  const std::vector<TripleCase> cases{
      {"worked example", {{2, 4, 7}, {5, 4, 9}, {6, 7, 9}}, 2, 1, {4, 7, 9}, {2, 5, 6}, {{2, 2}, {5, -2}, {6, -2}}},
      {"base of three members", {{1, 3, 5, 8}, {2, 3, 8}, {3, 5, 8}}, 1, 1, {3, 5, 8}, {1, 2, 3}, {{2, -2}, {3, -2}}},
      {"second of three members completes the base", {{1, 4, 7}, {3, 2, 4, 7}, {4, 2, 7}}, 1, 1, {2, 4, 7},
       {1, 3, 4}, {{3, -3}, {4, -2}}},
      {"identical pairs do not pair; the next second does", {{1, 1, 2}, {2, 1, 2}, {3, 2, 5}, {4, 1, 5}}, 1, 1,
       {1, 2, 5}, {1, 3, 4}, {{2, 2}, {3, -2}, {4, -2}}},
      {"two thirds for one pair: no triple, the second changes sign twice",
       {{1, 1, 2}, {2, 2, 3}, {3, 1, 3}, {4, 1, 2, 3}}, 1, 0, {}, {}, {{2, 2}, {3, -2}, {4, -3}}},
      {"only the first pairing second is tried", {{1, 1, 2}, {2, 2, 5}, {3, 1, 3}, {4, 2, 3}}, 1, 0, {}, {},
       {{2, 2}, {3, 2}, {4, 2}}},
      {"an entry with a count that is not positive is skipped", {{2, 4, 7}, {5, 4, 9}, {6, 7, 9}, {-5}}, 2, 0, {},
       {}, {{5, -2}, {6, 2}}},
      {"entry 9 is a third entry only", {{7, 1, 2}, {9, 2, 3}}, 7, 0, {}, {}, {{9, 2}}},
      {"a set of four values never fits", {{1, 1, 2}, {2, 2, 3}, {3, 1, 4}}, 1, 0, {}, {}, {{3, 2}}},
  };
  // Across the cases, entries with a count of zero or less are skipped and entry 9 is never a
  // second. Only the first second that joins the base into three digits is tried. A second with
  // two fitting thirds is negated and then restored.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // Erasing per case keeps one case's entries and negated counts out of the next.
    SetTable.Erase();
    for (const auto& set : test.sets) {
      if (set.size() == 1) {   // {-entry}: make that entry's count negative
        SetTable.Write(-set[0], 0) = static_cast<int16_t>(-SetTable(-set[0], 0));
        continue;
      }
      // The count is the number of members, 2 or 3.
      SetTable.Write(set[0], 0) = static_cast<int16_t>(set.size() - 1);
      for (std::size_t s = 1; s < set.size(); ++s) SetTable.Write(set[0], static_cast<int>(s)) = set[s];
    }
    BoxWork.Erase();
    // The sentinels show whether the call erased BoxWork: 77 sits in the box-copy area and 66 in a
    // member slot.
    BoxWork.Write(1, 1, 5) = 77;
    BoxWork.Write(0, 0, 1) = 66;
    FindTripleCombination(test.base);
    EXPECT_EQ(BoxWork(0, 0, 0), test.found);
    if (test.found == 1) {
      EXPECT_EQ((std::vector<int16_t>{BoxWork(0, 0, 1), BoxWork(0, 0, 2), BoxWork(0, 0, 3)}), test.members);
      EXPECT_EQ((std::vector<int16_t>{BoxWork(0, 0, 4), BoxWork(0, 0, 5), BoxWork(0, 0, 6)}), test.entries);
      EXPECT_EQ(BoxWork(1, 1, 5), 0) << "a found triple erases the box copy";
    } else {
      EXPECT_EQ(BoxWork(1, 1, 5), 77) << "nothing found leaves the rest of BoxWork";
      EXPECT_EQ(BoxWork(0, 0, 1), 66);
    }
    for (const auto& [entry, count] : test.counts) EXPECT_EQ(SetTable(entry, 0), count) << "entry " << entry;
  }
}

// ---- What the methods leave in the tables --------------------------------

// The four tables as they stand, read entry by entry.
struct Tables {
  std::vector<int16_t> unit_work;
  std::vector<int16_t> set_table;
  std::vector<int16_t> box_work;
  std::vector<std::string> patterns;
  // The defaulted comparison checks a whole snapshot at once, and PrintTo below shows each table
  // when a comparison fails.
  bool operator==(const Tables&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so a failed ASSERT_EQ on Tables
// lists every table's values.
void PrintTo(const Tables& tables, std::ostream* out) {
  *out << "UnitWork";
  for (int16_t value : tables.unit_work) *out << ' ' << value;
  *out << "\nSetTable";
  for (int16_t value : tables.set_table) *out << ' ' << value;
  *out << "\nBoxWork";
  for (int16_t value : tables.box_work) *out << ' ' << value;
  *out << "\nUnitPatterns";
  for (const std::string& pattern : tables.patterns) *out << " '" << pattern << "'";
}

// The tables with whatever waited written out, as a reader sees them.
Tables ReadTables() {
  // Settling first makes waiting forms appear in the snapshot, so a snapshot taken after Leave*
  // calls compares with one taken after direct writes.
  SettleWorkTables();
  Tables tables;
  // Entries 0..9 with slots 0..3 are stored entry after entry, so SetTable entry e, slot s sits at
  // index 4*e + s.
  for (int16_t e = 0; e <= 9; ++e) {
    for (int16_t s = 0; s <= 3; ++s) {
      tables.unit_work.push_back(UnitWork(e, s));
      tables.set_table.push_back(SetTable(e, s));
    }
    tables.patterns.push_back(UnitPatterns(e));
  }
  // Every position from (0,0) to (3,3) with items 0..14 is read, 240 values, so the match fields
  // at (0,0) are compared as well as the box copy.
  for (int16_t x = 0; x <= 3; ++x) {
    for (int16_t y = 0; y <= 3; ++y) {
      for (int16_t item = 0; item <= 14; ++item) tables.box_work.push_back(BoxWork(x, y, item));
    }
  }
  return tables;
}

// Erasing all four tables gives both sides of a comparison the same start.
void EraseTables() {
  UnitWork.Erase();
  SetTable.Erase();
  BoxWork.Erase();
  UnitPatterns.Erase();
}

// Positions part way through a solve: a puzzle with some candidates removed
// and some cells filled at random.
class LeftForms : public UnitWorkTables {
 protected:
  // Runs check once per puzzle after a seeded series of random steps. The same generator is passed
  // on, so the check's random choices also repeat from run to run.
  template <typename Check>
  void ForRandomPositions(Check check) {
    // The fixed seed keeps the positions the same on every run.
    std::mt19937 random(4711);
    auto pick = [&random](int low, int high) {
      return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    for (const auto& puzzle : ReadPuzzles("top95.txt", 12)) {
      model_test::PlaceGivens(puzzle);
      PauseSetting = Pause::Quiet;
      for (int step = 0; step < 40; ++step) {
        const int16_t c = pick(1, 9);
        const int16_t r = pick(1, 9);
        // Only open cells with at least two candidates are changed, so one elimination still
        // leaves the cell a candidate.
        if (Grid(c, r, kValueLayer) != 0 || Grid(c, r, kCountLayer) < 2) continue;
        // About one step in five places the cell's first candidate. The others eliminate a random
        // digit, which may not be a candidate of that cell.
        if (pick(0, 4) == 0) {
          FixCell(c, r, static_cast<int16_t>(Grid.Candidates(c, r).First()), FixMode::Placed);
        } else {
          EliminateCandidate(c, r, pick(1, 9), EliminateMode::Silent);
        }
      }
      check(pick);
    }
  }
};

// A unit copied by the routines that read the grid, and the same unit left
// by a scan (with cells of groups marked and blanked, and used set entries),
// fill the tables alike.
TEST_F(LeftForms, AUnitCopyFillsTheTablesAsTheCopyRoutinesDo) {
  ForRandomPositions([](auto pick) {
    for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Box}) {
      for (int16_t unit = 1; unit <= 9; ++unit) {
        // Three sets are drawn from 1024 indices, so marked, blanked and flipped vary
        // independently for each unit.
        const PlaceSet marked = PlaceSet::FromIndex(static_cast<std::size_t>(pick(0, 1023)));
        const PlaceSet blanked = PlaceSet::FromIndex(static_cast<std::size_t>(pick(0, 1023)));
        const EntrySet flipped = EntrySet::FromIndex(static_cast<std::size_t>(pick(0, 1023)));
        std::array<int16_t, 10> counts{};
        std::array<DigitSet, 10> candidates{};
        std::array<PlaceSet, 10> places{};
        PlaceSet open;

        // Expected side: the direct copy routines build the tables, and each open place's count,
        // candidates and per-digit places are gathered for the forms.
        EraseTables();
        for (int16_t place = 1; place <= 9; ++place) {
          const CellRef cell = CellOfUnit(kind, unit, place);
          CopyCellToUnitWork(cell.col, cell.row, place);
          if (Grid(cell.col, cell.row, kValueLayer) != 0) continue;
          open |= PlaceSet::Of(place);
          counts[static_cast<std::size_t>(place)] = Grid(cell.col, cell.row, kCountLayer);
          candidates[static_cast<std::size_t>(place)] = Grid.Candidates(cell.col, cell.row);
          // places[d] collects every open place holding digit d, the input that DigitPlaces lists
          // from.
          for (const int d : candidates[static_cast<std::size_t>(place)]) places[static_cast<std::size_t>(d)] |= PlaceSet::Of(place);
        }
        // The sets are listed from the copy; marking and blanking come later.
        auto flip = [flipped] {
          // Negating the chosen entries' counts gives the sign a scan leaves on entries it used;
          // zero counts stay zero.
          for (const int e : flipped) SetTable.Write(e, 0) = static_cast<int16_t>(-SetTable(e, 0));
        };
        SetTable.Erase();
        ListDigitPlacesInUnit();
        flip();
        // Only SetTable is kept from this snapshot, because the next listing erases it.
        const std::vector<int16_t> set_by_places = ReadTables().set_table;
        ListCellDigitsInUnit();
        flip();
        // Marking in slot 3 and blanking patterns happen after both listings, so the listings
        // worked from the unmarked copy.
        for (int16_t place = 1; place <= 9; ++place) {
          UnitWork.Write(place, 3) = marked.Contains(place) ? 1 : 0;
          if (blanked.Contains(place)) UnitPatterns.Write(place) = "---------";
        }
        const Tables by_cells = ReadTables();
        // by_places differs from by_cells only in SetTable.
        Tables by_places = by_cells;
        by_places.set_table = set_by_places;

        EraseTables();
        // Actual side: the forms receive only the gathered data and the unit's kind and number.
        LeaveInUnitWork(left::UnitCopy{kind, unit, counts, marked});
        LeaveInUnitPatterns(left::UnitPatternsCopy{candidates, open, blanked});
        LeaveInSetTable(left::DigitPlaces{places, flipped});
        ASSERT_EQ(ReadTables(), by_places) << "unit " << unit << " of kind " << static_cast<int>(kind);
        // This second SetTable form, given after a settled read, must leave exactly the cell-digit
        // listing, as ListCellDigitsInUnit's erase does.
        LeaveInSetTable(left::CellDigits{counts, candidates, flipped});
        ASSERT_EQ(ReadTables(), by_cells) << "unit " << unit << " of kind " << static_cast<int>(kind);
      }
    }
  });
}

TEST_F(LeftForms, ABoxCopyFillsBoxWorkAsTheCopyRoutineDoes) {
  ForRandomPositions([](auto) {
    for (int16_t box = 1; box <= 9; ++box) {
      EraseTables();
      // On this side the 5 is erased before the copy. On the other side it is written after
      // EraseTables, so equal tables show the box form erases all of BoxWork before copying.
      BoxWork.Write(0, 0, 3) = 5;   // erased by a box copy as by stage 2 of the locked digits
      BoxWork.Erase();
      for (int16_t place = 1; place <= 9; ++place) {
        const CellRef cell = CellOfUnit(UnitKind::Box, box, place);
        CopyCellToBoxWork(cell.col, cell.row);
      }
      const Tables copied = ReadTables();
      EraseTables();
      BoxWork.Write(0, 0, 3) = 5;
      // Given only the box number, the form must leave the same BoxWork as nine calls of
      // CopyCellToBoxWork.
      LeaveBoxCopyInBoxWork(box);
      ASSERT_EQ(ReadTables(), copied) << "box " << box;
    }
  });
}

// Line places: every line listed with its count, its places only when it
// has three or fewer; the first three places, ascending.
TEST_F(UnitWorkTables, LinePlacesListEveryLine) {
  std::array<PlaceSet, 10> places{};
  places[1] = PlaceSet::Of(4) | PlaceSet::Of(8);
  places[2] = PlaceSet::Of(1) | PlaceSet::Of(5) | PlaceSet::Of(9);
  places[3] = PlaceSet::Of(2) | PlaceSet::Of(3) | PlaceSet::Of(6) | PlaceSet::Of(7);
  places[5] = PlaceSet::Of(6);
  // Entry 1 is flipped, so its count reads -2.
  LeaveInSetTable(left::LinePlaces{places, EntrySet::Of(1)});
  EXPECT_EQ(Entry(1), (std::vector<int16_t>{-2, 4, 8, 0}));
  EXPECT_EQ(Entry(2), (std::vector<int16_t>{3, 1, 5, 9}));
  // A line with four places gets its count only; its member slots stay zero.
  EXPECT_EQ(Entry(3), (std::vector<int16_t>{4, 0, 0, 0}));
  EXPECT_EQ(Entry(4), (std::vector<int16_t>{0, 0, 0, 0}));
  // A single place is listed, unlike ListDigitPlacesInUnit, which lists only counts of 2 and 3.
  EXPECT_EQ(Entry(5), (std::vector<int16_t>{1, 6, 0, 0}));
}

// The matcher on a set table of its own finds, uses and leaves in BoxWork
// what FindTripleCombination does on SetTable, for random tables.
TEST_F(UnitWorkTables, TheMatcherLeavesWhatFindTripleCombinationWrites) {
  std::mt19937 random(99);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 3000; ++round) {
    SetRows rows{};
    for (std::size_t entry = 1; entry <= 9; ++entry) {
      // One entry in three is left empty, with count 0.
      if (pick(0, 2) == 0) continue;
      DigitSet members;
      const int size = pick(2, 3);
      while (members.Count() < size) members |= DigitSet::Of(pick(1, 5));
      // One count in six is negative, an entry the search must skip.
      rows[entry][0] = static_cast<int16_t>(pick(0, 5) == 0 ? -size : size);
      std::size_t slot = 1;
      for (const int member : members) rows[entry][slot++] = static_cast<int16_t>(member);
    }
    const auto base = static_cast<int16_t>(pick(1, 7));

    EraseTables();
    for (int16_t e = 0; e <= 9; ++e) {
      for (int16_t s = 0; s <= 3; ++s) SetTable.Write(e, s) = rows[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)];
    }
    // Sentinel in the box-copy area: both sides must either keep it or erase it.
    BoxWork.Write(2, 2, 2) = 8;
    FindTripleCombination(base);
    const Tables written = ReadTables();

    EraseTables();
    for (int16_t e = 0; e <= 9; ++e) {
      for (int16_t s = 0; s <= 3; ++s) SetTable.Write(e, s) = rows[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)];
    }
    BoxWork.Write(2, 2, 2) = 8;
    SetRows used = rows;
    // MatchTriple changes the counts in `used` as FindTripleCombination changes SetTable's. Only
    // counts are written back, since members are never changed.
    const TripleMatch match = MatchTriple(used, base);
    LeaveMatchInBoxWork(match);
    for (int16_t e = 0; e <= 9; ++e) SetTable.Write(e, 0) = used[static_cast<std::size_t>(e)][0];
    ASSERT_EQ(ReadTables(), written) << "round " << round;
    // flipped must name exactly the entries whose count changed. A second negated and then
    // restored is therefore not in it.
    for (int16_t e = 1; e <= 9; ++e) {
      ASSERT_EQ(match.flipped.Contains(e), used[static_cast<std::size_t>(e)][0] != rows[static_cast<std::size_t>(e)][0]);
    }
  }
}

// Whatever waits is written when the tables are settled, or by the next
// write or erase of any work table; a find's flag cleared later applies to
// whatever BoxWork holds then.
TEST_F(UnitWorkTables, WaitingFormsAreWrittenWhenSettledOrWrittenOver) {
  EraseTables();
  // No SetTable form waits, so settling must leave this entry as written.
  SetTable.Write(4, 2) = 6;
  // The column form writes 1 into slot 0 of places 3 and 9 only.
  LeaveInUnitWork(left::PlacesColumn{PlaceSet::Of(3) | PlaceSet::Of(9)});
  SettleWorkTables();
  EXPECT_EQ(SetTable(4, 2), 6) << "a table with nothing waiting keeps its entries";
  EXPECT_EQ(UnitWork(3, 0), 1);
  EXPECT_EQ(UnitWork(9, 0), 1);
  EXPECT_EQ(UnitWork(4, 0), 0);

  BoxWork.Write(0, 0, 0) = 1;
  BoxWork.Write(0, 0, 5) = 7;
  // An empty match, once settled, clears only the found flag at (0,0,0); item 5 keeps its 7.
  LeaveMatchInBoxWork(TripleMatch{});
  SettleWorkTables();
  EXPECT_EQ(BoxWork(0, 0, 0), 0);
  EXPECT_EQ(BoxWork(0, 0, 5), 7);

  LeaveInUnitWork(left::SkyscraperEnds{4, 2, 3, 8, 6});
  // The erase comes after a waiting form, so the table must read erased whatever the form held.
  UnitWork.Erase();
  EXPECT_EQ(UnitWork(0, 0), 0) << "an erase after a form leaves the table erased";
}

}  // namespace

// Two unit contents are the same only when every count, every candidate
// mask and the open places are: a difference in any one field is seen.
TEST(UnitContents, DifferInAnyOneField) {
  logic::UnitContent base;
  for (std::size_t place = 1; place <= 9; ++place) {
    base.counts[place] = static_cast<int16_t>(place % 4);
    base.candidates[place] = DigitSet::Of(static_cast<int>(place)) | DigitSet::Of(1);
  }
  base.open = PlaceSet::Of(1) | PlaceSet::Of(3) | PlaceSet::Of(5) | PlaceSet::Of(7) | PlaceSet::Of(9);
  EXPECT_EQ(base, base);
  // Place 0 is included, so slot 0 of both arrays takes part in the comparison too.
  for (std::size_t place = 0; place <= 9; ++place) {
    logic::UnitContent other = base;
    // -7 never equals place % 4, which is 0..3.
    other.counts[place] = static_cast<int16_t>(-7);
    EXPECT_FALSE(other == base) << "count " << place;
    other = base;
    // Toggling 9 adds it, or removes it for place 9, since the base holds {place, 1}.
    other.candidates[place] ^= DigitSet::Of(9);
    EXPECT_FALSE(other == base) << "candidates " << place;
  }
  logic::UnitContent other = base;
  other.open ^= PlaceSet::Of(1);
  EXPECT_FALSE(other == base);
}

// The keys the memos find what was worked out by: two keys are the same
// only when every field is, so that a content is never taken for another.
TEST(MemoKeys, DifferInAnyOneField) {
  logic::ContentKey content;
  for (std::size_t place = 0; place < content.cells.size(); ++place) content.cells[place] = static_cast<uint16_t>(place + 1);
  content.open = PlaceSet::Of(2) | PlaceSet::Of(4);
  EXPECT_EQ(content, content);
  for (std::size_t place = 0; place < content.cells.size(); ++place) {
    logic::ContentKey other = content;
    // Flipping the low bit of one cell at a time must always be seen.
    other.cells[place] ^= 1u;
    EXPECT_FALSE(other == content) << "cell " << place;
  }
  logic::ContentKey other_open = content;
  other_open.open ^= PlaceSet::Of(9);
  EXPECT_FALSE(other_open == content);

  // A search key combines the line places, the method and the line kind, here 'C'.
  logic::SearchKey search{{}, Method::XWing, 'C'};
  for (std::size_t line = 1; line <= 9; ++line) search.places.places[line] = PlaceSet::Of(static_cast<int>(line));
  EXPECT_EQ(search, search);
  for (std::size_t line = 1; line <= 9; ++line) {
    logic::SearchKey other = search;
    other.places.places[line] ^= PlaceSet::Of(1);
    // Both the place table's own equality and the whole key's equality must see the change.
    EXPECT_FALSE(other.places == search.places) << "line " << line;
    EXPECT_FALSE(other == search) << "line " << line;
  }
  logic::SearchKey other_method = search;
  other_method.method = Method::Swordfish;
  EXPECT_FALSE(other_method == search);
  logic::SearchKey other_kind = search;
  other_kind.line_kind = 'R';
  EXPECT_FALSE(other_kind == search);
}

}  // namespace qorv
