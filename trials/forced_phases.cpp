// The three phases of one level-9 cycle: A tries every candidate of the test
// cell, B places what every surviving try placed, C removes what every
// surviving try removed (outside the test cell's row and column).
#include <string>

#include "logic/logic.h"
#include "logic/pause_menu.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "trials/trials.h"
#include "trials/quiet_logic.h"

namespace qorv {
namespace {

// Builds a cell name from the column letter and row number, so column 5, row 7 gives "E7".
std::string CellName(int16_t col, int16_t row) {
  return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
}

// Cells that share the test cell's row or column are left out by every phase.
bool InTestLines(int16_t col, int16_t row) { return col == TestCol || row == TestRow; }

// The list has room for 50 changes. Each listed change is forced on its own
// and the level takes a new snapshot after applying them, so changes beyond
// the room are simply found again by a later cycle.
void ListChange(int16_t col, int16_t row, int16_t code) {
  // Entry 0,0 holds the count, and changes go in entries 1 to 50. With a count of 3, the change is
  // written to entry 4 and the count becomes 4. Once the count reaches 50, further changes are
  // dropped.
  const int16_t count = ChangeList(0, 0);
  if (count >= 50) return;
  const auto entry = static_cast<int16_t>(count + 1);
  ChangeList.Write(entry, 0) = code;
  ChangeList.Write(entry, 1) = col;
  ChangeList.Write(entry, 2) = row;
  ChangeList.Write(0, 0) = entry;
}

void PrintStepMessage() {
  MoveTextCursor(39, 43);
  PutText(StepMessage);
  DrawFrame(0, 0, Frame::Blue);
}

// After a shown step: Q quits the level, P opens the pause menu.
void ActOnStepKey() {
  // Clearing the key after setting the quit status keeps the same Q from being acted on again.
  if (KeyPressed == "Q") {
    StatusCode = kStatusQuit;
    KeyPressed.clear();
  } else if (KeyPressed == "P") {
    OpenPauseMenu();
  }
}

void RedrawAfterStep() {
  DrawFrame(0, 0, Frame::ClearInside);
  DrawFrame(1, 1, Frame::EmptyGrid);
  DrawGrid(1, 1, GridDraw::Everything);
  ShowStatusLines(StatusLinesMode::Everything);
}

void TryEveryCandidate() {
  // Counts the tries that did not end in a dead cell. CollectCommonChanges is told this count, so
  // it knows which try is the first.
  int16_t branches = 0;
  StepChanged = 0;
  for (;;) {
    FixNextTestCandidate();
    // TestDigit is 0 once every listed candidate has been tried, and the phase then ends with
    // StepChanged still 0.
    if (TestDigit == 0) return;
    FixCellsWithOneDigitLeft(0);
    FollowUpChanged = 0;
    RunLogicLevelsQuietly();
    // The quiet logic run may raise StepChanged, but a surviving try is not a change in its own
    // right, so the flag is reset.
    StepChanged = 0;
    if (StatusCode != kStatusDeadCell) {
      SetTryOutcome(TryOutcome::Open);
      ++branches;
      CollectCommonChanges(branches);
      // Reloading the snapshot undoes this try before the next candidate is placed.
      LoadGridState(GridSource::Snapshot, 0);
      continue;
    }
    StatusCode = kStatusCarryOn;
    // A dead cell ends the phase at the first impossible digit. StepChanged makes the level apply
    // the change list, and ApplyChangeList reloads the snapshot before applying it.
    StepChanged = 1;
    SetTryOutcome(TryOutcome::Impossible);
    if (ForcedValuePhasesShown(PauseSetting)) {
      TestCellName = CellName(TestCol, TestRow);
      DrawFrame(1, 1, Frame::EmptyGrid);
      DrawGrid(1, 1, GridDraw::ValuesOnly);
      DrawGrid(1, 1, GridDraw::CandidatesLabelDead);
      StepMessage = std::to_string(TestDigit) + " in cell " + TestCellName + " is impossible";
      PrintStepMessage();
      ShowInstruction(Instruction::PressKeyToContinue);
      DrawGrid(1, 1, GridDraw::CandidatesUnframe);
      if (KeyPressed == "Q") {
        StatusCode = kStatusQuit;
        KeyPressed.clear();
        // A quit here returns before the removal is listed.
        return;
      }
      if (KeyPressed == "P") OpenPauseMenu();
    }
    // The removal of the failed digit from the test cell is the only change this phase lists.
    ListChange(TestCol, TestRow, RemovalCode(TestDigit));
    return;
  }
}

// Writes the three-line note "All E5 / force a / 7 here" into a cell.
void NoteForcedValue(int16_t col, int16_t row, int16_t digit) {
  // For the cell in column 5, row 7, the note starts at text column 38 and fills rows 27 to 29.
  const auto column = static_cast<int16_t>(8 * col - 2);
  SetTextColours(palette::kBlue, kGroundColour);
  MoveTextCursor(static_cast<int16_t>(4 * row - 1), column);
  PutText("All " + TestCellName);
  MoveTextCursor(static_cast<int16_t>(4 * row), column);
  PutText("force a");
  MoveTextCursor(static_cast<int16_t>(4 * row + 1), column);
  SetTextColours(palette::kRed);
  PutText(FormatInteger(digit));
  SetTextColours(palette::kBlue);
  PutText(" here");
  SetTextColours(kTextColour);
}

void PlaceCommonValues() {
  TestCellName = CellName(TestCol, TestRow);
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      if (InTestLines(col, row)) continue;
      // Layer 0 of ForcedChanges holds the value every surviving try placed here, or 0 if the
      // tries disagreed.
      const int16_t value = ForcedChanges(col, row, 0);
      if (value <= 0) continue;
      FixCell(col, row, value, FixMode::Placed);
      if (ForcedValuePhasesShown(PauseSetting)) {
        DrawFrame(col, row, Frame::Orange);
        NoteForcedValue(col, row, value);
      }
      ListChange(col, row, PlacementCode(value));
    }
  }
  // RunForcedValuesPhase reset PlacementChanged, so it is 1 here only if a placement made in this
  // phase raised it.
  if (PlacementChanged != 1) return;
  StepChanged = 1;
  PlacementChanged = 0;
  if (!ForcedValuePhasesShown(PauseSetting)) return;
  DrawFrame(TestCol, TestRow, Frame::Blue);
  StepMessage = "Fixes forced by all in cell " + TestCellName;
  PrintStepMessage();
  ShowInstruction(Instruction::PressKeyToContinue);
  RedrawAfterStep();
  ActOnStepKey();
}

void RemoveCommonCandidates() {
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      if (InTestLines(col, row) || Grid(col, row, kValueLayer) != 0) continue;
      for (int16_t digit = 1; digit <= 9; ++digit) {
        // A -1 in this digit's layer means every surviving try removed the digit from this cell.
        if (!Grid.HasCandidate(col, row, digit) || ForcedChanges(col, row, digit) != -1) continue;
        EliminateCandidate(col, row, digit, EliminateMode::Silent);
        DrawFrame(col, row, Frame::Orange);
        ListChange(col, row, RemovalCode(digit));
      }
    }
  }
  if (EliminationMade != 1) return;
  StepChanged = 1;
  EliminationMade = 0;
  if (!ForcedValuePhasesShown(PauseSetting)) return;
  DrawFrame(TestCol, TestRow, Frame::Blue);
  StepMessage = "Eliminations forced by cell " + CellName(TestCol, TestRow);
  PrintStepMessage();
  // In mode 'P', ApplyChangeList reloads the snapshot and only marks the listed removals in amber.
  // The list is kept, and the level applies it later.
  ApplyChangeList('P');
  if (ExampleMode == "Y") {
    StatusCode = kStatusQuit;
    StepChanged = 0;
    return;
  }
  ShowInstruction(Instruction::PressKeyToContinue);
  RedrawAfterStep();
  ActOnStepKey();
}

}  // namespace

void RunForcedValuesPhase(char phase) {
  // These flags are reset so that each phase reports only its own changes. An unknown phase letter
  // does nothing.
  StepChanged = 0;
  PlacementChanged = 0;
  EliminationMade = 0;
  switch (phase) {
    case 'A':
      TryEveryCandidate();
      break;
    case 'B':
      PlaceCommonValues();
      break;
    case 'C':
      RemoveCommonCandidates();
      break;
    default:
      break;
  }
}

void CollectCommonChanges(int16_t branch_no) {
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      if (InTestLines(col, row)) continue;
      const int16_t value = Grid(col, row, kValueLayer);
      if (branch_no == 1) {
        // The first try sets the common value, counting only a cell the snapshot left empty. Each
        // later try clears the value where its own value differs. For example, if tries one and
        // two place 4 and try three places 6, the layer ends at 0.
        ForcedChanges.Write(col, row, 0) = value > 0 && GridSnapshot(col, row, kValueLayer) == 0 ? value : 0;
      } else if (value != ForcedChanges(col, row, 0)) {
        ForcedChanges.Write(col, row, 0) = 0;
      }
      for (int16_t digit = 1; digit <= 9; ++digit) {
        // A digit that became the cell's value counts as placed, not as removed.
        const bool removed_here = !Grid.HasCandidate(col, row, digit) && digit != value;
        if (branch_no == 1) {
          // The first try marks -1 only for candidates the snapshot still had. After that, a -1
          // survives only while every try also removes that digit.
          ForcedChanges.Write(col, row, digit) = removed_here && GridSnapshot.HasCandidate(col, row, digit) ? -1 : 0;
        } else if (!(ForcedChanges(col, row, digit) == -1 && removed_here)) {
          ForcedChanges.Write(col, row, digit) = 0;
        }
      }
    }
  }
}

}  // namespace qorv
