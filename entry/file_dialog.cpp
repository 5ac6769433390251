#include "entry/file_dialog.h"

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv::entry {

std::string ReadTypedName() {
  std::string typed;
  ReadTypedLine(typed);
  SetTextColours(kTextColour);
  return TrimLeadingSpaces(TrimTrailingSpaces(typed));
}

std::string WithExtension(std::string name, std::string_view extension) {
  if (name.find('.') == std::string::npos) {
    name += '.';
    name += extension;
  }
  return name;
}

bool NameStaysInFilesFolder(std::string_view name) {
  // A drive letter ("C:") and the stream syntax of some file systems both
  // need a colon; no name in the files folder does.
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  if (name == "." || name == "..") return false;
  // A NUL would cut the name short below the platform.
  if (name.find('\0') != std::string_view::npos) return false;
  return true;
}

std::string RefusalOfName(std::string_view name, NameUse use) {
  if (!NameStaysInFilesFolder(name)) return std::string(kNameLeavesFolderText);
  if (use == NameUse::Load) return "";
  if (name.find_first_of("*?") != std::string_view::npos) return std::string(kNameWithWildcardText);
  // The new file is written under a short name of its own first, so every
  // name up to the folder's limit can be saved.
  const auto longest = LongestFileName(FilesFolder);
  if (HostNameLength(name) <= static_cast<std::size_t>(longest)) return "";
  if (HostNameLength(name) == name.size()) {
    return " A file name may not be longer than" + FormatInteger(longest) + " characters here.";
  }
  // Accented letters take more room on the disk than on the screen.
  return " That name is too long for the files folder.";
}

std::string PathInFilesFolder(std::string_view name) {
  std::string path = FilesFolder;
  path += '/';
  path += name;
  return path;
}

void ResumeDialogAt(int16_t row) {
  // The dialog's rows below its heading; a round of questions takes up to
  // seven rows and must end above the message band (row 39 on).
  constexpr int16_t kFirstDialogRow = 7;
  constexpr int16_t kLastRoundStart = 31;
  constexpr int16_t kLastDialogRow = 38;
  ClearMessage(Clear::StatusRows);
  ClearMessage(Clear::InstructionRows);
  if (row > kLastRoundStart) {
    // Another round would reach the band, where the next message goes: the
    // dialog starts again below its heading.
    FillBox(0, static_cast<int16_t>((kFirstDialogRow - 1) * FontHeight), kScreenWidth - 1,
            static_cast<int16_t>(kLastDialogRow * FontHeight - 1), kStatusGround);
    row = kFirstDialogRow;
  }
  SetTextColours(kTextColour, kStatusGround);
  MoveTextCursor(row, 1);
}

PuzzleNameGuard::PuzzleNameGuard() : before_(PuzzleFileName) {}

PuzzleNameGuard::~PuzzleNameGuard() { PuzzleFileName = settled_.value_or(before_); }

}  // namespace qorv::entry
