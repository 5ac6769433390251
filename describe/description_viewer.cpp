// The description of the solving methods, read from its own text file each
// time it is asked for. The file holds two versions of the text, one laid out
// for each description font, and the example records of levels 0 to 9.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "describe/describe.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

constexpr std::string_view kDescriptionFile = "Sudoku_Qorv.dsc";

// The level of a record whose level is not a digit: one without a number.
constexpr Level kLevelNotADigit = Level::NotSolved;

// The rows that the first menu's framed note covers (the frame reaches into
// rows 38 and 40) and the message rows within them.
constexpr int16_t kNoteFirstRow = 38;
constexpr int16_t kNoteLastRow = 40;
constexpr int16_t kMessageRow = 39;
constexpr int16_t kMessageColumn = 2;

constexpr int kPositionKeyCommas = 81;
constexpr std::size_t kPageWidthBlanks = 75;

// The viewer's own position memory: \T, \Y set it, \V, \Z go back to it.
// Both start at 0, so a file that uses \V or \Z first meets the platform's
// refusal of row 0 or column 0.
struct RememberedPosition {
  int16_t row = 0;
  int16_t column = 0;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int32_t MainFontOrBuiltIn() { return MainFont > 0 ? MainFont : kBuiltInFont; }

std::size_t CountCommas(std::string_view text) {
  std::size_t commas = 0;
  for (char ch : text)
    if (ch == ',') ++commas;
  return commas;
}

// A grid record: \*#L?key# — the key from the sixth character up to the last
// but one. Returns false for a record that must be reported.
bool StoreGridRecord(std::string_view line) {
  if (line.size() < 6 || !IsDigit(line[3]) || line.back() != '#') return false;
  const std::string_view key = line.substr(5, line.size() - 6);
  if (CountCommas(key) != kPositionKeyCommas) return false;
  TrialStore1.Write(ExampleKeyEntry(line[3] - '0')) = std::string(key);
  return true;
}

// A caption record: \*!Ln?text! — the text from the seventh character up to
// the last but one, which may leave it empty.
bool StoreTextRecord(std::string_view line) {
  if (line.size() < 7 || !IsDigit(line[3]) || line[4] < '1' || line[4] > '3' || line.back() != '!') return false;
  const int level = line[3] - '0';
  const int caption = line[4] - '0';
  TrialStore1.Write(ExampleCaptionEntry(level, caption)) = std::string(line.substr(6, line.size() - 7));
  return true;
}

// A data record of any kind; kinds other than grid and caption are ignored.
void ReadDataRecord(std::string_view line) {
  const char kind = line.size() > 2 ? line[2] : '\0';
  if (kind != '#' && kind != '!') return;
  SolveLevel = (line.size() > 3 && IsDigit(line[3])) ? LevelNumbered(static_cast<int16_t>(line[3] - '0')) : kLevelNotADigit;
  const bool stored = kind == '#' ? StoreGridRecord(line) : StoreTextRecord(line);
  if (!stored) {
    ClearMessage(Clear::InstructionRows);
    ShowInstruction(Instruction::InvalidExampleData);
    ShowInstruction(Instruction::PressKeyToContinue);
  }
}

// The prompt at the foot of a page: digits show that level's example over a
// copy of the page, which comes back afterwards; Q (or Esc) ends the
// description; any other key goes on.
void PagePrompt() {
  ShowInstruction(Instruction::ExampleOrQuit);
  while (KeyPressed.size() == 1 && IsDigit(KeyPressed[0])) {
    SolveLevel = LevelNumbered(static_cast<int16_t>(KeyPressed[0] - '0'));
    ClearMessage(Clear::Row43LeftOnStatusGround);
    const int32_t page = CopyScreen();
    const int16_t text_screen = TextScreenShown;
    ShowLevelExample();
    PasteScreenCopy(page);
    ReleaseScreenCopy(page);
    // The page is back, without the example's prompt bar.
    TextScreenShown = text_screen;
    KeyPressed = "";
    FlushKeys();
    ShowInstruction(Instruction::ExampleOrQuit);
  }
}

// One inline command. Returns false when the rest of the line is dropped:
// \E, or a Q at a page prompt.
bool RunInlineCommand(char command, RememberedPosition& remembered) {
  switch (command) {
    case 'L': PutText("", true); break;
    case 'T':
      ShowTitle();
      remembered = RememberedPosition{4, 1};
      break;
    case 'D': SelectFont(kBuiltInFont); break;
    case 'F': SelectFont(MainFontOrBuiltIn()); break;
    case 'V':
      if (DescriptionFont > 0) SelectFont(DescriptionFont);
      MoveTextCursor(remembered.row, remembered.column);
      break;
    case 'Y': remembered.row = CursorRow(); break;
    case 'Z': MoveTextCursor(remembered.row, 1); break;
    case 'S': PutText(std::string(kPageWidthBlanks, ' ')); break;
    case 'B': SetTextColours(palette::kBlue); break;
    case 'G': SetTextColours(palette::kGreen); break;
    case 'K': SetTextColours(palette::kBlack); break;
    case 'R': SetTextColours(palette::kRed); break;
    case 'P':
      PagePrompt();
      return KeyPressed != "Q";
    case 'E':
      KeyPressed = "Q";
      return false;
    default: break;   // anything else after a backslash does nothing
  }
  return true;
}

// A text line, piece by piece: plain text is printed where the cursor stands
// (the end of the file line does not end the screen line), each backslash
// and the character after it are an inline command.
void ShowTextLine(std::string_view line, RememberedPosition& remembered) {
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] != '\\') {
      const std::size_t next = line.find('\\', at);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      PutText(line.substr(at, end - at));
      at = end;
      continue;
    }
    const char command = at + 1 < line.size() ? line[at + 1] : '\0';
    at += 2;
    if (!RunInlineCommand(command, remembered)) return;
  }
}

// Rows 38 to 40 blank, note frame and all, before any message goes there.
void ClearNoteRows() {
  SetTextColours(kTextColour, kStatusGround);
  const std::string blanks(static_cast<std::size_t>(kScreenWidth / FontCellWidth()), ' ');
  for (int16_t row = kNoteFirstRow; row <= kNoteLastRow; ++row) {
    MoveTextCursor(row, 1);
    PutText(blanks);
  }
}

// The folder the program runs in, where the description file belongs, cut
// from the left to what fits from column `column` on.
std::string ProgramFolderText(int16_t column) {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error) folder = ".";
  for (char& ch : folder) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) ch = '?';
  }
  const std::size_t room = static_cast<std::size_t>(kScreenWidth / FontCellWidth() - column);
  if (folder.size() > room) folder = "..." + folder.substr(folder.size() - (room - 3));
  return folder;
}

// Which file is missing and where it was looked for, until a key.
void ReportMissingDescription() {
  const std::string first = " The description file " + std::string(kDescriptionFile) +
                            " is not in the program's folder:";
  MoveTextCursor(kMessageRow, kMessageColumn);
  SetTextColours(kWarningColour, kStatusGround);
  PutText(first);
  MoveTextCursor(kMessageRow + 1, kMessageColumn);
  SetTextColours(kTextColour, kStatusGround);
  PutText(" " + ProgramFolderText(kMessageColumn + 1));
  // Its key line goes on rows blanked as for any status message: the first
  // menu's footer may still stand in row 43.
  ClearMessage(Clear::Rows42And43);
  ShowInstruction(Instruction::PressKeyToContinue);
  ClearMessage(Clear::StatusRows);
  StatusCode = kErrorFileNotFound;
}

bool IsDataRecord(std::string_view line) { return line.size() >= 2 && line[0] == '\\' && line[1] == '*'; }

bool IsSectionMarker(std::string_view line) { return line.substr(0, 3) == "\\\\A"; }

}  // namespace

void ShowProgramDescription(int16_t font_choice) {
  // A message about the file goes where the first menu's note may still be.
  ClearNoteRows();
  if (PathIsFile(kDescriptionFile) == 0) {
    ReportMissingDescription();
    return;
  }
  OpenTextFile(kDescriptionFile, FileMode::Read);
  if (StatusCode > 0) return;

  int16_t markers_to_skip = static_cast<int16_t>(font_choice - 1);
  const Level level_at_call = SolveLevel;
  RememberedPosition remembered;

  for (;;) {
    std::string line;
    ReadTextLine(line);
    if (AtEndOfFile() != 0 && line.empty()) break;

    if (IsDataRecord(line)) {
      ReadDataRecord(line);
      line.clear();
      SolveLevel = Level::NoPuzzle;
    }
    if (IsSectionMarker(line)) {
      if (markers_to_skip <= 0) {
        // The chosen version is complete.
        KeyPressed = "Q";
        break;
      }
      line.clear();
      markers_to_skip = 0;
    }
    if (!line.empty() && markers_to_skip <= 0) ShowTextLine(line, remembered);
    if (KeyPressed == "Q") break;
  }

  SelectFont(MainFontOrBuiltIn());
  CloseTextFile();
  SolveLevel = level_at_call;
  SetTextColours(palette::kBlack);
}

}  // namespace qorv
