// The level driver: runs the logical methods 0 to 8 one at a time, opens a
// new level when the top method of the current one finds nothing, starts
// again at method 0 after every change, and stops at each level end for the
// user when the pause setting asks for it.
#include <array>

#include "entry/entry.h"
#include "logic/logic.h"
#include "logic/pause_menu.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

constexpr int16_t kTopMethod = 8;

void RunGroupScan2() { ScanUnitsForGroups(2); }
void RunGroupScan3() { ScanUnitsForGroups(3); }
void RunGroupScan4() { ScanUnitsForGroups(4); }
void RunGroupScan5() { ScanUnitsForGroups(5); }
void RunLineScan6() { ScanLinesForPatterns(6); }
void RunLineScan7() { ScanLinesForPatterns(7); }
void RunLineScan8() { ScanLinesForPatterns(8); }

// The method of each MethodNumber; the number is also the level that adds it.
constexpr std::array<void (*)(), 9> kMethods = {
    FindDigitsAppearingOnce, FindLockedDigits, RunGroupScan2, RunGroupScan3, RunGroupScan4,
    RunGroupScan5,           RunLineScan6,     RunLineScan7,  RunLineScan8,
};

StatusLinesMode StatusLinesModeForLevel() {
  return SolveLevel > 9 ? StatusLinesMode::TotalAndLevelTenthFull : StatusLinesMode::Everything;
}

void RedrawWholeGrid() {
  DrawFrame(1, 1, Frame::EmptyGrid);
  DrawGrid(1, 1, GridDraw::Everything);
}

void ShowLevelEndOptions() {
  ShowInstruction(Instruction::SavePartialPauseOrQuit);
  ShowInstruction(Instruction::PressKeyForNextLevel);
}

// The stop at the end of a level: the user may look at the grid, save the
// part-solved puzzle, change the pause setting or quit. Q leaves status 99.
void StopAtLevelEnd() {
  RedrawWholeGrid();
  ClearMessage(Clear::Row42);
  ClearMessage(Clear::Row43);
  ShowLevelEndOptions();
  ShowStatusLines(StatusLinesMode::Everything);
  if (KeyPressed == "Q") {
    StatusCode = kStatusQuit;
    return;
  }
  if (KeyPressed == "P") {
    OpenPauseMenu();
  } else if (KeyPressed == "S") {
    SavePuzzleFile(SaveKind::PartSolved);
    // The save dialog has used the message area; rebuild the whole screen.
    // The key that answers the second prompt is left for the methods' own
    // Q and P tests.
    ClearScreen();
    DrawFrame(1, 1, Frame::EmptyGridWithBar);
    DrawGrid(1, 1, GridDraw::Everything);
    ShowStatusLines(StatusLinesMode::Everything);
    ClearMessage(Clear::Rows42And43Left);
    ShowLevelEndOptions();
  }
  ClearMessage(Clear::Rows42And43Left);
  ShowInstruction(Instruction::PauseOrQuit);
}

}  // namespace

void RunMethod(int16_t method_number) {
  if (method_number >= 0 && method_number <= kTopMethod) kMethods[static_cast<std::size_t>(method_number)]();
}

void RunLogicLevels() {
  if (SolveLevel == -1) {
    StartLevelZero();
    SolveLevel = 0;
    if (FilledCount == 81 || StatusCode > 0) return;
  }

  IterateLevel = 0;
  bool quiet_change = false;
  ShowStatusLines(StatusLinesModeForLevel());

  for (;;) {
    PassChanged = 0;
    StepChanged = 0;
    RunMethod(IterateLevel);

    if (PauseSetting == pause::kQuiet) {
      if (PassChanged == 1) quiet_change = true;
      PauseSetting = SavedPause;
    }

    if (FilledCount == 81 || StatusCode > 0) {
      if (SolveLevel <= 8) RedrawWholeGrid();
      break;
    }

    if (PassChanged == 1) {
      IterateLevel = 0;
    } else {
      if (IterateLevel == SolveLevel && PauseSetting <= pause::kAtLevelEnd) {
        StopAtLevelEnd();
        if (StatusCode == kStatusQuit) return;
      }
      if (SolveLevel >= kTopMethod) {
        // From level 8 on (and in the quiet re-runs of levels 9 to 14) the
        // driver ends once method 8 has found nothing.
        if (IterateLevel == kTopMethod) break;
        ++IterateLevel;
      } else if (IterateLevel < SolveLevel) {
        ++IterateLevel;
        if (IterateLevel == SolveLevel) {
          // Back at the top: show what the quiet methods changed.
          if (quiet_change && PauseSetting <= pause::kAtLevelEnd) DrawGrid(1, 1, GridDraw::Everything);
          quiet_change = false;
        }
      } else {
        // The top method found nothing either: the next level opens with
        // its own method, the ones below it having just run dry.
        ++SolveLevel;
        IterateLevel = SolveLevel;
        StageCount = 0;
        ShowStatusLines(StatusLinesMode::Everything);
      }
    }

    if (IterateLevel < SolveLevel) {
      SavedPause = PauseSetting;
      if (PauseSetting > pause::kInIteration) PauseSetting = pause::kQuiet;
    }
  }

  ShowStatusLines(StatusLinesModeForLevel());
  if (StatusCode == 0) DrawFrame(1, 1, Frame::EraseAllFrames);
}

}  // namespace qorv
