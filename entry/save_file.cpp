// Saving puzzles, part-solved puzzles and solutions into the files folder,
// and the checks on the folder and on the named file.
#include <array>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "entry/file_dialog.h"
#include "model/cells.h"
#include "model/levels.h"
#include "model/positions.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/print.h"
#include "screen/screen.h"

namespace qorv {

namespace {

// Whether the user agreed, at the name just checked, to overwrite the file
// there. A file that was not there then is never replaced without asking.
ExistingFile g_existing_file = ExistingFile::Keep;

struct SaveKindInfo {
  const char* extension;
  const char* heading;
};
// Indexed by SaveKind 0..3.
constexpr std::array<SaveKindInfo, 4> kSaveKinds = {{
    {"sud", " puzzle as a new file."},
    {"txt", " solution(s) as a text file."},
    {"sud", " part completed puzzle as a new file."},
    {"txt", " as an example."},
}};

// One row of a puzzle as the files hold it: nine cells joined by ",", an
// empty cell written as `empty`.
template <typename CellValue>
std::string RowLine(int16_t row, CellValue value, char empty) {
  std::string line;
  for (int16_t col = 1; col <= 9; ++col) {
    if (col > 1) line += ',';
    const int16_t v = value(col, row);
    line += v > 0 ? TrimLeadingSpaces(FormatInteger(v)) : std::string(1, empty);
  }
  return line;
}

// The new content of a file, written beside it and put in its place only once
// complete, so that a save that fails part way leaves the old file as it was
// and nothing of the new one. Writing stops at the first line that fails: the
// error routine has then said why (a full disk, a protected folder) and
// StatusCode holds the number. A writer that ends without its commit (a failed
// line, or an error that abandons the save for the main menu) takes its new
// file with it.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path) {
    OpenTextFile(path, FileMode::Replace);
    open_ = StatusCode == 0;
    failed_ = !open_;
  }
  ~FileWriter() {
    if (open_) CloseTextFile();
  }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Write(std::string_view line) {
    if (failed_) return false;
    WriteTextLine(line);
    if (StatusCode != 0) failed_ = true;
    return !failed_;
  }
  bool Failed() const { return failed_; }
  // FileAppeared keeps the new file for another commit; the writer's end
  // removes it if none comes.
  CommitResult Commit(ExistingFile existing) {
    if (failed_) return CommitResult::Failed;
    open_ = false;
    const CommitResult result = CommitTextFile(existing);
    open_ = result == CommitResult::FileAppeared;
    failed_ = result == CommitResult::Failed;
    return result;
  }

 private:
  bool open_ = false;
  bool failed_ = false;
};

void WritePuzzleLines(FileWriter& file, SaveKind kind) {
  for (int16_t row = 1; row <= 9; ++row) {
    if (kind == SaveKind::PartSolved) {
      file.Write(RowLine(row, [](int16_t c, int16_t r) { return Grid(c, r, kValueLayer); }, ' '));
    } else {
      file.Write(RowLine(row, [](int16_t c, int16_t r) { return LastPuzzle(c, r); }, ' '));
    }
  }
}

void WriteSolutionBlocks(FileWriter& file) {
  const int16_t blocks = SolutionCount > 0 ? SolutionCount : 1;
  for (int16_t n = 1; n <= blocks && !file.Failed(); ++n) {
    // With no stored solution the one block shows the grid as the result
    // left it, which is a solution only when it is full and keeps the rules.
    if (SolutionCount > 0) LoadGridState(GridSource::SolutionStore, n);
    file.Write(SolutionCount > 0 || GridHoldsSolution() ? "Solution" + FormatInteger(n) + ":"
                                                        : std::string("Part-solved grid:"));
    for (int16_t row = 1; row <= 9; ++row) {
      file.Write(RowLine(row, [](int16_t c, int16_t r) { return Grid(c, r, kValueLayer); }, '0'));
    }
  }
}

// The last line of a solutions file: a search that did not finish says what
// became of it in the words of the result line it ended with, `shown_status`;
// a grade there names the solutions found. A complete search adds nothing.
std::string ClosingLine(int16_t shown_status) {
  if (TrialSearchState == SearchState::AllTried) return "";
  if (GradeOfStatus(shown_status) != nullptr) return SolutionsFoundText();
  return TrimLeadingSpaces(std::string(StatusMessageText(shown_status)));
}

// The question for a name that a file already has, at the cursor; true on Y.
bool AskToOverwrite() {
  PutText("File already exists.  Overwrite it? ");
  ShowInstruction(Instruction::YesOrNo);
  return KeyPressed != "N";
}

// The question as the dialog asks it for the name just typed, on a line of
// its own; the dialog ends that line once more after it.
bool OverwriteAgreed() {
  EndLine();
  const bool agreed = AskToOverwrite();
  EndLine();
  return agreed;
}

enum class SaveOutcome {
  Saved,
  Failed,          // the error routine has said why and StatusCode holds the number
  OverwriteRefused,
};

// Writes the file of `kind` as `path`; a solutions file ends with
// `closing_line` unless that is "".
SaveOutcome WriteSaveFile(SaveKind kind, const std::string& path, const std::string& closing_line) {
  FileWriter file(path);
  if (file.Failed()) return SaveOutcome::Failed;
  if (kind == SaveKind::Example) {
    file.Write(StepMessage);
  } else {
    if (kind == SaveKind::Solutions) file.Write("Original Puzzle:");
    WritePuzzleLines(file, kind);
    if (kind == SaveKind::Solutions) {
      WriteSolutionBlocks(file);
      if (!closing_line.empty()) file.Write(closing_line);
    }
  }
  CommitResult result = file.Commit(g_existing_file);
  if (result == CommitResult::FileAppeared) {
    // Someone put a file under the name after it was checked: the user is
    // asked, as for a file that was there from the start and on the same
    // row. The dialog has ended the line after the name already, which
    // stands for the line end before the question; both line ends that
    // follow the question there follow it here.
    const bool agreed = AskToOverwrite();
    EndLine();
    EndLine();
    if (!agreed) return SaveOutcome::OverwriteRefused;
    result = file.Commit(ExistingFile::Replace);
  }
  return result == CommitResult::Done ? SaveOutcome::Saved : SaveOutcome::Failed;
}

// Asks for names until one can be tried (kStatusCarryOn, `PuzzleFileName`
// holding it), the user leaves with an empty line (kStatusQuit) or declines
// the missing folder (kStatusDialogStopped). A name refused for overwriting gives `PuzzleFileName`
// back `name_before`.
void AskForSaveName(const std::string& extension, const std::string& name_before) {
  do {
    StatusCode = 0;
    CheckFileAccess(FileCheckMode::FolderForSave);
    if (StatusCode == kStatusDialogStopped) break;

    PutColoured("Name of the " + ToUpperCase(extension) + " file to save?  (.", kTextColour);
    PutColoured(extension, palette::kGreen);
    PutColoured(" will be added automatically)", kTextColour);
    EndLine();
    PutColoured("   - ", kTextColour);
    PutColoured("Press [ENTER]", palette::kRed);
    PutColoured(" to abandon the save.", kTextColour);
    EndLine();
    SetTextColours(palette::kGreen);
    EndLine();
    PutText("=> ");
    const std::string typed = entry::ReadTypedName();
    if (typed.empty()) {
      StatusCode = kStatusQuit;
      break;
    }
    PuzzleFileName = entry::WithExtension(typed, extension);
    CheckFileAccess(FileCheckMode::FileToSave);
    if (StatusCode == kStatusDialogStopped) PuzzleFileName = name_before;
    EndLine();
  } while (StatusCode != 0);
}

void RedrawAfterSave(SaveKind kind) {
  ClearScreen();
  DrawFrame(1, 1, Frame::EmptyGridWithBar);
  if (PuzzleModified == 0) {
    DrawGrid(1, 1, GridDraw::Everything);
    ShowStatusLines(kind == SaveKind::Puzzle ? StatusLinesMode::CandidateTotal : StatusLinesMode::Everything);
  } else {
    DrawGrid(1, 1, GridDraw::ValuesOnly);
  }
}

}  // namespace

void SavePuzzleFile(SaveKind kind) {
  const auto number = static_cast<int16_t>(kind);
  if (number < 0 || number >= static_cast<int16_t>(kSaveKinds.size())) return;
  const SaveKindInfo& info = kSaveKinds[static_cast<std::size_t>(number)];
  // The result line that offered the save still holds its status here.
  const std::string closing_line = kind == SaveKind::Solutions ? ClosingLine(StatusCode) : "";
  StatusCode = 0;

  if (kind == SaveKind::Puzzle) ShowInstruction(Instruction::SaveThisPuzzle);
  if (KeyPressed == "S") KeyPressed = "Y";
  if (KeyPressed != "Y") return;
  const std::string extension = info.extension;

  ShowTitle();
  MoveTextCursor(5, 1);
  PutColoured("Save the ", kTextColour);
  PutColoured(PuzzleFileName.empty() ? std::string("unnamed") : PuzzleFileName, palette::kBlue);
  PutColoured(info.heading, kTextColour);
  EndLine();
  EndLine();

  {
    // Afterwards the puzzle keeps its own name; an unnamed one takes the name
    // it was saved under, an example always the typed one.
    entry::PuzzleNameGuard name;
    for (;;) {
      AskForSaveName(extension, name.Before());
      if (StatusCode != 0) {
        // The folder was not wanted, or the user left with an empty name.
        StatusCode = 0;
        break;
      }
      const int16_t row = CursorRow();
      // A files folder that could not be created is offered again before
      // anything is written into it.
      if (PathIsFolder(FilesFolder) != -1) continue;
      const SaveOutcome outcome = WriteSaveFile(kind, entry::PathInFilesFolder(PuzzleFileName), closing_line);
      if (outcome == SaveOutcome::OverwriteRefused) {
        PuzzleFileName = name.Before();
        continue;
      }
      if (outcome == SaveOutcome::Saved) {
        name.Settle(kind == SaveKind::Example || name.Before().empty() ? PuzzleFileName : name.Before());
        if (kind == SaveKind::Example) return;
        PutColoured("File has been saved...", palette::kLightBlue);
        EndLine();
        SetTextColours(kTextColour);
        ShowInstruction(Instruction::PressKeyOnStatusGround);
        break;
      }
      // Nothing was saved and nothing is lost: the error routine has said
      // why (during a solve it also redrew the status lines), and another
      // name, or an empty one, may be given below the lines shown so far.
      StatusCode = 0;
      entry::ResumeDialogAt(row);
    }
  }
  if (kind != SaveKind::Solutions) RedrawAfterSave(kind);
}

void CheckFileAccess(FileCheckMode mode) {
  StatusCode = 0;
  if (mode == FileCheckMode::FolderForLoad || mode == FileCheckMode::FolderForSave) {
    if (PathIsFolder(FilesFolder) == -1) return;
    SetTextColours(palette::kRed);
    EndLine();
    PutText("Files folder ");
    PutColoured(FilesFolder, palette::kBlue);
    if (PathIsFile(FilesFolder) == -1 || PathIsLink(FilesFolder) == -1) {
      // Something else holds the folder's name (a link even to nothing): it
      // cannot be created, and nothing can be saved or loaded until that is
      // moved away.
      PutColoured(" exists, but is not a folder.", palette::kRed);
      SetTextColours(kTextColour);
      StatusCode = kStatusDialogStopped;
      ShowInstruction(Instruction::PressKeyToContinue);
      return;
    }
    PutColoured(" does not exist.", palette::kRed);
    SetTextColours(kTextColour);
    if (mode == FileCheckMode::FolderForLoad) {
      PutText("  Key in and Save a new puzzle to create it.");
      StatusCode = kStatusDialogStopped;
      ShowInstruction(Instruction::PressKeyToContinue);
      return;
    }
    PutText("  Create it? ");
    ShowInstruction(Instruction::YesOrNo);
    if (KeyPressed == "N") {
      StatusCode = kStatusDialogStopped;
      return;
    }
    CreateFolder(FilesFolder);
    if (StatusCode >= 1) {
      // The error routine has said why and waited for a key. Asking for a
      // name could only bring the same question back, so the dialog ends.
      StatusCode = kStatusDialogStopped;
      return;
    }
    EndLine();
    PutText("Files folder has been created.");
    EndLine();
    EndLine();
    return;
  }
  if (mode != FileCheckMode::FileToLoad && mode != FileCheckMode::FileToSave) return;

  g_existing_file = ExistingFile::Keep;
  std::string path = entry::PathInFilesFolder(PuzzleFileName);
  std::string refusal =
      entry::RefusalOfName(PuzzleFileName, mode == FileCheckMode::FileToSave ? entry::NameUse::Save : entry::NameUse::Load);
  bool exists = refusal.empty() && PathIsFile(path) == -1;
  if (refusal.empty() && !exists && mode == FileCheckMode::FileToLoad && PathIsFolder(path) != -1) {
    // A name typed in another case finds its file, as names match in the
    // listing and on the desktop the program comes from.
    std::string found = FileNameIgnoringCase(FilesFolder, PuzzleFileName);
    if (!found.empty()) {
      PuzzleFileName = std::move(found);
      path = entry::PathInFilesFolder(PuzzleFileName);
      exists = true;
    }
  }
  // A files folder that may not be searched hides whether the file is there:
  // a load tries it, and the opening says why it fails, rather than "not
  // found"; a save finds out the same way.
  const bool hidden = refusal.empty() && !exists && PathIsDenied(path) == -1;
  if (hidden && mode == FileCheckMode::FileToLoad) exists = true;
  if (refusal.empty() && !hidden) {
    if (mode == FileCheckMode::FileToSave && PathIsLink(path) == -1) {
      refusal = entry::kNameIsALinkText;
    } else if (PathIsFolder(path) == -1) {
      refusal = entry::kNameIsAFolderText;
    } else if (exists && PathIsPlainFile(path) != -1) {
      refusal = entry::kNameIsNoPlainFileText;
    }
  }
  if (!refusal.empty()) {
    // A name that could reach outside the files folder names no file of the
    // folder, and one that is no plain file can be neither read nor
    // written: the user is told why, once, and asked again.
    SetTextColours(palette::kRed);
    EndLine();
    PutText(refusal);
    SetTextColours(kTextColour);
    PutText("  Try another name.");
    EndLine();
    StatusCode = kStatusDialogStopped;
    return;
  }
  if (exists && mode == FileCheckMode::FileToSave) {
    if (OverwriteAgreed()) {
      g_existing_file = ExistingFile::Replace;
    } else {
      StatusCode = kStatusDialogStopped;
    }
  } else if (!exists && mode == FileCheckMode::FileToLoad) {
    SetTextColours(palette::kRed);
    EndLine();
    PutText(" File ");
    PutColoured(path, palette::kBlue);
    PutColoured(" not found", palette::kRed);
    PutColoured(".  Try another name, or ", kTextColour);
    PutColoured("[ENTER]", palette::kBlue);
    PutColoured(" to return.", kTextColour);
    EndLine();
    StatusCode = kStatusDialogStopped;
  }
}

void SavePositionAsExample() {
  StepMessage = ComposePositionKey();
  KeyPressed = "S";
  SavePuzzleFile(SaveKind::Example);
  StepMessage.clear();
  KeyPressed.clear();
}

}  // namespace qorv
