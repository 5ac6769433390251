// The program's main routine: start-up, the main menu loop, the puzzle
// prompt, the solve sequence and the result, and the error routine that every
// numbered error of every routine is passed to.
#include <cstdint>

#include "describe/describe.h"
#include "entry/entry.h"
#include "logic/logic.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "trials/trials.h"

namespace qorv {
namespace {

constexpr int16_t kSolved = 81;

// A number with a message of its own lets the failing routine go on with its
// next step; any other number has been shown as a general error, and every
// running routine is abandoned for the next pass of the menu loop.
void ProgramErrorRoutine() {
  StatusCode = LastErrorCode();
  ShowStatusMessage();
  if (StatusCode == kStatusGeneralError) AbandonRunningRoutines();
}

void ClearMessageArea() {
  ClearMessage(Clear::StatusRows);
  ClearMessage(Clear::InstructionRows);
}

// The givens just entered become the last puzzle and are offered for saving.
void KeepNewPuzzle() {
  PuzzleFileName = "";
  StoreGridState(StoreMode::LastPuzzle);
}

void KeyInNewPuzzle() {
  KeyInPuzzle();
  ClearMessageArea();
  if (StatusCode == 0 && FilledCount == 0) StatusCode = kStatusNoDigits;
  if (StatusCode != 0) return;
  KeepNewPuzzle();
  ShowInstruction(Instruction::ModifyHint);
  SavePuzzleFile(SaveKind::Puzzle);
  ClearMessageArea();
}

void TurnLastPuzzle() {
  EnterTurnedPuzzle();
  if (StatusCode == 0 && FilledCount == 0) StatusCode = kStatusNoDigits;
  if (StatusCode != 0) return;
  KeepNewPuzzle();
  SavePuzzleFile(SaveKind::Puzzle);
  ClearMessageArea();
}

void ShowDescription() {
  if (DescriptionFontState > 0) ShowProgramDescription(DescriptionFontState);
  StatusCode = kStatusQuit;
  KeyPressed = "";
}

void RetrieveLastPuzzle() {
  ClearScreen();
  LoadGridState(GridSource::LastPuzzle, 1);
}

void RunMenuChoice() {
  const char key = KeyPressed.empty() ? '\0' : KeyPressed[0];
  switch (key) {
    case 'D': ShowDescription(); break;
    case 'K': KeyInNewPuzzle(); break;
    case 'R': RetrieveLastPuzzle(); break;
    case 'L': LoadPuzzleFile(); break;
    case 'T': TurnLastPuzzle(); break;
    default: break;
  }
}

// Shows the puzzle and asks whether to modify it, quit or solve it. F, also
// the key with which the editor finishes, shows the puzzle and asks again.
void RunPuzzlePrompt() {
  do {
    DrawGrid(1, 1, GridDraw::ValuesOnly);
    ShowInstruction(Instruction::ModifyQuitOrSolve);
    ShowInstruction(Instruction::PressKeyToContinue);
    if (KeyPressed == "Q") {
      StatusCode = kStatusQuit;
      break;
    }
    if (KeyPressed == "M") {
      ModifyPuzzle();
      if (StatusCode > 0) {
        ShowStatusMessage();
        break;
      }
      if (FilledCount == 0) {
        StatusCode = kStatusNoDigits;
        break;
      }
    }
  } while (KeyPressed == "F");
  ClearMessage(Clear::Row39);
}

// The position on the screen when the trials start. A search that stores no
// solution leaves one of its own trial positions in the grid; the result, the
// solutions file and whatever reads the grid after them get this one back.
struct ShownPosition {
  LayeredGrid<12> grid = Grid;
  int16_t filled = FilledCount;
  int16_t candidates = CandidateTotal;

  void PutBack() const {
    Grid = grid;
    FilledCount = filled;
    CandidateTotal = candidates;
    DrawGrid(1, 1, GridDraw::Everything);
  }
};

// A failure of the stage just run is shown and the menu returns.
bool StageFailed() {
  if (StatusCode <= 0) return false;
  ShowStatusMessage();
  StatusCode = 0;
  return true;
}

void ShowResult() {
  ShowSolveOutcome();
  ShowStatusMessage();
  SavePuzzleFile(SaveKind::Solutions);
  SolveLevel = Level::NotSolved;
}

// One pass of the main menu loop: one puzzle from the menu to its result.
void RunMenuPass() {
  StatusCode = 0;
  PauseSetting = Pause::WithinLevel;
  ShowMainMenu();
  if (KeyPressed == "X") {
    StatusCode = kStatusQuit;
    EndProgram();
  }

  ResetPuzzleState();
  RunMenuChoice();
  if (StatusCode > 0) return;

  RunPuzzlePrompt();
  if (StatusCode > 0) return;

  RunSolveSequence();
}

}  // namespace

void RunSolveSequence() {
  SolveLevel = Level::NotSolved;
  RunLogicLevels();
  if (StageFailed()) return;

  if (FilledCount != kSolved) {
    SolveLevel = Level::ForcedValues;
    PassChanged = 0;
    do {
      RunForcedValuesLevel();
    } while (PassChanged != 0 && FilledCount != kSolved && StatusCode <= 0);
    if (StageFailed()) return;
  }

  if (FilledCount != kSolved) {
    const ShownPosition shown;
    RunTrialLevels();
    if (SolutionCount == 0) shown.PutBack();
    if (StatusCode == kStatusFiftySolutions) {
      ShowStatusMessage();
      StatusCode = 0;
    } else if (StatusCode == kStatusQuit) {
      // A quit proves nothing about the puzzle: what was found is reported
      // as an incomplete search, and with nothing found the result says
      // that the search was stopped, not that every trial failed.
      if (SolutionCount > 0) {
        TrialSearchState = SearchState::Incomplete;
        StatusCode = 0;
      } else {
        StatusCode = kStatusTrialsStopped;
      }
    }
  }

  ShowResult();
}

void RunMainProgram() {
  ConnectLayers();
  SetWindowIcon();
  InstallErrorRoutine(ProgramErrorRoutine);
  VersionText = "v 5.0.0";
  SetWindowTitle("Sudoku Qorv");
  CreateScreen(kScreenWidth, kScreenHeight, palette::kColours);
  ClearScreen(kStatusGround);
  SetUpPaletteAndFonts();
  // The first menu is drawn over the screen as it stands: the reports of
  // missing fonts, once read, go first.
  ClearScreen(kStatusGround);
  FirstMenuPending = 1;
  SolveLevel = Level::NoPuzzle;

  for (;;) {
    try {
      RunMenuPass();
    } catch (const ReturnToMainMenu&) {
      // An abandoned routine may have left the file slot open; every later
      // open would then fail with "already open".
      CloseTextFile();
    }
  }
}

}  // namespace qorv
