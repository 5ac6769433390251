// The instruction rows 42 and 43 with the options and keys each prompt offers,
// and blanking parts of the message area (rows 39, 40, 42, 43) by code.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/key_wait.h"
#include "screen/print.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// The instruction rows' ground: the prompt bar's, or on a text screen, which
// has no bar, the screen's own, so that no piece of a bar is left there.
int16_t InstructionGround() { return TextScreenShown != 0 ? kStatusGround : kGroundColour; }

// ---- The message area's blanking codes ----------------------------------

// The background blanks go on: the status rows' ground, or the instruction
// rows' (which depends on the screen, above).
enum class Ground : uint8_t { Status, Instruction };
// Ground::Instruction is turned into a colour at blanking time, so the same table entry blanks on
// the prompt bar's ground or the screen's own, depending on TextScreenShown at that moment.
int16_t ColourOf(Ground ground) { return ground == Ground::Status ? kStatusGround : InstructionGround(); }

// One blanking code: the block of text rows and columns (both ranges inclusive) overwritten with
// spaces, where the cursor is put afterwards, and the background left set at the end.
struct ClearEntry {
  Clear code;
  int16_t first_row, last_row;
  int16_t first_column, last_column;
  int16_t cursor_row, cursor_column;  // 0: after the last blank
  Ground ground;                      // the blanks' background
  int16_t background_after;           // 0: the blanks' background stays
};

// The status rows are blanked on their own background, the instruction rows
// on theirs unless the entry says otherwise.
constexpr auto kClearTable = std::to_array<ClearEntry>({
    {Clear::Row39Left, 39, 39, 2, 41, 39, 2, Ground::Status, 0},
    {Clear::Row39Right, 39, 39, 42, 81, 39, 42, Ground::Status, 0},
    {Clear::Row39, 39, 39, 2, 81, 39, 2, Ground::Status, 0},
    {Clear::Row40Left, 40, 40, 2, 41, 40, 2, Ground::Status, 0},
    {Clear::Row40Right, 40, 40, 42, 81, 40, 42, Ground::Status, 0},
    {Clear::Row40, 40, 40, 2, 81, 40, 2, Ground::Status, 0},
    {Clear::Row40Notice, 40, 40, 56, 81, 40, 2, Ground::Status, 0},
    {Clear::Row40Possibles, 40, 40, 25, 40, 40, 2, Ground::Status, 0},
    {Clear::Row42Left, 42, 42, 2, 41, 42, 2, Ground::Instruction, 0},
    {Clear::Row42Right, 42, 42, 42, 81, 42, 42, Ground::Instruction, 0},
    {Clear::Row42, 42, 42, 2, 81, 42, 2, Ground::Instruction, 0},
    {Clear::Rows42And43Left, 42, 43, 2, 41, 42, 2, Ground::Instruction, 0},
    {Clear::Rows42And43Right, 42, 43, 42, 81, 42, 42, Ground::Instruction, 0},
    {Clear::Rows42And43, 42, 43, 2, 81, 42, 2, Ground::Instruction, 0},
    {Clear::Rows42And43OnStatusGround, 42, 43, 2, 81, 42, 2, Ground::Status, 0},
    {Clear::Row43Left, 43, 43, 2, 41, 43, 2, Ground::Instruction, 0},
    {Clear::Row43Right, 43, 43, 42, 81, 43, 42, Ground::Instruction, 0},
    {Clear::Row43, 43, 43, 2, 81, 43, 2, Ground::Instruction, 0},
    {Clear::Row43LeftOnStatusGround, 43, 43, 2, 41, 43, 2, Ground::Status, 0},
    {Clear::StatusRows, 39, 40, 2, 81, 39, 2, Ground::Status, 0},
});
// Rows 42 and 43 in full, the cursor after the last blank, then the status
// rows' background.
constexpr ClearEntry kClearAll{Clear::InstructionRows, 42, 43, 2, 81, 0, 0, Ground::Instruction, kStatusGround};

// kClearAll is checked before the table, which is then searched front to back; a code in neither
// gives nullptr, and ClearMessage reports it.
const ClearEntry* FindClear(Clear code) {
  if (code == kClearAll.code) return &kClearAll;
  const auto* found = std::find_if(kClearTable.begin(), kClearTable.end(),
                                   [code](const ClearEntry& e) { return e.code == code; });
  return found == kClearTable.end() ? nullptr : found;
}

// Reports an unknown code in the right half of status row 39, from column 42, in the invalid-code
// colour on the status ground. The trailing space blanks one more column past the number.
void InvalidCodeLine(std::string_view what, int16_t code) {
  SetTextColours(kInvalidCodeColour, kStatusGround);
  At(39, 42);
  PutText(std::string(what) + FormatInteger(code) + " ");
  SetTextColours(kTextColour);
}

// ---- The instruction codes ----------------------------------------------

// Offered keys: "" none (the caller waits or goes on), kAnyKey any key.
constexpr std::string_view kAnyKey = "*";

// Writes nothing unless the pause setting stops at level ends, so the text that follows starts
// where the P would have stood.
void PauseOption() {
  if (StopsAtLevelEnds(PauseSetting)) {
    PutColoured("P", kKeyColour);
    PutColoured(" to reset 'Pause', ", kTextColour);
  }
}

// Whatever row it writes on, it finishes with the text colour on the instruction rows' ground, so
// a caller that goes on printing after it does so on that ground.
void RedNotice(int row, int column, const std::string& text) {
  At(row, column);
  SetTextColours(kWarningColour, kStatusGround);
  PutText(text);
  SetTextColours(kTextColour, InstructionGround());
}

// Rows 42 and 43 are blanked on the status ground first, so the problem text at 43,4 never sits
// over a leftover prompt. The level number is added only when SolveLevel is above Level::Zero.
void DataProblem(std::string_view what) {
  ClearMessage(Clear::Rows42And43OnStatusGround);
  At(43, 4);
  SetTextColours(kWarningColour, kStatusGround);
  PutText(what);
  SetTextColours(kTextColour, kStatusGround);
  PutText(" for example");
  if (SolveLevel > Level::Zero) PutText(FormatInteger(NumberOf(SolveLevel)) + " ");
}

void PressAKeyAt66(int16_t background) {
  At(43, 66);
  SetTextColours(kPromptColour, background);
  PutText("Press a key...");
  SetTextColours(kTextColour);
}

// A code's own lines and what follows them. With empty `keys` ShowInstruction does not wait here,
// and `clear_after` is then never applied. kAnyKey waits for any key; any other string waits for
// one of its characters.
struct InstructionEntry {
  Instruction code;
  void (*lines)();
  std::string_view keys;
  std::optional<Clear> clear_after;  // blanked after the wait
};

// Searched by code front to back, so with a duplicated code only the first entry is ever used. The
// lambdas capture nothing, which lets them convert to the plain function pointer in `lines`.
const auto kInstructionTable = std::to_array<InstructionEntry>({
    {Instruction::PressKeyTesting, [] { PutColoured(" (testing)...", palette::kOrange); }, "", {}},
    {Instruction::PressKeyToContinue, [] { PutColoured(" to continue...", kTextColour); }, "", {}},
    {Instruction::PressKeyToReturn, [] { PutColoured(" to return...", kTextColour); }, "", {}},
    {Instruction::PressKeyForNextLevel, [] { PutColoured(" for next Level...", kTextColour); }, "", {}},
    {Instruction::SaveThisPuzzle,
     [] {
       At(43, 50);
       PutColoured("Save this puzzle? (", kTextColour);
       PutColoured("Y", kKeyColour);
       PutColoured(" or ", kTextColour);
       PutColoured("N", kKeyColour);
       PutColoured(")", kTextColour);
     },
     "YN", Clear::Rows42And43Left},
    {Instruction::ShowNextOrQuit,
     [] {
       At(43, 50);
       PutColoured("Show Next or Quit (", kTextColour);
       PutColoured("N", kKeyColour);
       PutColoured(" or ", kTextColour);
       PutColoured("Q", kKeyColour);
       PutColoured(")", kTextColour);
     },
     "NQ", {}},
    {Instruction::ModifyQuitOrSolve,
     [] {
       At(42, 11);
       PutColoured("M", kKeyColour);
       PutColoured(" to Modify the puzzle, ", kTextColour);
       At(43, 4);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit,", kTextColour);
       PutColoured(" any other key", kKeyColour);
       PutColoured(" to solve.", kTextColour);
     },
     "", {}},
    {Instruction::EditorKeys,
     [] {
       At(42, 11);
       PutColoured("Arrow", kKeyColour);
       PutColoured(" keys to navigate,", kTextColour);
       At(43, 9);
       PutColoured("space", kKeyColour);
       PutColoured(" or ", kTextColour);
       PutColoured("0", kKeyColour);
       PutColoured(" to erase, ", kTextColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit", kTextColour);
     },
     "", {}},
    {Instruction::SavePartialPauseOrQuit,
     [] {
       At(42, 11);
       PutColoured("S", kKeyColour);
       PutColoured(" to Save partial solution", kTextColour);
       At(43, 11);
       PauseOption();
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit", kTextColour);
     },
     "", {}},
    {Instruction::Quit,
     [] {
       At(42, 11);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit.", kTextColour);
     },
     "", {}},
    {Instruction::PauseOrQuit,
     [] {
       At(42, 11);
       PauseOption();
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit", kTextColour);
     },
     "", {}},
    {Instruction::SaveResultsOrQuit,
     [] {
       At(42, 11);
       PutColoured("S", kKeyColour);
       PutColoured(" to Save results, or", kTextColour);
       At(43, 11);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit this puzzle", kTextColour);
     },
     "SQ", {}},
    {Instruction::TrialsQuitOrSave,
     [] {
       // The notice takes the right half of row 39, and this entry's Row39Right blanks that half
       // (columns 42 to 81) once a key is chosen.
       RedNotice(39, 42, "No solution found in Level 9 tests");
       At(42, 11);
       PutColoured("T", kKeyColour);
       PutColoured(" for Trials, ", kTextColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit,", kTextColour);
       At(43, 8);
       PutColoured("or ", kTextColour);
       PutColoured("S", kKeyColour);
       PutColoured(" to save partial solution,", kTextColour);
     },
     "TQS", Clear::Row39Right},
    {Instruction::NextTrialPauseOrQuit,
     [] {
       At(42, 11);
       PutColoured("T", kKeyColour);
       PutColoured(" for the next trial level,", kTextColour);
       At(43, 8);
       PutColoured("P", kKeyColour);
       PutColoured(" to reset 'Pause', or ", kTextColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit.", kTextColour);
     },
     "TQP", {}},
    {Instruction::NextTrialOrQuit,
     [] {
       At(42, 11);
       PutColoured("T", kKeyColour);
       PutColoured(" for the next trial level or", kTextColour);
       At(43, 8);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit.", kTextColour);
     },
     "TQ", {}},
    {Instruction::MayBeMore,
     [] {
       // Row40Notice blanks columns 56 to 81, one column more than the notice's start at 57, and
       // leaves the cursor at 40,2. RedNotice then moves the cursor back to 57 itself.
       ClearMessage(Clear::Row40Notice);
       RedNotice(40, 57, "There may be more ");
     },
     "", {}},
    {Instruction::StoreLimitReached,
     [] {
       // Row39Right blanks columns 42 to 81, so a longer earlier message cannot show past the end
       // of this one.
       ClearMessage(Clear::Row39Right);
       RedNotice(39, 42, "Store" + FormatInteger(FullStoreNumber) + " limit reached.");
     },
     "", {}},
    {Instruction::NoSolutionYet,
     [] {
       // Here the whole right half, from column 42, is blanked, even though the notice starts at
       // 57.
       ClearMessage(Clear::Row40Right);
       RedNotice(40, 57, "No solution found yet ");
     },
     "", {}},
    {Instruction::PressFToFinish,
     [] {
       ClearMessage(Clear::Row43Right);
       At(43, 50);
       PutColoured("Press ", kKeyColour);
       PutColoured("F", kKeyColour);
       PutColoured(" to Finish.", kTextColour);
     },
     "", {}},
    {Instruction::KeyInHelp,
     [] {
       At(42, 3);
       PutColoured("Enter a number into each cell, or ", kTextColour);
       PutColoured("0", kKeyColour);
       PutColoured(" or ", kTextColour);
       PutColoured("blank", kKeyColour);
       PutColoured(" to skip it;", kTextColour);
       At(43, 3);
       PutColoured("Options: ", kKeyColour);
       PutColoured("X", kKeyColour);
       PutColoured(" or ", kTextColour);
       PutColoured("Backspace", kKeyColour);
       PutColoured(" to undo; ", kTextColour);
       PutColoured("F", kKeyColour);
       PutColoured(" to Finish; ", kTextColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit and return to menu", kTextColour);
     },
     "", {}},
    {Instruction::ModifyHint,
     [] {
       SetTextColours(kPromptColour);
       At(42, 4);
       PutText("[if the above entry is incorrect");
       At(43, 5);
       PutText("press 'N' then 'M' to Modify it]");
       SetTextColours(kTextColour);
     },
     "", {}},
    {Instruction::ExampleHeading,
     [] {
       At(39, 6);
       SetTextColours(kWarningColour, kStatusGround);
       PutText("=== EXAMPLE for Level" + FormatInteger(NumberOf(SolveLevel)) + " ===");
       SetTextColours(kTextColour);
     },
     "", {}},
    {Instruction::InvalidExampleData, [] { DataProblem("Invalid data"); }, "", {}},
    {Instruction::MissingExampleData, [] { DataProblem("Missing data"); }, "", {}},
    {Instruction::InvalidExampleText, [] { DataProblem("Invalid text"); }, "", {}},
    {Instruction::OptionsQuit,
     [] {
       At(42, 3);
       PutColoured("Options: ", kKeyColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit.", kTextColour);
     },
     "", {}},
    {Instruction::OptionsPauseOrQuit,
     [] {
       At(42, 3);
       PutColoured("Options: ", kKeyColour);
       PutColoured("P", kKeyColour);
       PutColoured(" to reset 'Pause', ", kTextColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit", kTextColour);
     },
     "", {}},
    {Instruction::YesOrNo,
     [] {
       // Only the background is changed. There is no At, so the choice prints wherever the
       // caller's question left the cursor.
       SetTextColours(std::nullopt, kStatusGround);
       PutColoured("(", kTextColour);
       PutColoured("Y", kKeyColour);
       PutColoured(" or ", kTextColour);
       PutColoured("N", kKeyColour);
       PutColoured(")", kTextColour);
       SetTextColours(kTextColour, InstructionGround());
     },
     "YN", {}},
    {Instruction::PressKeyToReturnOnStatusGround,
     [] {
       // Row43Right, applied after the wait, blanks columns 42 to 81 of row 43, which removes this
       // line (it starts at 46).
       At(43, 46);
       SetTextColours(kPromptColour, kStatusGround);
       PutText("Press a key to return...");
       SetTextColours(kTextColour);
     },
     kAnyKey, Clear::Row43Right},
    {Instruction::ExampleOrQuit,
     [] {
       // After the wait ShowInstruction turns an Escape key into "Q", so callers of this code only
       // have to test for Q.
       SetTextColours(std::nullopt, kStatusGround);
       At(43, 2);
       PutColoured("Options: ", kKeyColour);
       PutColoured("Example (", kPromptColour);
       PutColoured("0-9", kKeyColour);
       PutColoured(");  ", kPromptColour);
       PutColoured("Q", kKeyColour);
       PutColoured(" to Quit", kPromptColour);
       At(43, 66);
       PutColoured("Press a key...", kPromptColour);
       SetTextColours(kTextColour);
     },
     kAnyKey, Clear::Rows42And43OnStatusGround},
    {Instruction::PressKeyOnGround, [] { PressAKeyAt66(kGroundColour); }, kAnyKey, Clear::Row43Right},
    {Instruction::PressKeyOnStatusGround, [] { PressAKeyAt66(kStatusGround); }, kAnyKey, Clear::Row43Right},
});

// A linear search that returns nullptr for a code with no entry.
const InstructionEntry* FindInstruction(Instruction code) {
  const auto* found = std::find_if(kInstructionTable.begin(), kInstructionTable.end(),
                                   [code](const InstructionEntry& e) { return e.code == code; });
  return found == kInstructionTable.end() ? nullptr : found;
}

// ---- The frame round a code's own lines --------------------------------

// The parts of the frame go by ranges of the codes, and a code outside the
// instruction table gets them too.
enum class FramePart : uint8_t {
  ClearFirst,          // row 43's right half blanked before the lines
  PressAKey,           // "Press a key" before the lines, a wait for any key after
  OptionsHeading,      // "Options: " at 42,2, the left halves of rows 42 and 43 blanked first
  SelectLine,          // "Select an Option to continue...", those halves blanked after
  ClearAfter,          // row 43's right half blanked at the end
};

// Instruction code numbers from `first` to `last`, both included, that get `part`.
struct FrameRange {
  FramePart part;
  int16_t first, last;
};

// INT16_MIN leaves a range open below. Worked cases: code 3 gets ClearFirst, PressAKey and
// ClearAfter; code 25 gets ClearFirst, OptionsHeading, SelectLine and ClearAfter; code 45 gets
// only ClearFirst; code 60 gets none.
constexpr auto kFrameRanges = std::to_array<FrameRange>({
    {FramePart::ClearFirst, INT16_MIN, 49},
    {FramePart::PressAKey, INT16_MIN, 4},
    {FramePart::OptionsHeading, 11, 29},
    {FramePart::SelectLine, 21, 29},
    {FramePart::ClearAfter, INT16_MIN, 39},
});

// Only the first range listed for a part is used. The test goes by the code's number alone, so a
// code missing from the instruction table still gets its frame.
bool HasFramePart(Instruction code, FramePart part) {
  const int16_t number = CodeOf(code);
  for (const FrameRange& range : kFrameRanges) {
    if (range.part == part) return number >= range.first && number <= range.last;
  }
  return false;
}

}  // namespace

// The steps run in a fixed order. Before the lines come the blanking, the "Press a key" or
// "Select" text at 43,46, and the options heading. Then the entry's lines run, followed by its
// wait and its blanking. The frame's own wait and blankings come last.
void ShowInstruction(Instruction code) {
  const bool offers_options = HasFramePart(code, FramePart::SelectLine);
  SetTextColours(kTextColour, InstructionGround());
  // Pending keys are flushed before anything is drawn, ahead of every wait below.
  FlushKeys();
  if (HasFramePart(code, FramePart::ClearFirst)) ClearMessage(Clear::Row43Right);
  if (HasFramePart(code, FramePart::PressAKey)) {
    At(43, 46);
    // PressKeyTesting alone gets this label in light blue; its own lines then add " (testing)..."
    // in orange.
    PutColoured("Press a key", code == Instruction::PressKeyTesting ? palette::kLightBlue : kKeyColour);
    SetTextColours(kTextColour);
  }
  if (offers_options) {
    At(43, 46);
    PutColoured("Select ", kKeyColour);
    PutColoured("an Option to continue...", kTextColour);
  }
  if (HasFramePart(code, FramePart::OptionsHeading)) {
    // Rows42And43Left blanks only columns 2 to 41, so the select line just written at 43,46
    // survives it.
    ClearMessage(Clear::Rows42And43Left);
    At(42, 2);
    PutColoured("Options: ", kKeyColour);
  }

  const InstructionEntry* entry = FindInstruction(code);
  if (entry == nullptr) {
    InvalidCodeLine("INVALID instruct CODE, ", CodeOf(code));
  } else {
    entry->lines();
    if (!entry->keys.empty()) {
      // `keys` is compared as a whole string, so only exactly "*" means any key.
      if (entry->keys == kAnyKey) {
        WaitForAnyKey();
      } else {
        WaitForOfferedKey(entry->keys);
      }
      // KeyPressed holds the key as a string, so Escape is matched as a one-character string.
      if (code == Instruction::ExampleOrQuit && KeyPressed == std::string(1, kKeyEscape)) KeyPressed = "Q";
      if (entry->clear_after) ClearMessage(*entry->clear_after);
    }
  }

  // This wait comes after the entry's own wait, if it had one, and after its clear_after blanking.
  if (HasFramePart(code, FramePart::PressAKey)) WaitForAnyKey();
  // For codes 21 to 29 this removes the options text. ClearAfter, which also covers those codes,
  // then blanks row 43's right half, where the select line stands.
  if (offers_options) ClearMessage(Clear::Rows42And43Left);
  if (HasFramePart(code, FramePart::ClearAfter)) ClearMessage(Clear::Row43Right);
  // Every instruction ends with the text colour on the status ground, whatever ground it began on.
  SetTextColours(kTextColour, kStatusGround);
}

// For an unknown code the function returns before any colour is changed; InvalidCodeLine sets and
// resets its own.
void ClearMessage(Clear code) {
  const ClearEntry* entry = FindClear(code);
  if (entry == nullptr) {
    // The line sets its own colours.
    InvalidCodeLine("INVALID clearmsg CODE, ", CodeOf(code));
    return;
  }
  // Only the background changes; the foreground does not matter for spaces.
  SetTextColours(std::nullopt, ColourOf(entry->ground));
  // One run of blanks serves every row. Row40Possibles (25 to 40) gives 16 spaces, and a full row
  // (2 to 81) gives 80.
  const std::string blanks(static_cast<std::size_t>(entry->last_column - entry->first_column + 1), ' ');
  for (int16_t row = entry->first_row; row <= entry->last_row; ++row) {
    MoveTextCursor(row, entry->first_column);
    PutText(blanks);
  }
  // With cursor_row 0 (only kClearAll) the cursor stays just past the last blank of the last row.
  if (entry->cursor_row != 0) MoveTextCursor(entry->cursor_row, entry->cursor_column);
  // Only kClearAll has a nonzero value here: after blanking rows 42 and 43 on the instruction
  // ground, it switches the background to the status ground.
  if (entry->background_after != 0) SetTextColours(std::nullopt, entry->background_after);
}

}  // namespace qorv
