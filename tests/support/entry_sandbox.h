// A real files folder for the tests and the fuzzer of the puzzle entry: a
// fresh temporary working folder, the error routine the program installs,
// and loading any bytes as a puzzle file through the load dialog.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/grid_text.h"
#include "support/temp_folder.h"

namespace qorv::entry_test {

using qorv::TempWorkingFolder;

// What the main routine's error routine does: keep the number, show its
// message, and go back to the menu after a number without a message.
inline void ReportErrorLikeTheProgram() {
  StatusCode = LastErrorCode();
  ShowStatusMessage();
  if (StatusCode == kStatusGeneralError) AbandonRunningRoutines();
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Something other than a folder that holds the files folder's name: a
// file, a link to one, a link to nothing.
struct FolderNameHolder {
  const char* name;
  void (*plant)();
};
inline const FolderNameHolder kFolderNameHolders[] = {
    {"a file", [] { WriteBytes("Sud_Data", "x"); }},
    {"a link to a file", [] {
       WriteBytes("data.txt", "x");
       std::filesystem::create_symlink("data.txt", "Sud_Data");
     }},
    {"a link to nothing", [] { std::filesystem::create_symlink("nothing", "Sud_Data"); }},
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A started program at the main menu's L choice, in the working folder.
inline void StartProgramForEntry() {
  headless::Start();
  CreateSharedData();
  InstallErrorRoutine(ReportErrorLikeTheProgram);
  FilesFolder = "Sud_Data";
  SolveLevel = Level::NoPuzzle;
  ResetPuzzleState();
}

// Loads `bytes` as Sud_Data/fuzz.sud through the whole load dialog, in the
// working folder; every key the program waits for afterwards is Enter.
// Returns true when the routine came back to its caller (rather than to the
// main menu through the error routine).
inline bool LoadBytesThroughDialog(std::string_view bytes) {
  StartProgramForEntry();
  std::filesystem::create_directories("Sud_Data");
  WriteBytes("Sud_Data/fuzz.sud", bytes);
  headless::Type("fuzz\r");
  headless::SetResponder([] { return std::string("\r"); });
  try {
    LoadPuzzleFile();
  } catch (const ReturnToMainMenu&) {
    CloseTextFile();
    return false;
  }
  return true;
}

// The grid after a load: every value 0..9, no digit twice in a unit, and
// the counters in step with the values. Empty when it holds.
inline std::string GridFault() {
  int16_t filled = 0;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const int16_t v = Grid(c, r, kValueLayer);
      if (v < 0 || v > 9) return "value out of range";
      if (v > 0) ++filled;
    }
  }
  for (int unit = 0; unit < 27; ++unit) {
    int seen = 0;
    for (int k = 0; k < 9; ++k) {
      int c = 0;
      int r = 0;
      if (unit < 9) {
        c = k + 1, r = unit + 1;
      } else if (unit < 18) {
        c = unit - 8, r = k + 1;
      } else {
        const int box = unit - 18;
        c = box % 3 * 3 + k % 3 + 1, r = box / 3 * 3 + k / 3 + 1;
      }
      const int v = Grid(c, r, kValueLayer);
      if (v == 0) continue;
      if (seen & (1 << v)) return "digit twice in a unit";
      seen |= 1 << v;
    }
  }
  if (filled != FilledCount) return "FilledCount out of step";
  return "";
}

// The last puzzle's givens in reading order, "." for an empty cell.
inline std::string LastPuzzleText() {
  return InReadingOrder([](int16_t c, int16_t r) { return LastPuzzle(c, r); }, '.');
}

// Every text row of the screen, one line each.
inline std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) text += headless::RowText(row) + "\n";
  return text;
}

}  // namespace qorv::entry_test
