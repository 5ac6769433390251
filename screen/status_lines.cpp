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

// The level's name from the list the level table gives it: five characters
// a level in LevelNames, from level NotSolved on, and eight a level in
// TrialLevelNames, from level Eleven on; nothing for a level without a name.
std::string LevelName(Level level) {
  // Cuts the index-th fixed-width name from the packed list. For example, index 2 with length 5
  // takes characters 10 to 14; a negative index or a start past the end gives "".
  auto slice = [](const std::string& names, int index, std::size_t length) {
    const std::size_t start = static_cast<std::size_t>(index) * length;
    if (index < 0 || start >= names.size()) return std::string();
    return names.substr(start, length);
  };
  // Each list is indexed from its first level, so NotSolved is the first short name and Eleven is
  // the first trial name.
  switch (EntryOf(level).names) {
    case LevelNameList::Short: return slice(LevelNames, NumberOf(level) - NumberOf(Level::NotSolved), 5);
    case LevelNameList::Trial: return slice(TrialLevelNames, NumberOf(level) - NumberOf(Level::Eleven), 8);
    case LevelNameList::None: break;
  }
  return {};
}

std::string MethodName(Method method) { return LevelName(LevelOf(method)); }

// "12,345": one comma before the last three digits.
std::string TrialCountText() {
  // FormatInteger's padding is trimmed first so the comma position counts digits only. For
  // example, "12345" has size 5, so the comma goes in at 2, giving "12,345".
  std::string text = TrimTrailingSpaces(TrimLeadingSpaces(FormatInteger(TrialCount)));
  if (text.size() > 3) text.insert(text.size() - 3, ",");
  return text;
}

void ShowCandidateTotal() {
  if (JumpsToSolution(PauseSetting)) return;
  // A full grid or a single solution only clears the count. Before the forced-values level it is
  // redrawn. Otherwise row 40 is left as it is.
  if (FilledCount == 81 || SolutionCount == 1) {
    ClearMessage(Clear::Row40Possibles);
  } else if (IsBeforeForcedValues(SolveLevel)) {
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
  // Only the background was set above, so the level name keeps the status ground behind it.
  SetTextColours(IsSolvingLevel(SolveLevel) ? palette::kRed : palette::kLightBlue);
  PutText(LevelName(SolveLevel));
  if (IterateLevelShown(PauseSetting)) {
    At(39, 21);
    SetTextColours(palette::kBlue);
    PutText("Iterate Level: ");
    // The method is shown only when its level is below the solve level. Otherwise, before forced
    // values, five blanks cover a five-character name left from an earlier pass.
    if (LevelOf(IterateLevel) < SolveLevel) {
      SetTextColours(palette::kRed);
      PutText(MethodName(IterateLevel));
    } else if (IsBeforeForcedValues(SolveLevel)) {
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
  // NotSolved still gets the instruction above but no counts.
  if (SolveLevel == Level::NotSolved) return;
  // At ForcedValues TrialCount is shown as the cell-test count, at the same column 25 that
  // Possibles and Trial use.
  if (SolveLevel == Level::ForcedValues && TrialCount > 0) {
    At(40, 25);
    SetTextColours(kLabelColour);
    PutText("Cell test" + FormatInteger(TrialCount) + " ");
    SetTextColours(kTextColour);
  }
  if (IsTrialLevel(SolveLevel)) {
    At(40, 42);
    SetTextColours(palette::kRed);
    // With 0 this reads " No solution", with 1 it reads " 1 solution.", and with 3 it reads " 3
    // solutions.".
    std::string solutions = SolutionCount == 0 ? " No " : FormatInteger(SolutionCount) + " ";
    solutions += "solution";
    if (SolutionCount == 1) solutions += ".";
    if (SolutionCount > 1) solutions += "s.";
    PutText(solutions);
    ClearMessage(Clear::Row40Notice);
    // A zero trial count clears row 39 instead of printing a count.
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
  // Because `mode` is a reference, the caller also sees Everything, which happens when TrialCount
  // is 0, 10, 20 and so on.
  if (mode == StatusLinesMode::TotalAndLevelTenthFull && TrialCount % 10 == 0) mode = StatusLinesMode::Everything;
  ShowCandidateTotal();
  // CandidateTotal mode draws the total alone.
  if (mode != StatusLinesMode::CandidateTotal) ShowLevelLine();
  if (mode == StatusLinesMode::Everything) ShowFullStatus();
  SetTextColours(kTextColour);
}

void ShowStep(StepMode mode) {
  if (mode == StepMode::OrangeWaitClear || mode == StepMode::BlueWaitClear || mode == StepMode::OrangeWait) {
    const Frame colour = mode == StepMode::BlueWaitClear ? Frame::Blue : Frame::Orange;
    // StepCells(0, 0) holds the cell count, and StepCells(k, 1) and StepCells(k, 2) hold the
    // column and row of cell k.
    for (int k = 1; k <= StepCells(0, 0); ++k) DrawFrame(StepCells(k, 1), StepCells(k, 2), colour);
    if (!StepMessage.empty()) {
      At(39, 43);
      PutText(StepMessage);
      DrawFrame(0, 0, Frame::Blue);
    }
    // In example mode this returns before the clearing below as well, so the frames and message
    // stay drawn.
    if (ExampleMode == "Y") return;
    if (!IsTrialLevel(SolveLevel)) ShowStatusLines(StatusLinesMode::Everything);
    ShowInstruction(Instruction::PressKeyToContinue);
  }
  // OrangeWait only draws, ClearOnly only erases, and the two WaitClear modes draw and then erase.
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
  // A MainFont of zero or less falls back to the built-in font.
  SelectFont(MainFont > 0 ? MainFont : kBuiltInFont);
  // While FirstMenuPending is set, the screen is not cleared.
  if (FirstMenuPending == 0) ClearScreen(kStatusGround);
  TextScreenShown = 1;
  At(2, 74);
  SetTextColours(palette::kGrey, kStatusGround);
  // The version text ends its line, so later text starts on a fresh line until At moves the
  // cursor.
  PutText(VersionText, true);
  SetTextColours(palette::kBlue);
  At(2, 35);
  PutText("SUDOKU QORV");
  At(3, 35);
  PutText("~~~~~~~~~~~");
  SetTextColours(kTextColour);
}

}  // namespace qorv
