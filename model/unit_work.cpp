// The work tables of the solving methods: one unit (row, column or box) or
// one box copied out of the grid with its candidate patterns, the member sets
// listed from them, and the matcher that finds three sets making exactly
// three values between them.
#include "model/unit_work.h"

#include <array>
#include <string>
#include <utility>

#include "model/state.h"

namespace qorv {
namespace {

constexpr const char* kFilledPattern = "---------";

// The members of a SetTable entry: two when slot 3 is 0, else three.
struct Members {
  int16_t first = 0;
  int16_t second = 0;
  int16_t third = 0;
  bool Two() const { return third == 0; }
};

Members MembersOf(int16_t entry) {
  return {SetTable(entry, 1), SetTable(entry, 2), SetTable(entry, 3)};
}

// Does the set lie inside the union (u1, u2, u3) as a pair or as all three?
bool FitsUnion(const Members& set, int16_t u1, int16_t u2, int16_t u3) {
  if (set.Two()) return (set.first == u1 || set.first == u2) && (set.second == u2 || set.second == u3);
  return set.first == u1 && set.second == u2 && set.third == u3;
}

void Negate(int16_t entry) { SetTable(entry, 0) = static_cast<int16_t>(-SetTable(entry, 0)); }

}  // namespace

void CopyCellToUnitWork(int16_t col, int16_t row, int16_t slot) {
  UnitWork(slot, 1) = col;
  UnitWork(slot, 2) = row;
  std::string& pattern = UnitPatterns(slot);
  if (Grid(col, row, kValueLayer) == 0) {
    UnitWork(slot, 0) = Grid(col, row, kCountLayer);
    pattern.assign(9, '0');
    for (int16_t k = 1; k <= 9; ++k) {
      if (Grid(col, row, k) == 1) pattern[static_cast<std::size_t>(k - 1)] = '1';
    }
  } else {
    UnitWork(slot, 0) = 0;
    pattern = kFilledPattern;
  }
  if (slot != 9) return;

  // Counted pattern by pattern: this runs for every unit of every scan.
  std::array<char, 9> places{'0', '0', '0', '0', '0', '0', '0', '0', '0'};
  for (int16_t k = 1; k <= 9; ++k) {
    const std::string& cell = UnitPatterns(k);
    const std::size_t length = std::min<std::size_t>(cell.size(), 9);
    for (std::size_t d = 0; d < length; ++d) {
      if (cell[d] == '1') ++places[d];
    }
  }
  UnitPatterns(0).assign(places.begin(), places.end());
}

void CopyCellToBoxWork(int16_t col, int16_t row) {
  const auto box_col = static_cast<int16_t>((col - 1) % 3 + 1);
  const auto box_row = static_cast<int16_t>((row - 1) % 3 + 1);
  for (int item = 1; item <= 12; ++item) BoxWork(box_col, box_row, item) = Grid(col, row, item);
  BoxWork(box_col, box_row, 13) = col;
  BoxWork(box_col, box_row, 14) = row;
}

void ListDigitPlacesInUnit() {
  const std::string& counts = UnitPatterns(0);
  for (int16_t d = 1; d <= 9; ++d) {
    const auto place = static_cast<std::size_t>(d - 1);
    const char count = place < counts.size() ? counts[place] : '0';
    if (count != '2' && count != '3') continue;
    SetTable(d, 0) = static_cast<int16_t>(count - '0');
    int16_t slot = 0;
    for (int16_t k = 1; k <= 9 && slot < 3; ++k) {
      const std::string& cell = UnitPatterns(k);
      if (place < cell.size() && cell[place] == '1') SetTable(d, ++slot) = k;
    }
  }
}

void ListCellDigitsInUnit() {
  SetTable.Erase();
  for (int16_t k = 1; k <= 9; ++k) {
    const int16_t count = UnitWork(k, 0);
    if (count != 2 && count != 3) continue;
    SetTable(k, 0) = count;
    const std::string& cell = UnitPatterns(k);
    int16_t slot = 0;
    for (int16_t d = 1; d <= 9 && slot < 3; ++d) {
      const auto place = static_cast<std::size_t>(d - 1);
      if (place < cell.size() && cell[place] == '1') SetTable(k, ++slot) = d;
    }
  }
}

void FindTripleCombination(int16_t entry) {
  const Members base = MembersOf(entry);
  int16_t u1 = base.first;
  int16_t u2 = base.second;
  int16_t u3 = base.Two() ? int16_t{0} : base.third;
  int16_t matches = 0;
  std::array<int16_t, 3> result{};

  for (int16_t second = static_cast<int16_t>(entry + 1); second <= 8; ++second) {
    if (SetTable(second, 0) <= 0) continue;
    const Members b = MembersOf(second);
    bool pairs = false;
    if (u3 == 0) {
      if (b.Two()) {
        // Two pairs sharing exactly one value: the other value of the second
        // becomes the third member. Identical pairs give nothing.
        if (b.first == u2 || (b.first == u1 && b.second != u2)) u3 = b.second;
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
      if (SetTable(third, 0) <= 0 || !FitsUnion(MembersOf(third), u1, u2, u3)) continue;
      result = {entry, second, third};
      ++matches;
      Negate(second);
      Negate(third);
    }
    // Only the first second entry that pairs with the base is ever tried.
    break;
  }

  if (matches == 1) {
    BoxWork.Erase();
    BoxWork(0, 0, 0) = 1;
    BoxWork(0, 0, 1) = u1;
    BoxWork(0, 0, 2) = u2;
    BoxWork(0, 0, 3) = u3;
    for (int i = 0; i < 3; ++i) BoxWork(0, 0, 4 + i) = result[static_cast<std::size_t>(i)];
  } else {
    BoxWork(0, 0, 0) = 0;
  }
}

}  // namespace qorv
