// Levels 2 and 3: groups inside one unit. Identical groups are n cells with
// the same n candidates; hidden groups are two or three digits confined to
// the same two or three cells. The scanner walks rows, columns and boxes.
#include <array>
#include <string>

#include "logic/logic.h"
#include "logic/method_steps.h"
#include "logic/unit_scan.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "screen/screen.h"

namespace qorv {
namespace logic {
namespace {

struct UnitKindInfo {
  UnitKind kind;
  const char* name;
};
constexpr std::array<UnitKindInfo, 3> kUnitKinds{{{UnitKind::Row, "Row"},
                                                  {UnitKind::Column, "Column"},
                                                  {UnitKind::Box, "Box"}}};

// A cell's pattern as the identical groups compare them: its candidates, or
// kNoPattern for a filled or blanked cell ("---------").
constexpr int kNoPattern = -1;

Mask DigitsOf(int pattern) { return pattern == kNoPattern ? Mask{0} : static_cast<Mask>(pattern); }

const char* IdenticalGroupTitle(int16_t matches) {
  switch (matches) {
    case 1:
      return "Identical Twins - ";
    case 2:
      return "Identical Triplets - ";
    case 3:
      return "Identical Quadruplets - ";
    default:
      return "Identical - ";
  }
}

std::string CandidateList(CellRef cell) {
  std::string list;
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (!Grid.HasCandidate(cell.col, cell.row, digit)) continue;
    if (!list.empty()) list += ',';
    list += Number(digit);
  }
  return list;
}

// Whether two of the first `count` keys are equal: a unit without two cells
// of the same pattern (digits of the same places) holds no group at all.
bool AnyTwoAlike(const std::array<uint32_t, 9>& keys, int count) {
  for (int a = 0; a < count; ++a) {
    for (int b = a + 1; b < count; ++b) {
      if (keys[static_cast<std::size_t>(a)] == keys[static_cast<std::size_t>(b)]) return true;
    }
  }
  return false;
}

enum class GroupOutcome { NothingRemoved, Continue, Return };

// Removes every digit but the group's from the group's cells (the places of
// the first digit), then shows and follows up the step.
template <std::size_t N>
GroupOutcome ClearHiddenGroup(UnitScan& scan, Mask places, const std::array<int16_t, N>& digits, const char* title) {
  StepCells.Erase();
  Mask group = 0;
  for (int16_t member : digits) group |= Bit(member);
  if (!StepsShown()) {
    // Nothing is listed or drawn: only a candidate that is there matters.
    bool removes = false;
    for (Mask left = places; left != 0; left = WithoutLowest(left)) {
      const CellRef cell = scan.Cell(LowestBit(left));
      removes = removes || (Grid.Masks().cell[cell.col][cell.row] & ~group) != 0;
    }
    if (!removes) return GroupOutcome::NothingRemoved;
  }
  scan.KeepCandidates();
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if ((group & Bit(digit)) != 0) continue;
    for (Mask left = places; left != 0; left = WithoutLowest(left)) {
      const CellRef cell = scan.Cell(LowestBit(left));
      EliminateCandidate(cell.col, cell.row, digit, 2);
    }
  }
  if (!TakeRemoval()) return GroupOutcome::NothingRemoved;
  scan.Leave(3);
  if (StepsShown()) {
    StepMessage = title;
    for (std::size_t k = 0; k < N; ++k) StepMessage += (k > 0 ? "," : "") + Number(digits[k]);
    ShowStep(2);
    if (StopAtExampleStep()) return GroupOutcome::Return;
  } else {
    StepCells.Erase();
  }
  FollowUpStep();
  return StatusCode > 0 ? GroupOutcome::Return : GroupOutcome::Continue;
}

// The cells of every unit by kind, unit and place.
using UnitCells = std::array<std::array<std::array<CellRef, 10>, 10>, 3>;
constexpr UnitCells kUnitCells = [] {
  UnitCells cells{};
  for (const UnitKindInfo& kind : kUnitKinds) {
    for (int unit = 1; unit <= 9; ++unit) {
      for (int place = 1; place <= 9; ++place) {
        cells[static_cast<std::size_t>(kind.kind)][static_cast<std::size_t>(unit)][static_cast<std::size_t>(place)] =
            CellOfUnit(kind.kind, unit, place);
      }
    }
  }
  return cells;
}();

}  // namespace

void UnitScan::Begin() {
  opens_ = {};
  for (int col = 1; col <= 9; ++col) {
    for (int row = 1; row <= 9; ++row) {
      counts_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = Grid.Count(col, row);
      if (Grid.Value(col, row) != 0) continue;
      opens_[static_cast<std::size_t>(UnitKind::Row)][static_cast<std::size_t>(row)] |= Bit(col);
      opens_[static_cast<std::size_t>(UnitKind::Column)][static_cast<std::size_t>(col)] |= Bit(row);
      opens_[static_cast<std::size_t>(UnitKind::Box)][static_cast<std::size_t>(BoxOfCell(col, row))] |=
          Bit(PlaceInBox(col, row));
    }
  }
}

void UnitScan::Copy(UnitKind kind, int16_t unit) {
  kind_ = kind;
  unit_ = unit;
  cells_ = &kUnitCells[static_cast<std::size_t>(kind)][static_cast<std::size_t>(unit)];
  open_ = opens_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(unit)];
  candidates_kept_ = false;
  blanked = 0;
  flipped = 0;
}

void UnitScan::Cells(ByPlace& counts, Masks& candidates) const {
  const CandidateMasks& masks = Grid.Masks();
  for (std::size_t place = 1; place <= 9; ++place) {
    const CellRef cell = (*cells_)[place];
    const bool is_open = (open_ & Bit(static_cast<int>(place))) != 0;
    counts[place] = is_open ? counts_[static_cast<std::size_t>(cell.col)][static_cast<std::size_t>(cell.row)] : 0;
    candidates[place] = !is_open ? Mask{0} : candidates_kept_ ? kept_[place] : masks.cell[cell.col][cell.row];
  }
}

void UnitScan::Places(Masks& places) const {
  if (candidates_kept_) {
    places.fill(0);
    for (int place = 1; place <= 9; ++place) {
      for (Mask digits = kept_[static_cast<std::size_t>(place)]; digits != 0; digits = WithoutLowest(digits)) {
        places[static_cast<std::size_t>(LowestBit(digits))] |= Bit(place);
      }
    }
    return;
  }
  const CandidateMasks& masks = Grid.Masks();
  const CandidateMasks::Square& in_units = kind_ == UnitKind::Row      ? masks.in_row
                                           : kind_ == UnitKind::Column ? masks.in_column
                                                                       : masks.in_box;
  const std::array<Mask, 10>& in_unit = in_units[static_cast<std::size_t>(unit_)];
  for (std::size_t digit = 1; digit <= 9; ++digit) places[digit] = in_unit[digit] & open_;
}

void UnitScan::KeepCandidates() {
  if (candidates_kept_) return;
  ByPlace counts{};
  Cells(counts, kept_);
  candidates_kept_ = true;
}

void UnitScan::Leave(int16_t method) const {
  ByPlace count{};
  Masks candidates{};
  Cells(count, candidates);
  LeaveInUnitWork(left::UnitCopy{kind_, unit_, count, marked});
  LeaveInUnitPatterns(left::UnitPatternsCopy{candidates, open_, blanked});
  if (method == 3 || method == 5) {
    Masks places{};
    Places(places);
    LeaveInSetTable(left::DigitPlaces{places, flipped});
  }
  if (method == 4) LeaveInSetTable(left::CellDigits{count, candidates, flipped});
}

void FindIdenticalGroups(UnitScan& scan) {
  ClearStepFlags();
  UnitScan::ByPlace counts{};
  UnitScan::Masks candidates{};
  scan.Cells(counts, candidates);
  std::array<int, 10> patterns{};
  std::array<uint32_t, 9> keys{};
  int keyed = 0;
  for (int place = 1; place <= 9; ++place) {
    const auto slot = static_cast<std::size_t>(place);
    const bool shown = (scan.open() & ~scan.blanked & Bit(place)) != 0;
    patterns[slot] = shown ? candidates[slot] : kNoPattern;
    if (counts[slot] >= 2) {
      keys[static_cast<std::size_t>(keyed++)] =
          static_cast<uint32_t>(static_cast<uint16_t>(counts[slot])) << 16 | static_cast<uint16_t>(patterns[slot]);
    }
  }
  // Cells match only with the same count and pattern.
  if (!AnyTwoAlike(keys, keyed)) return;
  for (int16_t base = 1; base <= 8; ++base) {
    const int16_t count = counts[static_cast<std::size_t>(base)];
    int16_t matches = 0;
    if (count >= 2) {
      const int base_pattern = patterns[static_cast<std::size_t>(base)];
      for (int16_t other = static_cast<int16_t>(base + 1); other <= 9; ++other) {
        if (counts[static_cast<std::size_t>(other)] == count &&
            patterns[static_cast<std::size_t>(other)] == base_pattern) {
          ++matches;
          scan.marked |= static_cast<Mask>(Bit(base) | Bit(other));
        }
      }
    }
    // Exactly as many cells as the pattern has candidates make a group.
    if (matches == 0 || matches != count - 1) continue;

    StepCells.Erase();
    scan.KeepCandidates();
    const int pattern = patterns[static_cast<std::size_t>(base)];
    for (int16_t place = 1; place <= 9; ++place) {
      const int other = patterns[static_cast<std::size_t>(place)];
      if (other != pattern) {
        scan.marked &= static_cast<Mask>(~Bit(place));
        const CellRef cell = scan.Cell(place);
        // The digits both patterns hold; one the cell no longer has is not
        // removed again.
        Mask common = DigitsOf(pattern) & DigitsOf(other) & Grid.Masks().cell[cell.col][cell.row];
        for (; common != 0; common &= static_cast<Mask>(common - 1)) {
          EliminateCandidate(cell.col, cell.row, static_cast<int16_t>(LowestBit(common)), 0);
        }
      } else {
        scan.marked |= Bit(place);
        // Blanked so that the group is not found again from another member.
        if (place != base) {
          scan.blanked |= Bit(place);
          patterns[static_cast<std::size_t>(place)] = kNoPattern;
        }
      }
    }
    if (EliminationMade == 1) scan.Leave(2);
    if (!TakeRemoval()) continue;

    if (StepsShown()) {
      StepMessage = IdenticalGroupTitle(matches);
      bool first = true;
      for (int16_t place = 1; place <= 9; ++place) {
        if ((scan.marked & Bit(place)) == 0) continue;
        const CellRef cell = scan.Cell(place);
        DrawFrame(cell.col, cell.row, 1);
        if (first) StepMessage += CandidateList(cell);
        first = false;
      }
      ShowStep(1);
      if (StopAtExampleStep()) return;
      for (int16_t place = 1; place <= 9; ++place) {
        if ((scan.marked & Bit(place)) == 0) continue;
        const CellRef cell = scan.Cell(place);
        DrawFrame(cell.col, cell.row, 24);  // the frame erased
      }
    }
    StepCells.Erase();
    FollowUpStep();
    if (StatusCode > 0) return;
  }
}

void FindHiddenGroups(UnitScan& scan) {
  UnitScan::Masks places{};
  scan.Places(places);
  std::array<uint32_t, 9> keys{};
  int keyed = 0;
  for (std::size_t digit = 1; digit <= 9; ++digit) {
    const int count = BitCount(places[digit]);
    if (count == 2 || count == 3) keys[static_cast<std::size_t>(keyed++)] = places[digit];
  }
  if (!AnyTwoAlike(keys, keyed)) return;
  for (int16_t first = 1; first <= 8; ++first) {
    const Mask at = places[static_cast<std::size_t>(first)];
    const int count = BitCount(at);
    if (count != 2 && count != 3) continue;
    for (int16_t second = static_cast<int16_t>(first + 1); second <= 9; ++second) {
      if (places[static_cast<std::size_t>(second)] != at) continue;
      if (count == 3) {
        for (int16_t third = static_cast<int16_t>(second + 1); third <= 9; ++third) {
          if (places[static_cast<std::size_t>(third)] != at) continue;
          const std::array<int16_t, 3> digits{first, second, third};
          if (ClearHiddenGroup(scan, at, digits, "Hidden Triplets - ") == GroupOutcome::Return) return;
        }
      } else {
        const std::array<int16_t, 2> digits{first, second};
        if (ClearHiddenGroup(scan, at, digits, "Hidden Twins - ") == GroupOutcome::Return) return;
      }
    }
  }
}

}  // namespace logic

void ScanUnitsForGroups(int16_t method) {
  logic::UnitScan scan;
  scan.Begin();
  for (const logic::UnitKindInfo& kind : logic::kUnitKinds) {
    UnitName = kind.name;
    scan.marked = 0;
    for (int16_t unit = 1; unit <= 9; ++unit) {
      scan.Copy(kind.kind, unit);
      switch (method) {
        case 2:
          logic::FindIdenticalGroups(scan);
          break;
        case 3:
          logic::FindHiddenGroups(scan);
          break;
        case 4:
        case 5:
          logic::FindTrioInUnit(scan, method);
          break;
        default:
          break;
      }
      if (logic::KeyOrQuitMayAct()) {
        scan.Leave(method);
        if (logic::QuitRaisedOrPauseMenu()) return;
      }
      // The scan ends with the first unit that changed the grid.
      if (StepChanged == 1) {
        scan.Leave(method);
        logic::TakeStepChange();
        return;
      }
    }
  }
  scan.Leave(method);
}

}  // namespace qorv
