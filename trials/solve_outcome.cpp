// The end of a solve: the grade of a puzzle finished by logic or by level 9,
// or the report of the solutions that the trial levels found, with paging
// through them.
#include <cstdint>
#include <string>

#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "trials/trials.h"

namespace qorv {
namespace {

// The grade of the solve by the level it reached (model/levels.h). Level 0
// counts the digits placed as the only place in a unit, level 1 the stage
// of the locked-digit search that was reached.
int16_t GradeOfThisSolve() {
  // A solve graded before a level opened counts as level 0.
  const Level level = IsSolvingLevel(SolveLevel) ? SolveLevel : Level::Zero;
  return GradeOfSolve(level, StageCount)->status;
}

void GradeLogicalSolve() {
  ClearMessage(Clear::Row39Right);
  // The main loop comes here only with a full grid; one that is not full
  // fails the check like any grid that breaks the rules.
  CheckSolution();
  if (StatusCode > 0) return;
  StatusCode = GradeOfThisSolve();
}

std::string CountText(int64_t count) { return TrimLeadingSpaces(FormatInteger(count)); }

// One comma before the last three digits and no other, as the status lines
// write the trial counter: 1,234 and 1000,000.
std::string GroupedTrialCount(int64_t count) {
  std::string text = CountText(count);
  if (text.size() > 3) text.insert(text.size() - 3, ",");
  return text;
}

// Solution `index` of the store, its test cell's digit drawn in the colour
// of trial digits.
void ShowStoredSolution(int16_t index) {
  LoadGridState(GridSource::SolutionStore, index);
  const bool has_test_cell = TestCol > 0 && TestRow > 0;
  if (has_test_cell) Grid.SetOrigin(TestCol, TestRow, kOriginTried);
  DrawGrid(1, 1, GridDraw::Everything);
  if (has_test_cell) Grid.SetOrigin(TestCol, TestRow, kOriginPlaced);
}

void PageThroughSolutions() {
  int16_t index = 1;
  for (;;) {
    if (index == 2) ClearMessage(Clear::Row40Right);
    ShowInstruction(Instruction::ShowNextOrQuit);
    if (KeyPressed == "Q") break;
    index = static_cast<int16_t>(index + 1);
    if (index > SolutionCount) index = 1;
    ShowStoredSolution(index);
    ClearMessage(Clear::Row39Right);
    MoveTextCursor(39, 42);
    SetTextColours(palette::kRed);
    PutText("Solution" + FormatInteger(index) + " " + "of" + FormatInteger(SolutionCount) + " ");
    SetTextColours(kTextColour);
  }
  MoveTextCursor(39, 34);
  SetTextColours(palette::kRed);
  PutText(SolutionsFoundText());
  SetTextColours(kTextColour);
}

void ReportTrialSolutions() {
  ClearMessage(Clear::Row40Right);
  ClearMessage(Clear::Rows42And43Left);
  ShowStatusLines(StatusLinesMode::TotalAndLevel);
  if (StatusCode > 0) return;

  ClearMessage(Clear::Row39Right);
  SetTextColours(palette::kRed);
  MoveTextCursor(39, 42);
  if (SolutionCount == 0) {
    PutText("No solution found.");
  } else {
    PutText(SolutionsFoundText());
    if (SolutionCount > 1) {
      MoveTextCursor(40, 42);
      SetTextColours(palette::kGrey);
      PutText("(first one is shown)");
      SetTextColours(kTextColour);
    }
    ShowStoredSolution(1);
  }

  if (TrialCount > 0) {
    ClearMessage(Clear::Row40Left);
    MoveTextCursor(40, 15);
    SetTextColours(palette::kGrey);
    std::string text = "(";
    text += GroupedTrialCount(TrialCount);
    text += " trials)";
    PutText(text);
    SetTextColours(kTextColour);
  }
  SetTextColours(kTextColour);

  if (SolutionCount == 0) {
    StatusCode = kStatusNoProgress;
    return;
  }
  if (SolutionCount > 1) PageThroughSolutions();
  StatusCode = GradeOfThisSolve();
}

}  // namespace

void ShowSolveOutcome() {
  if (!IsTrialLevel(SolveLevel)) {
    GradeLogicalSolve();
  } else {
    ReportTrialSolutions();
  }
}

}  // namespace qorv
