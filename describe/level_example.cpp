// One level's method shown on that level's example position from the
// description file: the method runs once in example mode, which stops it
// after its first shown step, and the example's captions explain the step.
#include <array>
#include <cstdint>
#include <string>

#include "describe/describe.h"
#include "logic/logic.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "trials/trials.h"

namespace qorv {
namespace {

constexpr int kCaptionLines = 3;

// The caption panel below the grid.
constexpr int16_t kPanelLeft = 4;
constexpr int16_t kPanelTop = 634;
constexpr int16_t kPanelRight = 815;
constexpr int16_t kPanelBottom = 695;

// The level-1 example's first locked-digit step concerns candidate 2 of
// E2, E7 and E8; those candidates are shown again and boxed in amber.
struct MarkedCandidate {
  int16_t row;
  int16_t text_row;
};
constexpr int16_t kMarkedColumn = 5;
constexpr int16_t kMarkedDigit = 2;
constexpr int16_t kMarkedTextColumn = 41;
constexpr std::array<MarkedCandidate, 3> kLevelOneMarks{{{2, 7}, {7, 27}, {8, 31}}};

void MarkLockedDigitCells() {
  SetTextColours(kTextColour, kGroundColour);
  for (const MarkedCandidate& mark : kLevelOneMarks) {
    MoveTextCursor(mark.text_row, kMarkedTextColumn);
    PutText(std::to_string(kMarkedDigit), true);
    MarkCandidate(kMarkedColumn, mark.row, kMarkedDigit, MarkStyle::Amber);
  }
}

// The level's method, run once.
void RunLevelMethod(Level level) {
  switch (level) {
    case Level::Zero:
      RunMethod(Method::DigitsAppearingOnce);
      PassChanged = 0;
      break;
    case Level::One:
      RunMethod(Method::LockedDigits);
      MarkLockedDigitCells();
      break;
    case Level::ForcedValues: RunForcedValuesLevel(); break;
    default: RunMethod(MethodOf(level)); break;
  }
}

void ShowCaptionPanel(Level level) {
  FillBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kGroundColour);
  DrawBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kLabelColour);
  ShowInstruction(Instruction::ExampleHeading);
  for (int n = 1; n <= kCaptionLines; ++n) {
    StepMessage = TrialStore1(ExampleCaptionEntry(NumberOf(level), n));
    MoveTextCursor(static_cast<int16_t>(40 + n), 2);
    SetTextColours(kTextColour, kGroundColour);
    PutText(StepMessage);
  }
}

}  // namespace

void ShowLevelExample() {
  const Level level = SolveLevel;
  ExampleMode = "Y";
  PauseSetting = Pause::WithinLevel;
  IterateLevel = MethodOf(level);

  StepMessage = TrialStore1(ExampleKeyEntry(NumberOf(level)));
  if (StepMessage.empty()) {
    ClearMessage(Clear::InstructionRows);
    ShowInstruction(Instruction::MissingExampleData);
    ShowInstruction(Instruction::PressKeyOnStatusGround);
    return;
  }

  ClearScreen();
  // Each example is a puzzle of its own.
  NewPuzzleBegins();
  LoadGridState(GridSource::StepMessage, 1);
  DrawFrame(1, 1, Frame::EmptyGridWithBar);
  DrawGrid(1, 1, GridDraw::Everything);
  StepMessage = "";

  RunLevelMethod(level);

  ClearMessage(Clear::Row39Left);
  ClearMessage(Clear::Row40Left);
  ShowCaptionPanel(level);

  StepMessage = "";
  ShowInstruction(Instruction::PressKeyOnGround);

  SetTextColours(kTextColour, kStatusGround);
  ExampleMode = "";
  StatusCode = 0;
  KeyPressed = "";
  SolveLevel = Level::NoPuzzle;
  PassChanged = 0;
  PauseSetting = Pause::WithinLevel;
}

}  // namespace qorv
