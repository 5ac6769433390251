// The cursor editor that changes the givens of the puzzle on the screen.
#include <optional>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/key_wait.h"
#include "screen/screen.h"

namespace qorv {

namespace {

// Reads keys until the editor knows one: a character of "FQ0123456789 "
// (Delete counts as "0"), or "U", "D", "L", "R" for the arrow keys.
void ReadEditorKey() {
  // Each arrow is a pair of a scan code and the one-letter text the editor reads from KeyPressed,
  // so an arrow ends up as "U", "L", "R" or "D" like any other editor key.
  constexpr std::string_view kOffered = "FQ0123456789 ";
  struct Arrow {
    char scan;
    const char* key;
  };
  constexpr Arrow kArrows[] = {{kScanUp, "U"}, {kScanLeft, "L"}, {kScanRight, "R"}, {kScanDown, "D"}};
  // Delete is tested before the typed character, so it always reads as "0". Arrow scan codes are
  // tested last, and a key matching none of them gives nothing.
  WaitForKey([kOffered, kArrows](const PolledKey& key) -> std::optional<std::string> {
    const std::optional<char> scan = key.Scan();
    if (scan == kScanDelete) return "0";
    if (const std::optional<char> typed = key.Character(); typed && kOffered.find(*typed) != std::string_view::npos) {
      return std::string(1, *typed);
    }
    for (const Arrow& arrow : kArrows) {
      if (scan == arrow.scan) return arrow.key;
    }
    return std::nullopt;
  });
}

void ShowEditorInstructions() {
  ShowInstruction(Instruction::EditorKeys);
  ShowInstruction(Instruction::PressFToFinish);
}

}  // namespace

void ModifyPuzzle() {
  // The cursor starts at the grid's centre, cell (5, 5), framed in orange.
  int16_t col = 5;
  int16_t row = 5;
  // PuzzleModified records whether any given changed; only then is the grid stored and offered for
  // saving after F.
  PuzzleModified = 0;
  DrawFrame(col, row, Frame::Orange);
  ShowEditorInstructions();

  for (;;) {
    ReadEditorKey();
    // ReadEditorKey leaves its one-character key in KeyPressed, and that character alone picks the
    // action.
    const char key = KeyPressed[0];
    if (key == 'F') break;
    // Quitting neither stores nor saves. Values already changed in Grid stay as they are, and the
    // caller sees kStatusQuit.
    if (key == 'Q') {
      StatusCode = kStatusQuit;
      PuzzleModified = 0;
      return;
    }
    if (key == '0' || key == ' ') {
      DrawFrame(col, row, Frame::ClearInside);
      // Only a cell that held a value counts as a change, so clearing an empty cell leaves
      // PuzzleModified as it was.
      if (Grid(col, row, kValueLayer) > 0) {
        Grid.SetValue(col, row, 0);
        PuzzleModified = 1;
      }
      continue;
    }
    if (key >= '1' && key <= '9') {
      EnterGivenDigit(col, row, static_cast<int16_t>(key - '0'));
      if (StatusCode == 0) {
        PuzzleModified = 1;
      } else {
        ShowStatusMessage();
        StatusCode = 0;
        ClearMessage(Clear::Rows42And43Left);
        ShowEditorInstructions();
      }
      continue;
    }
    // An arrow key: the cursor stops at the grid's edges.
    int16_t new_col = col;
    int16_t new_row = row;
    // At row 1 an "U" leaves new_row at 1, so nothing is redrawn.
    if (key == 'U' && row > 1) --new_row;
    if (key == 'D' && row < 9) ++new_row;
    if (key == 'L' && col > 1) --new_col;
    if (key == 'R' && col < 9) ++new_col;
    if (new_col != col || new_row != row) {
      DrawFrame(col, row, Frame::EraseInVariable);
      col = new_col;
      row = new_row;
      DrawFrame(col, row, Frame::Orange);
    }
  }

  DrawFrame(col, row, Frame::EraseInVariable);
  ClearMessage(Clear::StatusRows);
  ClearMessage(Clear::InstructionRows);
  if (PuzzleModified == 1) {
    StoreGridState(StoreMode::LastPuzzle);
    // When storing the grid reports kStatusNoDigits, the editor leaves without rebuilding
    // candidates or saving.
    if (StatusCode == kStatusNoDigits) {
      PuzzleModified = 0;
      return;
    }
    // The candidates are rebuilt from the values alone.
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        // Every cell gets all nine candidates and a count of 9 before FixAllPlacedValues, so no
        // elimination from before the edit is kept.
        Grid.SetCandidates(c, r, DigitSet::All());
        Grid.SetCount(c, r, 9);
      }
    }
    FixAllPlacedValues();
    FollowUpChanged = 0;
    // The suffix is added only once: "a.sud (modified)" already ends in ")" and is left as it is.
    if (!PuzzleFileName.empty() && PuzzleFileName.back() != ')') PuzzleFileName += " (modified)";
    ShowInstruction(Instruction::ModifyHint);
    SavePuzzleFile(SaveKind::Puzzle);
  }
  PuzzleModified = 0;
  ClearMessage(Clear::Rows42And43Left);
  // KeyPressed ends as "F" whatever the save dialog left in it.
  KeyPressed = "F";
}

}  // namespace qorv
