#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/model_grid.h"

// Every allocation of this test program is counted, so that a test can show
// that the quiet path of the cell operations allocates nothing.
namespace {
long allocation_count = 0;
}  // namespace

// GCC pairs the replaced operator new with std::free below and warns; both
// sides are ours and match (malloc and free).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocation_count;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace qorv {
namespace {

using model_test::PlaceGivens;
using model_test::FillSolvedGrid;
using model_test::GridIsConsistent;
using Cell = std::pair<int16_t, int16_t>;

class CellOperations : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Any wait for a key (a shown step, the solution check's prompt) is answered.
    headless::SetResponder([] { return std::string(" "); });
    ResetPuzzleState();
    FixAllPlacedValues();   // an empty grid: every cell open with nine candidates
  }

  static std::vector<Cell> ListedStepCells() {
    std::vector<Cell> cells;
    for (int16_t k = 1; k <= StepCells(0, 0); ++k) cells.emplace_back(StepCells(k, 1), StepCells(k, 2));
    return cells;
  }
};

// ---- The invariants under random sequences ------------------------------

// Random placements, removals and single-fixing on real puzzles keep every
// invariant, and the counters always equal a recount.
TEST_F(CellOperations, RandomSequencesKeepTheInvariants) {
  std::vector<std::string> puzzles = ReadPuzzles("clue17_first2000.txt", 150);
  for (const auto& p : ReadPuzzles("euler50.txt", 50)) puzzles.push_back(p);

  std::mt19937 random(20240611);
  auto pick = [&random](int low, int high) {
    return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  constexpr std::array<int16_t, 7> kFixModes{1, 2, 3, 7, 8, 9, 10};
  const auto& grid = Grid;
  int sequences = 0;
  for (const auto& puzzle : puzzles) {
    for (int round = 0; round < 20; ++round, ++sequences) {
      PlaceGivens(puzzle);
      ASSERT_TRUE(GridIsConsistent()) << puzzle;
      PauseSetting = PauseNumbered(pick(2, 10));
      for (int step = 0; step < 40; ++step) {
        const int16_t col = pick(1, 9);
        const int16_t row = pick(1, 9);
        const int16_t digit = pick(1, 9);
        const int16_t before_total = CandidateTotal;
        switch (pick(0, 5)) {
          case 0:
          case 1: {
            const int16_t mode = kFixModes[static_cast<std::size_t>(pick(0, 6))];
            // Callers place into empty cells only; PeersOnly clears a placed value's peers.
            if (mode == 9 ? Grid(col, row, kValueLayer) == 0 : Grid(col, row, kValueLayer) != 0) break;
            const int16_t value = mode == 9 ? Grid(col, row, kValueLayer) : digit;
            PlacementChanged = 0;
            FixCell(col, row, value, static_cast<FixMode>(mode));
            ASSERT_EQ(StatusCode, 0);
            ASSERT_EQ(EliminationMade, 0);
            ASSERT_EQ(PlacementChanged, CandidateTotal < before_total ? 1 : 0);
            break;
          }
          case 2:
          case 3:
          case 4: {
            EliminationMade = 0;
            const bool present = grid(col, row, digit) == 1;
            EliminateCandidate(col, row, digit, static_cast<EliminateMode>(pick(0, 2)));
            ASSERT_EQ(grid(col, row, digit), 0);
            ASSERT_EQ(EliminationMade, present ? 1 : 0);
            ASSERT_EQ(CandidateTotal, before_total - (present ? 1 : 0));
            break;
          }
          default:
            StatusCode = 0;
            FixCellsWithOneDigitLeft(pick(0, 1));
            break;
        }
        ASSERT_TRUE(GridIsConsistent()) << "sequence " << sequences << ", step " << step;
        ASSERT_EQ(StepCells(0, 0), 0) << "nothing is listed at pause " << NumberOf(PauseSetting);
      }
    }
  }
  EXPECT_GE(sequences, 3000);
}

// At pause 2 or more the operations only change numbers: no drawing, no
// allocation, nothing listed, no key waited for.
TEST_F(CellOperations, QuietPathAllocatesNothing) {
  const auto puzzles = ReadPuzzles("euler50.txt", 10);
  ASSERT_FALSE(puzzles.empty());
  {
    const long start = allocation_count;
    const std::string probe(100, 'x');
    ASSERT_GT(allocation_count, start) << "the allocation counter is not in use";
  }
  for (int16_t pause : {2, 3, 10}) {
    for (const auto& puzzle : puzzles) {
      PlaceGivens(puzzle);
      PauseSetting = PauseNumbered(pause);
      headless::SetResponder([] { return std::string(); });   // a wait would fail the test
      const long before = allocation_count;
      for (int16_t r = 1; r <= 9; ++r) {
        for (int16_t c = 1; c <= 9; ++c) {
          if (Grid(c, r, kValueLayer) != 0 || Grid(c, r, kCountLayer) < 3) continue;
          int16_t digit = 9;
          while (Grid(c, r, digit) == 0) --digit;
          EliminateCandidate(c, r, digit, static_cast<EliminateMode>(c % 3));
        }
      }
      FixCellsWithOneDigitLeft(1);
      FixCellsWithOneDigitLeft(0);
      for (FixMode mode : {FixMode::Placed, FixMode::ShownStep, FixMode::ChangeList}) {
        for (int16_t n = 0; n < 81; ++n) {
          const auto c = static_cast<int16_t>(n % 9 + 1);
          const auto r = static_cast<int16_t>(n / 9 + 1);
          if (Grid(c, r, kValueLayer) != 0 || Grid(c, r, kCountLayer) == 0) continue;
          int16_t digit = 1;
          while (Grid(c, r, digit) == 0) ++digit;
          FixCell(c, r, digit, mode);
          break;
        }
      }
      EXPECT_EQ(allocation_count, before) << "pause " << pause;
      EXPECT_EQ(StepCells(0, 0), 0);
      EXPECT_TRUE(GridIsConsistent());
    }
  }
}

// ---- The candidate masks -------------------------------------------------

// The cell's candidates and the digit's places in its row, column and box
// follow a write the cell operations did not make: to a flag of the grid, to
// a flag of the snapshot, and the erase of the grid.
TEST_F(CellOperations, MasksFollowDirectWritesToTheFlags) {
  PlaceGivens(ReadPuzzles("euler50.txt", 1).at(0));
  PauseSetting = Pause::AtLevelEnd;
  int16_t col = 1;
  int16_t row = 1;
  while (Grid(col, row, kValueLayer) != 0 || Grid(col, row, kCountLayer) < 2) {
    col = static_cast<int16_t>(col % 9 + 1);
    if (col == 1) ++row;
  }
  const int digit = Grid.Candidates(col, row).First();
  const int box = BoxOfCell(col, row);
  const int place = PlaceInBox(col, row);
  auto holds = [&] {
    const std::array<bool, 4> ways{Grid.Candidates(col, row).Contains(digit),
                                   Grid.Places(UnitKind::Row, row, digit).Contains(col),
                                   Grid.Places(UnitKind::Column, col, digit).Contains(row),
                                   Grid.Places(UnitKind::Box, box, digit).Contains(place)};
    EXPECT_TRUE(ways[0] == ways[1] && ways[1] == ways[2] && ways[2] == ways[3]);
    return ways[0];
  };

  StoreGridState(StoreMode::Snapshot);
  Grid.SetFlag(col, row, digit, 0);
  EXPECT_FALSE(holds());
  Grid.SetFlag(col, row, digit, 1);
  EXPECT_TRUE(holds());

  GridSnapshot.SetFlag(col, row, digit, 0);
  LoadGridState(GridSource::Snapshot, 0);
  EXPECT_FALSE(holds());

  Grid.Erase();
  for (int first = 1; first <= 9; ++first) {
    for (int second = 1; second <= 9; ++second) {
      EXPECT_TRUE(Grid.Candidates(first, second).Empty());
      for (const UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Box}) {
        EXPECT_TRUE(Grid.Places(kind, first, second).Empty());
      }
    }
  }
}

// A unit's stamp stands for what its cells hold: whenever a unit shows a
// stamp it showed before, in the grid or in the snapshot, it holds what it
// held then. Random operations of every kind: placements, removals, singles,
// writes through the subscript (as the editor makes them), snapshots stored
// and loaded, position keys loaded.
TEST_F(CellOperations, AUnitWithAStampItHadBeforeHoldsWhatItHeldThen) {
  using Content = std::array<int16_t, 9 * 11>;
  auto content_of = [](int unit) {
    Content content{};
    const auto& grid = std::as_const(Grid);
    for (int place = 1; place <= 9; ++place) {
      const int kind = unit / 9;
      const int number = unit % 9 + 1;
      const int col = kind == 0 ? place : kind == 1 ? number : 3 * ((number - 1) % 3) + 1 + (place - 1) % 3;
      const int row = kind == 0 ? number : kind == 1 ? place : 3 * ((number - 1) / 3) + 1 + (place - 1) / 3;
      for (int layer = 0; layer <= kCountLayer; ++layer) {
        content[static_cast<std::size_t>(11 * (place - 1) + layer)] = grid(col, row, layer);
      }
    }
    return content;
  };
  std::mt19937 random(20261214);
  auto pick = [&random](int low, int high) {
    return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  std::map<std::pair<int, uint64_t>, Content> seen;
  int repeats = 0;
  int steps = 0;
  for (const auto& puzzle : ReadPuzzles("top95.txt", 30)) {
    PlaceGivens(puzzle);
    PauseSetting = Pause::Quiet;
    for (int step = 0; step < 60; ++step, ++steps) {
      const int16_t col = pick(1, 9);
      const int16_t row = pick(1, 9);
      const int16_t digit = pick(1, 9);
      switch (pick(0, 7)) {
        case 0:
          if (Grid(col, row, kValueLayer) == 0) FixCell(col, row, digit, pick(0, 1) == 0 ? FixMode::Placed : FixMode::TestDigit);
          break;
        case 1:
          EliminateCandidate(col, row, digit, EliminateMode::Marked);
          break;
        case 2:
          FixCellsWithOneDigitLeft(0);
          StatusCode = 0;
          break;
        case 3:
          // A candidate taken away by a plain flag write, as the editor does.
          if (Grid(col, row, digit) == 1) {
            Grid.SetFlag(col, row, digit, 0);
            Grid.SetCount(col, row, static_cast<int16_t>(Grid.Count(col, row) - 1));
          }
          break;
        case 4:
          StoreGridState(static_cast<StoreMode>(pick(1, 2)));
          break;
        case 5:
          LoadGridState(GridSource::Snapshot, 0);
          break;
        case 6:
          TrialStore1.Write(1) = ComposePositionKey();
          EliminateCandidate(col, row, digit, EliminateMode::Marked);
          LoadGridState(GridSource::TrialStore1, 1);
          break;
        default:
          static_cast<void>(Grid(col, row, kOriginLayer));
          break;
      }
      for (int unit = 0; unit < 27; ++unit) {
        const auto [entry, fresh] = seen.emplace(std::pair{unit, Grid.UnitStamp(unit)}, content_of(unit));
        if (fresh) continue;
        ++repeats;
        ASSERT_EQ(entry->second, content_of(unit)) << "unit " << unit << " at step " << steps;
      }
    }
  }
  EXPECT_GT(repeats, 10000);
}

// The cells FixCellsWithOneDigitLeft visits: a count or a value written
// by a plain layer write puts the cell among them.
TEST_F(CellOperations, ADirectWriteIsSeenByTheSinglesScan) {
  const std::string puzzle = ReadPuzzles("top95.txt", 1).at(0);
  for (const int16_t layer : {kCountLayer, kValueLayer}) {
    SCOPED_TRACE(layer);
    PlaceGivens(puzzle);
    PauseSetting = Pause::AtLevelEnd;
    FixCellsWithOneDigitLeft(0);
    ASSERT_EQ(StatusCode, 0);
    ASSERT_LT(FilledCount, 81);
    // The first open cell, or the first filled one; either becomes a dead cell.
    int16_t col = 1;
    int16_t row = 1;
    while ((Grid(col, row, kValueLayer) == 0) != (layer == kCountLayer)) {
      col = static_cast<int16_t>(col % 9 + 1);
      if (col == 1) ++row;
    }
    if (layer == kCountLayer) {
      Grid.SetCount(col, row, 0);
    } else {
      Grid.SetValue(col, row, 0);
    }
    FixCellsWithOneDigitLeft(0);
    EXPECT_EQ(StatusCode, kStatusDeadCell);
    EXPECT_EQ(DeadCellCol, col);
    EXPECT_EQ(DeadCellRow, row);
  }
}

// The methods of levels 0 to 8 run quietly, as the trials run them for every
// try: once they have run at all, they allocate nothing, finds included.
TEST_F(CellOperations, QuietMethodsAllocateNothing) {
  const auto puzzles = ReadPuzzles("top95.txt", 12);
  ASSERT_FALSE(puzzles.empty());
  auto solve_quietly = [] {
    PauseSetting = Pause::Quiet;
    SolveLevel = Level::Ten;
    StatusCode = 0;
    KeyPressed.clear();
    Method method = kFirstMethod;
    for (int calls = 0; calls < 500 && FilledCount < 81 && StatusCode == 0; ++calls) {
      IterateLevel = method;
      PassChanged = 0;
      StepChanged = 0;
      RunMethod(method);
      if (PassChanged == 1) {
        method = kFirstMethod;
      } else if (method == kTopMethod) {
        break;
      } else {
        method = NextMethod(method);
      }
    }
  };
  headless::SetResponder([] { return std::string(); });   // a wait would fail the test
  PlaceGivens(puzzles[0]);
  solve_quietly();
  for (const auto& puzzle : puzzles) {
    PlaceGivens(puzzle);
    const long before = allocation_count;
    solve_quietly();
    EXPECT_EQ(allocation_count, before) << puzzle;
  }
}

// ---- FixCell ------------------------------------------------------------

TEST_F(CellOperations, PlacingIntoAnOpenCellVisitsItsTwentyPeers) {
  PauseSetting = Pause::AtLevelEnd;
  FixCell(5, 5, 3, FixMode::Placed);
  EXPECT_EQ(Grid(5, 5, kValueLayer), 3);
  EXPECT_EQ(Grid(5, 5, kOriginLayer), kOriginPlaced);
  EXPECT_EQ(FilledCount, 1);
  EXPECT_EQ(CandidateTotal, 729 - 9 - 20);
  EXPECT_EQ(PlacementChanged, 1);
  std::set<Cell> lost;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      if (Grid(c, r, 3) == 0 && !(c == 5 && r == 5)) lost.emplace(c, r);
    }
  }
  EXPECT_EQ(lost.size(), 20u);
  for (const auto& [c, r] : lost) EXPECT_TRUE(c == 5 || r == 5 || (c >= 4 && c <= 6 && r >= 4 && r <= 6));
  EXPECT_TRUE(GridIsConsistent());
}

// The step of a single placed by method 0 lists the peers that lost the digit
// in visiting order: the row, the column, then the rest of the box.
TEST_F(CellOperations, ShownPlacementListsPeersInVisitingOrder) {
  PauseSetting = Pause::WithinLevel;
  // Leave digit 3 only in a few peers of (5, 5) so the order is easy to read.
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) Grid.SetFlag(c, r, 3, 0);
  }
  const std::vector<Cell> holders{{6, 4}, {5, 9}, {1, 5}, {5, 1}, {4, 6}, {9, 5}};
  for (const auto& [c, r] : holders) Grid.SetFlag(c, r, 3, 1);
  std::vector<Cell> at_wait;
  headless::SetResponder([&at_wait] {
    if (at_wait.empty()) at_wait = ListedStepCells();
    return std::string(" ");
  });
  FixCell(5, 5, 3, FixMode::ShownStep);
  // The step display may empty the list once shown; read it at its key wait then.
  const std::vector<Cell> listed = at_wait.empty() ? ListedStepCells() : at_wait;
  const std::vector<Cell> expected{{1, 5}, {9, 5}, {5, 1}, {5, 9}, {6, 4}, {4, 6}};
  EXPECT_EQ(listed, expected);
}

TEST_F(CellOperations, ModeTableOriginsAndPeers) {
  struct Case {
    int16_t mode;
    int16_t origin;       // -1: the cell is not written
    bool peers_cleared;
  };
  const Case cases[] = {
      {1, kOriginGiven, true}, {2, kOriginPlaced, true}, {3, kOriginTried, true}, {7, kOriginPlaced, true},
      {8, kOriginPlaced, false}, {9, -1, true},          {10, kOriginPlaced, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.mode);
    ResetPuzzleState();
    FixAllPlacedValues();
    PauseSetting = Pause::AtLevelEnd;
    Grid.SetOrigin(2, 2, 0);
    FixCell(2, 2, 6, static_cast<FixMode>(test.mode));
    if (test.origin < 0) {
      EXPECT_EQ(Grid(2, 2, kValueLayer), 0);
      EXPECT_EQ(Grid(2, 2, kOriginLayer), 0);
      EXPECT_EQ(Grid(2, 2, kCountLayer), 9);
      EXPECT_EQ(FilledCount, 0);
    } else {
      EXPECT_EQ(Grid(2, 2, kValueLayer), 6);
      EXPECT_EQ(Grid(2, 2, kOriginLayer), test.origin);
      EXPECT_EQ(Grid(2, 2, kCountLayer), 0);
      EXPECT_EQ(FilledCount, 1);
    }
    EXPECT_EQ(Grid(9, 2, 6), test.peers_cleared ? 0 : 1);   // row
    EXPECT_EQ(Grid(2, 9, 6), test.peers_cleared ? 0 : 1);   // column
    EXPECT_EQ(Grid(3, 3, 6), test.peers_cleared ? 0 : 1);   // box
    EXPECT_EQ(Grid(9, 9, 6), 1);                            // not a peer
    EXPECT_EQ(PlacementChanged, 1);
  }
}

TEST_F(CellOperations, ModesOutsideTheTablesDoNothing) {
  PauseSetting = Pause::AtLevelEnd;
  StatusCode = 55;
  for (int16_t mode : {0, 4, 5, 6, 11, -1}) FixCell(1, 1, 1, static_cast<FixMode>(mode));
  for (int16_t mode : {3, -1, 7}) EliminateCandidate(1, 1, 1, static_cast<EliminateMode>(mode));
  // Cells and digits outside 1..9 never reach the value or count layers.
  EliminateCandidate(1, 1, 0, EliminateMode::Silent);
  EliminateCandidate(0, 1, 1, EliminateMode::Silent);
  EliminateCandidate(1, 1, 10, EliminateMode::Silent);
  FixCell(10, 1, 1, FixMode::Placed);
  EXPECT_EQ(StatusCode, 55);
  EXPECT_EQ(CandidateTotal, 729);
  EXPECT_EQ(FilledCount, 0);
  EXPECT_TRUE(GridIsConsistent());
}

TEST_F(CellOperations, ExampleModeStopsAfterTheFirstPlacementBelowLevelNine) {
  struct Case {
    Level level;
    int16_t status;
    int16_t placement_changed;
  };
  for (const Case test : {Case{Level::Three, kStatusQuit, 0}, Case{Level::Eight, kStatusQuit, 0},
                          Case{Level::ForcedValues, 0, 1}, Case{Level::Twelve, 0, 1}}) {
    SCOPED_TRACE(NumberOf(test.level));
    ResetPuzzleState();
    FixAllPlacedValues();
    ExampleMode = "Y";
    SolveLevel = test.level;
    PauseSetting = Pause::AtLevelEnd;
    StepChanged = 1;
    PlacementChanged = 0;
    FixCell(4, 4, 2, FixMode::Placed);
    EXPECT_EQ(StatusCode, test.status);
    EXPECT_EQ(StepChanged, test.status == kStatusQuit ? 0 : 1);
    EXPECT_EQ(PlacementChanged, test.placement_changed);
    // The placement itself is made either way.
    EXPECT_EQ(Grid(4, 4, kValueLayer), 2);
    EXPECT_EQ(EliminationMade, test.status == kStatusQuit ? 1 : 0);
  }
}

// ---- EliminateCandidate -------------------------------------------------

TEST_F(CellOperations, RemovalsAndTheStepList) {
  struct Case {
    const char* what;
    int16_t pause;
    int16_t mode;
    bool present;
    bool filled;
    int16_t listed;
  };
  const Case cases[] = {
      {"mode 0 removal is listed", 1, 0, true, false, 1},
      {"mode 0 without the candidate", 1, 0, false, false, 0},
      {"mode 1 is never listed", 0, 1, true, false, 0},
      {"mode 2 lists even without the candidate", 1, 2, false, false, 1},
      {"a filled cell is never listed", 0, 2, false, true, 0},
      {"pause -1 shows like 0", -1, 0, true, false, 1},
      {"pause 2 lists nothing", 2, 0, true, false, 0},
      {"pause 2 mode 2 lists nothing", 2, 2, false, false, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ResetPuzzleState();
    FixAllPlacedValues();
    StepCells.Erase();
    if (test.filled) FixCell(7, 3, 1, FixMode::Placed);
    Grid.SetFlag(7, 3, 4, test.present ? 1 : 0);
    if (!test.filled) Grid.SetCount(7, 3, static_cast<int16_t>(test.present ? 9 : 8));
    const int16_t total = CandidateTotal = 100;
    PauseSetting = PauseNumbered(test.pause);
    EliminationMade = 0;
    EliminateCandidate(7, 3, 4, static_cast<EliminateMode>(test.mode));
    EXPECT_EQ(EliminationMade, test.present ? 1 : 0);
    EXPECT_EQ(CandidateTotal, total - (test.present ? 1 : 0));
    EXPECT_EQ(StepCells(0, 0), test.listed);
    if (test.listed == 1) {
      EXPECT_EQ(StepCells(1, 1), 7);
      EXPECT_EQ(StepCells(1, 2), 3);
    }
  }
}

TEST_F(CellOperations, StepListHoldsEachCellOnceAndAtMostFifty) {
  PauseSetting = Pause::WithinLevel;
  EliminateCandidate(2, 3, 1, EliminateMode::Marked);
  EliminateCandidate(2, 3, 2, EliminateMode::Marked);
  EliminateCandidate(2, 3, 2, EliminateMode::ListAlways);
  EXPECT_EQ(ListedStepCells(), (std::vector<Cell>{{2, 3}}));

  StepCells.Erase();
  std::vector<Cell> first_fifty;
  for (int16_t r = 1; r <= 9 && first_fifty.size() < 51; ++r) {
    for (int16_t c = 1; c <= 9 && first_fifty.size() < 51; ++c) {
      EliminateCandidate(c, r, 5, EliminateMode::Marked);
      first_fifty.emplace_back(c, r);
    }
  }
  // The 51st cell loses its candidate but is not listed; the list is untouched.
  first_fifty.pop_back();
  EXPECT_EQ(ListedStepCells(), first_fifty);
  EXPECT_EQ(Grid(6, 6, 5), 0);
  EXPECT_TRUE(GridIsConsistent());
}

// ---- FixCellsWithOneDigitLeft -------------------------------------------

// Keeps only `digit` as a candidate of (c, r).
void LeaveSingle(int16_t c, int16_t r, int16_t digit) {
  for (int16_t k = 1; k <= 9; ++k) {
    if (k != digit && Grid(c, r, k) == 1) EliminateCandidate(c, r, k, EliminateMode::Silent);
  }
}

TEST_F(CellOperations, SinglesChainInRepeatModeOnly) {
  // (1,1) holds only 5; (2,1) holds 5 and 6, so it becomes a single of 6 once
  // (1,1) is placed with its peers cleared.
  auto build = [] {
    ResetPuzzleState();
    FixAllPlacedValues();
    PauseSetting = Pause::AtLevelEnd;
    LeaveSingle(1, 1, 5);
    LeaveSingle(2, 1, 5);
    Grid.SetFlag(2, 1, 6, 1);
    Grid.SetCount(2, 1, static_cast<int16_t>(Grid.Count(2, 1) + 1));
    ++CandidateTotal;
  };
  build();
  FollowUpChanged = 0;
  FixCellsWithOneDigitLeft(0);
  EXPECT_EQ(Grid(1, 1, kValueLayer), 5);
  EXPECT_EQ(Grid(2, 1, kValueLayer), 6);
  EXPECT_EQ(FollowUpChanged, 0) << "repeat mode ends with a pass that places nothing";
  EXPECT_EQ(PlacementChanged, 0);
  EXPECT_TRUE(GridIsConsistent());

  build();
  FollowUpChanged = 0;
  FixCellsWithOneDigitLeft(1);
  EXPECT_EQ(Grid(1, 1, kValueLayer), 5);
  EXPECT_EQ(Grid(2, 1, kValueLayer), 0);
  EXPECT_EQ(Grid(2, 1, 5), 1) << "one-pass mode leaves the peers alone";
  EXPECT_EQ(FollowUpChanged, 1);
  EXPECT_EQ(PlacementChanged, 0);
  EXPECT_TRUE(GridIsConsistent());
}

TEST_F(CellOperations, DeadCellStopsTheScanAfterEarlierSingles) {
  PauseSetting = Pause::AtLevelEnd;
  LeaveSingle(9, 1, 4);   // before the dead cell in reading order
  LeaveSingle(3, 2, 1);
  EliminateCandidate(3, 2, 1, EliminateMode::Silent);   // (3, 2) is dead
  LeaveSingle(8, 7, 2);   // after it
  StatusCode = 0;
  FixCellsWithOneDigitLeft(0);
  EXPECT_EQ(StatusCode, kStatusDeadCell);
  EXPECT_EQ(DeadCellCol, 3);
  EXPECT_EQ(DeadCellRow, 2);
  EXPECT_EQ(Grid(9, 1, kValueLayer), 4);
  EXPECT_EQ(Grid(8, 7, kValueLayer), 0);
  EXPECT_TRUE(GridIsConsistent());
}

TEST_F(CellOperations, ExampleModePlacesEverySingleOfThePass) {
  PauseSetting = Pause::AtLevelEnd;
  ExampleMode = "Y";
  SolveLevel = Level::Zero;
  LeaveSingle(1, 1, 1);
  LeaveSingle(9, 9, 9);
  FixCellsWithOneDigitLeft(1);
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(Grid(1, 1, kValueLayer), 1);
  EXPECT_EQ(Grid(9, 9, kValueLayer), 9);
}

// ---- FixAllPlacedValues, EnterGivenDigit --------------------------------

TEST_F(CellOperations, FixAllPlacedValuesRebuildsFromGivensAndKeepsThePause) {
  for (int16_t pause : {0, 1, 2, 10}) {
    SCOPED_TRACE(pause);
    ResetPuzzleState();
    CandidateTotal = 5;   // whatever the last puzzle left
    Grid.SetValue(1, 1, 8);
    Grid.SetValue(5, 6, 8);   // also a clash-free second 8
    Grid.SetValue(9, 9, 2);
    PauseSetting = PauseNumbered(pause);
    FollowUpChanged = 0;
    FixAllPlacedValues();
    EXPECT_EQ(NumberOf(PauseSetting), pause);
    EXPECT_EQ(FilledCount, 3);
    EXPECT_EQ(Grid(1, 1, kOriginLayer), kOriginGiven);
    EXPECT_EQ(Grid(9, 9, kOriginLayer), kOriginGiven);
    EXPECT_EQ(Grid(1, 9, 8), 0);
    EXPECT_EQ(Grid(5, 1, 8), 0);
    EXPECT_EQ(FollowUpChanged, 1);
    EXPECT_EQ(PlacementChanged, 0);
    EXPECT_TRUE(GridIsConsistent());
  }
}

TEST_F(CellOperations, GivensAreCheckedAgainstRowColumnAndBox) {
  struct Case {
    const char* what;
    std::vector<std::pair<Cell, int16_t>> placed;
    int16_t status;
  };
  const Case cases[] = {
      {"free cell", {{{9, 9}, 4}}, 0},
      {"same digit in row and box reports the row first", {{{2, 1}, 4}, {{6, 2}, 4}}, kStatusRowClash},
      {"same digit in the column", {{{3, 7}, 4}}, kStatusColumnClash},
      {"same digit in the box only", {{{1, 3}, 4}}, kStatusBoxClash},
      {"the cell's own digit is no clash", {{{3, 2}, 4}}, 0},
      {"another digit overwrites the cell", {{{3, 2}, 7}}, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ResetPuzzleState();
    for (const auto& [cell, digit] : test.placed) Grid.SetValue(cell.first, cell.second, digit);
    StatusCode = 5;
    EnterGivenDigit(3, 2, 4);
    EXPECT_EQ(StatusCode, test.status);
    if (test.status == 0) {
      EXPECT_EQ(Grid(3, 2, kValueLayer), 4);
      EXPECT_EQ(Grid(3, 2, kOriginLayer), kOriginGiven);
      EXPECT_EQ(Grid(3, 2, kCountLayer), 9) << "candidates wait for FixAllPlacedValues";
    } else {
      EXPECT_EQ(Grid(3, 2, kValueLayer), 0);
      EXPECT_EQ(Grid(3, 2, kOriginLayer), 0);
    }
    EXPECT_EQ(FilledCount, 0);
  }
}

// ---- CheckSolution ------------------------------------------------------

TEST_F(CellOperations, CheckSolutionTestsRowsColumnsAndBoxes) {
  struct Case {
    const char* what;
    void (*spoil)();
    int16_t status;
  };
  const Case cases[] = {
      {"a solution", [] {}, 0},
      {"one empty cell", [] { Grid.SetValue(5, 5, 0); }, kStatusNotASolution},
      {"two cells of a row swapped breaks columns",
       [] { model_test::SwapValues(1, 1, 2, 1); }, kStatusNotASolution},
      {"two rows of a band swapped is still a solution",
       [] {
         for (int16_t c = 1; c <= 9; ++c) model_test::SwapValues(c, 1, c, 2);
       },
       0},
      {"columns swapped across stacks breaks boxes only",
       [] {
         for (int16_t r = 1; r <= 9; ++r) model_test::SwapValues(3, r, 4, r);
       },
       kStatusNotASolution},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    FillSolvedGrid();
    test.spoil();
    StatusCode = 7;
    CheckSolution();
    EXPECT_EQ(StatusCode, test.status);
  }
}

// ---- What is drawn at each pause setting --------------------------------

class CellDrawing : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    ResetPuzzleState();
    FixAllPlacedValues();
    SolveLevel = Level::Two;
    DrawFrame(1, 1, Frame::EmptyGridWithBar);
    waits_ = 0;
    headless::SetResponder([this] {
      ++waits_;
      return std::string(" ");
    });
  }

  // Pixels of `colour` in the cell and a few pixels around it (its frame).
  static int ColourInCell(int16_t c, int16_t r, int colour) {
    const int x0 = GridLeft + (c - 1) * CellWidth;
    const int y0 = GridTop + (r - 1) * CellHeight;
    int found = 0;
    for (int y = y0 - 3; y <= y0 + CellHeight + 3; ++y) {
      for (int x = x0 - 3; x <= x0 + CellWidth + 3; ++x) found += headless::PixelAt(x, y) == colour;
    }
    return found;
  }

  int waits_ = 0;
};

TEST_F(CellDrawing, StepsAreShownOnlyAtPauseOneOrLess) {
  for (int16_t pause : {-1, 0, 1, 2, 3, 10}) {
    SCOPED_TRACE(pause);
    SetUp();
    const bool shown = pause <= 1;
    PauseSetting = PauseNumbered(pause);

    // A removal by a method is marked in amber; the cell operations' own
    // removals never are.
    EliminateCandidate(2, 2, 5, EliminateMode::Marked);
    EXPECT_EQ(ColourInCell(2, 2, 6) > 0, shown);
    EliminateCandidate(8, 2, 5, EliminateMode::Silent);
    EXPECT_EQ(ColourInCell(8, 2, 6), 0);

    // A placement redraws its cell (colour 3, placed by the solver) and the
    // candidate total.
    FixCell(5, 8, 4, FixMode::Placed);
    EXPECT_EQ(ColourInCell(5, 8, 3) > 0, shown);
    EXPECT_EQ(headless::RowText(40).find("Possibles:") != std::string::npos, shown);

    // A single placed by method 0 is framed, shown and acknowledged.
    StepMessage = "Single";
    FixCell(9, 9, 1, FixMode::ShownStep);
    EXPECT_EQ(waits_, shown ? 1 : 0);

    // A dead cell gets a red frame.
    for (int16_t k = 1; k <= 9; ++k) EliminateCandidate(1, 5, k, EliminateMode::Silent);
    FixCellsWithOneDigitLeft(0);
    EXPECT_EQ(StatusCode, kStatusDeadCell);
    EXPECT_EQ(ColourInCell(1, 5, 4) > 0, shown);
  }
}

TEST_F(CellDrawing, GivensAreDrawnAndClashesBeep) {
  PauseSetting = Pause::AtLevelEnd;
  EnterGivenDigit(3, 3, 6);
  EXPECT_GT(ColourInCell(3, 3, 2), 0) << "a given is drawn in green whatever the pause";
  EXPECT_EQ(headless::ToneCount(), 0);
  EnterGivenDigit(3, 9, 6);
  EXPECT_EQ(StatusCode, kStatusColumnClash);
  EXPECT_EQ(headless::ToneCount(), 1);
  EXPECT_EQ(ColourInCell(3, 9, 2), 0);
}

TEST_F(CellDrawing, AFailedSolutionCheckWaitsForAKey) {
  FillSolvedGrid();
  CheckSolution();
  EXPECT_EQ(waits_, 0);
  Grid.SetValue(4, 4, 0);
  CheckSolution();
  EXPECT_EQ(StatusCode, kStatusNotASolution);
  EXPECT_EQ(waits_, 1);
}

}  // namespace

// The questions the scans ask of a set without a jump agree with its
// members counted one by one, and the operations give the members they
// name, for every set of the numbers 1..9.
TEST(SetOfNine, EveryOperationAgreesWithTheMembers) {
  for (std::size_t index = 0; index < DigitSet::kIndexes; ++index) {
    const DigitSet set = DigitSet::FromIndex(index);
    std::vector<int> members;
    DigitSet rebuilt;
    for (int n = 1; n <= 9; ++n) {
      if (!set.Contains(n)) continue;
      members.push_back(n);
      rebuilt |= DigitSet::Of(n);
    }
    const auto count = static_cast<int>(members.size());
    ASSERT_EQ(rebuilt, set) << index;
    ASSERT_EQ(DigitSet::FromIndex(set.Index()), set) << index;
    ASSERT_EQ(set.Count(), count) << index;
    ASSERT_EQ(set.Empty(), count == 0) << index;
    ASSERT_EQ(set.Single(), count == 1) << index;
    ASSERT_EQ(set.TwoOrThree(), count == 2 || count == 3) << index;
    std::vector<int> iterated;
    for (const int n : set) iterated.push_back(n);
    ASSERT_EQ(iterated, members) << index;
    if (count > 0) {
      ASSERT_EQ(set.First(), members.front()) << index;
      ASSERT_EQ(set.WithoutFirst(), set.Without(members.front())) << index;
    }
    std::vector<int> first_three;
    for (const int n : set.FirstThree()) first_three.push_back(n);
    ASSERT_EQ(first_three, std::vector<int>(members.begin(), members.begin() + std::min(count, 3))) << index;
    for (int n = 1; n <= 9; ++n) {
      ASSERT_TRUE(set.With(n).Contains(n) && !set.Without(n).Contains(n)) << index;
      ASSERT_EQ(set.WithIf(n, true), set.With(n)) << index;
      ASSERT_EQ(set.WithIf(n, false), set) << index;
      std::vector<int> from;
      for (const int m : set.From(n)) from.push_back(m);
      std::vector<int> want;
      for (const int m : members) {
        if (m >= n) want.push_back(m);
      }
      ASSERT_EQ(from, want) << index << " from " << n;
    }
    ASSERT_EQ(set.OnlyIf(true), set) << index;
    ASSERT_EQ(set.OnlyIf(false), DigitSet{}) << index;
    ASSERT_EQ(set | (DigitSet::All() - set), DigitSet::All()) << index;
    ASSERT_EQ(set & (DigitSet::All() - set), DigitSet{}) << index;
  }
}

// The places of a box's rows and columns, and a line's places in each box.
TEST(SetOfNine, TheLinesOfABox) {
  auto listed = [](PlaceSet set) {
    std::vector<int> members;
    for (const int n : set) members.push_back(n);
    return members;
  };
  EXPECT_EQ(listed(BoxRowPlaces(1)), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(listed(BoxRowPlaces(3)), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(listed(BoxColumnPlaces(1)), (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(listed(BoxColumnPlaces(2)), (std::vector<int>{2, 5, 8}));
  EXPECT_EQ(listed(PlaceSet::All()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (int place = 1; place <= 9; ++place) {
    EXPECT_TRUE(BoxRowPlaces((place - 1) / 3 + 1).Contains(place) && BoxColumnPlaces((place - 1) % 3 + 1).Contains(place));
  }
}

}  // namespace qorv
