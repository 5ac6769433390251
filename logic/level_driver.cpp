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

// The routine of each method.
struct MethodRoutine {
  Method method;
  void (*run)();
};
constexpr std::array<MethodRoutine, 9> kRoutines{{
    {Method::DigitsAppearingOnce, FindDigitsAppearingOnce},
    {Method::LockedDigits, FindLockedDigits},
    {Method::IdenticalGroups, [] { ScanUnitsForGroups(Method::IdenticalGroups); }},
    {Method::HiddenGroups, [] { ScanUnitsForGroups(Method::HiddenGroups); }},
    {Method::ExposedTrio, [] { ScanUnitsForGroups(Method::ExposedTrio); }},
    {Method::HiddenTrio, [] { ScanUnitsForGroups(Method::HiddenTrio); }},
    {Method::XWing, [] { ScanLinesForPatterns(Method::XWing); }},
    {Method::Skyscraper, [] { ScanLinesForPatterns(Method::Skyscraper); }},
    {Method::Swordfish, [] { ScanLinesForPatterns(Method::Swordfish); }},
}};

// The routines stand in the order of the methods' numbers.
static_assert([] {
  for (std::size_t i = 0; i < kRoutines.size(); ++i) {
    if (kRoutines[i].method != kMethods[i]) return false;
  }
  return true;
}());

StatusLinesMode StatusLinesModeForLevel() {
  return IsTrialLevel(SolveLevel) ? StatusLinesMode::TotalAndLevelTenthFull : StatusLinesMode::Everything;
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
// part-solved puzzle, change the pause setting or quit. Q leaves kStatusQuit.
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

void RunMethod(Method method) {
  if (IsMethod(method)) kRoutines[static_cast<std::size_t>(NumberOf(method))].run();
}

void RunLogicLevels() {
  if (SolveLevel == Level::NotSolved) {
    StartLevelZero();
    SolveLevel = Level::Zero;
    if (FilledCount == 81 || StatusCode > 0) return;
  }

  IterateLevel = kFirstMethod;
  bool quiet_change = false;
  ShowStatusLines(StatusLinesModeForLevel());

  for (;;) {
    PassChanged = 0;
    StepChanged = 0;
    RunMethod(IterateLevel);

    if (PauseSetting == Pause::Quiet) {
      if (PassChanged == 1) quiet_change = true;
      PauseSetting = SavedPause;
    }

    if (FilledCount == 81 || StatusCode > 0) {
      if (IsBeforeForcedValues(SolveLevel)) RedrawWholeGrid();
      break;
    }

    if (PassChanged == 1) {
      IterateLevel = kFirstMethod;
    } else {
      if (LevelOf(IterateLevel) == SolveLevel && StopsAtLevelEnds(PauseSetting)) {
        StopAtLevelEnd();
        if (StatusCode == kStatusQuit) return;
      }
      if (SolveLevel >= LevelOf(kTopMethod)) {
        // From the top method's level on (and in the quiet re-runs of the
        // forced values and the trials) the driver ends once the top method
        // has found nothing.
        if (IterateLevel == kTopMethod) break;
        IterateLevel = NextMethod(IterateLevel);
      } else if (LevelOf(IterateLevel) < SolveLevel) {
        IterateLevel = NextMethod(IterateLevel);
        if (LevelOf(IterateLevel) == SolveLevel) {
          // Back at the top: show what the quiet methods changed.
          if (quiet_change && StopsAtLevelEnds(PauseSetting)) DrawGrid(1, 1, GridDraw::Everything);
          quiet_change = false;
        }
      } else {
        // The top method found nothing either: the next level opens with
        // its own method, the ones below it having just run dry.
        SolveLevel = NextLevel(SolveLevel);
        IterateLevel = MethodOf(SolveLevel);
        StageCount = 0;
        ShowStatusLines(StatusLinesMode::Everything);
      }
    }

    if (LevelOf(IterateLevel) < SolveLevel) {
      SavedPause = PauseSetting;
      if (!LowerMethodsShown(PauseSetting)) PauseSetting = Pause::Quiet;
    }
  }

  ShowStatusLines(StatusLinesModeForLevel());
  if (StatusCode == 0) DrawFrame(1, 1, Frame::EraseAllFrames);
}

}  // namespace qorv
