// The status rows 39 and 40 (level, method, candidates left, tests, trials
// and solutions), one solving step shown with its frames and message, and the
// title block of a fresh screen.
#include <string>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// Five characters of LevelNames for -1..10, eight of TrialLevelNames for
// 11..14; nothing for a level that has no name.
std::string LevelName(int level) {
  auto slice = [](const std::string& names, int start, int length) {
    if (start < 1 || static_cast<std::size_t>(start) > names.size()) return std::string();
    return names.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
  };
  if (level >= -1 && level <= 10) return slice(LevelNames, 5 * level + 6, 5);
  if (level >= 11 && level <= 14) return slice(TrialLevelNames, 8 * level - 87, 8);
  return {};
}

// "12,345": one comma before the last three digits.
std::string TrialCountText() {
  std::string text = TrimTrailingSpaces(TrimLeadingSpaces(FormatInteger(TrialCount)));
  if (text.size() > 3) text.insert(text.size() - 3, ",");
  return text;
}

void ShowCandidateTotal() {
  if (PauseSetting >= pause::kAtSolution) return;
  if (FilledCount == 81 || SolutionCount == 1) {
    ClearMessage(Clear::Row40Possibles);
  } else if (SolveLevel < 9) {
    ClearMessage(Clear::Row40Possibles);
    At(40, 25);
    SetTextColours(kLabelColour, kStatusGround);
    PutText("Possibles:" + FormatInteger(CandidateTotal) + " ");
  }
}

void ShowLevelLine() {
  At(39, 2);
  SetTextColours(palette::kBlue, kStatusGround);
  PutText("Solve Level: ");
  SetTextColours(SolveLevel < 0 ? palette::kLightBlue : palette::kRed);
  PutText(LevelName(SolveLevel));
  if (PauseSetting == pause::kInIteration) {
    At(39, 21);
    SetTextColours(palette::kBlue);
    PutText("Iterate Level: ");
    if (IterateLevel < SolveLevel) {
      SetTextColours(palette::kRed);
      PutText(LevelName(IterateLevel));
    } else if (SolveLevel < 9) {
      PutText("     ");
    }
  }
  SetTextColours(kTextColour);
}

// The options, the cell tests, and at the trial levels the solutions and trials.
void ShowFullStatus() {
  if (StepsShown()) {
    ClearMessage(Clear::Rows42And43Left);
    ShowInstruction(Instruction::PauseOrQuit);
  }
  if (SolveLevel == -1) return;
  if (SolveLevel == 9 && TrialCount > 0) {
    At(40, 25);
    SetTextColours(kLabelColour);
    PutText("Cell test" + FormatInteger(TrialCount) + " ");
    SetTextColours(kTextColour);
  }
  if (SolveLevel > 9) {
    At(40, 42);
    SetTextColours(palette::kRed);
    std::string solutions = SolutionCount == 0 ? " No " : FormatInteger(SolutionCount) + " ";
    solutions += "solution";
    if (SolutionCount == 1) solutions += ".";
    if (SolutionCount > 1) solutions += "s.";
    PutText(solutions);
    ClearMessage(Clear::Row40Notice);
    if (TrialCount > 0) {
      At(40, 25);
      SetTextColours(kLabelColour);
      PutText("Trial: " + TrialCountText());
    } else {
      ClearMessage(Clear::Row39);
    }
  }
}

}  // namespace

void ShowStatusLines(StatusLinesMode& mode) {
  if (mode == StatusLinesMode::TotalAndLevelTenthFull && TrialCount % 10 == 0) mode = StatusLinesMode::Everything;
  ShowCandidateTotal();
  if (mode != StatusLinesMode::CandidateTotal) ShowLevelLine();
  if (mode == StatusLinesMode::Everything) ShowFullStatus();
  SetTextColours(kTextColour);
}

void ShowStep(StepMode mode) {
  if (mode == StepMode::OrangeWaitClear || mode == StepMode::BlueWaitClear || mode == StepMode::OrangeWait) {
    const Frame colour = mode == StepMode::BlueWaitClear ? Frame::Blue : Frame::Orange;
    for (int k = 1; k <= StepCells(0, 0); ++k) DrawFrame(StepCells(k, 1), StepCells(k, 2), colour);
    if (!StepMessage.empty()) {
      At(39, 43);
      PutText(StepMessage);
      DrawFrame(0, 0, Frame::Blue);
    }
    if (ExampleMode == "Y") return;
    if (SolveLevel < 10) ShowStatusLines(StatusLinesMode::Everything);
    ShowInstruction(Instruction::PressKeyToContinue);
  }
  if (mode == StepMode::OrangeWaitClear || mode == StepMode::BlueWaitClear || mode == StepMode::ClearOnly) {
    DrawFrame(1, 1, Frame::EraseAllFrames);
    if (!StepMessage.empty()) {
      StepMessage.clear();
      DrawFrame(0, 0, Frame::ClearInside);
    }
    StepCells.Erase();
  }
}

void ShowTitle() {
  SelectFont(MainFont > 0 ? MainFont : kBuiltInFont);
  if (FirstMenuPending == 0) ClearScreen(kStatusGround);
  TextScreenShown = 1;
  At(2, 74);
  SetTextColours(palette::kGrey, kStatusGround);
  PutText(VersionText, true);
  SetTextColours(palette::kBlue);
  At(2, 35);
  PutText("SUDOKU QORV");
  At(3, 35);
  PutText("~~~~~~~~~~~");
  SetTextColours(kTextColour);
}

}  // namespace qorv
