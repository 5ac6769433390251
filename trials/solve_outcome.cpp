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

constexpr int16_t kFirstTrialLevel = 10;
// A grade is the solve level plus this; levels 0 and 1 are split further by
// StageCount.
constexpr int16_t kGradeOffset = 104;

struct StageGrade {
  int16_t stage_below;  // StageCount below this value ...
  int16_t grade;        // ... gives this grade
};
// Level 0 by the number of digits placed as the only place in a unit, level 1
// by the stage of the locked-digit search that was reached.
constexpr StageGrade kLevelZeroGrades[] = {{5, 101}, {10, 102}, {INT16_MAX, 103}};
constexpr StageGrade kLevelOneGrades[] = {{3, 104}, {INT16_MAX, 105}};

template <std::size_t N>
int16_t GradeByStage(const StageGrade (&grades)[N]) {
  for (const StageGrade& g : grades) {
    if (StageCount < g.stage_below) return g.grade;
  }
  return grades[N - 1].grade;
}

void GradeLogicalSolve() {
  ClearMessage(Clear::Row39Right);
  // The main loop comes here only with a full grid; one that is not full
  // fails the check like any grid that breaks the rules.
  CheckSolution();
  if (StatusCode > 0) return;
  if (SolveLevel <= 0) {
    StatusCode = GradeByStage(kLevelZeroGrades);
  } else if (SolveLevel == 1) {
    StatusCode = GradeByStage(kLevelOneGrades);
  } else {
    StatusCode = static_cast<int16_t>(SolveLevel + kGradeOffset);
  }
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
  StatusCode = static_cast<int16_t>(SolveLevel + kGradeOffset);
}

}  // namespace

void ShowSolveOutcome() {
  if (SolveLevel < kFirstTrialLevel) {
    GradeLogicalSolve();
  } else {
    ReportTrialSolutions();
  }
}

}  // namespace qorv
