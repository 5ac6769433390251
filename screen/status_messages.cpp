// The result line on status row 39: why a puzzle stopped, the grade of a
// solved puzzle with its solutions, or the message of a numbered error, with
// the keys that fit the result.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

struct MessageEntry {
  int16_t code;
  std::string_view text;
};

// Codes 90 to 92 put the clashing digit between the two halves.
constexpr auto kMessages = std::to_array<MessageEntry>({
    {52, " Invalid Drive or Directory."},
    {64, " Invalid Drive or Directory."},
    {76, " Invalid Drive or Directory."},
    {53, " File name not found in this folder."},
    {54, " File name not found in this folder."},
    {55, " This file is already open"},
    {61, " Disk full - the file was not written."},
    {62, " Input file has insufficient records!"},
    {70, " Access denied - protected file/folder."},
    {kErrorReadOnlyDisk, " Read-only file system - nothing can be saved there."},
    {kErrorQuotaExceeded, " Disk quota exceeded - the file was not written."},
    {kErrorFileTooLarge, " File size limit reached - the file was not written."},
    {kErrorNameTooLong, " File name too long for this folder."},
    {89, " No numbers were entered."},
    {90, " already appears in this Row."},
    {91, " already appears in this Column."},
    {92, " already appears in this Box."},
    {93, " 50 solutions found (no space for more!)"},
    {94, " Extended Trials part-solved store limit reached."},
    {95, " Search stopped before a solution was found."},
    {96, " No Solution - all attempted trials failed."},
    {97, " No Solution - cell has no possible number."},
    {98, " ERROR IN SOLUTION - program failure!"},
    {99, " Request to quit this puzzle;"},
    {100, " No further progress can be made."},
});

// Grades of codes 101 to 118, after the opening and "Level ".
constexpr auto kGrades = std::to_array<std::string_view>({
    "0 (Simple).",
    "0 (Easy).",
    "0 (Fairly easy).",
    "1 (Moderate).",
    "1 (A little tricky).",
    "2 (Quite tricky).",
    "3 (Tricky).",
    "4 (Difficult)",
    "5 (Hard).",
    "6 (Very hard).",
    "7 (Fiendish).",
    "8 (Diabolical).",
    "9 (Extreme).",
    "Trials (Outrageous!)",
    "Trials (Monstrous!).",
    "Trials (Mind-blowing!).",
    "Trials (Unbelievable!).",
    "Trials (Impossible!).",
});
constexpr int16_t kFirstGrade = 101;

std::string GradeOpening() {
  return std::string(TrialSearchState == 0 ? " Puzzle solved;  " : " Solver ended;   ") + "Level ";
}

// The message of StatusCode; a code without one becomes 999.
std::string ComposeMessage() {
  const int code = StatusCode;
  if (code >= kFirstGrade && code < kFirstGrade + static_cast<int>(kGrades.size())) {
    return GradeOpening() + std::string(kGrades[static_cast<std::size_t>(code - kFirstGrade)]);
  }
  // The one folder the program creates is named when it could not be.
  if (code == kErrorFolderNameTaken) return " " + FilesFolder + " exists, but is not a folder.";
  if (code == kErrorFolderDenied) return " No permission to create the folder " + FilesFolder + ".";
  if (code == kErrorFolderNotCreated) return " The folder " + FilesFolder + " could not be created.";
  const auto* found = std::find_if(kMessages.begin(), kMessages.end(),
                                   [code](const MessageEntry& e) { return e.code == code; });
  if (found == kMessages.end()) {
    std::string message = " General error - code " + FormatInteger(StatusCode) + std::string(30, ' ');
    StatusCode = kStatusGeneralError;
    return message;
  }
  if (code >= kStatusRowClash && code <= kStatusBoxClash) return " Digit " + KeyPressed + std::string(found->text);
  return std::string(found->text);
}

std::string SolutionCountText() {
  std::string text = TrialSearchState > 0 ? " At least" : "";
  text += FormatInteger(SolutionCount) + " solution";
  text += SolutionCount > 1 ? "s." : ".";
  return text;
}

}  // namespace

void ShowStatusMessage() {
  SetTextColours(std::nullopt, kStatusGround);
  const bool graded = StatusCode >= 101 && StatusCode <= 119;
  if (graded) ClearMessage(Clear::StatusRows);
  const std::string message = ComposeMessage();

  ClearMessage(Clear::Rows42And43);
  ClearMessage(Clear::Row39);
  if (StatusCode == kStatusFiftySolutions) ClearMessage(Clear::Row40Right);
  SetTextColours(std::nullopt, kStatusGround);

  if (StatusCode == kStatusQuit) {
    if (SolveLevel >= 0) ShowStatusLines(StatusLinesMode::Everything);
    At(39, 45);
    SetTextColours(palette::kRed);
    PutText(message);
    ClearMessage(Clear::Rows42And43);
    ShowInstruction(Instruction::PressKeyToReturn);
    return;
  }

  At(39, 2);
  SetTextColours(palette::kRed);
  PutText(message);
  if (StatusCode >= 114 && StatusCode <= 118 && SolutionCount > 0) PutText(SolutionCountText());
  ClearMessage(Clear::Row40Right);
  SetTextColours(kTextColour);

  if (StatusCode >= kStatusTrialsFailed && StatusCode <= kStatusNotASolution) PlayAlertTone();
  ShowInstruction(StatusCode >= 100 && StatusCode <= 200 ? Instruction::SaveResultsOrQuit
                                                      : Instruction::PressKeyToContinue);

  if (SolveLevel < 0) {
    ClearMessage(Clear::Row39Left);
  } else {
    ClearMessage(Clear::Row40);
    ShowStatusLines(StatusLinesMode::Everything);
    if (StatusCode == kStatusFiftySolutions) {
      ClearMessage(Clear::StatusRows);
      ClearMessage(Clear::InstructionRows);
    }
  }
}

}  // namespace qorv
