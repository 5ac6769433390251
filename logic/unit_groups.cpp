// Levels 2 and 3: groups inside one unit. Identical groups are n cells with
// the same n candidates; hidden groups are two or three digits confined to
// the same two or three cells. The unit scan (logic/unit_scan.cpp) brings
// them the units.
#include <array>
#include <string>

#include "logic/bookkeeping.h"
#include "logic/logic.h"
#include "logic/method_steps.h"
#include "logic/unit_scan.h"
#include "model/cells.h"
#include "model/state.h"
#include "screen/screen.h"

namespace qorv {
namespace logic {
namespace {

// A cell's pattern as the identical groups compare them: its candidates, or
// none for a filled or blanked cell ("---------"), which equals only another
// such.
struct Pattern {
  bool shown = false;
  DigitSet digits;   // empty unless shown
  bool operator==(const Pattern&) const = default;
};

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

// Whether two digits of two or three places have the same places: a unit
// without them holds no hidden group at all. The places seen are kept as
// bits by their index, without a jump that depends on them.
bool AnyTwoDigitsAlike(const PlaceSets& places) {
  std::array<uint64_t, PlaceSet::kIndexes / 64> seen{};   // a bit for every set, by its index
  uint64_t alike = 0;
  for (std::size_t digit = 1; digit <= 9; ++digit) {
    const std::size_t at = places[digit].Index();
    const auto listed = static_cast<uint64_t>(places[digit].TwoOrThree());
    uint64_t& word = seen[at / 64u];
    const uint64_t bit = listed << (at % 64u);
    alike |= word & bit;
    word |= bit;
  }
  return alike != 0;
}

enum class GroupOutcome { NothingRemoved, Continue, Return };

// Removes every digit but the group's from the group's cells (the places of
// the first digit), then shows and follows up the step.
template <std::size_t N>
GroupOutcome ClearHiddenGroup(UnitScan& scan, PlaceSet places, const std::array<int16_t, N>& digits, const char* title) {
  scan.book.EraseStepCells();
  DigitSet group;
  for (int16_t member : digits) group |= DigitSet::Of(member);
  if (!StepsShown()) {
    // Nothing is listed or drawn: only a candidate that is there matters.
    bool removes = false;
    for (const int place : places) {
      const CellRef cell = scan.Cell(place);
      removes = removes || !(Grid.Candidates(cell.col, cell.row) - group).Empty();
    }
    if (!removes) return GroupOutcome::NothingRemoved;
  }
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (group.Contains(digit)) continue;
    for (const int place : places) {
      const CellRef cell = scan.Cell(place);
      EliminateCandidate(cell.col, cell.row, digit, EliminateMode::ListAlways);
    }
  }
  if (!TakeRemoval()) return GroupOutcome::NothingRemoved;
  scan.Leave(Method::HiddenGroups);
  if (StepsShown()) {
    StepMessage = title;
    for (std::size_t k = 0; k < N; ++k) StepMessage += (k > 0 ? "," : "") + Number(digits[k]);
    ShowStep(StepMode::BlueWaitClear);
    if (StopAtExampleStep()) return GroupOutcome::Return;
  } else {
    StepCells.Erase();
  }
  FollowUpStep();
  return StatusCode > 0 ? GroupOutcome::Return : GroupOutcome::Continue;
}

Maybe MaybeOf(bool yes) { return yes ? Maybe::Yes : Maybe::No; }

}  // namespace

void FindIdenticalGroups(UnitScan& scan) {
  ClearStepFlags();
  UnitFacts& facts = scan.facts();
  const ByPlace& counts = facts.counts;
  if (facts.alike_cells == Maybe::Unknown) {
    // Cells match only with the same count and pattern (the unit is fresh, so
    // no pattern is blanked yet): every cell with a match is marked, and a
    // group needs at least as many alike cells as their count (with more, the
    // one that has exactly count - 1 alike after it starts the group).
    std::array<uint32_t, 9> keys{};
    std::array<int, 9> places{};
    std::array<int, 9> alike{};   // how many cells share the key, itself included
    static_assert(sizeof(DigitSet::Bits) <= 2, "the count goes above the candidates' bits");
    int keyed = 0;
    for (int place = 1; place <= 9; ++place) {
      const int16_t count = counts[static_cast<std::size_t>(place)];
      if (count < 2) continue;
      places[static_cast<std::size_t>(keyed)] = place;
      alike[static_cast<std::size_t>(keyed)] = 1;
      keys[static_cast<std::size_t>(keyed++)] =
          static_cast<uint32_t>(static_cast<uint16_t>(count)) << 16 | facts.candidates[static_cast<std::size_t>(place)].bits();
    }
    for (int a = 0; a < keyed; ++a) {
      for (int b = a + 1; b < keyed; ++b) {
        if (keys[static_cast<std::size_t>(a)] != keys[static_cast<std::size_t>(b)]) continue;
        ++alike[static_cast<std::size_t>(a)];
        ++alike[static_cast<std::size_t>(b)];
        facts.alike_cell_marks |=
            PlaceSet::Of(places[static_cast<std::size_t>(a)]) | PlaceSet::Of(places[static_cast<std::size_t>(b)]);
      }
    }
    facts.learned = true;
    facts.alike_cells = Maybe::No;
    for (int a = 0; a < keyed; ++a) {
      const int count = static_cast<int>(keys[static_cast<std::size_t>(a)] >> 16);
      if (alike[static_cast<std::size_t>(a)] > 1 && alike[static_cast<std::size_t>(a)] >= count) {
        facts.alike_cells = Maybe::Yes;
      }
    }
  }
  if (facts.alike_cells == Maybe::No && QuietShortcuts) {
    scan.book.LeaveIdenticalFindingNothing(facts.alike_cell_marks);
    return;
  }
  std::array<Pattern, 10> patterns{};
  for (std::size_t place = 1; place <= 9; ++place) {
    const bool shown = (facts.open - scan.book.blanked()).Contains(static_cast<int>(place));
    if (shown) patterns[place] = {true, facts.candidates[place]};
  }
  for (int16_t base = 1; base <= 8; ++base) {
    const int16_t count = counts[static_cast<std::size_t>(base)];
    int16_t matches = 0;
    if (count >= 2) {
      const Pattern base_pattern = patterns[static_cast<std::size_t>(base)];
      for (int16_t other = static_cast<int16_t>(base + 1); other <= 9; ++other) {
        if (counts[static_cast<std::size_t>(other)] == count &&
            patterns[static_cast<std::size_t>(other)] == base_pattern) {
          ++matches;
          scan.book.Mark(PlaceSet::Of(base) | PlaceSet::Of(other));
        }
      }
    }
    // Exactly as many cells as the pattern has candidates make a group.
    if (matches == 0 || matches != count - 1) continue;

    scan.book.EraseStepCells();
    const Pattern pattern = patterns[static_cast<std::size_t>(base)];
    for (int16_t place = 1; place <= 9; ++place) {
      const Pattern other = patterns[static_cast<std::size_t>(place)];
      if (other != pattern) {
        scan.book.Unmark(PlaceSet::Of(place));
        const CellRef cell = scan.Cell(place);
        // The digits both patterns hold; one the cell no longer has is not
        // removed again.
        for (const int common : pattern.digits & other.digits & Grid.Candidates(cell.col, cell.row)) {
          EliminateCandidate(cell.col, cell.row, static_cast<int16_t>(common), EliminateMode::Marked);
        }
      } else {
        scan.book.Mark(PlaceSet::Of(place));
        // Blanked so that the group is not found again from another member.
        if (place != base) {
          scan.book.Blank(PlaceSet::Of(place));
          patterns[static_cast<std::size_t>(place)] = Pattern{};
        }
      }
    }
    if (EliminationMade == 1) scan.Leave(Method::IdenticalGroups);
    if (!TakeRemoval()) continue;

    if (StepsShown()) {
      StepMessage = IdenticalGroupTitle(matches);
      bool first = true;
      for (int16_t place = 1; place <= 9; ++place) {
        if (!scan.book.marked().Contains(place)) continue;
        const CellRef cell = scan.Cell(place);
        DrawFrame(cell.col, cell.row, Frame::Blue);
        if (first) StepMessage += CandidateList(cell);
        first = false;
      }
      ShowStep(StepMode::OrangeWaitClear);
      if (StopAtExampleStep()) return;
      for (int16_t place = 1; place <= 9; ++place) {
        if (!scan.book.marked().Contains(place)) continue;
        const CellRef cell = scan.Cell(place);
        DrawFrame(cell.col, cell.row, Frame::EraseInVariable);  // the frame erased
      }
    }
    StepCells.Erase();
    FollowUpStep();
    if (StatusCode > 0) return;
  }
}

void FindHiddenGroups(UnitScan& scan) {
  UnitFacts& facts = scan.facts();
  const PlaceSets& places = facts.places;
  if (facts.alike_digits == Maybe::Unknown) {
    facts.alike_digits = MaybeOf(AnyTwoDigitsAlike(places));
    facts.learned = true;
  }
  if (facts.alike_digits == Maybe::No && QuietShortcuts) return;
  for (int16_t first = 1; first <= 8; ++first) {
    const PlaceSet at = places[static_cast<std::size_t>(first)];
    const int count = at.Count();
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
}  // namespace qorv
