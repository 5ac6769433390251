// Loading a puzzle file from the files folder, with a listing of the folder.
#include <optional>
#include <string>

#include "entry/entry.h"
#include "entry/file_dialog.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/print.h"
#include "screen/screen.h"

namespace qorv {

namespace {


constexpr const char* kListingFile = "templist.txt";

// The star that stands on the first blank before "[ENTER]", at text cell
// (row, column) of the current font.
void DrawStarAt(int16_t row, int16_t column) {
  const auto x = static_cast<int16_t>(RoundToInteger(column * FontWidth - FloorValue(FontWidth / 2.0)));
  const auto y = static_cast<int16_t>(RoundToInteger(row * FontHeight - FloorValue(FontHeight / 1.3)));
  DrawAsterisk(x, y, palette::kBlue);
}

void ShowLoadDialog() {
  PutColoured(" Name of the .SUD file to load?   ( ", kTextColour);
  PutColoured(".sud", palette::kBlue);
  PutColoured(" will be added automatically if omitted)", kTextColour);
  EndLine();
  EndLine();

  PutColoured("   - Key in           ", kTextColour);
  int16_t row = CursorRow();
  int16_t column = CursorColumn();
  PutColoured("  [ENTER]", palette::kBlue);
  DrawStarAt(row, column);
  PutColoured("  to see a list of all .SUD files,", kTextColour);
  EndLine();

  PutColoured("         or ", kTextColour);
  PutColoured("(partname)", palette::kBlue);
  row = CursorRow();
  column = CursorColumn();
  PutColoured("  [ENTER]", palette::kBlue);
  DrawStarAt(row, column);
  PutColoured("  to see a list of .SUD files with names", kTextColour);
  EndLine();
  PutColoured("                                 beginning with (partname).", kTextColour);
  EndLine();
  EndLine();

  PutColoured("         or  just press ", kTextColour);
  PutColoured("[ENTER]", palette::kBlue);
  PutColoured("  to abandon loading and return to the Menu.", kTextColour);
  EndLine();
}

// The names in the files folder that match `pattern` go into the listing file,
// which a viewer shows. The pattern is handed over as data: it is only ever
// matched against the names of files inside the files folder.
void ShowFolderListing(const std::string& pattern) {
  const std::string rule = " " + std::string(79, '-');
  PutColoured(rule, kTextColour);
  EndLine();
  const std::string viewer = TextViewerName();
  const CommandResult listed =
      viewer.empty() ? CommandResult::Failed
                     : RunCommandLine(CommandLine{CommandLine::Action::ListFolder, FilesFolder, pattern, kListingFile});
  if (viewer.empty()) {
    PutColoured("    No viewer is installed to show the list of files.", palette::kGreen);
    EndLine();
  } else if (listed == CommandResult::NameTaken) {
    // Not the program's to write over or remove: it stays as it is.
    PutColoured("    'templist.txt' is already in the program's folder, so no list is shown.", palette::kGreen);
    EndLine();
  } else if (listed != CommandResult::Done) {
    // The program's folder may be one the user cannot write to.
    PutColoured("    The list of files could not be written in the program's folder.", palette::kGreen);
    EndLine();
  } else {
    PutColoured("    Sending file 'templist.txt' to " + viewer + " (file will then be deleted).", palette::kGreen);
    EndLine();
    RunCommandLine(CommandLine{CommandLine::Action::ShowInViewer, "", "", kListingFile});
    RunCommandLine(CommandLine{CommandLine::Action::DeleteFile, "", "", kListingFile});
    // The viewer's window has taken the keyboard.
    MoveTextCursor(CursorRow(), 24);
    PutColoured("      Mouse-click the Title bar of this program to 'refocus' here.", palette::kRed);
    EndLine();
  }
  PutColoured(rule, kTextColour);
  EndLine();
}

// Asks for a name until a file of the folder is open, or the user leaves.
// True when the file is open for reading.
bool ChooseAndOpenFile() {
  for (;;) {
    EndLine();
    PutColoured(" ===>", palette::kGreen);
    const std::string typed = entry::ReadTypedName();
    if (typed.empty()) {
      StatusCode = kStatusQuit;
      return false;
    }
    if (typed.find('*') != std::string::npos) {
      ShowFolderListing(entry::WithExtension(typed, "sud"));
      continue;
    }
    const std::string kept_name = PuzzleFileName;
    PuzzleFileName = entry::WithExtension(typed, "sud");
    CheckFileAccess(FileCheckMode::FileToLoad);
    if (StatusCode != 0) {
      PuzzleFileName = kept_name;
      StatusCode = 0;
      continue;
    }
    OpenTextFile(entry::PathInFilesFolder(PuzzleFileName), FileMode::Read);
    // The error routine has reported an open that failed although the file
    // is there; nothing can be read then.
    return StatusCode == 0;
  }
}

// Reads the next field that can stand for a cell: at most one character.
// False at the end of the file or on a read that failed.
bool ReadCellField(std::string& field) {
  do {
    ReadTextField(field);
    if (StatusCode != 0) return false;
  } while (field.size() >= 2);
  return true;
}

// The 81 cells of the open file into the grid; the number of digits they
// gave, or nothing when the file ended early or a digit clashed (the file is
// closed either way).
std::optional<int16_t> ReadPuzzleCells() {
  ClearScreen();
  DrawFrame(1, 1, Frame::EmptyGridWithBar);
  std::string field;
  int16_t digits = 0;
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      if (!ReadCellField(field)) {
        CloseTextFile();
        return std::nullopt;
      }
      if (field.size() != 1 || field[0] < '1' || field[0] > '9') continue;
      const auto digit = static_cast<int16_t>(field[0] - '0');
      EnterGivenDigit(col, row, digit);
      if (StatusCode == 0) {
        ++digits;
        continue;
      }
      // Show the clash where it stands: the digit drawn in a red frame.
      CloseTextFile();
      Grid.SetValue(col, row, digit);
      DrawGrid(col, row, GridDraw::Cell);
      DrawFrame(col, row, Frame::Red);
      KeyPressed = field;
      ShowStatusMessage();
      return std::nullopt;
    }
  }
  CloseTextFile();
  return digits;
}

}  // namespace

void LoadPuzzleFile() {
  // The loaded file's name, or the name from before whatever ends the load.
  entry::PuzzleNameGuard name;

  ShowTitle();
  MoveTextCursor(5, 1);
  PutColoured(" Load Data File:", palette::kBlue);
  SetTextColours(kTextColour);
  EndLine();

  CheckFileAccess(FileCheckMode::FolderForLoad);
  if (StatusCode == kStatusDialogStopped) return;

  EndLine();
  ShowLoadDialog();

  if (!ChooseAndOpenFile()) return;
  const std::optional<int16_t> digits = ReadPuzzleCells();
  if (!digits) return;
  if (*digits == 0) {
    // A file without a digit holds no puzzle: the one held before the load
    // stays, to be retrieved under its own name.
    StatusCode = kStatusFileWithoutDigits;
    ShowStatusMessage();
    return;
  }
  StoreGridState(StoreMode::LastPuzzle);
  FixAllPlacedValues();
  FollowUpChanged = 0;
  if (StatusCode == 0) name.Settle(PuzzleFileName);
}

}  // namespace qorv
