// Level 9, forced values: each candidate of a test cell is tried on a copy of
// the position with the logic levels run quietly behind it; what every
// surviving try agrees on is applied, a candidate that fails is removed.
#include <string>

#include "entry/entry.h"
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

char NextPhase(char phase) { return phase == 'A' ? 'B' : 'C'; }

// The final offer when no test cell brought a change: T for the trials, Q to
// quit, S to save the part-solved grid and be asked again.
void OfferTrials() {
  for (;;) {
    ShowInstruction(Instruction::TrialsQuitOrSave);
    if (KeyPressed == "Q") {
      StatusCode = kStatusQuit;
      return;
    }
    if (KeyPressed == "T") {
      // A save that failed here was reported by its own dialog; the user's T
      // still takes the solve on to the trials.
      StatusCode = kStatusCarryOn;
      return;
    }
    SavePuzzleFile(SaveKind::PartSolved);
    ShowInstruction(Instruction::PressKeyToContinue);
  }
}

}  // namespace

void RunForcedValuesLevel() {
  StoreGridState(StoreMode::Snapshot);
  ClearMessage(Clear::Row40Left);
  DrawFrame(1, 1, Frame::EmptyGrid);
  DrawGrid(1, 1, GridDraw::Everything);
  TrialCount = 0;
  // The phases are shown at AtLevelNine: a setting that shows more is
  // lowered to it through the menu, which names it on the status line.
  if (!JumpsToSolution(PauseSetting)) {
    PauseSetting = Pause::RequestLevelNine;
    OpenPauseMenu();
  }
  Pause level_pause = PauseSetting;

  bool show_status = true;
  for (;;) {
    if (show_status) ShowStatusLines(StatusLinesMode::Everything);
    char phase = 'A';
    ChangeList.Erase();
    ForcedChanges.Erase();
    TestCandidates.Erase();
    KeyPressed.clear();
    PassChanged = 0;
    StepChanged = 0;

    ChooseTestCell();
    if (StatusCode == kStatusNoProgress) break;
    ++TrialCount;
    ShowStatusLines(StatusLinesMode::Everything);
    TestCandidateIndex = 0;

    for (;;) {
      RunForcedValuesPhase(phase);
      KeyPressed = ToUpperCase(PollKey());
      // P before Q: a pause menu closed with Q ends the level too.
      if (KeyPressed == "P") {
        OpenPauseMenu();
        level_pause = PauseSetting;
      }
      if (KeyPressed == "Q") {
        StatusCode = kStatusQuit;
        KeyPressed.clear();
      }
      if (StatusCode == kStatusQuit) {
        PauseSetting = level_pause;
        return;
      }
      StatusCode = kStatusCarryOn;
      if (StepChanged == 1) {
        ApplyChangeList(phase);
        PassChanged = 1;
        StepChanged = 0;
        if (FilledCount == 81) {
          CheckSolution();
          if (StatusCode == kStatusCarryOn) StoreSolution();
          PauseSetting = level_pause;
          return;
        }
        StoreGridState(StoreMode::FreshSnapshot);
        break;
      }
      if (phase == 'C') break;
      phase = NextPhase(phase);
    }
    if (StatusCode > 0) break;
    show_status = PassChanged == 1;
  }

  if (StatusCode == kStatusNoProgress) StatusCode = kStatusCarryOn;
  if (StatusCode == kStatusCarryOn) {
    TrialCount = 0;
    ClearMessage(Clear::Row40Left);
    ShowStatusLines(StatusLinesMode::Everything);
    OfferTrials();
    DrawGrid(1, 1, GridDraw::Everything);
  } else {
    DrawGrid(1, 1, GridDraw::Everything);
    DrawFrame(TestCol, TestRow, Frame::Red);
  }
  PauseSetting = level_pause;
}

void ApplyChangeList(char mode) {
  FollowUpChanged = 0;
  LoadGridState(GridSource::Snapshot, 0);
  const int16_t count = ChangeList(0, 0);
  if (mode == 'P') {
    for (int16_t k = 1; k <= count; ++k) {
      const int16_t code = ChangeList(k, 0);
      if (IsRemovalCode(code)) MarkCandidate(ChangeList(k, 1), ChangeList(k, 2), code, MarkStyle::Amber);
    }
    return;
  }
  for (int16_t k = 1; k <= count; ++k) {
    const int16_t code = ChangeList(k, 0);
    const int16_t col = ChangeList(k, 1);
    const int16_t row = ChangeList(k, 2);
    if (IsRemovalCode(code)) {
      EliminateCandidate(col, row, code, EliminateMode::Silent);
    } else if (IsPlacementCode(code) && Grid(col, row, kValueLayer) == 0) {
      FixCell(col, row, DigitOfPlacement(code), FixMode::ChangeList);
    }
  }
  if (EliminationMade == 1 || PlacementChanged == 1) {
    FollowUpChanged = 1;
    EliminationMade = 0;
    PlacementChanged = 0;
  }
  ChangeList.Erase();
  DrawFrame(1, 1, Frame::EmptyGrid);
  DrawGrid(1, 1, GridDraw::Everything);
  if (FollowUpChanged == 1) {
    StepChanged = 1;
    FollowUpChanged = 0;
    RunLogicLevelsQuietly();
  }
}

}  // namespace qorv
