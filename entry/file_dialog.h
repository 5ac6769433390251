// Pieces shared by the file dialogs of the loader and the saver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qorv::entry {

// The name the user types at the prompt, the blanks round it removed; the
// text colours go back to the plain ones for what follows.
std::string ReadTypedName();
// `name` with "." + `extension` appended when it holds no "." at all.
std::string WithExtension(std::string name, std::string_view extension);

// True when `name` can only ever name a file inside the files folder: no
// folder separator, no drive, not absolute, not "." or ".." (which name
// folders; ".." inside a name such as "my..puzzle" is fine). A typed name is
// used only after it passes this test.
bool NameStaysInFilesFolder(std::string_view name);
// What the user is told about a name that fails the test above.
inline constexpr std::string_view kNameLeavesFolderText =
    " A file name may not hold \"/\", \"\\\" or \":\", nor be \".\" or \"..\".";
// What the user is told about a name to save that holds "*" or "?": loading
// takes a name with "*" for a listing, so such a file could not be loaded.
inline constexpr std::string_view kNameWithWildcardText = " A file name may not hold \"*\" or \"?\".";

// What the user is told about a name that the file system already gives to
// a folder, to a link (a name to save is never written through one), or to
// a pipe or a device (which is never read from nor replaced).
inline constexpr std::string_view kNameIsAFolderText = " That name is a folder, not a file.";
inline constexpr std::string_view kNameIsALinkText = " That name is a link, not a plain file.";
inline constexpr std::string_view kNameIsNoPlainFileText = " That name is not a plain file.";

enum class NameUse { Load, Save };
// Why `name` cannot be used for `use`, as the user is told it; "" when it can.
std::string RefusalOfName(std::string_view name, NameUse use);

// The path of `name` in the files folder, with this system's separator.
std::string PathInFilesFolder(std::string_view name);

// After the error routine has shown its message in the message band (and,
// during a solve, the status lines), the dialog goes on at `row`, column 1,
// the band clear and the text colours plain again.
void ResumeDialogAt(int16_t row);

// Gives PuzzleFileName back its value from before a file dialog unless the
// dialog settles another name, whichever way the dialog ends: by returning,
// or abandoned for the main menu by an error. So the menu never names a file
// that the puzzle did not come from or go to.
class PuzzleNameGuard {
 public:
  PuzzleNameGuard();
  ~PuzzleNameGuard();
  PuzzleNameGuard(const PuzzleNameGuard&) = delete;
  PuzzleNameGuard& operator=(const PuzzleNameGuard&) = delete;

  const std::string& Before() const { return before_; }
  // PuzzleFileName is to be `name` when the dialog ends.
  void Settle(std::string name) { settled_ = std::move(name); }

 private:
  std::string before_;
  std::optional<std::string> settled_;
};

}  // namespace qorv::entry
