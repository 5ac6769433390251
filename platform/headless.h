// The headless back end: the same image in memory, keys from a script, a
// shadow of the text cells, and no waiting. Tests drive the program with it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::headless {

// Thrown when the program waits for a key that neither the script nor a
// responder supplies: a test fails clearly instead of hanging.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown by EndProgram on the headless back end, carrying the exit code.
struct ProgramEnded {
  int exit_code = 0;
};

// Installs the headless back end and resets the platform state (see
// platform::ResetPlatformState), the script, the counters and the responder.
void Start();

// Keys as PollKey gives them. Type() queues each character as one key
// ("\r" Enter, "\x1b" Esc, "\b" Backspace); the named keys are two-byte keys.
// These keys are typed at a prompt, after the prompt dropped earlier keys:
// FlushKeys keeps them.
void Type(std::string_view characters);
void PushKey(std::string key);
// Keys typed ahead, before the program's next prompt: the FlushKeys with
// which that prompt starts drops them, up to the first key typed at a prompt.
// Keys that no prompt flushes (a routine reading key after key) take them.
void TypeAhead(std::string_view characters);
void PushKeyAhead(std::string key);
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kUp = std::string("\0H", 2);
inline const std::string kDown = std::string("\0P", 2);
inline const std::string kLeft = std::string("\0K", 2);
inline const std::string kRight = std::string("\0M", 2);
inline const std::string kDelete = std::string("\0S", 2);
std::size_t PendingKeys();
// Supplies the next key when the program waits and the script is empty.
// The answer comes after any keys the responder queues itself (with Type or
// TypeAhead); returning "" without queueing a key counts as no answer
// (ScriptExhausted). A wait is a PaceLoop
// right after a PollKey that found no key; PollKey alone never asks or
// throws, so loops that only look for a key between pieces of work go on.
void SetResponder(std::function<std::string()> responder);

// Answer of the platform's own "Continue?" box (default: true).
void SetErrorBoxAnswer(bool answer);
// The messages the error box showed, oldest first.
std::vector<std::string> ErrorBoxMessages();

int ToneCount();
int FlushCount();
// What the program last asked of held keys (the script itself never repeats).
bool KeyRepeatIgnored();
std::string WindowTitle();
// Paths given to the text viewer, oldest first (the viewer is not run).
std::vector<std::string> ViewerRequests();
// The name the viewer goes by (kDefaultViewerName after Start; "" for a
// machine without one).
inline const std::string kDefaultViewerName = "test-viewer";
void SetViewerName(std::string name);

// The text-cell shadow: what text was last printed in each cell.
struct TextCell {
  char ch = ' ';
  int16_t foreground = 0;
  int16_t background = 0;
};
TextCell CellAt(int row, int column);
// Row `row` from column 1 to the last column (blanks where nothing was printed).
std::string RowText(int row);
// Characters `count` cells from (row, column).
std::string TextAt(int row, int column, int count);

uint8_t PixelAt(int x, int y);   // palette index
void WritePng(const std::string& path);

// A hash of what the screen shows: every pixel's palette index and the sixteen
// palette colours. Two runs that show the same picture give the same hash.
uint64_t ScreenHash();
// Test mode: while a recorder is set, every key that PollKey hands to the
// program is passed to it with the hash of the screen at that moment, the
// picture the user had in front of them when the key was taken. A run's
// sequence of hashes can then be compared before and after a change that
// must not alter what is seen. Start() leaves the recorder in place; an
// empty function stops recording.
using ScreenHashRecorder = std::function<void(const std::string& key, uint64_t hash)>;
void RecordScreenHashes(ScreenHashRecorder recorder);
// A key as text for such a record: printable characters as they are, any
// other byte as \xNN.
std::string PrintableKey(std::string_view key);

// Benchmark mode: drawing that would wait until someone looks goes into the
// pixels at once instead (fills and figures, or text as well), to measure
// what the waiting saves (bench/screen_waiting.sh). What is seen stays the
// same.
enum class DrawingAtOnce { Never, FillsAndFigures, Everything };
void DrawAtOnce(DrawingAtOnce what);

}  // namespace qorv::headless
