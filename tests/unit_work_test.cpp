#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state.h"
#include "model/unit_work.h"
#include "support/fixture.h"

namespace qorv {
namespace {

class UnitWorkTables : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPuzzleState();
  }

  // An open cell whose candidates are exactly `digits`.
  static void SetCandidates(int16_t c, int16_t r, const std::string& digits) {
    Grid(c, r, kValueLayer) = 0;
    for (int16_t d = 1; d <= 9; ++d) Grid(c, r, d) = digits.find(static_cast<char>('0' + d)) != std::string::npos;
    Grid(c, r, kCountLayer) = static_cast<int16_t>(digits.size());
  }

  static void SetValue(int16_t c, int16_t r, int16_t value) {
    for (int16_t d = 1; d <= 9; ++d) Grid(c, r, d) = 0;
    Grid(c, r, kValueLayer) = value;
    Grid(c, r, kCountLayer) = 0;
  }

  static void CopyRow(int16_t r) {
    for (int16_t c = 1; c <= 9; ++c) CopyCellToUnitWork(c, r, c);
  }

  static std::vector<int16_t> Entry(int16_t e) {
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
  UnitPatterns(0) = "stale";
  CopyRow(4);
  EXPECT_EQ(UnitPatterns(1), "101000001");
  EXPECT_EQ(UnitPatterns(3), "---------");
  EXPECT_EQ(UnitPatterns(8), "000001111");
  EXPECT_EQ(UnitPatterns(0), "204332223");
  EXPECT_EQ(UnitWork(1, 0), 3);
  EXPECT_EQ(UnitWork(3, 0), 0);
  EXPECT_EQ(UnitWork(7, 1), 7);
  EXPECT_EQ(UnitWork(7, 2), 4);

  // Places of each digit: only counts of 2 and 3 are listed, and the table is
  // not cleared first.
  SetTable.Erase();
  SetTable(3, 0) = 9;
  SetTable(3, 1) = 9;
  ListDigitPlacesInUnit();
  EXPECT_EQ(Entry(1), (std::vector<int16_t>{2, 1, 2, 0}));
  EXPECT_EQ(Entry(2), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(Entry(3), (std::vector<int16_t>{9, 9, 0, 0})) << "a digit with four places is left alone";
  EXPECT_EQ(Entry(4), (std::vector<int16_t>{3, 4, 5, 6}));
  EXPECT_EQ(Entry(9), (std::vector<int16_t>{3, 1, 7, 8}));

  // Digits of each cell: only cells with 2 or 3 candidates; the table is erased.
  SetTable(3, 0) = 9;
  ListCellDigitsInUnit();
  EXPECT_EQ(Entry(1), (std::vector<int16_t>{3, 1, 3, 9}));
  EXPECT_EQ(Entry(3), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(Entry(5), (std::vector<int16_t>{0, 0, 0, 0})) << "four candidates are not listed";
  EXPECT_EQ(Entry(8), (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(Entry(9), (std::vector<int16_t>{2, 7, 8, 0}));
}

TEST_F(UnitWorkTables, FilledUnitListsNothing) {
  for (int16_t c = 1; c <= 9; ++c) SetValue(c, 2, c);
  CopyRow(2);
  for (int16_t k = 1; k <= 9; ++k) EXPECT_EQ(UnitPatterns(k), "---------");
  EXPECT_EQ(UnitPatterns(0), "000000000");
  SetTable.Erase();
  ListDigitPlacesInUnit();
  for (int16_t e = 0; e <= 9; ++e) EXPECT_EQ(Entry(e), (std::vector<int16_t>{0, 0, 0, 0}));
  ListCellDigitsInUnit();
  for (int16_t e = 0; e <= 9; ++e) EXPECT_EQ(Entry(e), (std::vector<int16_t>{0, 0, 0, 0}));
}

TEST_F(UnitWorkTables, BoxCopyUsesLocalPlaces) {
  SetCandidates(5, 8, "27");
  Grid(5, 8, kOriginLayer) = 0;
  Grid(5, 8, kTestedLayer) = 1;
  CopyCellToBoxWork(5, 8);
  EXPECT_EQ(BoxWork(2, 2, 2), 1);
  EXPECT_EQ(BoxWork(2, 2, 3), 0);
  EXPECT_EQ(BoxWork(2, 2, 7), 1);
  EXPECT_EQ(BoxWork(2, 2, 10), 2);
  EXPECT_EQ(BoxWork(2, 2, 12), 1);
  EXPECT_EQ(BoxWork(2, 2, 13), 5);
  EXPECT_EQ(BoxWork(2, 2, 14), 8);
  CopyCellToBoxWork(9, 3);
  EXPECT_EQ(BoxWork(3, 3, 13), 9);
  EXPECT_EQ(BoxWork(3, 3, 14), 3);
}

struct TripleCase {
  const char* what;
  std::vector<std::vector<int16_t>> sets;   // entry, then its members
  int16_t base;
  int16_t found;                           // BoxWork(0, 0, 0)
  std::vector<int16_t> members;            // BoxWork(0, 0, 1..3) when found
  std::vector<int16_t> entries;            // BoxWork(0, 0, 4..6) when found
  std::vector<std::pair<int16_t, int16_t>> counts;   // entry, count afterwards
};

TEST_F(UnitWorkTables, FindTripleCombinationCases) {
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
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    SetTable.Erase();
    for (const auto& set : test.sets) {
      if (set.size() == 1) {   // {-entry}: make that entry's count negative
        SetTable(-set[0], 0) = static_cast<int16_t>(-SetTable(-set[0], 0));
        continue;
      }
      SetTable(set[0], 0) = static_cast<int16_t>(set.size() - 1);
      for (std::size_t s = 1; s < set.size(); ++s) SetTable(set[0], static_cast<int>(s)) = set[s];
    }
    BoxWork.Erase();
    BoxWork(1, 1, 5) = 77;
    BoxWork(0, 0, 1) = 66;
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

}  // namespace
}  // namespace qorv
