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

// The clashes (kClashCodes) put the clashing digit between the two halves.
constexpr auto kMessages = std::to_array<MessageEntry>({
    {kErrorBadFileNumber, " Invalid Drive or Directory."},
    {kErrorBadFileName, " Invalid Drive or Directory."},
    {kErrorPathNotFound, " Invalid Drive or Directory."},
    {kErrorFileNotFound, " File name not found in this folder."},
    {kErrorBadFileMode, " File name not found in this folder."},
    {kErrorFileAlreadyOpen, " This file is already open"},
    {kErrorDiskFull, " Disk full - the file was not written."},
    {kErrorPastEndOfFile, " Input file has insufficient records!"},
    {kErrorPermissionDenied, " Access denied - protected file/folder."},
    {kErrorReadOnlyDisk, " Read-only file system - nothing can be saved there."},
    {kErrorQuotaExceeded, " Disk quota exceeded - the file was not written."},
    {kErrorFileTooLarge, " File size limit reached - the file was not written."},
    {kErrorNameTooLong, " File name too long for this folder."},
    {kErrorDiskWrite, " Disk write error - the file was not written."},
    {kStatusFileWithoutDigits, " The file holds no digit - nothing was loaded."},
    {kStatusNoDigits, " No numbers were entered."},
    {kStatusRowClash, " already appears in this Row."},
    {kStatusColumnClash, " already appears in this Column."},
    {kStatusBoxClash, " already appears in this Box."},
    {kStatusFiftySolutions, " 50 solutions found (no space for more!)"},
    {kStatusStoreFull, " Extended Trials part-solved store limit reached."},
    {kStatusTrialsStopped, " Search stopped before a solution was found."},
    {kStatusTrialsFailed, " No Solution - all attempted trials failed."},
    {kStatusDeadCell, " No Solution - cell has no possible number."},
    {kStatusNotASolution, " ERROR IN SOLUTION - program failure!"},
    {kStatusQuit, " Request to quit this puzzle;"},
    {kStatusNoProgress, " No further progress can be made."},
});

// The clashes of a digit entered, whose message names the digit.
constexpr std::array<int16_t, 3> kClashCodes{kStatusRowClash, kStatusColumnClash, kStatusBoxClash};
// The failures that sound the alert tone.
constexpr std::array<int16_t, 3> kToneCodes{kStatusTrialsFailed, kStatusDeadCell, kStatusNotASolution};

bool Among(const std::array<int16_t, 3>& codes, int16_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string GradeOpening() {
  return std::string(TrialSearchState == SearchState::AllTried ? " Puzzle solved;  " : " Solver ended;   ") + "Level ";
}

// The message of StatusCode; a code without one becomes kStatusGeneralError.
std::string ComposeMessage() {
  const int16_t code = StatusCode;
  if (const Grade* grade = GradeOfStatus(code)) return GradeOpening() + std::string(grade->words);
  // The one folder the program creates is named when it could not be.
  if (code == kErrorFolderNameTaken) return " " + FilesFolder + " exists, but is not a folder.";
  if (code == kErrorFolderDenied) return " No permission to create the folder " + FilesFolder + ".";
  if (code == kErrorFolderNotCreated) return " The folder " + FilesFolder + " could not be created.";
  const std::string_view text = StatusMessageText(code);
  if (text.empty()) {
    std::string message = " General error - code " + FormatInteger(StatusCode) + std::string(30, ' ');
    StatusCode = kStatusGeneralError;
    return message;
  }
  if (Among(kClashCodes, code)) return " Digit " + KeyPressed + std::string(text);
  return std::string(text);
}

std::string SolutionCountText() {
  std::string text = TrialSearchState != SearchState::AllTried ? " At least" : "";
  text += FormatInteger(SolutionCount) + " solution";
  text += SolutionCount > 1 ? "s." : ".";
  return text;
}

}  // namespace

std::string_view StatusMessageText(int16_t code) {
  const auto* found = std::find_if(kMessages.begin(), kMessages.end(),
                                   [code](const MessageEntry& e) { return e.code == code; });
  return found == kMessages.end() ? std::string_view() : found->text;
}

void ShowStatusMessage() {
  SetTextColours(std::nullopt, kStatusGround);
  // The code just after the last grade has its status rows blanked too, then
  // shows as a general error.
  const bool graded = GradeOfStatus(StatusCode) != nullptr || StatusCode == kGrades.back().status + 1;
  if (graded) ClearMessage(Clear::StatusRows);
  const std::string message = ComposeMessage();

  ClearMessage(Clear::Rows42And43);
  ClearMessage(Clear::Row39);
  if (StatusCode == kStatusFiftySolutions) ClearMessage(Clear::Row40Right);
  SetTextColours(std::nullopt, kStatusGround);

  if (StatusCode == kStatusQuit) {
    if (IsSolvingLevel(SolveLevel)) ShowStatusLines(StatusLinesMode::Everything);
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
  // A grade of the trial levels names the solutions found.
  const Grade* grade = GradeOfStatus(StatusCode);
  if (grade != nullptr && IsTrialLevel(grade->level) && SolutionCount > 0) PutText(SolutionCountText());
  ClearMessage(Clear::Row40Right);
  SetTextColours(kTextColour);

  if (Among(kToneCodes, StatusCode)) PlayAlertTone();
  // The end of a solve, graded or not, offers to save its results.
  const bool solve_ended = StatusCode == kStatusNoProgress || grade != nullptr;
  ShowInstruction(solve_ended ? Instruction::SaveResultsOrQuit : Instruction::PressKeyToContinue);

  if (!IsSolvingLevel(SolveLevel)) {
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
