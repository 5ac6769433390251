// The instruction rows 42 and 43 with the options and keys each prompt offers,
// and blanking parts of the message area (rows 39, 40, 42, 43) by code.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// One piece of an instruction, printed at the cursor in its own colour.
void Put(int16_t colour, std::string_view text) {
  SetTextColours(colour);
  PutText(text);
}

// ---- The message area's blanking codes ----------------------------------

struct ClearEntry {
  int16_t code;
  int16_t first_row, last_row;
  int16_t first_column, last_column;
  int16_t cursor_row, cursor_column;  // 0: after the last blank
  int16_t blank_ground;               // 0: the general choice stands
  int16_t background_after;           // 0: the blanks' background stays
};

constexpr auto kClearTable = std::to_array<ClearEntry>({
    {11, 39, 39, 2, 41, 39, 2, 0, 0},
    {12, 39, 39, 42, 81, 39, 42, 0, 0},
    {13, 39, 39, 2, 81, 39, 2, 0, 0},
    {21, 40, 40, 2, 41, 40, 2, 0, 0},
    {22, 40, 40, 42, 81, 40, 42, 0, 0},
    {23, 40, 40, 2, 81, 40, 2, 0, 0},
    {24, 40, 40, 56, 81, 40, 2, 0, 0},
    {25, 40, 40, 25, 40, 40, 2, 0, 0},
    {31, 42, 42, 2, 41, 42, 2, 0, 0},
    {32, 42, 42, 42, 81, 42, 42, 0, 0},
    {33, 42, 42, 2, 81, 42, 2, 0, 0},
    {35, 42, 43, 2, 41, 42, 2, 0, 0},
    {36, 42, 43, 42, 81, 42, 42, 0, 0},
    {37, 42, 43, 2, 81, 42, 2, 0, 0},
    {39, 42, 43, 2, 81, 42, 2, kStatusGround, 0},
    {41, 43, 43, 2, 41, 43, 2, 0, 0},
    {42, 43, 43, 42, 81, 43, 42, 0, 0},
    {43, 43, 43, 2, 81, 43, 2, 0, 0},
    {48, 43, 43, 2, 41, 43, 2, kStatusGround, 0},
    {95, 39, 40, 2, 81, 39, 2, 0, 0},
});
// Code 96: rows 42 and 43 in full, the cursor after the last blank, then the
// status rows' background.
constexpr ClearEntry kClearAll{96, 42, 43, 2, 81, 0, 0, 0, kStatusGround};

const ClearEntry* FindClear(int16_t code) {
  if (code == kClearAll.code) return &kClearAll;
  const auto* found = std::find_if(kClearTable.begin(), kClearTable.end(),
                                   [code](const ClearEntry& e) { return e.code == code; });
  return found == kClearTable.end() ? nullptr : found;
}

void InvalidCodeLine(std::string_view what, int16_t code) {
  SetTextColours(5, kStatusGround);
  At(39, 42);
  PutText(std::string(what) + FormatInteger(code) + " ");
  SetTextColours(0);
}

// ---- The instruction codes ----------------------------------------------

// Offered keys: "" none (the caller waits or goes on), kAnyKey any key.
constexpr std::string_view kAnyKey = "*";

void PauseOption() {
  if (PauseSetting < 3) {
    Put(kKeyColour, "P");
    Put(kTextColour, " to reset 'Pause', ");
  }
}

void RedNotice(int row, int column, const std::string& text) {
  At(row, column);
  SetTextColours(4, kStatusGround);
  PutText(text);
  SetTextColours(kTextColour, kGroundColour);
}

void DataProblem(std::string_view what) {
  ClearMessage(39);
  At(43, 4);
  SetTextColours(4, kStatusGround);
  PutText(what);
  SetTextColours(0, kStatusGround);
  PutText(" for example");
  if (SolveLevel > 0) PutText(FormatInteger(SolveLevel) + " ");
}

void PressAKeyAt66(int16_t background) {
  At(43, 66);
  SetTextColours(2, background);
  PutText("Press a key...");
  SetTextColours(0);
}

struct InstructionEntry {
  int16_t code;
  void (*lines)();
  std::string_view keys;
  int16_t clear_after;  // ClearMessage code after the wait, 0 none
};

const auto kInstructionTable = std::to_array<InstructionEntry>({
    {0, [] { Put(12, " (testing)..."); }, "", 0},
    {1, [] { Put(kTextColour, " to continue..."); }, "", 0},
    {2, [] { Put(kTextColour, " to return..."); }, "", 0},
    {3, [] { Put(kTextColour, " for next Level..."); }, "", 0},
    {6,
     [] {
       At(43, 50);
       Put(0, "Save this puzzle? (");
       Put(1, "Y");
       Put(0, " or ");
       Put(1, "N");
       Put(0, ")");
     },
     "YN", 35},
    {7,
     [] {
       At(43, 50);
       Put(0, "Show Next or Quit (");
       Put(1, "N");
       Put(0, " or ");
       Put(1, "Q");
       Put(0, ")");
     },
     "NQ", 0},
    {11,
     [] {
       At(42, 11);
       Put(1, "M");
       Put(0, " to Modify the puzzle, ");
       At(43, 4);
       Put(1, "Q");
       Put(0, " to Quit,");
       Put(1, " any other key");
       Put(0, " to solve.");
     },
     "", 0},
    {12,
     [] {
       At(42, 11);
       Put(1, "Arrow");
       Put(0, " keys to navigate,");
       At(43, 9);
       Put(1, "space");
       Put(0, " or ");
       Put(1, "0");
       Put(0, " to erase, ");
       Put(1, "Q");
       Put(0, " to Quit");
     },
     "", 0},
    {13,
     [] {
       At(42, 11);
       Put(1, "S");
       Put(0, " to Save partial solution");
       At(43, 11);
       PauseOption();
       Put(1, "Q");
       Put(0, " to Quit");
     },
     "", 0},
    {14,
     [] {
       At(42, 11);
       Put(1, "Q");
       Put(0, " to Quit.");
     },
     "", 0},
    {16,
     [] {
       At(42, 11);
       PauseOption();
       Put(1, "Q");
       Put(0, " to Quit");
     },
     "", 0},
    {21,
     [] {
       At(42, 11);
       Put(1, "S");
       Put(0, " to Save results, or");
       At(43, 11);
       Put(1, "Q");
       Put(0, " to Quit this puzzle");
     },
     "SQ", 0},
    {22,
     [] {
       RedNotice(39, 42, "No solution found in Level 9 tests");
       At(42, 11);
       Put(1, "T");
       Put(0, " for Trials, ");
       Put(1, "Q");
       Put(0, " to Quit,");
       At(43, 8);
       Put(0, "or ");
       Put(1, "S");
       Put(0, " to save partial solution,");
     },
     "TQS", 12},
    {23,
     [] {
       At(42, 11);
       Put(1, "T");
       Put(0, " for the next trial level,");
       At(43, 8);
       Put(1, "P");
       Put(0, " to reset 'Pause', or ");
       Put(1, "Q");
       Put(0, " to Quit.");
     },
     "TQP", 0},
    {24,
     [] {
       At(42, 11);
       Put(1, "T");
       Put(0, " for the next trial level or");
       At(43, 8);
       Put(1, "Q");
       Put(0, " to Quit.");
     },
     "TQ", 0},
    {31,
     [] {
       ClearMessage(24);
       RedNotice(40, 57, "There may be more ");
     },
     "", 0},
    {33,
     [] {
       ClearMessage(12);
       RedNotice(39, 42, "Store" + FormatInteger(FullStoreNumber) + " limit reached.");
     },
     "", 0},
    {34,
     [] {
       ClearMessage(22);
       RedNotice(40, 57, "No solution found yet ");
     },
     "", 0},
    {41,
     [] {
       ClearMessage(42);
       At(43, 50);
       Put(1, "Press ");
       Put(1, "F");
       Put(0, " to Finish.");
     },
     "", 0},
    {42,
     [] {
       At(42, 3);
       Put(0, "Enter a number into each cell, or ");
       Put(1, "0");
       Put(0, " or ");
       Put(1, "blank");
       Put(0, " to skip it;");
       At(43, 3);
       Put(1, "Options: ");
       Put(1, "X");
       Put(0, " or ");
       Put(1, "Backspace");
       Put(0, " to undo; ");
       Put(1, "F");
       Put(0, " to Finish; ");
       Put(1, "Q");
       Put(0, " to Quit and return to menu");
     },
     "", 0},
    {43,
     [] {
       SetTextColours(2);
       At(42, 4);
       PutText("[if the above entry is incorrect");
       At(43, 5);
       PutText("press 'N' then 'M' to Modify it]");
       SetTextColours(0);
     },
     "", 0},
    {44,
     [] {
       At(39, 6);
       SetTextColours(4, kStatusGround);
       PutText("=== EXAMPLE for Level" + FormatInteger(SolveLevel) + " ===");
       SetTextColours(0);
     },
     "", 0},
    {45, [] { DataProblem("Invalid data"); }, "", 0},
    {46, [] { DataProblem("Missing data"); }, "", 0},
    {47, [] { DataProblem("Invalid text"); }, "", 0},
    {48,
     [] {
       At(42, 3);
       Put(1, "Options: ");
       Put(1, "Q");
       Put(0, " to Quit.");
     },
     "", 0},
    {49,
     [] {
       At(42, 3);
       Put(1, "Options: ");
       Put(1, "P");
       Put(0, " to reset 'Pause', ");
       Put(1, "Q");
       Put(0, " to Quit");
     },
     "", 0},
    {51,
     [] {
       SetTextColours(std::nullopt, kStatusGround);
       Put(0, "(");
       Put(1, "Y");
       Put(0, " or ");
       Put(1, "N");
       Put(0, ")");
       SetTextColours(kTextColour, kGroundColour);
     },
     "YN", 0},
    {52,
     [] {
       At(43, 46);
       SetTextColours(2, kStatusGround);
       PutText("Press a key to return...");
       SetTextColours(0);
     },
     kAnyKey, 42},
    {53,
     [] {
       SetTextColours(std::nullopt, kStatusGround);
       At(43, 2);
       Put(1, "Options: ");
       Put(2, "Example (");
       Put(1, "0-9");
       Put(2, ");  ");
       Put(1, "Q");
       Put(2, " to Quit");
       At(43, 66);
       Put(2, "Press a key...");
       SetTextColours(0);
     },
     kAnyKey, 39},
    {54, [] { PressAKeyAt66(kGroundColour); }, kAnyKey, 42},
    {55, [] { PressAKeyAt66(kStatusGround); }, kAnyKey, 42},
});

const InstructionEntry* FindInstruction(int16_t code) {
  const auto* found = std::find_if(kInstructionTable.begin(), kInstructionTable.end(),
                                   [code](const InstructionEntry& e) { return e.code == code; });
  return found == kInstructionTable.end() ? nullptr : found;
}

bool Offered(std::string_view keys, const std::string& key) {
  if (keys == kAnyKey) return !key.empty();
  return key.size() == 1 && keys.find(key[0]) != std::string_view::npos;
}

// Polls once a pass, at most 30 passes a second; keys not offered are dropped.
void WaitForKey(std::string_view keys) {
  do {
    PaceLoop(30);
    KeyPressed = ToUpperCase(PollKey());
  } while (!Offered(keys, KeyPressed));
}

}  // namespace

void ShowInstruction(int16_t code) {
  SetTextColours(kTextColour, kGroundColour);
  FlushKeys();
  if (code < 50) ClearMessage(42);
  if (code < 5) {
    At(43, 46);
    Put(code == 0 ? 3 : kKeyColour, "Press a key");
    SetTextColours(0);
  }
  if (code >= 21 && code <= 29) {
    At(43, 46);
    Put(kKeyColour, "Select ");
    Put(kTextColour, "an Option to continue...");
  }
  if (code >= 11 && code <= 29) {
    ClearMessage(35);
    At(42, 2);
    Put(kKeyColour, "Options: ");
  }

  const InstructionEntry* entry = FindInstruction(code);
  if (entry == nullptr) {
    InvalidCodeLine("INVALID instruct CODE, ", code);
  } else {
    entry->lines();
    if (!entry->keys.empty()) {
      WaitForKey(entry->keys);
      if (code == 53 && KeyPressed == std::string(1, kKeyEscape)) KeyPressed = "Q";
      if (entry->clear_after != 0) ClearMessage(entry->clear_after);
    }
  }

  if (code < 5) WaitForKey(kAnyKey);
  if (code >= 21 && code <= 29) ClearMessage(35);
  if (code < 40) ClearMessage(42);
  SetTextColours(0, kStatusGround);
}

void ClearMessage(int16_t code) {
  const bool status_rows = code <= 29 || code == 95;
  SetTextColours(std::nullopt, status_rows ? kStatusGround : kGroundColour);
  const ClearEntry* entry = FindClear(code);
  if (entry == nullptr) {
    InvalidCodeLine("INVALID clearmsg CODE, ", code);
    return;
  }
  if (entry->blank_ground != 0) SetTextColours(std::nullopt, entry->blank_ground);
  const std::string blanks(static_cast<std::size_t>(entry->last_column - entry->first_column + 1), ' ');
  for (int16_t row = entry->first_row; row <= entry->last_row; ++row) {
    MoveTextCursor(row, entry->first_column);
    PutText(blanks);
  }
  if (entry->cursor_row != 0) MoveTextCursor(entry->cursor_row, entry->cursor_column);
  if (entry->background_after != 0) SetTextColours(std::nullopt, entry->background_after);
}

}  // namespace qorv
