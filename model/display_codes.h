// The codes of the screen routines by name: the instruction lines, the parts
// of the message area that can be blanked, the frames of cells and of the
// message panel, what DrawGrid draws, and the colour each area and kind of
// text is drawn in.
//
// The numbers stay as they are: callers outside the table of a routine (the
// invalid-code lines) and the tests name codes by number.
//
// They live below the screen because the cell operations draw with them too.
#pragma once

#include <cstdint>

#include "platform/palette.h"

namespace qorv {

// ---- Colours by role ----------------------------------------------------

inline constexpr int16_t kTextColour = palette::kBlack;       // ordinary text
inline constexpr int16_t kBoxLineColour = palette::kBlack;    // the grid's thick box lines
inline constexpr int16_t kKeyColour = palette::kBlue;         // key letters, option words, titles
inline constexpr int16_t kPromptColour = palette::kGreen;     // help lines and prompts
inline constexpr int16_t kFileNameColour = palette::kLightBlue;  // file names in messages and menus
inline constexpr int16_t kWarningColour = palette::kRed;      // status messages, warnings
inline constexpr int16_t kInvalidCodeColour = palette::kPurple;  // the invalid-code lines
inline constexpr int16_t kThinLineColour = palette::kLightGrey;  // the grid's thin lines
inline constexpr int16_t kLabelColour = palette::kGrey;       // grid labels, counts, the prompt bar's outline
inline constexpr int16_t kNoteColour = palette::kGrey;        // notes in the menus
inline constexpr int16_t kGroundColour = palette::kCream;     // grid ground and instruction rows; erases frames
inline constexpr int16_t kStatusGround = palette::kPaleGrey;  // status rows, message panel, screen background

// ---- ShowInstruction ----------------------------------------------------

// The lines of the instruction rows (42 and 43) and the keys each one waits
// for. Codes below 5 print "Press a key" first and wait for any key; 11 to 29
// print "Options: "; 21 to 29 also ask to select an option.
enum class Instruction : int16_t {
  PressKeyTesting = 0,
  PressKeyToContinue = 1,
  PressKeyToReturn = 2,
  PressKeyForNextLevel = 3,
  SaveThisPuzzle = 6,          // Y or N
  ShowNextOrQuit = 7,          // N or Q
  ModifyQuitOrSolve = 11,
  EditorKeys = 12,
  SavePartialPauseOrQuit = 13,
  Quit = 14,
  PauseOrQuit = 16,
  SaveResultsOrQuit = 21,      // S or Q
  TrialsQuitOrSave = 22,       // T, Q or S, under "No solution found in Level 9 tests"
  NextTrialPauseOrQuit = 23,   // T, Q or P
  NextTrialOrQuit = 24,        // T or Q
  MayBeMore = 31,
  StoreLimitReached = 33,
  NoSolutionYet = 34,
  PressFToFinish = 41,
  KeyInHelp = 42,
  ModifyHint = 43,
  ExampleHeading = 44,
  InvalidExampleData = 45,
  MissingExampleData = 46,
  InvalidExampleText = 47,
  OptionsQuit = 48,
  OptionsPauseOrQuit = 49,
  YesOrNo = 51,                // at the cursor, Y or N
  PressKeyToReturnOnStatusGround = 52,
  ExampleOrQuit = 53,
  PressKeyOnGround = 54,
  PressKeyOnStatusGround = 55,
};

// ---- ClearMessage -------------------------------------------------------

// Parts of the message area: the status rows 39 and 40 and the instruction
// rows 42 and 43; left is columns 2-41, right 42-81, the whole row 2-81.
enum class Clear : int16_t {
  Row39Left = 11,
  Row39Right = 12,
  Row39 = 13,
  Row40Left = 21,
  Row40Right = 22,
  Row40 = 23,
  Row40Notice = 24,            // columns 56-81
  Row40Possibles = 25,         // columns 25-40, the candidate total
  Row42Left = 31,
  Row42Right = 32,
  Row42 = 33,
  Rows42And43Left = 35,
  Rows42And43Right = 36,
  Rows42And43 = 37,
  Rows42And43OnStatusGround = 39,
  Row43Left = 41,
  Row43Right = 42,
  Row43 = 43,
  Row43LeftOnStatusGround = 48,
  StatusRows = 95,             // rows 39 and 40
  InstructionRows = 96,        // rows 42 and 43; the status rows' background afterwards
};

// ---- DrawFrame ----------------------------------------------------------

// Codes 0 to 15 frame a cell (or the message panel) in that colour; the
// others paint the grid or clear.
enum class Frame : int16_t {
  Blue = palette::kBlue,         // a shown step or pattern, the test cell, the panel
  Red = palette::kRed,           // a cell without candidates, a clashing given
  Orange = palette::kOrange,     // the editors' cursor, a step shown in orange
  Erase = palette::kCream,       // the frame painted away in the grid's ground
  EmptyGridWithBar = 20,         // the prompt bar, then the empty grid
  EmptyGrid = 21,                // the grid's lines and labels
  EraseAllFrames = 22,           // the frames of all 81 cells
  ClearInside = 23,              // a cell's interior, or the whole panel
  EraseInVariable = 24,          // as Erase, and the caller's variable holds Erase afterwards
};

// ---- DrawGrid -----------------------------------------------------------

// Which cells DrawGrid brings in line with Grid, and what of them it draws.
enum class GridDraw : int16_t {
  Cell = 1,                    // the cell's current content
  CellChanged = 2,             // the same, after a candidate was taken away
  Values = 3,                  // values, red frames on cells without candidates
  CandidatesLabelDead = 4,     // candidates; cells without candidates labelled
  CandidatesUnframe = 5,       // candidates; every frame and the step message removed
  CandidatesUnmessage = 6,     // candidates; the step message removed
  Candidates = 7,
  ValuesOnly = 8,              // open cells blank; the status lines stay
  Everything = 9,              // values, candidates and red frames on dead cells
};

// ---- ShowStatusLines ----------------------------------------------------

// What ShowStatusLines brings up to date.
enum class StatusLinesMode : int16_t {
  CandidateTotal = 0,
  Everything = 1,
  // As TotalAndLevel; on every tenth trial as Everything, and the caller's
  // variable holds Everything afterwards.
  TotalAndLevelTenthFull = 2,
  TotalAndLevel = 3,           // the candidate total and the level line
};

// ---- ShowStep -----------------------------------------------------------

// How ShowStep shows the step's cells and message; other values do nothing.
enum class StepMode : int16_t {
  OrangeWaitClear = 1,         // orange frames, a wait for a key, then cleared
  BlueWaitClear = 2,           // the same in blue
  OrangeWait = 5,              // orange frames and the wait, left standing
  ClearOnly = 9,
};

// ---- MarkCandidate ------------------------------------------------------

// The colour of the box around a small candidate digit; any other value
// paints the box away in the grid's ground.
enum class MarkStyle : int16_t {
  Erase = 0,
  Amber = 1,                   // a candidate being removed
  Blue = 2,
};

constexpr int16_t CodeOf(Instruction code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(Clear code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(Frame code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(GridDraw code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(StatusLinesMode code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(StepMode code) { return static_cast<int16_t>(code); }
constexpr int16_t CodeOf(MarkStyle code) { return static_cast<int16_t>(code); }

}  // namespace qorv
