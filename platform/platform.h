// The operations the program's routines use of the machine: the 820 x 700
// indexed screen with its text cursor and fonts, the keyboard, the tone, the
// window, text files, the file system, the folder listing and numbered errors.
//
// The same operations run on two back ends (a real window, or headless for
// tests); nothing that includes this header knows which one is in use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qorv {

// ---- Screen -------------------------------------------------------------

inline constexpr int16_t kScreenWidth = 820;
inline constexpr int16_t kScreenHeight = 700;
inline constexpr int16_t kTextRows = 43;

void CreateScreen(int16_t width, int16_t height, int16_t colours);
void SetPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue);
// Every pixel the background colour (or `colour`); text cursor to row 1, column 1.
void ClearScreen();
void ClearScreen(int16_t colour);
// The colour not passed stays as it is.
void SetTextColours(std::optional<int16_t> foreground, std::optional<int16_t> background = std::nullopt);
void MoveTextCursor(int16_t row, int16_t column);
int16_t CursorRow();
int16_t CursorColumn();
// Prints at the text cursor in the current font and colours. Text that does
// not fit in the rest of its row starts a new row unless it starts in column 1;
// a line end at row 42 or 43 scrolls rows 2-42 up and blanks row 42.
void PutText(std::string_view text, bool line_end = false);

// ---- Fonts --------------------------------------------------------------

inline constexpr int32_t kBuiltInFont = 16;
// The folder where the font files the program names are looked for first
// (the `fonts/` folder beside the executable), ending with "/".
std::string FontFolder();
// `path` as the program composes it (FontFolder() + name); only the name
// counts, and packaged faces stand in for a file not in the folder. `options`
// "monospace" or "". Gives a handle above 0, or 0 or less on failure.
int32_t LoadFontFile(std::string_view path, int16_t pixel_size, std::string_view options);
// A loaded handle, or kBuiltInFont; text cursor to row 1, column 1.
void SelectFont(int32_t handle);
int16_t FontCellWidth();
int16_t FontCellHeight();

// ---- Drawing (pixel coordinates, corners included) ----------------------

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// A pixel in the text foreground colour; the pen moves there.
void PlotPixel(int16_t x, int16_t y);
// From the pen to pen + (dx, dy), both ends included; the pen moves to the end.
void DrawLineBy(int16_t dx, int16_t dy, int16_t colour);
// 4-way fill in `colour` from pen + (dx, dy), bounded by pixels of `colour`.
void FloodFill(int16_t dx, int16_t dy, int16_t colour);

// A figure drawn from fixed strokes: for each polygon a PlotPixel at its
// start (relative to the figure's origin) and its strokes as DrawLineBy,
// then, when `filled`, one FloodFill from the pen plus the fill offset. Each
// polygon needs a stroke, which covers the start pixel.
struct FigureStroke {
  int8_t dx = 0;
  int8_t dy = 0;
};
struct FigurePolygon {
  int8_t x = 0;
  int8_t y = 0;
  std::span<const FigureStroke> strokes;
};
struct Figure {
  std::span<const FigurePolygon> polygons;
  bool filled = false;
  int8_t fill_dx = 0;
  int8_t fill_dy = 0;
};
// Draws `figure` at (x, y) in `colour`, leaving the pixels and the pen
// exactly as those calls would. The figure is traced once (it must outlive
// the program's use of it) and then stamped wherever that gives the same
// picture.
void DrawFigure(int16_t x, int16_t y, const Figure& figure, int16_t colour);

// A number that stays the same for as long as no pixel within x1..x2, y1..y2
// changes (nor any text printed there waits to be drawn); it may change
// without that, never the other way. Drawing routines compare it to leave
// alone what is already on the screen.
uint64_t AreaVersion(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

int32_t CopyScreen();
void PasteScreenCopy(int32_t handle);
void ReleaseScreenCopy(int32_t handle);

// ---- Keyboard, pacing, tone, window -------------------------------------

inline constexpr char kKeyEnter = 13;
inline constexpr char kKeyEscape = 27;
inline constexpr char kKeyBackspace = 8;
inline constexpr char kScanUp = 72;
inline constexpr char kScanDown = 80;
inline constexpr char kScanLeft = 75;
inline constexpr char kScanRight = 77;
inline constexpr char kScanDelete = 83;

// No wait: "" when no key is waiting, one character, or character 0 followed
// by a scan code for the arrows and Delete.
std::string PollKey();
void FlushKeys();
// While `ignore` is true a key held down gives one key, not a stream of
// repeats (on a keyboard that repeats held keys at all).
void IgnoreKeyRepeat(bool ignore);
// A loop that calls this runs at most `rate` times a second.
void PaceLoop(int16_t rate);
// A typed line with echo at the cursor; Backspace edits, Enter ends it (and
// ends the screen line). A comma is refused unless the line began with '"'.
void ReadTypedLine(std::string& target);
// Returns after 0.2 s of 783.99 Hz and 0.25 s of silence.
void PlayAlertTone();
void SetWindowTitle(std::string_view title);
void SetWindowIcon();
// Closes the open file and the window; the process ends with exit code 0.
[[noreturn]] void EndProgram();

// ---- Text files: one slot -----------------------------------------------

// Read: a regular file from its start. A folder, a pipe or a device (or a
// link to one) is never opened: a path/file access error, so that no caller
// can be kept waiting on it.
// Replace: the lines go to a new file beside `path`, which CommitTextFile puts
// in the place of `path` in one step; `path` is afterwards either as it was
// or the whole new file, never a part of it. A line that cannot be written
// removes the new file before its error is raised; the later lines and the
// commit raise that number again. No file is ever written in place: there is
// no mode that empties a file before its new content is complete.
enum class FileMode { Read, Replace };
void OpenTextFile(std::string_view path, FileMode mode);
void ReadTextField(std::string& target);
void ReadTextLine(std::string& target);
void WriteTextLine(std::string_view text);
int16_t AtEndOfFile();   // -1 once the end has been reached, else 0
// Whether CommitTextFile may put the new file over a file found at `path`.
enum class ExistingFile {
  Keep,     // the user was not asked: a file that has appeared since stays
  Replace,  // the user agreed to overwrite it
};
enum class CommitResult {
  Done,          // the new file is in place; the slot is free
  FileAppeared,  // Keep, and a file is there: nothing raised, the slot still holds the new file
  Failed,        // the error has been raised; the new file is gone and the slot is free
};
// Ends a Replace: the new file, its bytes on the disk first, takes the old
// one's place, and then the folder is synced. It keeps the old one's
// permission bits (and its owner and group where the program may set them:
// the group where the user is in it); where the old group cannot be kept,
// the user's own group gets no more than the others, from the new file's
// making on, so that nobody may read it who could not read the old one. A
// file that is new gets the usual permissions less the umask. An old file
// that has gone by the time of the commit is no error: the new file takes
// the free name. Raises permission denied when the old file is a link or
// may not be written, disk full, quota exceeded, file-size limit, read-only
// file system or a write error when the system says so, a path/file access
// error otherwise.
//
// What the file systems met leave a save unable to promise:
// - Without a rename that refuses to replace (RENAME_NOREPLACE), a new file
//   that takes a free name is linked there and its hidden name removed
//   after; a program killed between the two leaves the saved file with a
//   second, hidden name, which a later save into the folder removes once it
//   is the file's only name. Where that name cannot be removed, the link is
//   taken back and the commit fails with the reason.
// - Without that rename and without hard links, the name is looked at just
//   before a plain rename: a file that appears in between is replaced,
//   though Keep was asked.
// - A link put at the name after the checks is replaced itself by Replace;
//   what it points to is never written.
// - A failed sync of the folder is not reported: the new file is in place,
//   and a crash just then may undo that, leaving the old file whole (or no
//   file under a new name).
// - Only the permission bits, the owner and the group are carried over:
//   access control lists and extended attributes are the new file's own,
//   and other hard links of the old file keep the old content.
// - A new file left by a program killed before its commit stays in the
//   folder until the next save into that folder removes it; where the file
//   system grants no locks at all, it stays.
CommitResult CommitTextFile(ExistingFile existing);
// Frees the slot; a Replace that was not committed leaves nothing behind.
void CloseTextFile();

// ---- File system and commands -------------------------------------------

int16_t PathIsFile(std::string_view path);    // -1 when a non-folder is there
int16_t PathIsFolder(std::string_view path);  // -1 when a folder is there
// -1 when a plain file is there, or a link to one; not a folder, a pipe or a device.
int16_t PathIsPlainFile(std::string_view path);
int16_t PathIsLink(std::string_view path);    // -1 when a symbolic link is there, even to nothing
// -1 when whether anything is at `path` cannot be told because a folder on
// the way may not be searched.
int16_t PathIsDenied(std::string_view path);
// Raises the access error when the folder is there already,
// kErrorFolderNameTaken when something else has its name, kErrorFolderDenied
// when creating it is not permitted, kErrorReadOnlyDisk on a read-only file
// system, path not found when the folder it would go into is missing, else
// kErrorFolderNotCreated.
void CreateFolder(std::string_view name);
// The name of a non-folder in `folder` that equals `name` but for the case of
// ASCII letters (the first in byte order when there are several), or "".
std::string FileNameIgnoringCase(std::string_view folder, std::string_view name);
// The longest name, in bytes, of a file in `folder` (255 where it cannot be told).
int16_t LongestFileName(std::string_view folder);
// The length in bytes of `name` as the file system holds it (an accented
// letter takes more than one).
std::size_t HostNameLength(std::string_view name);

// What the program asks of the command interpreter, as data rather than as a
// command string: nothing typed by the user is ever run or parsed as a command.
struct CommandLine {
  enum class Action {
    // The names in `folder` matching `pattern` written to `output`, a new
    // file the program makes itself: never through a link, never over a
    // file that is there already.
    ListFolder,
    // `output` opened in a text viewer, not waited for; only while it is the
    // listing file ListFolder made.
    ShowInViewer,
    // `output` removed, only when it is the listing file ListFolder made.
    DeleteFile,
  };
  Action action = Action::ListFolder;
  std::string folder;
  std::string pattern;
  std::string output;
};
enum class CommandResult {
  Done,
  NameTaken,   // ListFolder: something is already there under `output`, left as it was
  Failed,      // not written (ListFolder), or `output` is not the listing the program made
};
CommandResult RunCommandLine(const CommandLine& command);
// The program that ShowInViewer starts here, as the user knows it; "" when
// this machine has none (nothing is shown then).
std::string TextViewerName();

// ---- Numbered errors ----------------------------------------------------

inline constexpr int16_t kErrorIllegalCall = 5;
inline constexpr int16_t kErrorSubscript = 9;   // an index outside its bounds
// The numbers the file operations raise.
inline constexpr int16_t kErrorBadFileNumber = 52;
inline constexpr int16_t kErrorFileNotFound = 53;
inline constexpr int16_t kErrorBadFileMode = 54;
inline constexpr int16_t kErrorFileAlreadyOpen = 55;
inline constexpr int16_t kErrorDiskFull = 61;
inline constexpr int16_t kErrorPastEndOfFile = 62;
inline constexpr int16_t kErrorBadFileName = 64;
inline constexpr int16_t kErrorDeviceUnavailable = 68;
inline constexpr int16_t kErrorPermissionDenied = 70;
inline constexpr int16_t kErrorAccess = 75;
inline constexpr int16_t kErrorPathNotFound = 76;
// The numbers of a folder that could not be created: something that is not
// a folder has its name, creating it is not permitted, any other reason.
inline constexpr int16_t kErrorFolderNameTaken = 58;
inline constexpr int16_t kErrorFolderDenied = 77;
inline constexpr int16_t kErrorFolderNotCreated = 78;
// The numbers of a file or folder not written for a reason that is neither
// a full disk (61) nor a protection (70): the file system is read-only, the
// user's disk quota is used up, the file would pass the size limit set for
// the program, the name is too long for the file system, the disk failed
// to take what was written.
inline constexpr int16_t kErrorReadOnlyDisk = 79;
inline constexpr int16_t kErrorQuotaExceeded = 80;
inline constexpr int16_t kErrorFileTooLarge = 81;
inline constexpr int16_t kErrorNameTooLong = 82;
inline constexpr int16_t kErrorDiskWrite = 83;
inline constexpr int16_t kErrorGeneral = 999;

// The program's error routine: called after an operation raised a numbered
// error. It returns to let the failing routine go on with its next step, or
// calls AbandonRunningRoutines() to go back to the main menu loop.
using ErrorRoutine = void (*)();
void InstallErrorRoutine(ErrorRoutine routine);
// Records `number` for the step being carried out and hands it to HandleError.
void RaiseError(int16_t number);
void HandleError();
int16_t LastErrorCode();
// False, after raising error 9, when `index` lies outside 0..`upper`.
bool CheckIndex(int index, int upper);

// Thrown by AbandonRunningRoutines and caught only by the main menu loop.
struct ReturnToMainMenu {};
[[noreturn]] void AbandonRunningRoutines();

// Makes the folder of the running executable the working folder (the files
// folder and the description file live beside it). False when it could not.
bool UseExecutableFolderAsWorkingFolder();

}  // namespace qorv
