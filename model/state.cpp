/*
 * Sets the shared data to its start-up values or readies it for a new puzzle, and supplies the
 * abort that the Debug build's work-table check calls. CreateSharedData erases every table and
 * zeroes every number and text. ResetPuzzleState erases only the tables of one puzzle and
 * recomputes the screen geometry from the font. It does not erase GridSnapshot, LastPuzzle,
 * SolutionStore, ChangeList or UnitPatterns, and of the texts it clears only ExampleMode. Both
 * begin with NewPuzzleBegins, so what the solving methods kept is dropped before any table is
 * cleared.
 */
#include "model/state.h"

#include <cstdio>
#include <cstdlib>

namespace qorv {

// Reached from a WorkTable read in the Debug build while WorkTablesPending is set; it reports on
// stderr and ends the program at once.
void UnsettledWorkTableReadAbort() {
  std::fputs("a work table was read while the methods' forms waited: SettleWorkTables() first\n", stderr);
  std::abort();
}

void CreateSharedData() {
  NewPuzzleBegins();
  Grid.Erase();
  GridSnapshot.Erase();
  LastPuzzle.Erase();
  ForcedChanges.Erase();
  SolutionStore.Erase();
  TrialStore1.Erase();
  TrialStore2.Erase();
  TrialStore3.Erase();
  TrialStore4.Erase();
  StepCells.Erase();
  ChangeList.Erase();
  TestCandidates.Erase();
  DeadCellFrames.Erase();
  // Erasing a WorkTable settles any waiting forms first, so nothing left by the methods is written
  // into these tables afterwards.
  SetTable.Erase();
  UnitWork.Erase();
  BoxWork.Erase();
  UnitPatterns.Erase();

  FontWidth = FontHeight = CellWidth = CellHeight = GridLeft = GridTop = 0;
  MainFont = DescriptionFont = 0;
  DescriptionFontState = 0;

  FilledCount = CandidateTotal = SnapshotFilledCount = SnapshotCandidateTotal = 0;
  DeadCellCol = DeadCellRow = 0;

  SolveLevel = Level::Zero;
  IterateLevel = Method::DigitsAppearingOnce;
  StageCount = 0;
  PauseSetting = Pause::InIteration;
  SavedPause = Pause::WithinLevel;
  FinishPauseChosen = FirstMenuPending = TextScreenShown = 0;

  TestCol = TestRow = TestDigit = TestCandidateIndex = 0;
  TrialCount = 0;
  TrialSearchState = SearchState::AllTried;
  FullStoreNumber = SolutionCount = 0;
  TrialStore1Count = TrialStore2Count = TrialStore3Count = TrialStore4Count = 0;

  EliminationMade = PlacementChanged = FollowUpChanged = StepChanged = 0;
  BoxLineChanged = PassChanged = PuzzleModified = 0;

  StatusCode = 0;
  KeyPressed.clear();
  ExampleMode.clear();
  StepMessage.clear();
  UnitName.clear();
  TestCellName.clear();
  SkyscraperDirection.clear();
  PuzzleFileName.clear();
  FilesFolder.clear();
  VersionText.clear();
  LevelNames.clear();
  TrialLevelNames.clear();
}

void ResetPuzzleState() {
  // Worked example: a font cell of 8 by 16 gives CellWidth 64, CellHeight 64, GridLeft 36 (72 / 2)
  // and GridTop 22 (8 + 14).
  FontWidth = FontCellWidth();
  FontHeight = FontCellHeight();
  CellWidth = static_cast<int16_t>(8 * FontWidth);
  CellHeight = static_cast<int16_t>(4 * FontHeight);
  // 4.5 x width and height / 2 + 14, rounded down, in whole numbers.
  GridLeft = static_cast<int16_t>(9 * FontWidth / 2);
  GridTop = static_cast<int16_t>(FontHeight / 2 + 14);

  // The serial changes before the grid is erased, so no method reuses memory from the last puzzle
  // on the new one.
  NewPuzzleBegins();
  Grid.Erase();
  // Whatever frames the last puzzle's cells wore went with its screen.
  DeadCellFrames.Erase();
  UnitWork.Erase();
  SetTable.Erase();
  BoxWork.Erase();
  TestCandidates.Erase();
  StepCells.Erase();
  ForcedChanges.Erase();
  TrialStore1.Erase();
  TrialStore2.Erase();
  TrialStore3.Erase();
  TrialStore4.Erase();

  ExampleMode.clear();

  FilledCount = SnapshotFilledCount = 0;
  TrialCount = 0;
  SolutionCount = StatusCode = 0;
  IterateLevel = Method::DigitsAppearingOnce;
  TestCol = TestRow = TestDigit = 0;
  PassChanged = FullStoreNumber = StageCount = 0;
  TrialSearchState = SearchState::AllTried;
  SavedPause = Pause::WithinLevel;

  // The erased grid holds nothing. Each of the 81 cells is then given all nine digits as
  // candidates and a count of 9.
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      Grid.SetCandidates(col, row, DigitSet::All());
      Grid.SetCount(col, row, 9);
    }
  }
}

}  // namespace qorv
