// Level 9 and the trial levels step by step: which cell is tested, what each
// phase of level 9 keeps of the tries and shows, the order in which the
// trials replay their positions, and where the search stops (fifty
// solutions, a full store). The puzzles are small enough to follow by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/headless.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/model_grid.h"
#include "support/solving.h"
#include "support/trial_puzzles.h"
#include "trials/trials.h"

namespace qorv {
namespace {

namespace tp = trial_puzzles;

struct CellRef {
  int16_t col;
  int16_t row;
};

CellRef At(std::string_view name) {
  return {static_cast<int16_t>(name[0] - 'A' + 1), static_cast<int16_t>(name[1] - '0')};
}

std::string NameOf(int16_t col, int16_t row) {
  return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
}

void Remove(int16_t digit, CellRef cell) { EliminateCandidate(cell.col, cell.row, digit, EliminateMode::Silent); }

// The cell keeps exactly the candidates listed.
void SetCandidates(std::string_view name, std::string_view digits) {
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (digits.find(static_cast<char>('0' + digit)) == std::string_view::npos) Remove(digit, At(name));
  }
}

// A grid with every candidate in every cell.
void OpenGrid() {
  ResetPuzzleState();
  FixAllPlacedValues();
}

// The solution with the cells named open and holding the candidates given,
// loaded as a position key.
void LoadPosition(const std::map<std::string, std::string>& open_cells) {
  std::string key;
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      const auto it = open_cells.find(NameOf(col, row));
      key += it != open_cells.end() ? it->second : std::string(1, tp::kSolution[tp::IndexOf(NameOf(col, row))]);
      key += ',';
    }
  }
  ResetPuzzleState();
  StepMessage = key;
  LoadGridState(GridSource::StepMessage, 1);
  StepMessage = "";
}

// ---- The test cell ---------------------------------------------------------

struct TestCellCase {
  const char* name;
  std::function<void()> lay_out;
  std::string chosen;      // "" when none may be chosen (kStatusNoProgress)
  std::string candidates;  // the chosen cell's, in order
};

void PrintTo(const TestCellCase& c, std::ostream* os) { *os << c.name; }

std::vector<TestCellCase> TestCellCases() {
  return {
      {"fewest candidates first, then reading order: B3 before A4",
       [] {
         SetCandidates("A4", "26");
         SetCandidates("B3", "15");
       },
       "B3", "15"},
      {"two candidates in row 9 before three in row 1",
       [] {
         SetCandidates("A1", "123");
         SetCandidates("I9", "47");
       },
       "I9", "47"},
      {"a cell with one candidate is never chosen",
       [] {
         SetCandidates("A1", "5");
         SetCandidates("E5", "258");
       },
       "E5", "258"},
      {"a cell tested since the last snapshot is passed over",
       [] {
         SetCandidates("A4", "26");
         SetCandidates("B3", "15");
         Grid.SetTested(2, 3, 1);
       },
       "A4", "26"},
      {"only cells with one candidate: none",
       [] {
         model_test::FillSolvedGrid();
         Grid.SetValue(5, 5, 0);
         Grid.SetFlag(5, 5, model_test::SolvedValue(5, 5), 1);
         Grid.SetCount(5, 5, 1);
       },
       "", ""},
      {"a full grid: none", [] { model_test::FillSolvedGrid(); }, "", ""},
  };
}

class TestCellTest : public HeadlessTest, public ::testing::WithParamInterface<TestCellCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }
};

TEST_P(TestCellTest, ChoosesAnUntestedCellWithFewestCandidates) {
  const TestCellCase& c = GetParam();
  OpenGrid();
  c.lay_out();
  PauseSetting = Pause::AtSolution;
  TestCol = 7;  // an earlier test cell
  TestRow = 7;
  headless::SetResponder({});

  ChooseTestCell();

  if (c.chosen.empty()) {
    EXPECT_EQ(StatusCode, kStatusNoProgress);
    EXPECT_EQ(NameOf(TestCol, TestRow), "G7") << "the earlier test cell stays";
    return;
  }
  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(NameOf(TestCol, TestRow), c.chosen);
  EXPECT_EQ(Grid(TestCol, TestRow, kTestedLayer), 1) << "the chosen cell is marked as tested";
  std::string listed;
  for (int16_t k = 1; k <= TestCandidates(0, 0); ++k) {
    listed += static_cast<char>('0' + TestCandidates(k, 1));
    EXPECT_EQ(TestCandidates(k, 0), 0) << "no outcome yet";
  }
  EXPECT_EQ(listed, c.candidates);
  EXPECT_EQ(TestCandidates(static_cast<int16_t>(c.candidates.size() + 1), 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TestCellTest, ::testing::ValuesIn(TestCellCases()), [](const auto& info) {
  return "case_" + std::to_string(info.index);
});

TEST_F(TestCellTest, IsFramedAndAwaitedBelowPauseThreeOnly) {
  for (const int16_t pause : {2, 3}) {
    SCOPED_TRACE(pause);
    OpenGrid();
    SetCandidates("B3", "15");
    DrawFrame(1, 1, Frame::EmptyGrid);
    PauseSetting = PauseNumbered(pause);
    int waits = 0;
    int frame_at_wait = -1;
    headless::SetResponder([&] {
      ++waits;
      frame_at_wait = headless::PixelAt(GridLeft + CellWidth + CellWidth / 2, GridTop + 2 * CellHeight + 4);
      return std::string(" ");
    });
    ChooseTestCell();
    EXPECT_EQ(NameOf(TestCol, TestRow), "B3");
    EXPECT_EQ(waits, pause == 2 ? 1 : 0);
    if (pause == 2) {
      EXPECT_EQ(frame_at_wait, 1) << "framed in blue while the key is awaited";
      EXPECT_EQ(headless::PixelAt(GridLeft + CellWidth + CellWidth / 2, GridTop + 2 * CellHeight + 4), 14)
          << "and the frame erased afterwards";
    }
  }
}

TEST_F(TestCellTest, NextCandidateIsPlacedAsATrialDigitUntilNoneIsLeft) {
  OpenGrid();
  SetCandidates("E5", "258");
  PauseSetting = Pause::AtSolution;
  ChooseTestCell();
  TestCandidateIndex = 0;

  FixNextTestCandidate();
  EXPECT_EQ(TestDigit, 2);
  EXPECT_EQ(Grid(5, 5, kValueLayer), 2);
  EXPECT_EQ(Grid(5, 5, kOriginLayer), kOriginTried);
  EXPECT_EQ(Grid(5, 1, 2), 0) << "taken out of the column";
  EXPECT_EQ(PlacementChanged, 0) << "the trial digit is no change of its own";

  TestCandidateIndex = 3;
  PlacementChanged = 1;
  const int16_t filled = FilledCount;
  FixNextTestCandidate();
  EXPECT_EQ(TestDigit, 0);
  EXPECT_EQ(FilledCount, filled);
  EXPECT_EQ(PlacementChanged, 1);
}

// ---- What the surviving tries have in common ---------------------------------

// One try of the test cell E5, written straight into the grid: "=v C" fills
// cell C with v, "-d C" takes candidate d from it.
void ApplyTry(std::string_view changes) {
  std::istringstream in{std::string(changes)};
  for (std::string op, cell; in >> op >> cell;) {
    const CellRef at = At(cell);
    const auto digit = static_cast<int16_t>(op[1] - '0');
    if (op[0] == '=') {
      Grid.SetValue(at.col, at.row, digit);
      for (int16_t k = 1; k <= 9; ++k) Grid.SetFlag(at.col, at.row, k, 0);
    } else {
      Grid.SetFlag(at.col, at.row, digit, 0);
    }
  }
}

// ForcedChanges of one cell: "=v" for a common value, then "-d" for each
// common removal; "" when the cell has none.
std::string ForcedAt(CellRef cell) {
  std::string text;
  if (ForcedChanges(cell.col, cell.row, 0) != 0) text += "=" + std::to_string(ForcedChanges(cell.col, cell.row, 0));
  for (int16_t k = 1; k <= 9; ++k) {
    if (ForcedChanges(cell.col, cell.row, k) == -1) text += "-" + std::to_string(k);
  }
  return text;
}

struct CommonCase {
  const char* name;
  std::vector<std::string> tries;          // one per surviving try, in order
  std::map<std::string, std::string> forced;  // cell -> ForcedAt; every other cell ""
};

void PrintTo(const CommonCase& c, std::ostream* os) { *os << c.name; }

std::vector<CommonCase> CommonCases() {
  return {
      {"a value every try places is kept; different values are not", {"=6 B2 =1 A7", "=6 B2 =2 A7"},
       // A7's candidates other than the two values were removed in both.
       {{"B2", "=6-1-2-3-4-5-7-8-9"}, {"A7", "-3-4-5-6-7-8-9"}}},
      {"nothing in the test cell's row or column", {"=4 E9 =4 A5 -7 E1 -7 I5", "=4 E9 =4 A5 -7 E1 -7 I5"}, {}},
      {"a removal made by every try is kept", {"-3 C1 -8 C1", "-3 C1"}, {{"C1", "-3"}}},
      {"a removal missing from one try is gone for good", {"-3 C1", "", "-3 C1"}, {}},
      {"a candidate that became one try's value is no common removal", {"=4 D4", "-4 D4 -5 D4"}, {{"D4", "-5"}}},
  };
}

class CommonChangesTest : public HeadlessTest, public ::testing::WithParamInterface<CommonCase> {};

TEST_P(CommonChangesTest, KeepsWhatEverySurvivingTryAgreesOn) {
  const CommonCase& c = GetParam();
  SelectFont(kBuiltInFont);
  OpenGrid();
  PauseSetting = Pause::AtSolution;
  TestCol = 5;
  TestRow = 5;
  StoreGridState(StoreMode::Snapshot);
  ForcedChanges.Erase();
  int16_t branch = 0;
  for (const std::string& changes : c.tries) {
    LoadGridState(GridSource::Snapshot, 0);
    ApplyTry(changes);
    CollectCommonChanges(++branch);
  }
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      const auto it = c.forced.find(NameOf(col, row));
      EXPECT_EQ(ForcedAt({col, row}), it != c.forced.end() ? it->second : "") << NameOf(col, row);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tries, CommonChangesTest, ::testing::ValuesIn(CommonCases()), [](const auto& info) {
  return "case_" + std::to_string(info.index);
});

// ---- The three phases of one level-9 cycle -------------------------------------

class PhaseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }

  // The position is the level's snapshot and its first test cell is chosen,
  // as a cycle of level 9 starts.
  void StartCycle(Pause pause) {
    SolveLevel = Level::ForcedValues;
    PauseSetting = Pause::AtSolution;
    StoreGridState(StoreMode::Snapshot);
    ChangeList.Erase();
    ForcedChanges.Erase();
    TestCandidates.Erase();
    ChooseTestCell();
    TestCandidateIndex = 0;
    PauseSetting = pause;
    DrawFrame(1, 1, Frame::EmptyGrid);
    DrawGrid(1, 1, GridDraw::Everything);
  }

  // Records the message of every wait and answers it.
  void RecordWaits() {
    headless::SetResponder([this] {
      messages_.push_back(StepMessage);
      panels_.push_back(headless::TextAt(39, 43, static_cast<int>(StepMessage.size())));
      return std::string(" ");
    });
  }

  static std::vector<std::string> Listed() {
    std::vector<std::string> listed;
    for (int16_t k = 1; k <= ChangeList(0, 0); ++k) {
      listed.push_back(NameOf(ChangeList(k, 1), ChangeList(k, 2)) + ":" + std::to_string(ChangeList(k, 0)));
    }
    return listed;
  }

  std::vector<std::string> messages_;
  std::vector<std::string> panels_;
};

// The open rectangle D2 E2 D9 E9 ({3,9} each) with a third cell of row 2
// holding the same pair: either digit in D2 leaves that cell without
// candidates.
TEST_F(PhaseTest, PhaseAListsTheFirstImpossibleCandidateAndTriesNoMore) {
  LoadPosition({{"D2", "39"}, {"E2", "39"}, {"D9", "39"}, {"E9", "39"}, {"G2", "39"}});
  StartCycle(Pause::AtLevelNine);
  ASSERT_EQ(NameOf(TestCol, TestRow), "D2");
  RecordWaits();

  RunForcedValuesPhase('A');

  EXPECT_EQ(StepChanged, 1);
  EXPECT_EQ(Listed(), std::vector<std::string>{"D2:3"});
  EXPECT_EQ(TestCandidates(1, 0), 9) << "3 is impossible";
  EXPECT_EQ(TestCandidates(2, 0), 0) << "9 is not tried";
  EXPECT_EQ(messages_, std::vector<std::string>{"3 in cell D2 is impossible"});
  EXPECT_EQ(panels_, messages_);
}

// The open rectangle alone: both digits of D2 lead to a solution, so nothing
// is impossible and nothing is common outside D2's row and column.
TEST_F(PhaseTest, PhaseAWithEveryTrySurvivingListsNothingAndPutsTheSnapshotBack) {
  LoadPosition({{"D2", "39"}, {"E2", "39"}, {"D9", "39"}, {"E9", "39"}});
  const std::string position = ComposePositionKey();
  StartCycle(Pause::AtLevelNine);
  headless::SetResponder({});

  RunForcedValuesPhase('A');

  EXPECT_EQ(StepChanged, 0);
  EXPECT_EQ(ChangeList(0, 0), 0);
  EXPECT_EQ(TestCandidates(1, 0), 1);
  EXPECT_EQ(TestCandidates(2, 0), 1);
  EXPECT_EQ(ComposePositionKey(), position);
  RunForcedValuesPhase('B');
  EXPECT_EQ(StepChanged, 0);
  RunForcedValuesPhase('C');
  EXPECT_EQ(StepChanged, 0);
}

// Besides the rectangle, F3 {8,9} (box 2, outside D2's row and column), D5
// {3,8} (D2's column) and G2 {3,8} (D2's row): whichever digit D2 takes, all
// three end with 8; only F3 counts.
TEST_F(PhaseTest, PhaseBPlacesTheValuesEveryTryPlacedOutsideTheTestCellsLines) {
  LoadPosition({{"D2", "39"}, {"E2", "39"}, {"D9", "39"}, {"E9", "39"}, {"F3", "89"}, {"D5", "38"}, {"G2", "38"}});
  StartCycle(Pause::AtLevelNine);
  headless::SetResponder({});
  RunForcedValuesPhase('A');
  ASSERT_EQ(StepChanged, 0);
  std::string note;
  std::string note_colours;
  headless::SetResponder([&] {
    messages_.push_back(StepMessage);
    panels_.push_back(headless::TextAt(39, 43, static_cast<int>(StepMessage.size())));
    // Three lines in F3's candidate block, from text column 46.
    for (const auto& [row, width] : {std::pair{11, 6}, std::pair{12, 7}, std::pair{13, 7}}) {
      note += headless::TextAt(row, 46, width) + "|";
      for (int column = 46; column < 46 + width; ++column) {
        note_colours += static_cast<char>('0' + headless::CellAt(row, column).foreground);
      }
      note_colours += "|";
    }
    return std::string(" ");
  });

  RunForcedValuesPhase('B');

  EXPECT_EQ(StepChanged, 1);
  EXPECT_EQ(Listed(), std::vector<std::string>{"F3:18"});
  EXPECT_EQ(Grid(6, 3, kValueLayer), 8);
  EXPECT_EQ(Grid(4, 5, kValueLayer), 0) << "D5 lies in D2's column";
  EXPECT_EQ(Grid(7, 2, kValueLayer), 0) << "G2 lies in D2's row";
  EXPECT_EQ(messages_, std::vector<std::string>{"Fixes forced by all in cell D2"});
  EXPECT_EQ(panels_, messages_);
  EXPECT_EQ(note, "All D2|force a| 8 here|");
  EXPECT_EQ(note_colours, "111111|1111111|4411111|") << "the digit with its leading blank in red";
}

TEST_F(PhaseTest, PhaseCRemovesWhatEveryTryRemovedOutsideTheTestCellsLines) {
  model_test::PlaceGivens(std::string(80, '.') + "7");  // I9 filled
  SetCandidates("E5", "12");
  SetCandidates("B2", "123");
  Remove(4, At("C2"));
  StartCycle(Pause::AtLevelNine);
  ASSERT_EQ(NameOf(TestCol, TestRow), "E5");
  ForcedChanges.Write(1, 1, 3) = -1;  // A1: removed
  ForcedChanges.Write(2, 2, 3) = -1;  // B2: removed
  ForcedChanges.Write(3, 2, 4) = -1;  // C2 has no 4 left: nothing to remove
  ForcedChanges.Write(5, 1, 3) = -1;  // E1: the test cell's column
  ForcedChanges.Write(1, 5, 3) = -1;  // A5: the test cell's row
  ForcedChanges.Write(9, 9, 3) = -1;  // I9: filled
  int amber_at_wait = 0;
  headless::SetResponder([&] {
    messages_.push_back(StepMessage);
    // The preview has put the snapshot back and boxed each listed candidate.
    for (int y = GridTop; y < GridTop + CellHeight; ++y) {
      for (int x = GridLeft; x < GridLeft + CellWidth; ++x) amber_at_wait += headless::PixelAt(x, y) == 6;
    }
    EXPECT_EQ(Grid(1, 1, 3), 1) << "A1 shows its candidate 3 again under the box";
    return std::string(" ");
  });

  RunForcedValuesPhase('C');

  EXPECT_EQ(StepChanged, 1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A1:3", "B2:3"}));
  EXPECT_EQ(messages_, std::vector<std::string>{"Eliminations forced by cell E5"});
  EXPECT_GT(amber_at_wait, 0);
}

// ---- Level 9 on real puzzles, as shown at pause 3 ------------------------------

struct LevelNineCase {
  const char* name;
  std::string puzzle;
  std::vector<std::string> steps;  // the text of each step shown, then the outcome
  int16_t result;
};

void PrintTo(const LevelNineCase& c, std::ostream* os) { *os << c.name; }

std::vector<LevelNineCase> LevelNineCases() {
  return {
      // Group h of the labelled set, each solved at level 9.
      {"a candidate that leads to a cell without candidates",
       ".....6.274..5.....3.........21.........4...3.......8......2...1.7.3.....6.....7..",
       {"8 in cell D1 is impossible"}, 113},
      {"a value that every try places",
       ".....7.16.5.2................2.4.5.......6.8..3..1.......7..2..6.4......1........",
       {"4 in cell B1 is impossible", "Fixes forced by all in cell B4"}, 113},
      {"candidates that every try removes",
       "....1.4..7.......82........64.....5....5....7.1.....3....7.2....9....1.....8.....",
       {"Eliminations forced by cell H1", "3 in cell I1 is impossible"}, 113},
      // Every open cell is tested once, nothing is forced, the trials are
      // offered and find both solutions.
      {"a deadly rectangle", tp::TwoSolutionPuzzle(), {"offer: No solution found in Level 9 tests"}, 114},
  };
}

class LevelNineTest : public HeadlessTest, public ::testing::WithParamInterface<LevelNineCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }
};

TEST_P(LevelNineTest, ShowsItsStepsAtPauseThree) {
  const LevelNineCase& c = GetParam();
  StatusCode = 0;
  PauseSetting = Pause::AtLevelNine;
  ResetPuzzleState();
  tp::EnterAsLastPuzzle(c.puzzle);
  std::vector<std::string> steps;
  int16_t result = 0;
  bool first_cell_checked = false;
  headless::SetResponder([&]() -> std::string {
    const std::string row39 = headless::RowText(39);
    const std::string options = headless::RowText(42) + headless::RowText(43);
    if (tp::Has(row39, "No solution found in Level 9 tests")) {
      steps.push_back("offer: No solution found in Level 9 tests");
      return "T";
    }
    if (tp::Has(options, "Save results")) result = StatusCode;
    if (tp::Has(options, "Show Next") || tp::Has(options, "Save results")) return "Q";
    if (SolveLevel != Level::ForcedValues) return " ";
    steps.push_back(StepMessage);
    EXPECT_EQ(headless::TextAt(39, 43, static_cast<int>(StepMessage.size())), StepMessage);
    if (!first_cell_checked && TrialCount == 1) {
      // The first cycle's test cell: the first open cell, in reading order,
      // of those with the fewest candidates in the level's snapshot.
      first_cell_checked = true;
      int16_t fewest = 10;
      std::string first;
      for (int16_t row = 1; row <= 9; ++row) {
        for (int16_t col = 1; col <= 9; ++col) {
          const int16_t count = GridSnapshot(col, row, kCountLayer);
          if (GridSnapshot(col, row, kValueLayer) == 0 && count >= 2 && count < fewest) {
            fewest = count;
            first = NameOf(col, row);
          }
        }
      }
      EXPECT_EQ(NameOf(TestCol, TestRow), first);
    }
    return " ";
  });
  KeyPressed = " ";
  RunSolveSequence();
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(SolveLevel, Level::NotSolved);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, LevelNineTest, ::testing::ValuesIn(LevelNineCases()), [](const auto& info) {
  return "case_" + std::to_string(info.index);
});

// A deadly rectangle: no test cell brings anything, so each of the four open
// cells is tested exactly once before the trials are offered.
TEST_F(LevelNineTest, TestsEveryOpenCellOnceBeforeOfferingTheTrials) {
  StatusCode = 0;
  PauseSetting = Pause::AtSolution;
  ResetPuzzleState();
  tp::EnterAsLastPuzzle(tp::TwoSolutionPuzzle());
  SolveLevel = Level::ForcedValues;
  headless::SetResponder([&] {
    EXPECT_TRUE(tp::Has(headless::RowText(39), "No solution found in Level 9 tests"));
    return std::string("T");
  });
  StatusCode = 0;
  RunForcedValuesLevel();
  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(TrialCount, 0) << "set back to 0 for the offer";
  for (const char* cell : {"D2", "E2", "D9", "E9"}) {
    EXPECT_EQ(Grid(At(cell).col, At(cell).row, kTestedLayer), 1) << cell << " was tested";
  }
  EXPECT_EQ(Grid(1, 1, kTestedLayer), 1) << "a filled cell is never a test cell";
}

// ---- The trial levels -----------------------------------------------------------

class TrialLevelsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    solving_test::SetUpScreen();
  }

  // The position level 9 leaves for the trials.
  void AfterLevelNine(std::string_view puzzle) {
    StatusCode = 0;
    PauseSetting = Pause::AtSolution;
    ResetPuzzleState();
    tp::EnterAsLastPuzzle(puzzle);
    SolveLevel = Level::ForcedValues;
    KeyPressed = "T";
  }

  // Answers the question between trial levels with `answer`, recording what
  // the screen says there.
  void AnswerQuestions(std::string answer) {
    headless::SetResponder([this, answer] {
      questions_.push_back({headless::RowText(39), headless::RowText(40), headless::RowText(42) + headless::RowText(43)});
      store1_at_question_.clear();
      for (int16_t k = 1; k <= TrialStore1Count; ++k) store1_at_question_.push_back(TrialStore1(k));
      return answer;
    });
  }

  struct Question {
    std::string row39;
    std::string row40;
    std::string options;
  };
  std::vector<Question> questions_;
  std::vector<std::string> store1_at_question_;
};

// The position with one rectangle settled the way `grid` has it, the other
// left open, as a position key.
std::string KeyOf(const std::string& grid, std::initializer_list<const char*> open, std::string_view pair) {
  std::string key;
  for (std::size_t n = 0; n < 81; ++n) {
    bool is_open = false;
    for (const char* cell : open) is_open = is_open || tp::IndexOf(cell) == n;
    key += is_open ? std::string(pair) : std::string(1, grid[n]);
    key += ',';
  }
  return key;
}

TEST_F(TrialLevelsTest, TwoSolutionsAreFoundAtLevelTenAndTheSearchIsComplete) {
  AfterLevelNine(tp::TwoSolutionPuzzle());
  AnswerQuestions("");  // no question: nothing is left for level 11

  RunTrialLevels();

  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(SolveLevel, Level::Ten);
  EXPECT_EQ(TrialSearchState, SearchState::AllTried);
  EXPECT_EQ(TrialCount, 2);
  EXPECT_EQ(TrialStore1Count, 0);
  ASSERT_EQ(SolutionCount, 2);
  // D2 is the test cell: 3 gives the solution as written, 9 the other.
  EXPECT_EQ(SolutionStore(1), std::string(tp::kSolution) + "42");
  EXPECT_EQ(SolutionStore(2), tp::Crossed(std::string(tp::kSolution), tp::kRectangle1) + "42");
  EXPECT_EQ(PauseSetting, Pause::AtSolution);
}

// Level 10 settles one rectangle per try and stores the four positions in
// the order found (D2's 3 and 9, then A6's 3 and 6; the other cells of each
// rectangle give the same positions again). Level 11 replays them in that
// order: each of the first two gives two solutions with A6 as test cell, the
// last two only solutions already found.
TEST_F(TrialLevelsTest, LevelElevenReplaysThePositionsInTheOrderTheyWereStored) {
  AfterLevelNine(tp::FourSolutionPuzzle());
  AnswerQuestions("T");

  RunTrialLevels();

  const std::string a(tp::kSolution);                           // both rectangles as written
  const std::string b = tp::Crossed(a, tp::kRectangle1);        // the first crossed
  const std::string c = tp::Crossed(a, tp::kRectangle2);        // the second crossed
  const std::string d = tp::Crossed(b, tp::kRectangle2);        // both crossed
  ASSERT_EQ(questions_.size(), 1u) << "one question, after level 10";
  EXPECT_EQ(store1_at_question_, (std::vector<std::string>{
                                     KeyOf(a, tp::kRectangle2, "36"),
                                     KeyOf(b, tp::kRectangle2, "36"),
                                     KeyOf(c, tp::kRectangle1, "39"),
                                     KeyOf(a, tp::kRectangle1, "39"),
                                 }));
  EXPECT_TRUE(tp::Has(questions_[0].row40, "No solution found yet"));
  EXPECT_TRUE(tp::Has(questions_[0].options, "T for the next trial level,"));
  EXPECT_TRUE(tp::Has(questions_[0].options, "P to reset 'Pause', or Q to Quit."));
  EXPECT_EQ(StatusCode, kStatusCarryOn);
  EXPECT_EQ(SolveLevel, Level::Eleven);
  EXPECT_EQ(TrialSearchState, SearchState::AllTried);
  ASSERT_EQ(SolutionCount, 4);
  EXPECT_EQ(SolutionStore(1), c + "16");
  EXPECT_EQ(SolutionStore(2), a + "16");
  EXPECT_EQ(SolutionStore(3), d + "16");
  EXPECT_EQ(SolutionStore(4), b + "16");
  // Level 10: eight cells of two candidates; level 11: four positions
  // replayed with two tries each.
  EXPECT_EQ(TrialCount, 16 + 4 + 8);
}

// After T at the question the option line offers P and Q while the next
// level runs, and stays when the search ends there.
TEST_F(TrialLevelsTest, AfterTheQuestionTheOptionLineOffersPauseAndQuit) {
  AfterLevelNine(tp::FourSolutionPuzzle());
  AnswerQuestions("T");

  RunTrialLevels();

  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(SolutionCount, 4);
  EXPECT_EQ(TrimTrailingSpaces(headless::RowText(42)), "  Options: P to reset 'Pause', Q to Quit");
  EXPECT_EQ(TrimTrailingSpaces(headless::RowText(43)), "");
}

// G3 and I3 are both open with 6 and 7. G3 is the test cell: 6 leaves G9
// without a candidate, 7 solves the puzzle. With every try settled, failed
// or solved, the position needs no other test cell: I3 is never tried. The
// failed try's position is stored all the same, and level 11 replays it
// (one more trial) without finding a test cell there.
TEST_F(TrialLevelsTest, ATryThatFailsCountsAsSettledAndNoOtherTestCellIsTried) {
  AfterLevelNine(tp::WithOpenCells({{"G3", "I3", "G9", "I8"}}));
  AnswerQuestions("T");

  RunTrialLevels();

  ASSERT_EQ(SolutionCount, 1);
  EXPECT_EQ(SolutionStore(1), std::string(tp::kSolution) + "73");
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(store1_at_question_.size(), 1u) << "the failed try's position";
  EXPECT_EQ(TrialCount, 2 + 1);
  EXPECT_EQ(SolveLevel, Level::Eleven);
  EXPECT_EQ(TrialSearchState, SearchState::AllTried);
}

TEST_F(TrialLevelsTest, QAtTheQuestionAfterLevelTenEndsTheSearchAsItStands) {
  AfterLevelNine(tp::FourSolutionPuzzle());
  AnswerQuestions("Q");
  RunTrialLevels();
  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(SolveLevel, Level::Ten);
  EXPECT_EQ(TrialSearchState, SearchState::Running) << "a quit leaves the state to the main program";
  EXPECT_EQ(SolutionCount, 0);
  EXPECT_EQ(PauseSetting, Pause::AtSolution);
}

// An empty grid: every try leaves a new position, and the 501st finds store
// 1 full.
TEST_F(TrialLevelsTest, AFullStoreIsReportedAndTheSearchCountsAsIncomplete) {
  AfterLevelNine(std::string(81, '.'));
  AnswerQuestions("Q");
  std::string store_line_colours;
  headless::SetResponder([&] {
    questions_.push_back({headless::RowText(39), headless::RowText(40), headless::RowText(42) + headless::RowText(43)});
    for (int column = 42; column < 64; ++column) {
      store_line_colours += static_cast<char>('0' + headless::CellAt(39, column).foreground);
    }
    return std::string("Q");
  });

  RunTrialLevels();

  EXPECT_EQ(StatusCode, kStatusQuit);
  EXPECT_EQ(FullStoreNumber, 1);
  EXPECT_EQ(TrialSearchState, SearchState::Incomplete);
  EXPECT_EQ(TrialStore1Count, 500);
  EXPECT_EQ(TrialCount, 501);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].row39.substr(41, 23), "Store 1 limit reached. ");
  EXPECT_EQ(store_line_colours.substr(0, 22), std::string(22, '4'));
  EXPECT_TRUE(tp::Has(questions_[0].options, "T for the next trial level,"));
}

// Forty-eight solutions stand in the store from earlier in a search; the
// rectangle's two make fifty, and the search ends at once.
TEST_F(TrialLevelsTest, TheFiftiethSolutionEndsTheSearch) {
  AfterLevelNine(tp::TwoSolutionPuzzle());
  tp::StoreEarlierSolutions(48);
  AnswerQuestions("");

  RunTrialLevels();

  EXPECT_EQ(StatusCode, kStatusFiftySolutions);
  EXPECT_EQ(SolutionCount, 50);
  EXPECT_EQ(TrialSearchState, SearchState::Incomplete);
  EXPECT_EQ(SolutionStore(50), tp::Crossed(std::string(tp::kSolution), tp::kRectangle1) + "42");
}

}  // namespace
}  // namespace qorv
