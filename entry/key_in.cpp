// Keying a puzzle in cell by cell, and entering the last puzzle turned.
#include <optional>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/platform.h"
#include "screen/key_wait.h"
#include "screen/screen.h"

namespace qorv {

namespace {

// Waits for one of the keys the key-in offers; Backspace counts as X.
void ReadKeyInKey() {
  constexpr std::string_view kOffered = " 0123456789FQX";
  WaitForKey([kOffered](const PolledKey& key) -> std::optional<std::string> {
    std::optional<char> typed = key.Character();
    if (typed == kKeyBackspace) typed = 'X';
    if (!typed || kOffered.find(*typed) == std::string_view::npos) return std::nullopt;
    return std::string(1, *typed);
  });
}

// A key held down repeats on a real keyboard, and here every repeat would
// fill or skip one more cell; the repeats are ignored for as long as the
// key-in runs, however it ends.
class KeyRepeatIgnored {
 public:
  KeyRepeatIgnored() { IgnoreKeyRepeat(true); }
  ~KeyRepeatIgnored() { IgnoreKeyRepeat(false); }
  KeyRepeatIgnored(const KeyRepeatIgnored&) = delete;
  KeyRepeatIgnored& operator=(const KeyRepeatIgnored&) = delete;
};

}  // namespace

void KeyInPuzzle() {
  const KeyRepeatIgnored no_repeats;
  ClearScreen();
  DrawFrame(1, 1, Frame::EmptyGridWithBar);

  // The instructions are shown once, and again only after a refused digit's
  // message took their place: every showing drops the keys typed before it,
  // and the digits typed ahead of the cursor must all reach their cells.
  // Keys pressed before the key-in started are dropped here.
  ShowInstruction(Instruction::KeyInHelp);
  int16_t col = 1;
  int16_t row = 1;
  while (row <= 9) {
    StatusCode = 0;
    DrawFrame(col, row, Frame::Orange);
    ReadKeyInKey();
    const char key = KeyPressed[0];

    if (key == 'Q') {
      StatusCode = kStatusQuit;
      return;
    }
    if (key == 'F') {
      DrawFrame(col, row, Frame::EraseInVariable);
      break;
    }
    if (key == 'X') {
      DrawFrame(col, row, Frame::EraseInVariable);
      StatusCode = kStatusGeneralError;  // the step repeats at the cell stepped back to
      if (col == 1 && row == 1) continue;
      if (col > 1) {
        --col;
      } else {
        col = 9;
        --row;
      }
      DrawFrame(col, row, Frame::ClearInside);
      if (Grid(col, row, kValueLayer) > 0) Grid.SetValue(col, row, 0);
      continue;
    }
    if (key >= '1' && key <= '9') {
      EnterGivenDigit(col, row, static_cast<int16_t>(key - '0'));
      const bool refused = StatusCode >= kStatusRowClash && StatusCode <= kStatusBoxClash;
      if (refused) ShowStatusMessage();
      DrawFrame(col, row, Frame::EraseInVariable);
      if (refused) {
        ShowInstruction(Instruction::KeyInHelp);
        continue;
      }
    } else {
      // "0" or blank: the cell stays empty.
      DrawFrame(col, row, Frame::EraseInVariable);
    }
    if (++col > 9) {
      col = 1;
      ++row;
    }
  }

  FixAllPlacedValues();
  FollowUpChanged = 0;
  ClearMessage(Clear::Row40);
}

void EnterTurnedPuzzle() {
  ClearScreen();
  DrawFrame(1, 1, Frame::EmptyGridWithBar);
  for (int16_t row = 1; row <= 9; ++row) {
    for (int16_t col = 1; col <= 9; ++col) {
      // Clockwise: the old column A, read upwards, becomes the new row 1.
      const int16_t digit = LastPuzzle(row, 10 - col);
      if (digit <= 0) continue;
      EnterGivenDigit(col, row, digit);
      if (StatusCode > 0) return;
    }
  }
  FixAllPlacedValues();
  FollowUpChanged = 0;
}

}  // namespace qorv
