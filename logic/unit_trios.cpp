// Levels 4 and 5: trios inside one unit. An exposed trio is three cells whose
// candidates together are three digits; a hidden trio is three digits whose
// places together are three cells. The triple matcher finds both.
#include <array>
#include <type_traits>

#include "logic/bookkeeping.h"
#include "logic/logic.h"
#include "logic/method_steps.h"
#include "logic/unit_scan.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "screen/screen.h"

namespace qorv::logic {
namespace {

bool Contains(const std::array<int16_t, 3>& values, int16_t value) {
  return values[0] == value || values[1] == value || values[2] == value;
}

// The entries a trio search lists (cells of count two or three, or digits of
// two or three places), and whether a match is possible among them: only
// when three listed entries make exactly three members. An entry with fewer
// than two members (a count that disagrees with the candidates) takes part
// only after a base like it, so such a base leaves the question open.
// Entries are the cells with their candidates (`Members` DigitSet, listed
// by count) or the digits with their places (PlaceSet, listed by places).
template <typename Members>
void ListTrioEntries(const ByPlace& counts, const std::array<Members, 10>& by_entry, EntrySet& listed, Maybe& possible) {
  constexpr bool kCells = std::is_same_v<Members, DigitSet>;
  std::array<Members, 10> members{};
  EntrySet whole;
  listed = EntrySet{};
  bool open_question = false;
  // Which entries are listed varies at random: they are gathered as a set
  // first, without a jump for each entry.
  for (std::size_t entry = 1; entry <= 9; ++entry) {
    const int count = kCells ? counts[entry] : by_entry[entry].Count();
    listed = listed.WithIf(static_cast<int>(entry), (count == 2) | (count == 3));
  }
  for (const int entry : listed) {
    Members member_set = by_entry[static_cast<std::size_t>(entry)];
    if (kCells) member_set = member_set.FirstThree();
    if (member_set.Count() < 2) {
      open_question = open_question || entry <= 7;
      continue;
    }
    members[static_cast<std::size_t>(entry)] = member_set;
    whole |= EntrySet::Of(entry);
  }
  possible = open_question || AnyThreeMakeThree(members, whole) ? Maybe::Yes : Maybe::No;
}

}  // namespace

void FindTrioInUnit(UnitScan& scan, Method method) {
  ClearStepFlags();
  // Exposed: cells with their candidates. Hidden: digits with their places.
  const bool exposed = method == Method::ExposedTrio;
  UnitFacts& facts = scan.facts();
  const ByPlace& counts = facts.counts;
  Maybe& possible = exposed ? facts.trio_of_cells : facts.trio_of_digits;
  EntrySet& listed = exposed ? facts.cells_listed : facts.digits_listed;
  if (possible == Maybe::Unknown) {
    if (exposed) {
      ListTrioEntries(counts, facts.candidates, listed, possible);
    } else {
      ListTrioEntries(counts, facts.places, listed, possible);
    }
    facts.learned = true;
  }
  if (possible == Maybe::No && QuietShortcuts) {
    scan.book.LeaveTrioFindingNothing(listed);
    return;
  }
  SetRows rows = exposed ? ListCellDigits(counts, facts.candidates) : ListDigitPlaces(facts.places);

  for (int16_t base = 1; base <= 7; ++base) {
    scan.book.EraseStepCells();
    // Entries used by an earlier match have a negative count.
    if (rows[static_cast<std::size_t>(base)][0] <= 0) continue;
    const TripleMatch match = MatchTriple(rows, base);
    scan.book.Flip(match.flipped);
    scan.book.LeaveMatch(match);
    if (!match.found) continue;

    // Exposed: entries are cells, members digits. Hidden: the other way round.
    const std::array<int16_t, 3>& positions = exposed ? match.entries : match.members;
    const std::array<int16_t, 3>& digits = exposed ? match.members : match.entries;
    // Removing a candidate that is not there does nothing: only those there
    // are visited, in the same order.
    if (!exposed) {
      for (int16_t digit = 1; digit <= 9; ++digit) {
        if (Contains(digits, digit)) continue;
        for (int16_t position : positions) {
          const CellRef cell = scan.Cell(position);
          if (Grid.Candidates(cell.col, cell.row).Contains(digit)) EliminateCandidate(cell.col, cell.row, digit, EliminateMode::Marked);
        }
      }
    } else {
      for (int16_t position = 1; position <= 9; ++position) {
        if (Contains(positions, position)) continue;
        const CellRef cell = scan.Cell(position);
        if (Grid.Value(cell.col, cell.row) != 0) continue;
        for (int16_t digit : digits) {
          if (Grid.Candidates(cell.col, cell.row).Contains(digit)) EliminateCandidate(cell.col, cell.row, digit, EliminateMode::Marked);
        }
      }
    }
    if (!TakeRemoval()) continue;
    scan.Leave(method);

    if (StepsShown()) {
      LeaveTrioForHighlight(digits, {scan.Cell(positions[0]), scan.Cell(positions[1]), scan.Cell(positions[2])});
      HighlightPattern(HighlightMode::Frame, 'T');
      // A hidden trio loses candidates only in its own, already framed cells.
      if (IterateLevel == Method::HiddenTrio) StepCells.Erase();
      ShowStep(StepMode::OrangeWait);
      if (StopAtExampleStep()) return;
      HighlightPattern(HighlightMode::Erase, 'T');
      if (StatusCode == kStatusQuit) return;
      ShowStep(StepMode::ClearOnly);
    }
    StepCells.Erase();
    FollowUpStep();
    if (StatusCode > 0) return;
  }
}

}  // namespace qorv::logic
