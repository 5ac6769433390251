// The main menu: offers only the choices that make sense now and waits for
// one of them. The first menu also introduces the program.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/key_wait.h"
#include "screen/print.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace qorv {
namespace {

// Printed by ShowIntroduction in the built-in font, one line each, starting at row 5, column 1.
constexpr std::array<std::string_view, 5> kIntroduction{
    " This program examines in detail the standard methods used to solve Sudoku puzzles, from the basics",
    " to complex configurations.  Descriptions and examples of each method are available in the main menu.",
    " The program will solve any standard Sudoku, in stages, demonstrating how each solving method works",
    " until the solution appears.  The explanations can be bypassed if an instant solution is preferred.",
    " New Sudoku puzzles can be keyed in and saved for reference, with their solutions if required.",
};

// How the program is made (31 characters) and its rights line (28 characters).
constexpr std::string_view kMadeWithLine = "Written in C++20 on FreeType/GL";
constexpr std::string_view kRightsLine = "(c) Sudoku Qorv contributors";
static_assert(kMadeWithLine.size() == 31);
// These lengths fix how far each footer line runs from its column in ShowFooter (4 and 71), so a
// new text must keep them or be moved.
static_assert(kRightsLine.size() == 28);

// With no loaded main font (MainFont 0 or less) nothing is selected, so the built-in font chosen
// just before stays in use.
void SelectMainFont() {
  if (MainFont > 0) SelectFont(MainFont);
}

void ShowIntroduction() {
  SelectFont(kBuiltInFont);
  MoveTextCursor(5, 1);
  for (std::string_view line : kIntroduction) PutColoured(line, kTextColour, true);
  SelectMainFont();

  MoveTextCursor(39, 6);
  PutColoured("Please note: ", kWarningColour);
  PutColoured("This program uses keyboard input, not mouse or pointer.", kNoteColour);

  // The four bars, three pixels thick, are the left, right, top and bottom sides of one frame from
  // (40, 600) to (733, 631).
  FillBox(40, 600, 43, 630, kKeyColour);
  FillBox(730, 600, 733, 630, kKeyColour);
  FillBox(40, 600, 730, 603, kKeyColour);
  FillBox(40, 628, 731, 631, kKeyColour);

  // The menu that follows starts at row 12, below the introduction, instead of at row 5.
  MoveTextCursor(12, 1);
}

void ShowOption(std::string_view key, std::string_view text) {
  EndLine();
  PutColoured(key, kKeyColour);
  PutColoured(text, kTextColour);
}

void ShowFooter() {
  SelectFont(kBuiltInFont);
  SetTextColours(kNoteColour);
  MoveTextCursor(43, 4);
  PutText(kMadeWithLine);
  MoveTextCursor(43, 71);
  PutText(kRightsLine);
  SelectMainFont();
  SetTextColours(kTextColour);
}

// Paints 22 runs of 82 blanks from row 4 on the status ground, clearing the menu before the chosen
// routine draws.
void BlankMenu() {
  MoveTextCursor(4, 1);
  SetTextColours(kTextColour, kStatusGround);
  const std::string blanks(82, ' ');
  for (int i = 0; i < 22; ++i) PutText(blanks);
}

}  // namespace

// The accepted keys grow with the lines shown: L only when PathIsFolder gives -1, R and T only
// when a puzzle exists.
void ShowMainMenu() {
  ShowTitle();
  StatusCode = 0;
  MoveTextCursor(5, 1);

  if (FirstMenuPending == 1) ShowIntroduction();

  // D is accepted even when its line is missing; the main loop then just
  // shows the menu again.
  std::string accepted = "XKD";

  PutColoured(" Main Menu.  ", kKeyColour);
  PutColoured("Press:", kPromptColour, true);

  ShowOption("     K", " to Key in a new puzzle");
  EndLine();

  if (PathIsFolder(FilesFolder) == -1) {
    ShowOption("     L", " to Load a puzzle from file");
    EndLine();
    accepted += 'L';
  } else {
    EndLine();
    PutColoured("      (No saved puzzles available to load)", kNoteColour, true);
  }

  if (SolveLevel != Level::NoPuzzle) {
    ShowOption("     R", " to Retrieve the last puzzle  ");
    // A puzzle with no file name is shown as "(unnamed)".
    PutColoured(PuzzleFileName.empty() ? std::string("(unnamed)") : PuzzleFileName, kFileNameColour, true);
    accepted += 'R';
    ShowOption("     T", " to retrieve the last puzzle and Turn it through +90 degrees");
    EndLine();
    accepted += 'T';
  }

  if (DescriptionFont > 0) {
    ShowOption("     D", " for a brief Description of the solving logic");
    EndLine();
  }

  EndLine();
  PutColoured(" or  ", kTextColour);
  PutColoured("X", kWarningColour);
  PutColoured(" to eXit the program", kTextColour, true);

  // The footer appears only while no puzzle exists.
  if (SolveLevel == Level::NoPuzzle) ShowFooter();

  // Keys that were waiting before the menu was drawn are taken in their order.
  WaitForOfferedKey(accepted);

  // After X the menu is left as it is, since the main loop then ends the program.
  if (KeyPressed != "X") BlankMenu();

  // Cleared here, so the introduction appears on the first menu only.
  FirstMenuPending = 0;
}

}  // namespace qorv
