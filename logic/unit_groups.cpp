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

// Whether two digits of two or three places have the same places: a unit
// without them holds no hidden group at all. The places seen are kept as a
// set of masks, without a jump that depends on them.
bool AnyTwoDigitsAlike(const Masks& places) {
  std::array<uint64_t, 16> seen{};   // bit m of the 1024 masks
  uint64_t alike = 0;
  for (std::size_t digit = 1; digit <= 9; ++digit) {
    const Mask at = places[digit] & 0x3FFu;
    const auto listed = static_cast<uint64_t>(TwoOrThreeBits(at));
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
GroupOutcome ClearHiddenGroup(UnitScan& scan, Mask places, const std::array<int16_t, N>& digits, const char* title) {
  scan.EraseStepCells();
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

// The facts of every unit, by kind and unit, each of the stamp it was read
// at.
std::array<std::array<UnitFacts, 10>, 3> unit_facts;

// What was found out about the unit contents seen lately, kept by content:
// the trials come back to the same few thousand contents over and over, in
// one unit or another.
struct KeptFacts {
  ContentKey key;
  FoundOut found;
};
constexpr int kKeptBits = 14;
std::array<KeptFacts, std::size_t{1} << kKeptBits> kept_facts;

// The content's key; false when a count does not fit in it.
bool KeyOf(const UnitContent& content, ContentKey& key) {
  bool fits = true;
  for (std::size_t place = 1; place <= 9; ++place) {
    const auto count = static_cast<uint16_t>(content.counts[place]);
    fits = fits & (count <= 63);
    key.cells[place - 1] = static_cast<uint16_t>(content.candidates[place] | (count & 63u) << 10);
  }
  key.open = content.open;
  return fits;
}

uint64_t HashOf(const ContentKey& key) {
  uint64_t hash = key.open;
  for (uint16_t cell : key.cells) hash = (hash ^ cell) * 0x9E3779B97F4A7C15u;
  return hash;
}

KeptFacts& KeptFactsOf(uint64_t hash) { return kept_facts[hash >> (64 - kKeptBits)]; }

// What the unit's cells hold now.
void ReadContent(const std::array<CellRef, 10>& cells, UnitContent& content) {
  const CandidateMasks& masks = Grid.Masks();
  // Filled cells are left at 0 by masking, not by a jump: which cells are
  // filled varies at random from one unit to the next.
  for (std::size_t place = 1; place <= 9; ++place) {
    const CellRef cell = cells[place];
    const bool open = Grid.Value(cell.col, cell.row) == 0;
    const auto all = static_cast<uint16_t>(-static_cast<int>(open));   // every bit when open
    content.open |= static_cast<Mask>(Bit(static_cast<int>(place)) & all);
    content.counts[place] = static_cast<int16_t>(static_cast<uint16_t>(Grid.Count(cell.col, cell.row)) & all);
    content.candidates[place] = static_cast<Mask>(masks.cell[cell.col][cell.row] & all);
  }
}

// Reads the unit from the grid. When it holds what it held before (the
// trials go back and forth between positions that differ in a few units),
// what was found out about it still holds; what was found out about a
// content it held lately comes back. Kept out of line: most units the scans
// come to have not changed, and their path stays short.
[[gnu::noinline]] void ReadFacts(UnitKind kind, int16_t unit, uint64_t stamp, const std::array<CellRef, 10>& cells, UnitFacts& facts) {
  UnitContent content;
  ReadContent(cells, content);
  facts.stamp = stamp;
  UnitContent& held = facts;
  if (content == held) return;
  FoundOut& found = facts;
  if (facts.learned && facts.keyed) KeptFactsOf(facts.hash) = {facts.key, found};
  held = content;
  facts.keyed = KeyOf(content, facts.key);
  facts.hash = HashOf(facts.key);
  const KeptFacts& kept = KeptFactsOf(facts.hash);
  found = facts.keyed && kept.key == facts.key ? kept.found : FoundOut{};
  facts.learned = false;
  const CandidateMasks& masks = Grid.Masks();
  const CandidateMasks::Square& in_units = kind == UnitKind::Row      ? masks.in_row
                                           : kind == UnitKind::Column ? masks.in_column
                                                                      : masks.in_box;
  const std::array<Mask, 10>& in_unit = in_units[static_cast<std::size_t>(unit)];
  for (std::size_t digit = 1; digit <= 9; ++digit) facts.places[digit] = in_unit[digit] & content.open;
}

Maybe MaybeOf(bool yes) { return yes ? Maybe::Yes : Maybe::No; }

// A match kept small, and the match again. Its numbers are 1 to 9; one that
// is not (which nothing gives) would leave the outcome unknown.
bool Keepable(const TripleMatch& match) {
  bool fits = true;
  for (std::size_t k = 0; k < 3; ++k) {
    fits = fits && match.members[k] >= 0 && match.members[k] <= 255 && match.entries[k] >= 0 && match.entries[k] <= 255;
  }
  return fits;
}

KeptMatch KeepMatch(const TripleMatch& match) {
  KeptMatch kept;
  for (std::size_t k = 0; k < 3; ++k) {
    kept.members[k] = static_cast<uint8_t>(match.members[k]);
    kept.entries[k] = static_cast<uint8_t>(match.entries[k]);
  }
  return kept;
}

TripleMatch MatchOf(const KeptMatch& kept) {
  TripleMatch match;
  match.found = true;
  for (std::size_t k = 0; k < 3; ++k) {
    match.members[k] = kept.members[k];
    match.entries[k] = kept.entries[k];
  }
  return match;
}

}  // namespace

// Copy and the replay in Run are the path of almost every unit the scans
// come to, and stay inline; reading a unit anew and searching are not.
inline void UnitScan::Copy(UnitKind kind, int16_t unit) {
  kind_ = kind;
  unit_ = unit;
  cells_ = &kUnitCells[static_cast<std::size_t>(kind)][static_cast<std::size_t>(unit)];
  facts_ = &unit_facts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(unit)];
  const uint64_t stamp = Grid.UnitStamp(UnitNumber(kind, unit));
  if (facts_->stamp != stamp) ReadFacts(kind, unit, stamp, *cells_, *facts_);
  blanked = 0;
  flipped = 0;
}

void UnitScan::EraseStepCells() {
  StepCells.Erase();
  outcome_.steps_erased = true;
}

void UnitScan::LeaveMatch(const TripleMatch& match) {
  LeaveMatchInBoxWork(match);
  if (match.found) {
    keepable_ = keepable_ && Keepable(match);
    outcome_.matched = true;
    outcome_.match = KeepMatch(match);
    outcome_.cleared_after = false;
  } else {
    outcome_.cleared_after = true;
  }
}

inline void UnitScan::Run(int16_t method) {
  const QuietOutcome& known = facts_->QuietOf(method);
  if (!known.known || StepsShown()) {
    Search(method);
    return;
  }
  // Identical groups and trios start with no change recorded.
  if (method != 3) ClearStepFlags();
  marked = static_cast<Mask>((marked & known.marks_kept) | known.marks_set);
  blanked = known.blanked;
  flipped = known.flipped;
  if (known.steps_erased) StepCells.Erase();
  if (known.matched) LeaveMatchInBoxWork(MatchOf(known.match));
  if (known.cleared_after) LeaveMatchInBoxWork(TripleMatch{});
}

[[gnu::noinline]] void UnitScan::Search(int16_t method) {
  outcome_ = QuietOutcome{};
  keepable_ = true;
  outcome_.marks_kept = 0xFFFF;
  const uint64_t version = Grid.Version();
  switch (method) {
    case 2:
      FindIdenticalGroups(*this);
      break;
    case 3:
      FindHiddenGroups(*this);
      break;
    case 4:
    case 5:
      FindTrioInUnit(*this, method);
      break;
    default:
      break;
  }
  if (StepsShown() || Grid.Version() != version || !keepable_) return;
  outcome_.known = true;
  outcome_.blanked = blanked;
  outcome_.flipped = flipped;
  facts_->QuietOf(method) = outcome_;
  facts_->learned = true;
}

void UnitScan::Leave(int16_t method) const {
  const UnitFacts& unit = *facts_;
  LeaveInUnitWork(left::UnitCopy{kind_, unit_, unit.counts, marked});
  LeaveInUnitPatterns(left::UnitPatternsCopy{unit.candidates, unit.open, blanked});
  if (method == 3 || method == 5) LeaveInSetTable(left::DigitPlaces{unit.places, flipped});
  if (method == 4) LeaveInSetTable(left::CellDigits{unit.counts, unit.candidates, flipped});
}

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
    int keyed = 0;
    for (int place = 1; place <= 9; ++place) {
      const int16_t count = counts[static_cast<std::size_t>(place)];
      if (count < 2) continue;
      places[static_cast<std::size_t>(keyed)] = place;
      alike[static_cast<std::size_t>(keyed)] = 1;
      keys[static_cast<std::size_t>(keyed++)] =
          static_cast<uint32_t>(static_cast<uint16_t>(count)) << 16 | facts.candidates[static_cast<std::size_t>(place)];
    }
    for (int a = 0; a < keyed; ++a) {
      for (int b = a + 1; b < keyed; ++b) {
        if (keys[static_cast<std::size_t>(a)] != keys[static_cast<std::size_t>(b)]) continue;
        ++alike[static_cast<std::size_t>(a)];
        ++alike[static_cast<std::size_t>(b)];
        facts.alike_cell_marks |= static_cast<Mask>(Bit(places[static_cast<std::size_t>(a)]) |
                                                    Bit(places[static_cast<std::size_t>(b)]));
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
  if (facts.alike_cells == Maybe::No) {
    // Matches without a group: only their marks.
    scan.Mark(facts.alike_cell_marks);
    return;
  }
  std::array<int, 10> patterns{};
  for (std::size_t place = 1; place <= 9; ++place) {
    const bool shown = (facts.open & ~scan.blanked & Bit(static_cast<int>(place))) != 0;
    patterns[place] = shown ? facts.candidates[place] : kNoPattern;
  }
  for (int16_t base = 1; base <= 8; ++base) {
    const int16_t count = counts[static_cast<std::size_t>(base)];
    int16_t matches = 0;
    if (count >= 2) {
      const int base_pattern = patterns[static_cast<std::size_t>(base)];
      for (int16_t other = static_cast<int16_t>(base + 1); other <= 9; ++other) {
        if (counts[static_cast<std::size_t>(other)] == count &&
            patterns[static_cast<std::size_t>(other)] == base_pattern) {
          ++matches;
          scan.Mark(static_cast<Mask>(Bit(base) | Bit(other)));
        }
      }
    }
    // Exactly as many cells as the pattern has candidates make a group.
    if (matches == 0 || matches != count - 1) continue;

    scan.EraseStepCells();
    const int pattern = patterns[static_cast<std::size_t>(base)];
    for (int16_t place = 1; place <= 9; ++place) {
      const int other = patterns[static_cast<std::size_t>(place)];
      if (other != pattern) {
        scan.Unmark(Bit(place));
        const CellRef cell = scan.Cell(place);
        // The digits both patterns hold; one the cell no longer has is not
        // removed again.
        Mask common = DigitsOf(pattern) & DigitsOf(other) & Grid.Masks().cell[cell.col][cell.row];
        for (; common != 0; common &= static_cast<Mask>(common - 1)) {
          EliminateCandidate(cell.col, cell.row, static_cast<int16_t>(LowestBit(common)), 0);
        }
      } else {
        scan.Mark(Bit(place));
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
        DrawFrame(cell.col, cell.row, Frame::Blue);
        if (first) StepMessage += CandidateList(cell);
        first = false;
      }
      ShowStep(1);
      if (StopAtExampleStep()) return;
      for (int16_t place = 1; place <= 9; ++place) {
        if ((scan.marked & Bit(place)) == 0) continue;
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
  const Masks& places = facts.places;
  if (facts.alike_digits == Maybe::Unknown) {
    facts.alike_digits = MaybeOf(AnyTwoDigitsAlike(places));
    facts.learned = true;
  }
  if (facts.alike_digits == Maybe::No) return;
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
  for (const logic::UnitKindInfo& kind : logic::kUnitKinds) {
    UnitName = kind.name;
    scan.marked = 0;
    for (int16_t unit = 1; unit <= 9; ++unit) {
      scan.Copy(kind.kind, unit);
      scan.Run(method);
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
