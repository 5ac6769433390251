#include "entry/file_dialog.h"

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/codes.h"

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
  const int16_t longest = LongestFileName(FilesFolder);
  if (name.size() > static_cast<std::size_t>(longest)) {
    return " A file name may not be longer than" + FormatInteger(longest) + " characters here.";
  }
  return "";
}

std::string PathInFilesFolder(std::string_view name) {
  std::string path = FilesFolder;
  path += '/';
  path += name;
  return path;
}

PuzzleNameGuard::PuzzleNameGuard() : before_(PuzzleFileName) {}

PuzzleNameGuard::~PuzzleNameGuard() { PuzzleFileName = settled_.value_or(before_); }

}  // namespace qorv::entry
