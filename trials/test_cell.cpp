// The test cell of level 9 and the trials: the open cell with the fewest
// candidates that has not been tried since the last snapshot, and the step
// that places its next candidate.
#include "model/cells.h"
#include "model/state.h"
#include "screen/screen.h"
#include "trials/trials.h"

namespace qorv {

void ChooseTestCell() {
  StatusCode = kStatusCarryOn;
  int16_t chosen_col = 0;
  int16_t chosen_row = 0;
  for (int16_t count = 2; count <= 9 && chosen_col == 0; ++count) {
    for (int16_t row = 1; row <= 9 && chosen_col == 0; ++row) {
      for (int16_t col = 1; col <= 9; ++col) {
        if (Grid(col, row, kTestedLayer) == 0 && Grid(col, row, kCountLayer) == count) {
          chosen_col = col;
          chosen_row = row;
          break;
        }
      }
    }
  }
  if (chosen_col == 0) {
    StatusCode = kStatusNoProgress;
    return;
  }
  Grid.SetTested(chosen_col, chosen_row, 1);
  TestCol = chosen_col;
  TestRow = chosen_row;
  TestCandidates.Erase();
  int16_t listed = 0;
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (!Grid.HasCandidate(chosen_col, chosen_row, digit)) continue;
    ++listed;
    TestCandidates.Write(listed, 1) = digit;
  }
  TestCandidates.Write(0, 0) = listed;

  if (StopsAtLevelEnds(PauseSetting)) {
    DrawFrame(chosen_col, chosen_row, Frame::Blue);
    ShowInstruction(Instruction::PressKeyToContinue);
    Frame erase = Frame::EraseInVariable;
    DrawFrame(chosen_col, chosen_row, erase);
  }
}

void SetTryOutcome(TryOutcome outcome) {
  TestCandidates.Write(TestCandidateIndex, 0) = static_cast<int16_t>(outcome);
}

TryOutcome TryOutcomeOf(int16_t entry) { return static_cast<TryOutcome>(TestCandidates(entry, 0)); }

void FixNextTestCandidate() {
  TestDigit = 0;
  if (TestCandidateIndex >= TestCandidates(0, 0)) return;
  ++TestCandidateIndex;
  TestDigit = TestCandidates(TestCandidateIndex, 1);
  FixCell(TestCol, TestRow, TestDigit, FixMode::TestDigit);
  // The trial digit itself is never reported as a change.
  PlacementChanged = 0;
}

}  // namespace qorv
