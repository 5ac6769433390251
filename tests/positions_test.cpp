/*
 * Tests how puzzle positions are saved and restored: position keys from ComposePositionKey,
 * last-puzzle and snapshot storage through StoreGridState, and the solution store filled by
 * StoreSolution. Each test builds a grid with solving calls or helpers and saves it. It then
 * erases or alters the grid and reads it back with LoadGridState from a GridSource. Finally it
 * compares cell layers and the shared counters FilledCount and CandidateTotal. All state is global
 * (Grid, the stores, StatusCode, pause settings), so the fixture resets it before every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/model_grid.h"

namespace qorv {
namespace {

using model_test::PlaceGivens;
using model_test::FillSolvedGrid;
using model_test::GridIsConsistent;
using model_test::MasksInStep;
using model_test::SolvedValue;

// Fixture that installs a headless responder answering with a single space, so any request for
// input made during a test gets that answer, and starts each test from a reset puzzle.
class Positions : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    headless::SetResponder([] { return std::string(" "); });
    ResetPuzzleState();
    FixAllPlacedValues();
  }

  // Every layer of every cell, for comparing whole grids.
  static std::vector<int16_t> Layers(int first, int last) {
    std::vector<int16_t> all;
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        for (int layer = first; layer <= last; ++layer) all.push_back(Grid(c, r, layer));
      }
    }
    return all;
  }
};

// A key of 81 fields, all empty but those given as (reading index, field).
std::string KeyWith(std::initializer_list<std::pair<int, std::string>> fields) {
  // Each field is followed by a comma, so the key always has 81 commas including a trailing one.
  // KeyWith({{0, "7"}}) gives "7," and then 80 more commas. A repeated index keeps its last text.
  std::array<std::string, 81> parts;
  for (const auto& [n, text] : fields) parts[static_cast<std::size_t>(n)] = text;
  std::string key;
  for (const auto& part : parts) key += part + ",";
  return key;
}

// ---- Position keys ------------------------------------------------------

TEST_F(Positions, KeyFormatOfFilledOpenAndDeadCells) {
  ResetPuzzleState();
  FixAllPlacedValues();
  PauseSetting = Pause::AtLevelEnd;
  FixCell(1, 1, 5, FixMode::Placed);
  // Leaves 1, 3, 7 and 9 as candidates of (2,1), written as the field "1379".
  for (int16_t k : {2, 4, 5, 6, 8}) EliminateCandidate(2, 1, k, EliminateMode::Silent);
  // Removing all nine candidates leaves a dead open cell, whose field is empty.
  for (int16_t k = 1; k <= 9; ++k) EliminateCandidate(3, 1, k, EliminateMode::Silent);
  const std::string key = ComposePositionKey();
  EXPECT_EQ(key.substr(0, 8), "5,1379,,");
  EXPECT_EQ(std::count(key.begin(), key.end(), ','), 81);
  EXPECT_EQ(key.back(), ',');
}

// Random positions reached by real solving steps come back exactly from their
// keys: values, candidates, counts and both counters.
TEST_F(Positions, KeyRoundTripForRandomPositions) {
  const auto puzzles = ReadPuzzles("clue17_first2000.txt", 200);
  ASSERT_FALSE(puzzles.empty());
  // A fixed seed makes any failing position reproducible.
  std::mt19937 random(1103);
  auto pick = [&random](int low, int high) {
    return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  for (const auto& puzzle : puzzles) {
    PlaceGivens(puzzle);
    PauseSetting = Pause::Quiet;
    for (int step = 0; step < 60; ++step) {
      const int16_t c = pick(1, 9);
      const int16_t r = pick(1, 9);
      if (Grid(c, r, kValueLayer) != 0) continue;
      // Only cells with two candidates or more: a single candidate returns filled.
      if (pick(0, 3) == 0 && Grid(c, r, kCountLayer) > 0) {
        int16_t d = 1;
        while (Grid(c, r, d) == 0) ++d;
        FixCell(c, r, d, FixMode::Placed);
      } else if (Grid(c, r, kCountLayer) > 2) {
        EliminateCandidate(c, r, pick(1, 9), EliminateMode::Silent);
      }
    }
    // Make any single a placed value so that the key is read back exactly.
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        if (Grid(c, r, kValueLayer) == 0 && Grid(c, r, kCountLayer) == 1) {
          int16_t d = 1;
          while (Grid(c, r, d) == 0) ++d;
          FixCell(c, r, d, FixMode::KeepPeers);
        }
      }
    }
    ASSERT_TRUE(GridIsConsistent());
    const auto values_and_flags = Layers(0, 10);
    const int16_t filled = FilledCount;
    const int16_t total = CandidateTotal;
    // The key goes into slot 17 of TrialStore2. The grid is then erased and both counters set to
    // -1, so only the load can bring them back.
    TrialStore2.Write(17) = ComposePositionKey();
    Grid.Erase();
    FilledCount = CandidateTotal = -1;
    LoadGridState(GridSource::TrialStore2, 17);
    ASSERT_TRUE(MasksInStep());
    // On failure the message prints the stored key.
    ASSERT_EQ(Layers(0, 10), values_and_flags) << TrialStore2(17);
    ASSERT_EQ(FilledCount, filled);
    ASSERT_EQ(CandidateTotal, total);
    ASSERT_TRUE(GridIsConsistent());
  }
}

TEST_F(Positions, KeyReaderTolerance) {
  struct Case {
    const char* what;
    std::string key;
    int16_t cell;   // reading index checked
    int16_t value;
    int16_t count;
    const char* flags;   // the digits that are candidates
    int16_t filled;
    int16_t total;
  };
  // The last two columns are grid-wide totals after the load. In the first case, field 5 ("3") is
  // one filled cell and field 4 holds the only four candidates. In the "5,12,34" cases only the
  // first two fields are read, giving one filled cell and two candidates. "1234567899" counts 9
  // because the repeated 9 adds nothing.
  const Case cases[] = {
      {"digits in any order, repeated", KeyWith({{4, "9713"}, {5, "3"}}), 4, 0, 4, "1379", 1, 4},
      {"one character is a filled cell", KeyWith({{0, "7"}, {1, "7"}}), 1, 7, 0, "", 2, 0},
      {"an empty field is a dead open cell", KeyWith({{0, "7"}}), 2, 0, 0, "", 1, 0},
      {"fewer than 81 commas leaves the rest open without candidates", "5,12,34", 1, 0, 2, "12", 1, 2},
      {"the cell after the last comma is open and empty", "5,12,34", 2, 0, 0, "", 1, 2},
      {"no key at all", "", 40, 0, 0, "", 0, 0},
      {"a one-character field that is not a digit is an open cell", KeyWith({{3, "x"}}), 3, 0, 0, "", 0, 0},
      {"a field of ten characters", KeyWith({{80, "1234567899"}}), 80, 0, 9, "123456789", 0, 9},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ResetPuzzleState();
    TrialStore1.Write(3) = test.key;
    LoadGridState(GridSource::TrialStore1, 3);
    // Reading index to column and row: index 4 is (5,1), index 80 is (9,9).
    const auto c = static_cast<int16_t>(test.cell % 9 + 1);
    const auto r = static_cast<int16_t>(test.cell / 9 + 1);
    EXPECT_EQ(Grid(c, r, kValueLayer), test.value);
    EXPECT_EQ(Grid(c, r, kCountLayer), test.count);
    std::string flags;
    for (int16_t d = 1; d <= 9; ++d) {
      if (Grid(c, r, d) == 1) flags += static_cast<char>('0' + d);
    }
    EXPECT_EQ(flags, test.flags);
    // In these cases only the filled cells loaded from the key are marked tested.
    EXPECT_EQ(Grid(c, r, kTestedLayer), test.value > 0 ? 1 : 0);
    EXPECT_EQ(FilledCount, test.filled);
    EXPECT_EQ(CandidateTotal, test.total);
  }
}

TEST_F(Positions, KeyOriginsBySourceAndExampleMode) {
  const std::string key = KeyWith({{0, "4"}, {1, "6"}, {2, "12"}});
  struct Case {
    int16_t source;
    const char* example;
    int16_t origin_a1;   // a given before the load
    int16_t origin_b1;   // a trial digit before the load
  };
  // Source 4 keeps the given at A1 and marks B1 placed. Source 8 without example mode marks both
  // placed, and with "Y" marks both given. In all three, C1 ends open and the tested mark at (9,9)
  // is cleared.
  for (const Case test : {Case{4, "", kOriginGiven, kOriginPlaced}, Case{8, "", kOriginPlaced, kOriginPlaced},
                          Case{8, "Y", kOriginGiven, kOriginGiven}}) {
    SCOPED_TRACE(testing::Message() << test.source << " '" << test.example << "'");
    ResetPuzzleState();
    Grid.SetOrigin(1, 1, kOriginGiven);
    Grid.SetOrigin(2, 1, kOriginTried);
    Grid.SetOrigin(3, 1, kOriginTried);
    Grid.SetTested(9, 9, 1);
    ExampleMode = test.example;
    TrialStore4.Write(1000) = key;
    StepMessage = key;
    LoadGridState(static_cast<GridSource>(test.source), 1000);
    EXPECT_EQ(Grid(1, 1, kOriginLayer), test.origin_a1);
    EXPECT_EQ(Grid(2, 1, kOriginLayer), test.origin_b1);
    EXPECT_EQ(Grid(3, 1, kOriginLayer), kOriginOpen);
    EXPECT_EQ(Grid(9, 9, kTestedLayer), 0);
    EXPECT_EQ(Grid(1, 1, kValueLayer), 4);
    // C1's field "12" must set both candidate flags, so each is 1.
    EXPECT_EQ(Grid(3, 1, 1) + Grid(3, 1, 2), 2);
  }
}

TEST_F(Positions, ExampleKeyFromTheStepMessageGivesGivens) {
  PlaceGivens(ReadPuzzles("euler50.txt", 1).at(0));
  // Every filled cell, and every open cell with one candidate, is written as
  // one digit and comes back as a given; the others come back open.
  std::array<int16_t, 81> expected{};
  // Expected value per reading index: the cell's value, or the single candidate of an open cell
  // with exactly one.
  for (int n = 0; n < 81; ++n) {
    const auto c = static_cast<int16_t>(n % 9 + 1);
    const auto r = static_cast<int16_t>(n / 9 + 1);
    expected[static_cast<std::size_t>(n)] = Grid(c, r, kValueLayer);
    if (Grid(c, r, kValueLayer) == 0 && Grid(c, r, kCountLayer) == 1) {
      for (int16_t d = 1; d <= 9; ++d) {
        if (Grid(c, r, d) == 1) expected[static_cast<std::size_t>(n)] = d;
      }
    }
  }
  StepMessage = ComposePositionKey();
  ResetPuzzleState();
  Grid.SetOrigin(5, 5, kOriginTried);   // erased by GridSource::StepMessage first
  ExampleMode = "Y";
  LoadGridState(GridSource::StepMessage, 0);
  int givens = 0;
  for (int n = 0; n < 81; ++n) {
    const auto c = static_cast<int16_t>(n % 9 + 1);
    const auto r = static_cast<int16_t>(n / 9 + 1);
    EXPECT_EQ(Grid(c, r, kValueLayer), expected[static_cast<std::size_t>(n)]);
    EXPECT_EQ(Grid(c, r, kOriginLayer), expected[static_cast<std::size_t>(n)] > 0 ? kOriginGiven : kOriginOpen);
    givens += expected[static_cast<std::size_t>(n)] > 0;
  }
  EXPECT_EQ(FilledCount, givens);
  // Guards against a puzzle so sparse that the comparison above proves little.
  EXPECT_GT(givens, 20);
}

// ---- Last puzzle and snapshots ------------------------------------------

TEST_F(Positions, LastPuzzleStoredAndRebuilt) {
  // An empty grid cannot be stored: the status reports no digits and the level becomes NoPuzzle.
  ResetPuzzleState();
  StatusCode = 0;
  StoreGridState(StoreMode::LastPuzzle);
  EXPECT_EQ(StatusCode, kStatusNoDigits);
  EXPECT_EQ(SolveLevel, Level::NoPuzzle);

  // A single digit is enough for a stored puzzle; LastPuzzle is indexed by column, then row.
  Grid.SetValue(4, 4, 9);
  StoreGridState(StoreMode::LastPuzzle);
  EXPECT_EQ(SolveLevel, Level::NotSolved);
  EXPECT_EQ(LastPuzzle(4, 4), 9);

  const auto puzzle = ReadPuzzles("euler50.txt", 2).at(1);
  PlaceGivens(puzzle);
  const auto expected = Layers(0, 11);
  StoreGridState(StoreMode::LastPuzzle);
  ResetPuzzleState();
  // These values are deliberately wrong so that the rebuild is seen to reset them. The status
  // becomes 0 and both pause values become WithinLevel whatever they held.
  CandidateTotal = 3;
  PauseSetting = Pause::AtSolution;
  SavedPause = PauseNumbered(7);   // no setting at all
  StatusCode = 44;
  LoadGridState(GridSource::LastPuzzle, 0);
  EXPECT_EQ(StatusCode, 0);
  EXPECT_EQ(Layers(0, 11), expected);
  EXPECT_EQ(PauseSetting, Pause::WithinLevel);
  EXPECT_EQ(SavedPause, Pause::WithinLevel);
  EXPECT_EQ(PlacementChanged, 0);
  EXPECT_TRUE(GridIsConsistent());

  // A clash left in the last puzzle stops the rebuild with the givens so far.
  ResetPuzzleState();
  LastPuzzle.Erase();
  // (1,1) and (8,1) hold 3 in the same row. (1,1) is placed, the clash at (8,1) stops the rebuild,
  // and (9,9) is never reached.
  LastPuzzle.Write(1, 1) = 3;
  LastPuzzle.Write(8, 1) = 3;
  LastPuzzle.Write(9, 9) = 1;
  LoadGridState(GridSource::LastPuzzle, 0);
  EXPECT_EQ(StatusCode, kStatusRowClash);
  EXPECT_EQ(Grid(1, 1, kValueLayer), 3);
  EXPECT_EQ(Grid(9, 9, kValueLayer), 0);
}

TEST_F(Positions, SnapshotRestoresValuesFlagsAndCountersOnly) {
  PlaceGivens(ReadPuzzles("euler50.txt", 3).at(2));
  PauseSetting = Pause::Quiet;
  // The snapshot keeps this tested mark as it is.
  Grid.SetTested(5, 5, 1);   // an empty cell already tried
  StoreGridState(StoreMode::Snapshot);
  EXPECT_EQ(Grid(5, 5, kTestedLayer), 1);
  const auto kept = Layers(0, 10);
  const int16_t filled = FilledCount;
  const int16_t total = CandidateTotal;

  // Changes values, then origin and tested marks. The load below restores layers 0 to 10 and the
  // counters only, so the origin at (1,1) and the mark at (2,2) survive.
  FixCellsWithOneDigitLeft(0);
  Grid.SetOrigin(1, 1, kOriginTried);
  Grid.SetTested(2, 2, 1);
  LoadGridState(GridSource::Snapshot, 0);
  EXPECT_TRUE(MasksInStep());
  EXPECT_EQ(Layers(0, 10), kept);
  EXPECT_EQ(FilledCount, filled);
  EXPECT_EQ(CandidateTotal, total);
  EXPECT_EQ(Grid(1, 1, kOriginLayer), kOriginTried);
  EXPECT_EQ(Grid(2, 2, kTestedLayer), 1);

  // A fresh snapshot makes every empty cell eligible again; filled cells stay marked.
  StoreGridState(StoreMode::FreshSnapshot);
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      EXPECT_EQ(Grid(c, r, kTestedLayer), Grid(c, r, kValueLayer) > 0 ? 1 : 0);
    }
  }
}

// ---- Stored solutions ---------------------------------------------------

TEST_F(Positions, SolutionsAreStoredOnceAndReadBack) {
  FillSolvedGrid();
  // The test cell is appended as column then row, giving the suffix "38".
  TestCol = 3;
  TestRow = 8;
  StatusCode = 0;
  StoreSolution();
  ASSERT_EQ(SolutionCount, 1);
  const std::string& first = SolutionStore(1);
  // 81 digits in reading order, so index 10 is (2,2), plus two characters for the test cell.
  ASSERT_EQ(first.size(), 83u);
  EXPECT_EQ(first.substr(81), "38");
  EXPECT_EQ(first[0] - '0', SolvedValue(1, 1));
  EXPECT_EQ(first[10] - '0', SolvedValue(2, 2));

  TestCol = 0;
  TestRow = 0;
  StoreSolution();   // the same grid with another test cell is the same solution
  EXPECT_EQ(SolutionCount, 1);

  // Counters are set wrong so that the load must compute 81 filled and no candidates.
  Grid.Erase();
  FilledCount = 0;
  CandidateTotal = 12;
  LoadGridState(GridSource::SolutionStore, 1);
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) EXPECT_EQ(Grid(c, r, kValueLayer), SolvedValue(c, r));
  }
  EXPECT_EQ(TestCol, 3);
  EXPECT_EQ(TestRow, 8);
  EXPECT_EQ(FilledCount, 81);
  EXPECT_EQ(CandidateTotal, 0);

  // A suffix of "00" loads as no test cell and sets no error status.
  SolutionStore.Write(2) = first.substr(0, 81) + "00";
  LoadGridState(GridSource::SolutionStore, 2);
  EXPECT_EQ(TestCol, 0);
  EXPECT_EQ(TestRow, 0);
  EXPECT_EQ(StatusCode, 0);
}

// A new solution is drawn with the status lines; a known one changes nothing.
TEST_F(Positions, OnlyANewSolutionIsDrawn) {
  CreateScreen(kScreenWidth, kScreenHeight, 16);
  SelectFont(kBuiltInFont);
  ResetPuzzleState();
  // Counts pixels of colour 3 inside the grid area after the screen was cleared to colour 15, i.e.
  // digits drawn since the clear.
  auto digit_pixels = [] {
    int found = 0;
    for (int y = GridTop; y < GridTop + 9 * CellHeight; ++y) {
      for (int x = GridLeft; x < GridLeft + 9 * CellWidth; ++x) found += headless::PixelAt(x, y) == 3;
    }
    return found;
  };
  FillSolvedGrid();
  ClearScreen(15);
  StoreSolution();
  EXPECT_GT(digit_pixels(), 0);
  ClearScreen(15);
  StoreSolution();
  // Storing a known solution again draws nothing and adds nothing.
  EXPECT_EQ(digit_pixels(), 0);
  EXPECT_EQ(SolutionCount, 1);
}

TEST_F(Positions, TheFiftiethSolutionFillsTheStore) {
  for (int n = 1; n <= 51; ++n) {
    FillSolvedGrid();
    // Distinct grids: relabel digit pairs by n (each relabelling is a solution).
    const int a = (n - 1) % 9 + 1;
    const int b = (n - 1) / 9 % 8 + 1;
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        auto v = static_cast<int16_t>((Grid.Value(c, r) - 1 + a) % 9 + 1);
        if (n > 9 && v == 1) v = static_cast<int16_t>(b + 1);
        else if (n > 9 && v == b + 1) v = 1;
        Grid.SetValue(c, r, v);
      }
    }
    StatusCode = 0;
    StoreSolution();
    // The fiftieth store already reports a full store; the fifty-first reports the same and the
    // count stays at 50.
    if (n < 50) {
      ASSERT_EQ(StatusCode, 0) << n;
      ASSERT_EQ(SolutionCount, n);
    } else {
      EXPECT_EQ(StatusCode, kStatusFiftySolutions) << n;
      EXPECT_EQ(SolutionCount, 50);
    }
  }
  // Slot 50 holds a complete entry of digits and test cell.
  EXPECT_TRUE(SolutionStore(50).size() == 83);
}

TEST_F(Positions, OtherSourcesChangeNothing) {
  PlaceGivens(ReadPuzzles("euler50.txt", 1).at(0));
  const auto before = Layers(0, 12);
  // None of these source numbers loads anything; every layer up to 12 and the grid's consistency
  // stay as they were.
  for (int16_t source : {-2, 5, 6, 7, 10}) LoadGridState(static_cast<GridSource>(source), 1);
  EXPECT_EQ(Layers(0, 12), before);
  EXPECT_TRUE(GridIsConsistent());
}

}  // namespace
}  // namespace qorv
