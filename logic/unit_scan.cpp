// The unit scan of levels 2 to 5 (logic/unit_scan.h): the walk over rows,
// columns and boxes, what each unit holds read from the grid once for each
// of its stamps, and the quiet replay of a method on a unit it has seen.
#include "logic/unit_scan.h"

#include <array>

#include "logic/bookkeeping.h"
#include "logic/content_memo.h"
#include "logic/logic.h"
#include "logic/method_steps.h"
#include "logic/solve_memory.h"
#include "model/state.h"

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

// The content's key; false when a count does not fit in it. Each cell's
// count goes above its candidates' bits, in the six bits left of sixteen.
static_assert(DigitSet::kBitsWidth + 6 <= 16);
bool KeyOf(const UnitContent& content, ContentKey& key) {
  bool fits = true;
  for (std::size_t place = 1; place <= 9; ++place) {
    const auto count = static_cast<uint16_t>(content.counts[place]);
    fits = fits & (count <= 63);
    key.cells[place - 1] = static_cast<uint16_t>(content.candidates[place].bits() | (count & 63u) << DigitSet::kBitsWidth);
  }
  key.open = content.open;
  return fits;
}

uint64_t HashOf(const ContentKey& key) {
  uint64_t hash = key.open.bits();
  for (uint16_t cell : key.cells) hash = HashStep(hash, cell);
  return hash;
}

// What the unit's cells hold now.
void ReadContent(const std::array<CellRef, 10>& cells, UnitContent& content) {
  // Filled cells are left at 0 by masking, not by a jump: which cells are
  // filled varies at random from one unit to the next.
  for (std::size_t place = 1; place <= 9; ++place) {
    const CellRef cell = cells[place];
    const bool open = Grid.Value(cell.col, cell.row) == 0;
    const auto all = static_cast<uint16_t>(-static_cast<int>(open));   // every bit when open
    content.open |= PlaceSet::Of(static_cast<int>(place)).OnlyIf(open);
    content.counts[place] = static_cast<int16_t>(static_cast<uint16_t>(Grid.Count(cell.col, cell.row)) & all);
    content.candidates[place] = Grid.Candidates(cell.col, cell.row).OnlyIf(open);
  }
}

// Reads the unit from the grid. When it holds what it held before (the
// trials go back and forth between positions that differ in a few units),
// what was found out about it still holds; what was found out about a
// content it held lately comes back. Kept out of line: most units the scans
// come to have not changed, and their path stays short.
[[gnu::noinline]] void ReadFacts(ContentMemo<ContentKey, FoundOut, 14>& found_out_memo, UnitKind kind, int16_t unit,
                                 uint64_t stamp, const std::array<CellRef, 10>& cells, UnitFacts& facts) {
  UnitContent content;
  ReadContent(cells, content);
  facts.stamp = stamp;
  UnitContent& held = facts;
  if (content == held) return;
  FoundOut& found = facts;
  if (facts.learned && facts.keyed) found_out_memo.Keep(facts.key, facts.hash, found);
  held = content;
  facts.keyed = KeyOf(content, facts.key);
  facts.hash = HashOf(facts.key);
  const FoundOut* kept = facts.keyed ? found_out_memo.Find(facts.key, facts.hash) : nullptr;
  found = kept != nullptr ? *kept : FoundOut{};
  facts.learned = false;
  const PlaceSets& in_unit = Grid.PlacesByDigit(kind, unit);
  for (std::size_t digit = 1; digit <= 9; ++digit) facts.places[digit] = in_unit[digit] & content.open;
}

}  // namespace

// Copy and the replay in Run are the path of almost every unit the scans
// come to, and stay inline; reading a unit anew and searching are not.
inline void UnitScan::Copy(UnitKind kind, int16_t unit) {
  kind_ = kind;
  unit_ = unit;
  cells_ = &kUnitCells[static_cast<std::size_t>(kind)][static_cast<std::size_t>(unit)];
  facts_ = &memory_.unit_facts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(unit)];
  const uint64_t stamp = Grid.UnitStamp(UnitNumber(kind, unit));
  if (facts_->stamp != stamp) ReadFacts(memory_.found_out, kind, unit, stamp, *cells_, *facts_);
  book.StartUnit();
}

inline void UnitScan::Run(Method method) {
  const QuietOutcome& known = facts_->QuietOf(method);
  if (!known.known || StepsShown() || !QuietShortcuts) {
    Search(method);
    return;
  }
  book.Replay(known, method);
}

[[gnu::noinline]] void UnitScan::Search(Method method) {
  book.StartSearch();
  const uint64_t version = Grid.Version();
  switch (method) {
    case Method::IdenticalGroups:
      FindIdenticalGroups(*this);
      break;
    case Method::HiddenGroups:
      FindHiddenGroups(*this);
      break;
    case Method::ExposedTrio:
    case Method::HiddenTrio:
      FindTrioInUnit(*this, method);
      break;
    default:
      break;
  }
  if (StepsShown() || !QuietShortcuts || Grid.Version() != version || !book.Keepable()) return;
  facts_->QuietOf(method) = book.Outcome();
  facts_->learned = true;
}

}  // namespace logic

void ScanUnitsForGroups(Method method) {
  logic::UnitScan scan(logic::Memory());
  for (const logic::UnitKindInfo& kind : logic::kUnitKinds) {
    UnitName = kind.name;
    scan.book.StartKind();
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
