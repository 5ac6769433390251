// Levels 6 to 8: patterns of parallel lines for one digit. When the places of
// two (X-Wing) or three (Swordfish) base lines lie on as many cover lines, the
// digit goes from the rest of the cover lines. A Skyscraper is two lines that
// share one place: whatever sees both free ends loses the digit.
#include <array>
#include <cstdint>

#include "logic/bookkeeping.h"
#include "logic/content_memo.h"
#include "logic/logic.h"
#include "logic/method_steps.h"
#include "logic/solve_memory.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using logic::CellOnLine;
using logic::CellRef;
using logic::HashStep;
using logic::LineFacts;
using logic::LinePlacesKey;
using logic::QuietLineOutcome;
using logic::SearchKey;

// One digit on the nine lines of one kind: the places on each line as they
// were listed (SetTable), and the lines a find has used.
struct LineScan {
  int16_t digit = 1;
  char line_kind = 'C';
  logic::PlaceSets places{};       // by line
  EntrySet two_places;             // the lines with two places
  EntrySet few_places;             // the lines with two or three
  EntrySet flipped;                // lines whose count a find negated
  // What the search leaves in the tables, and what it did to them.
  logic::LineBook book;

  void List(int16_t of_digit, char kind, const LineFacts& facts);
  // A line of two places not yet used: SetTable(line, 0) is 2.
  bool TwoPlaces(int16_t line) const { return (two_places - flipped).Contains(line); }
  void Leave() const { book.Leave(places, flipped); }
};

// The two places of a line listed with two: the first and the second.
int16_t FirstPlace(PlaceSet places) { return static_cast<int16_t>(places.First()); }
int16_t SecondPlace(PlaceSet places) { return static_cast<int16_t>(places.WithoutFirst().First()); }

uint64_t HashOfPlaces(const logic::PlaceSets& places, uint64_t seed) {
  uint64_t hash = seed;
  for (std::size_t line = 1; line <= 9; ++line) hash = HashStep(hash, places[line].bits());
  return hash;
}

// The facts of a digit's lines (the solve's memory keeps them, and what was
// worked out for the places seen lately: the same few thousand come back
// over and over, for one digit or another).
const LineFacts& FactsOfLines(logic::SolveMemory& memory, int16_t digit, char line_kind) {
  LineFacts& facts = memory.line_facts[line_kind == 'C' ? 0 : 1][static_cast<std::size_t>(digit)];
  if (facts.version == Grid.Version()) return facts;
  facts.version = Grid.Version();
  const UnitKind lines = line_kind == 'C' ? UnitKind::Column : UnitKind::Row;
  // The places are compared and counted without a jump for each line: they
  // vary at random.
  logic::PlaceSets places{};
  PlaceSet differ;
  for (std::size_t line = 1; line <= 9; ++line) {
    places[line] = Grid.Places(lines, static_cast<int>(line), digit);
    differ |= places[line] ^ facts.places[line];
  }
  if (differ.Empty()) return facts;
  const LinePlacesKey key{places};
  const uint64_t hash = HashOfPlaces(places, 0);
  if (const LineFacts* kept = memory.line_facts_memo.Find(key, hash)) {
    const uint64_t version = facts.version;
    facts = *kept;
    facts.version = version;
    return facts;
  }
  facts.places = places;
  facts.two_places = EntrySet{};
  facts.few_places = EntrySet{};
  for (std::size_t line = 1; line <= 9; ++line) {
    facts.two_places = facts.two_places.WithIf(static_cast<int>(line), places[line].Count() == 2);
    facts.few_places = facts.few_places.WithIf(static_cast<int>(line), places[line].TwoOrThree());
  }
  facts.x_wing = false;
  facts.skyscraper = false;
  for (EntrySet i = facts.two_places; !i.Empty(); i = i.WithoutFirst()) {
    const PlaceSet a = places[static_cast<std::size_t>(i.First())];
    for (const int j : i.WithoutFirst()) {
      const PlaceSet c = places[static_cast<std::size_t>(j)];
      if (a == c) {
        facts.x_wing = true;
      } else if (a.First() == c.First() || a.WithoutFirst().First() == c.WithoutFirst().First()) {
        facts.skyscraper = true;
      }
    }
  }
  facts.swordfish = !(facts.two_places & kTripleBaseEntries).Empty() && AnyThreeMakeThree(places, facts.few_places);
  memory.line_facts_memo.Keep(key, hash, facts);
  return facts;
}

void LineScan::List(int16_t of_digit, char kind, const LineFacts& facts) {
  digit = of_digit;
  line_kind = kind;
  places = facts.places;
  two_places = facts.two_places;
  few_places = facts.few_places;
  flipped = EntrySet{};
  book.Start();
}

// Whether the method can find anything in these lines.
bool MayFind(const LineFacts& facts, Method method) {
  switch (method) {
    case Method::XWing:
      return facts.x_wing;
    case Method::Skyscraper:
      return facts.skyscraper;
    default:
      return facts.swordfish;
  }
}

void RemoveFromCell(CellRef cell, int16_t digit) { EliminateCandidate(cell.col, cell.row, digit, EliminateMode::Marked); }

// A Skyscraper's two free ends, as cells.
struct Ends {
  CellRef end1;
  CellRef end2;
};

Ends EndsOf(const left::SkyscraperEnds& sky, char line_kind) {
  return {CellOnLine(line_kind, sky.line1, sky.place1), CellOnLine(line_kind, sky.line2, sky.place2)};
}

void EliminateSeenByBothEnds(LineScan& scan, const Ends& ends) {
  EliminationMade = 0;
  const int16_t digit = scan.digit;
  const CellRef end1 = ends.end1;
  const CellRef end2 = ends.end2;
  auto stack_of = [](const CellRef& cell) { return (cell.col + 2) / 3; };
  auto band_of = [](const CellRef& cell) { return (cell.row + 2) / 3; };
  auto first_of = [](int box) { return static_cast<int16_t>(3 * box - 2); };

  if (band_of(end1) == band_of(end2) && stack_of(end1) != stack_of(end2)) {
    // Each free end sees the other's box along its own row.
    for (int16_t col = first_of(stack_of(end2)); col <= first_of(stack_of(end2)) + 2; ++col) {
      if (col != end2.col) RemoveFromCell({col, end1.row}, digit);
    }
    for (int16_t col = first_of(stack_of(end1)); col <= first_of(stack_of(end1)) + 2; ++col) {
      if (col != end1.col) RemoveFromCell({col, end2.row}, digit);
    }
  } else if (stack_of(end1) == stack_of(end2) && band_of(end1) != band_of(end2)) {
    for (int16_t row = first_of(band_of(end2)); row <= first_of(band_of(end2)) + 2; ++row) {
      if (row != end2.row) RemoveFromCell({end1.col, row}, digit);
    }
    for (int16_t row = first_of(band_of(end1)); row <= first_of(band_of(end1)) + 2; ++row) {
      if (row != end1.row) RemoveFromCell({end2.col, row}, digit);
    }
  }
  scan.book.EraseEnds();
  if (EliminationMade == 1) {
    FollowUpChanged = 1;
    EliminationMade = 0;
  }
}

uint64_t HashOf(const SearchKey& key) {
  const uint64_t seed = static_cast<uint64_t>(NumberOf(key.method)) << 8 | static_cast<uint8_t>(key.line_kind);
  return HashOfPlaces(key.places.places, seed);
}

void SearchLinePattern(LineScan& scan, Method method);

// The lines a pattern of the method stands on: two for the X-Wing and the
// Skyscraper, three for the Swordfish.
constexpr int16_t PatternLines(Method method) { return method == Method::Swordfish ? 3 : 2; }

// The search on one digit's lines; in quiet mode, where it removes nothing,
// done again from what it did the last time the same places came by.
void FindLinePattern(logic::SolveMemory& memory, LineScan& scan, Method method) {
  const bool quiet = !StepsShown() && IterateLevel == method && logic::QuietShortcuts;
  const SearchKey key{{scan.places}, method, scan.line_kind};
  const uint64_t hash = quiet ? HashOf(key) : 0;
  if (quiet) {
    if (const QuietLineOutcome* kept = memory.quiet_line_outcomes.Find(key, hash)) {
      scan.flipped = scan.book.Replay(*kept, scan.digit);
      return;
    }
  }
  const uint64_t version = Grid.Version();
  scan.book.StartSearch();
  SearchLinePattern(scan, method);
  if (!quiet || StepChanged == 1 || Grid.Version() != version) return;
  memory.quiet_line_outcomes.Keep(key, hash, scan.book.Outcome(scan.flipped));
}

void SearchLinePattern(LineScan& scan, Method method) {
  logic::ClearStepFlags();
  const int16_t digit = scan.digit;
  const char line_kind = scan.line_kind;
  const int16_t size = PatternLines(method);
  // Only the first three places of a line are listed; a longer line can
  // take part by its count alone.
  SetRows rows{};
  if (method == Method::Swordfish) rows = ListLinePlaces(scan.places);

  std::array<int16_t, 3> cover{};
  std::array<int16_t, 3> base{};
  int16_t cover_count = 0;
  left::SkyscraperEnds sky;

  bool removed = false;
  for (int16_t i = 1; i <= 10 - size && !removed; ++i) {
    StepCells.Erase();
    int16_t found = 0;
    int16_t shared_place = 0;
    cover_count = 0;

    if ((method == Method::XWing || method == Method::Skyscraper) && scan.TwoPlaces(i)) {
      const int16_t a1 = FirstPlace(scan.places[static_cast<std::size_t>(i)]);
      const int16_t a2 = SecondPlace(scan.places[static_cast<std::size_t>(i)]);
      for (int16_t j = static_cast<int16_t>(i + 1); j <= 9; ++j) {
        if (!scan.TwoPlaces(j)) continue;
        const int16_t c1 = FirstPlace(scan.places[static_cast<std::size_t>(j)]);
        const int16_t c2 = SecondPlace(scan.places[static_cast<std::size_t>(j)]);
        if (c1 == a1 && c2 == a2) {
          if (method == Method::XWing) {
            base = {i, j, 0};
            cover = {a1, a2, 0};
            cover_count = 2;
            ++found;
            scan.flipped |= EntrySet::Of(j);
          }
          continue;
        }
        if (method != Method::Skyscraper) continue;
        // The first line sharing a place is the partner. A further line that
        // shares the same place is a legal layout (the digit stands in that
        // cross line in one of them at most), so it is passed over.
        const bool first_shared = c1 == a1;
        if ((first_shared || c2 == a2) && shared_place == 0) {
          // The free ends are the places not shared.
          sky = {digit, first_shared ? a2 : a1, i, first_shared ? c2 : c1, j};
          scan.book.LeaveEnds(sky, first_shared ? "RD" : "LU");
          base = {i, j, 0};
          shared_place = first_shared ? a1 : a2;
          ++found;
        }
      }
    }

    if (method == Method::Swordfish && scan.TwoPlaces(i)) {
      const TripleMatch match = MatchTriple(rows, i);
      scan.flipped ^= match.flipped;
      scan.book.LeaveMatch(match);
      found = match.found ? 1 : 0;
      if (match.found) {
        cover = match.members;
        base = match.entries;
        cover_count = 3;
      }
    }
    if (found != 1) continue;

    if (IterateLevel == Method::XWing || IterateLevel == Method::Swordfish) {
      // Along a cover line the positions are base-line numbers.
      const UnitKind cover_kind = line_kind == 'C' ? UnitKind::Row : UnitKind::Column;
      for (int16_t k = 0; k < cover_count; ++k) {
        const PlaceSet on_cover = Grid.Places(cover_kind, cover[static_cast<std::size_t>(k)], digit);
        // An X-Wing has two base lines; the third is 0 then.
        PlaceSet bases;
        for (const int16_t line : base) bases = bases.WithIf(line, line != 0);
        for (const int at : on_cover - bases) {
          RemoveFromCell(CellOnLine(line_kind, static_cast<int16_t>(at), cover[static_cast<std::size_t>(k)]), digit);
        }
      }
    } else if (IterateLevel == Method::Skyscraper) {
      EliminateSeenByBothEnds(scan, EndsOf(sky, line_kind));
    }
    removed = FollowUpChanged == 1 || EliminationMade == 1;
  }
  if (!removed) return;

  StepChanged = 1;
  FollowUpChanged = 0;
  EliminationMade = 0;
  scan.Leave();
  if (StepsShown()) {
    logic::LeaveLinePatternForHighlight(base, PatternLines(IterateLevel), line_kind, digit);
    HighlightPattern(HighlightMode::Frame, line_kind);
    ShowStep(StepMode::OrangeWait);
    if (logic::StopAtExampleStep()) return;
    HighlightPattern(HighlightMode::Erase, line_kind);
    ShowStep(StepMode::ClearOnly);
  }
  StepCells.Erase();
  logic::FollowUpStep(logic::Redraw::UnlessStatus);
}

}  // namespace

void ScanLinesForPatterns(Method method) {
  logic::SolveMemory& memory = logic::Memory();
  LineScan scan;
  for (int16_t digit = 1; digit <= 9; ++digit) {
    for (char line_kind : {'C', 'R'}) {
      const LineFacts& facts = FactsOfLines(memory, digit, line_kind);
      scan.List(digit, line_kind, facts);
      if (MayFind(facts, method) || !logic::QuietShortcuts) {
        FindLinePattern(memory, scan, method);
      } else {
        scan.book.LeaveFindingNothing(method, facts.two_places);
      }
      if (logic::KeyOrQuitMayAct()) {
        scan.Leave();
        if (logic::QuitRaisedOrPauseMenu()) return;
      }
      // The scan ends with the first digit that changed the grid.
      if (StepChanged == 1) {
        scan.Leave();
        logic::TakeStepChange();
        return;
      }
    }
  }
  scan.Leave();
}

}  // namespace qorv
