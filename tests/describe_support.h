// Shared by the description tests: a fresh program with its palette and fonts
// in a temporary working folder, the program's error routine, and a
// description file written there.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/temp_folder.h"

namespace qorv::describe_test {

// As the program's own error routine: numbers with a message of their own
// let the failing routine go on, any other abandons it.
inline void ErrorRoutine() {
  StatusCode = LastErrorCode();
  ShowStatusMessage();
  if (StatusCode == kStatusGeneralError) AbandonRunningRoutines();
}

class DescriptionTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InstallErrorRoutine(ErrorRoutine);
    CreateScreen(820, 700, 16);
    ClearScreen(15);
    SetUpPaletteAndFonts();
    FirstMenuPending = 0;
    SolveLevel = Level::NoPuzzle;
    StatusCode = 0;
    PauseSetting = Pause::WithinLevel;
    ResetPuzzleState();
    KeyPressed = "D";
  }

  void TearDown() override { CloseTextFile(); }

  // The lines joined with CR LF; `final_empty_line` adds the empty line a
  // well-formed description ends with.
  static void WriteDescription(const std::vector<std::string>& lines, bool final_empty_line = true) {
    std::ofstream out("Sudoku_Qorv.dsc", std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out << lines[i];
      if (i + 1 < lines.size() || final_empty_line) out << "\r\n";
    }
    if (final_empty_line) out << "\r\n";
  }

  TempWorkingFolder folder_;
};

}  // namespace qorv::describe_test
