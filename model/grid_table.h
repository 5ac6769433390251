// The grid's storage: 9 x 9 cells of layered numbers, with the candidates of
// every cell and the places of every digit in every unit also kept as sets
// (DigitSet, PlaceSet), so that the solving methods test a whole unit in one
// operation.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/platform.h"

namespace qorv {

namespace detail {

// The bits set in each number below 1024, and whether they are two or
// three: shared by every kind of SetOfNine below.
inline constexpr std::array<uint8_t, 1024> kCountOfBits = [] {
  std::array<uint8_t, 1024> counts{};
  for (std::size_t bits = 1; bits < counts.size(); ++bits) {
    counts[bits] = static_cast<uint8_t>(counts[bits >> 1] + (bits & 1u));
  }
  return counts;
}();
inline constexpr std::array<bool, 1024> kTwoOrThreeBits = [] {
  std::array<bool, 1024> few{};
  for (std::size_t bits = 0; bits < few.size(); ++bits) few[bits] = kCountOfBits[bits] == 2 || kCountOfBits[bits] == 3;
  return few;
}();

}  // namespace detail

// A set of the numbers 1..9: the candidate digits of a cell, the places of
// a digit in a unit, and the like. A value of two bytes with its operations
// inline, as cheap as the bits it is held in: the solving methods test a
// whole unit with it in one operation.
//
// How the set is held is this class's alone. Code outside it may use
// bits() only as an opaque key (equal sets, equal bits: a memo's key, a
// hash) and Index() to look a set up in a table of kIndexes entries built
// with FromIndex; a change of how the numbers are held stays in this file.
//
// `Kind` says what the numbers are (DigitSet, PlaceSet below), so that a
// cell's digits are never taken for a unit's places.
template <typename Kind>
class SetOfNine {
 public:
  using Bits = uint16_t;
  // The sets have indexes 0..kIndexes - 1; Bits() fits in kBitsWidth bits.
  static constexpr std::size_t kIndexes = 1024;
  static constexpr int kBitsWidth = 10;

  constexpr SetOfNine() = default;
  // The set of the number n (1..9).
  static constexpr SetOfNine Of(int n) { return SetOfNine(static_cast<Bits>(1u << n)); }
  static constexpr SetOfNine All() { return SetOfNine(kAll); }
  // The numbers first to last.
  static constexpr SetOfNine Span(int first, int last) {
    return SetOfNine(static_cast<Bits>((2u << last) - (1u << first)));
  }
  // The set a table entry stands for (index 0..kIndexes - 1), where only
  // those of numbers 1..9 are sets at all.
  static constexpr SetOfNine FromIndex(std::size_t index) { return SetOfNine(static_cast<Bits>(index & kAll)); }

  constexpr Bits bits() const { return bits_; }
  constexpr std::size_t Index() const { return bits_ & (kIndexes - 1); }

  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool Contains(int n) const { return (bits_ >> n & 1u) != 0; }
  // Looked up: the baseline x86-64 target has no population count
  // instruction, and std::popcount becomes a library call there.
  constexpr int Count() const { return detail::kCountOfBits[Index()]; }
  // Exactly one number. Both tests are made, joined without a jump: the
  // scans ask this of sets that vary at random, where a jump is mispredicted.
  constexpr bool Single() const { return (bits_ != 0) & ((bits_ & (bits_ - 1)) == 0); }
  // Two or three numbers (looked up, as Count).
  constexpr bool TwoOrThree() const { return detail::kTwoOrThreeBits[Index()]; }
  // The lowest number; 16 for the empty set.
  constexpr int First() const { return std::countr_zero(bits_); }
  constexpr SetOfNine WithoutFirst() const { return SetOfNine(static_cast<Bits>(bits_ & (bits_ - 1))); }
  // The lowest three numbers (all of them when there are fewer).
  constexpr SetOfNine FirstThree() const {
    Bits kept = bits_;
    while (detail::kCountOfBits[kept & (kIndexes - 1)] > 3) kept = static_cast<Bits>(kept & ~(1u << (15 - std::countl_zero(kept))));
    return SetOfNine(kept);
  }
  constexpr SetOfNine With(int n) const { return SetOfNine(static_cast<Bits>(bits_ | 1u << n)); }
  constexpr SetOfNine Without(int n) const { return SetOfNine(static_cast<Bits>(bits_ & ~(1u << n))); }
  // With n when `add`, without a jump.
  constexpr SetOfNine WithIf(int n, bool add) const { return SetOfNine(static_cast<Bits>(bits_ | Bits{add} << n)); }
  // The set when `keep`, else the empty set, without a jump.
  constexpr SetOfNine OnlyIf(bool keep) const { return SetOfNine(static_cast<Bits>(bits_ & -Bits{keep})); }
  // The numbers from n on.
  constexpr SetOfNine From(int n) const { return SetOfNine(static_cast<Bits>(bits_ & ~((1u << n) - 1))); }

  constexpr SetOfNine operator|(SetOfNine other) const { return SetOfNine(static_cast<Bits>(bits_ | other.bits_)); }
  constexpr SetOfNine operator&(SetOfNine other) const { return SetOfNine(static_cast<Bits>(bits_ & other.bits_)); }
  constexpr SetOfNine operator^(SetOfNine other) const { return SetOfNine(static_cast<Bits>(bits_ ^ other.bits_)); }
  // The numbers not in `other`.
  constexpr SetOfNine operator-(SetOfNine other) const { return SetOfNine(static_cast<Bits>(bits_ & ~other.bits_)); }
  constexpr SetOfNine& operator|=(SetOfNine other) { return *this = *this | other; }
  constexpr SetOfNine& operator&=(SetOfNine other) { return *this = *this & other; }
  constexpr SetOfNine& operator^=(SetOfNine other) { return *this = *this ^ other; }
  constexpr SetOfNine& operator-=(SetOfNine other) { return *this = *this - other; }
  constexpr bool operator==(const SetOfNine&) const = default;

  // The numbers in ascending order: for (int n : set).
  class Iterator {
   public:
    constexpr explicit Iterator(Bits rest) : rest_(rest) {}
    constexpr int operator*() const { return std::countr_zero(rest_); }
    constexpr Iterator& operator++() {
      rest_ = static_cast<Bits>(rest_ & (rest_ - 1));
      return *this;
    }
    constexpr bool operator!=(Iterator other) const { return rest_ != other.rest_; }

   private:
    Bits rest_;
  };
  constexpr Iterator begin() const { return Iterator(bits_); }
  constexpr Iterator end() const { return Iterator(0); }

 private:
  // Bit n is the number n; no other bit is ever set.
  static constexpr Bits kAll = 0x3FE;
  constexpr explicit SetOfNine(Bits bits) : bits_(bits) {}

  Bits bits_ = 0;
};

// The candidate digits of a cell.
using DigitSet = SetOfNine<struct DigitKind>;
// Places in a unit: the column in a row, the row in a column, the place in
// a box counted in reading order.
using PlaceSet = SetOfNine<struct PlaceKind>;

static_assert(sizeof(DigitSet) == 2 && std::is_trivially_copyable_v<DigitSet>);

namespace detail {
inline constexpr std::array<PlaceSet, 4> kBoxRows{PlaceSet{}, PlaceSet::Span(1, 3), PlaceSet::Span(4, 6),
                                                  PlaceSet::Span(7, 9)};
inline constexpr std::array<PlaceSet, 4> kBoxColumns{
    PlaceSet{}, PlaceSet::Of(1) | PlaceSet::Of(4) | PlaceSet::Of(7), PlaceSet::Of(2) | PlaceSet::Of(5) | PlaceSet::Of(8),
    PlaceSet::Of(3) | PlaceSet::Of(6) | PlaceSet::Of(9)};
}  // namespace detail

// The places of a box's row 1..3; along a line, the places in its box 1..3.
constexpr PlaceSet BoxRowPlaces(int row) { return detail::kBoxRows[static_cast<std::size_t>(row)]; }
// The places of a box's column 1..3.
constexpr PlaceSet BoxColumnPlaces(int col) { return detail::kBoxColumns[static_cast<std::size_t>(col)]; }

// Boxes are numbered 1..9 in reading order, and so are the places inside one.
constexpr int BoxOfCell(int col, int row) { return (row - 1) / 3 * 3 + (col - 1) / 3 + 1; }
// The 27 units in one numbering: rows 1..9 are 0..8, columns 9..17, boxes
// 18..26.
constexpr int RowUnit(int row) { return row - 1; }
constexpr int ColumnUnit(int col) { return 8 + col; }
constexpr int BoxUnit(int box) { return 17 + box; }
constexpr int PlaceInBox(int col, int row) { return (row - 1) % 3 * 3 + (col - 1) % 3 + 1; }
enum class UnitKind : uint8_t { Row, Column, Box };

// A unit's number among all 27 (RowUnit, ColumnUnit, BoxUnit).
constexpr int UnitNumber(UnitKind kind, int unit) { return 9 * static_cast<int>(kind) + unit - 1; }

struct CellRef {
  int16_t col = 0;
  int16_t row = 0;
};

// The cell at place 1..9 of unit 1..9 of a kind: boxes in reading order, and
// inside a box row by row, left to right.
constexpr CellRef CellOfUnit(UnitKind kind, int unit, int place) {
  switch (kind) {
    case UnitKind::Row:
      return {static_cast<int16_t>(place), static_cast<int16_t>(unit)};
    case UnitKind::Column:
      return {static_cast<int16_t>(unit), static_cast<int16_t>(place)};
    case UnitKind::Box:
      break;
  }
  return {static_cast<int16_t>(3 * ((unit - 1) % 3) + 1 + (place - 1) % 3),
          static_cast<int16_t>(3 * ((unit - 1) / 3) + 1 + (place - 1) / 3)};
}

namespace detail {

// The candidate flags of all 81 cells as sets, four ways round: the grid's
// own storage, read only through its named questions.
struct CandidateMasks {
  template <typename Set>
  using Square = std::array<std::array<Set, 10>, 10>;
  Square<DigitSet> cell{};                  // [col][row]: the cell's candidate digits
  std::array<Square<PlaceSet>, 3> places{}; // by unit kind, [unit][digit]: the digit's places in the unit

  void Add(int col, int row, int digit) {
    cell[col][row] |= DigitSet::Of(digit);
    places[0][row][digit] |= PlaceSet::Of(col);
    places[1][col][digit] |= PlaceSet::Of(row);
    places[2][BoxOfCell(col, row)][digit] |= PlaceSet::Of(PlaceInBox(col, row));
  }
  void Remove(int col, int row, int digit) {
    cell[col][row] -= DigitSet::Of(digit);
    places[0][row][digit] -= PlaceSet::Of(col);
    places[1][col][digit] -= PlaceSet::Of(row);
    places[2][BoxOfCell(col, row)][digit] -= PlaceSet::Of(PlaceInBox(col, row));
  }
};

}  // namespace detail

// The grid checks its masks against its flags after every write in the Debug
// build only: the check costs as much as the write.
#ifdef NDEBUG
inline constexpr bool kCheckGridMasks = false;
#else
inline constexpr bool kCheckGridMasks = true;
#endif

[[noreturn]] inline void MasksOutOfStepAbort(int col, int row, int digit) {
  std::fprintf(stderr, "grid masks out of step with flag %d of (%d,%d)\n", digit, col, row);
  std::abort();
}

// Cells (col, row) with subscripts 0..9 each and layers 0..LastLayer; layers
// 1..9 are the candidate flags (1 a candidate, 0 not). A subscript outside the
// bounds is error 9: a read gives 0 and a write goes nowhere, as in every
// table.
//
// Reads never change the grid: the subscript and the named reads are const.
// Every write goes through a named write below.
//
// The candidates are also kept as sets (the masks), private to the grid, so
// that the solving methods test a whole unit in one operation: they ask a
// cell's candidates or a digit's places in a unit. A write of a flag moves
// the masks with it in one place, Write, so the masks always agree with the
// flags (checked cell by cell in the Debug build).
//
// Every write gives the grid a new version number, never used before by any
// grid: what was worked out from a grid holds as long as its version is the
// same (a copy keeps the version with the contents). Each unit has such a
// number of its own, its stamp, new whenever what its cells hold (values,
// candidates, counts) may have changed: what was worked out from a unit holds
// while its stamp is the same, whatever happened in the rest of the grid.
// Copies of positions carry the stamps with them.
template <int LastLayer>
class LayeredGrid {
  using CandidateMasks = detail::CandidateMasks;

 public:
  static constexpr int kLayers = LastLayer + 1;

  template <typename C, typename R, typename L>
  const int16_t& operator()(C col, R row, L layer) const {
    std::size_t offset = 0;
    if (!Locate(offset, static_cast<int>(col), static_cast<int>(row), static_cast<int>(layer))) return empty_;
    return layers_[offset];
  }

  // A flag read.
  bool HasCandidate(int col, int row, int digit) const { return (*this)(col, row, digit) == 1; }
  // The value and count layers of a cell with column and row 1..9, for the
  // solving methods' scans (no bounds to check there).
  int16_t Value(int col, int row) const { return layers_[Offset(col, row, 0)]; }
  int16_t Count(int col, int row) const { return layers_[Offset(col, row, 10)]; }

  // ---- Writes, each of one layer of one cell (bounds checked as above).
  void SetValue(int col, int row, int16_t value) { Write(col, row, 0, value); }
  void SetCount(int col, int row, int16_t count) { Write(col, row, 10, count); }
  void SetOrigin(int col, int row, int16_t origin)
    requires(LastLayer >= 11)
  {
    Write(col, row, 11, origin);
  }
  void SetTested(int col, int row, int16_t tested)
    requires(LastLayer >= 12)
  {
    Write(col, row, 12, tested);
  }
  // A candidate flag as a number: the cell has the candidate when it is 1.
  void SetFlag(int col, int row, int digit, int16_t flag) {
    if (static_cast<unsigned>(digit - 1) >= 9u) {
      CheckIndex(digit, 9);   // a layer that is no flag: error 9, nothing written
      return;
    }
    Write(col, row, digit, flag);
  }
  // Every layer of a cell back to 0.
  void ClearCell(int col, int row) {
    for (int layer = 0; layer <= LastLayer; ++layer) Write(col, row, layer, 0);
  }

  uint64_t Version() const { return version_; }
  // The stamp of unit 0..26 (RowUnit, ColumnUnit, BoxUnit).
  uint64_t UnitStamp(int unit) const { return unit_stamps_[static_cast<std::size_t>(unit)]; }

  // The cells whose count may be 0 or 1, as cell numbers (row - 1) * 9 +
  // col - 1: every cell with such a count is among them (a write of a value
  // or a count puts its cell in), and a cell found otherwise may be taken
  // out. The first at or after `from`, or 81 when there is none.
  int NextMaybeFew(int from) const {
    for (std::size_t word = static_cast<std::size_t>(from) / 64; word < few_.size(); ++word) {
      uint64_t bits = few_[word];
      if (word == static_cast<std::size_t>(from) / 64) bits &= ~uint64_t{0} << (from % 64);
      if (bits != 0) return static_cast<int>(64 * word) + std::countr_zero(bits);
    }
    return 81;
  }
  void NotFew(int cell) { few_[static_cast<std::size_t>(cell) / 64] &= ~(uint64_t{1} << (cell % 64)); }
  // Exactly the open cells whose count is 0 or 1.
  void NarrowFew() {
    few_ = {};
    for (int row = 1; row <= 9; ++row) {
      for (int col = 1; col <= 9; ++col) {
        if (layers_[Offset(col, row, 0)] == 0 && layers_[Offset(col, row, 10)] <= 1) MarkFew(col, row);
      }
    }
  }

  // Every layer of every cell back to 0.
  void Erase() {
    NewVersion();
    layers_.fill(0);
    masks_ = {};
    few_ = kAllCells;
    unit_stamps_.fill(version_);
  }

  // ---- The candidates as sets (columns, rows, units and digits 1..9).
  // A cell's candidate digits.
  DigitSet Candidates(int col, int row) const { return masks_.cell[col][row]; }
  // The places of a digit in a unit: bit n for the unit's n-th cell.
  PlaceSet Places(UnitKind kind, int unit, int digit) const { return masks_.places[Kind(kind)][unit][digit]; }
  // The places of every digit in a unit, by digit.
  const std::array<PlaceSet, 10>& PlacesByDigit(UnitKind kind, int unit) const { return masks_.places[Kind(kind)][unit]; }

  // Where the masks disagree with the flags, in words; empty when they agree.
  std::string MasksOutOfStep() const {
    const CandidateMasks counted = CountMasks();
    std::string out = OutOfStep("cell [col][row]", masks_.cell, counted.cell);
    if (out.empty()) out = OutOfStep("row [row][digit]", masks_.places[0], counted.places[0]);
    if (out.empty()) out = OutOfStep("column [col][digit]", masks_.places[1], counted.places[1]);
    if (out.empty()) out = OutOfStep("box [box][digit]", masks_.places[2], counted.places[2]);
    return out;
  }

  // The cell operations' writes, for cells and digits 1..9 (callers check).
  // Removes a candidate that is there and counts it off; gives true then.
  bool RemoveCandidate(int col, int row, int digit) {
    int16_t& flag = layers_[Offset(col, row, digit)];
    if (flag != 1) return false;
    NewVersion();
    flag = 0;
    if (--layers_[Offset(col, row, 10)] <= 1) MarkFew(col, row);
    masks_.Remove(col, row, digit);
    StampUnitsOf(col, row);
    return true;
  }
  // Sets all nine flags of a cell from a set of digits; the count is the caller's.
  void SetCandidates(int col, int row, DigitSet digits) {
    NewVersion();
    const DigitSet kept = masks_.cell[col][row];
    for (int digit = 1; digit <= 9; ++digit) {
      layers_[Offset(col, row, digit)] = digits.Contains(digit) ? 1 : 0;
      if ((kept - digits).Contains(digit)) masks_.Remove(col, row, digit);
      if ((digits - kept).Contains(digit)) masks_.Add(col, row, digit);
    }
    StampUnitsOf(col, row);
    CheckCellInStep(col, row);
  }

  // Layers 0..last of every cell (columns and rows 1..9) and the masks, from
  // a grid with at least as many layers.
  template <int OtherLast>
  void CopyLayers(const LayeredGrid<OtherLast>& from, int last) {
    NewVersion();
    for (int col = 1; col <= 9; ++col) {
      for (int row = 1; row <= 9; ++row) {
        const int16_t* source = &from.layers_[from.Offset(col, row, 0)];
        int16_t* target = &layers_[Offset(col, row, 0)];
        for (int layer = 0; layer <= last; ++layer) target[layer] = source[layer];
      }
    }
    masks_ = from.masks_;
    few_ = from.few_;
    if (last >= 10) {
      unit_stamps_ = from.unit_stamps_;
    } else {
      unit_stamps_.fill(version_);
    }
  }

 private:
  template <int>
  friend class LayeredGrid;

  static constexpr std::size_t Kind(UnitKind kind) { return static_cast<std::size_t>(kind); }

  static constexpr bool IsFlagLayer(int layer) { return static_cast<unsigned>(layer - 1) < 9u; }
  void NewVersion() { version_ = ++last_version_; }
  static constexpr bool InCells(int col, int row) {
    return static_cast<unsigned>(col - 1) < 9u && static_cast<unsigned>(row - 1) < 9u;
  }
  // Sets of cells, bit (row - 1) * 9 + col - 1.
  using CellSet = std::array<uint64_t, 2>;
  static constexpr CellSet kAllCells{~uint64_t{0}, (uint64_t{1} << 17) - 1};
  static void SetCellBit(CellSet& cells, int col, int row) {
    const auto cell = static_cast<unsigned>((row - 1) * 9 + col - 1);
    cells[cell / 64] |= uint64_t{1} << (cell % 64);
  }
  void MarkFew(int col, int row) { SetCellBit(few_, col, row); }

  // The one write of a layer: the masks, the few-candidate cells and the
  // stamps follow it here.
  void Write(int col, int row, int layer, int16_t value) {
    NewVersion();
    std::size_t offset = 0;
    if (!Locate(offset, col, row, layer)) return;
    layers_[offset] = value;
    if (!InCells(col, row)) return;
    if (IsFlagLayer(layer)) {
      if (value == 1) {
        masks_.Add(col, row, layer);
      } else {
        masks_.Remove(col, row, layer);
      }
      CheckCellInStep(col, row);
    }
    if (layer <= 10) {
      StampUnitsOf(col, row);
      if (layer == 0 || layer == 10) MarkFew(col, row);
    }
  }

  // The row, column and box of a cell that has just changed get the grid's
  // new version as their stamp.
  void StampUnitsOf(int col, int row) {
    unit_stamps_[static_cast<std::size_t>(RowUnit(row))] = version_;
    unit_stamps_[static_cast<std::size_t>(ColumnUnit(col))] = version_;
    unit_stamps_[static_cast<std::size_t>(BoxUnit(BoxOfCell(col, row)))] = version_;
  }
  static constexpr std::size_t Offset(int col, int row, int layer) {
    return (static_cast<std::size_t>(col) * 10 + static_cast<std::size_t>(row)) * kLayers +
           static_cast<std::size_t>(layer);
  }
  int16_t Flag(int col, int row, int digit) const { return layers_[Offset(col, row, digit)]; }

  // Where two squares of sets differ, in words; empty when they agree.
  template <typename Set>
  static std::string OutOfStep(const char* name, const CandidateMasks::Square<Set>& have,
                               const CandidateMasks::Square<Set>& want) {
    for (std::size_t first = 1; first <= 9; ++first) {
      for (std::size_t second = 1; second <= 9; ++second) {
        if (have[first][second] == want[first][second]) continue;
        return std::string(name) + " [" + std::to_string(first) + "][" + std::to_string(second) + "] is " +
               std::to_string(have[first][second].bits()) + ", the flags give " +
               std::to_string(want[first][second].bits());
      }
    }
    return {};
  }
  // The masks the flags give.
  CandidateMasks CountMasks() const {
    CandidateMasks counted;
    for (int col = 1; col <= 9; ++col) {
      for (int row = 1; row <= 9; ++row) {
        for (int digit = 1; digit <= 9; ++digit) {
          if (Flag(col, row, digit) == 1) counted.Add(col, row, digit);
        }
      }
    }
    return counted;
  }
  // The Debug build checks after every write of flags that the cell's masks
  // agree with them.
  void CheckCellInStep(int col, int row) const {
    if constexpr (kCheckGridMasks) {
      const int box = BoxOfCell(col, row);
      const int place = PlaceInBox(col, row);
      for (int digit = 1; digit <= 9; ++digit) {
        const bool flag = Flag(col, row, digit) == 1;
        const bool in_step = flag == masks_.cell[col][row].Contains(digit) &&
                             flag == masks_.places[0][row][digit].Contains(col) &&
                             flag == masks_.places[1][col][digit].Contains(row) &&
                             flag == masks_.places[2][box][digit].Contains(place);
        if (!in_step) MasksOutOfStepAbort(col, row, digit);
      }
    }
  }

  static bool Locate(std::size_t& offset, int col, int row, int layer) {
    // One error 9 at most, for the first subscript outside its bounds.
    const bool inside = (static_cast<unsigned>(col) <= 9u || CheckIndex(col, 9)) &&
                        (static_cast<unsigned>(row) <= 9u || CheckIndex(row, 9)) &&
                        (static_cast<unsigned>(layer) <= static_cast<unsigned>(LastLayer) ||
                         CheckIndex(layer, LastLayer));
    if (inside) offset = Offset(col, row, layer);
    return inside;
  }

  std::array<int16_t, 10 * 10 * kLayers> layers_{};
  CandidateMasks masks_{};
  uint64_t version_ = 0;
  static inline uint64_t last_version_ = 0;
  CellSet few_ = kAllCells;
  std::array<uint64_t, 27> unit_stamps_{};
  static inline const int16_t empty_ = 0;
};

}  // namespace qorv
