// Pieces shared by the logical methods: a cell by column and row, the user's
// answer to a shown step, and the follow-up that ends every step that changed
// the grid.
#pragma once

#include <cstdint>
#include <string>

#include "model/state.h"
#include "model/unit_work.h"

namespace qorv::logic {

using CellRef = qorv::CellRef;

// The cell at `place` along line `line`: a column for 'C', a row for 'R'.
constexpr CellRef CellOnLine(char line_kind, int16_t line, int16_t place) {
  return line_kind == 'C' ? CellRef{line, place} : CellRef{place, line};
}

// A digit, count or line number in a step's caption, with no padding.
std::string Number(int16_t value);

// Whether the last key was `key` (the scans ask it after every unit).
inline bool KeyIs(char key) { return KeyPressed.size() == 1 && KeyPressed[0] == key; }
// Whether Q or P was pressed, or a quit raised: only then do the checks
// after a find do anything.
inline bool KeyOrQuitMayAct() { return KeyIs('Q') || KeyIs('P') || StatusCode == kStatusQuit; }

// The key that acknowledged the last shown step (or an older one) decides
// what comes next. Q quits: kStatusQuit, and true.
bool QuitKeyPressed();
// P opens the pause menu.
void PauseMenuIfAsked();
// Q, or else P: gives true after Q.
bool QuitOrPauseMenu();
// The same, but a quit that is already raised (a level example stops after
// its first placement) also stops, and the pause menu is not offered then.
bool QuitRaisedOrPauseMenu();

// A find starts with no change recorded.
inline void ClearStepFlags() {
  StepChanged = 0;
  EliminationMade = 0;
  FollowUpChanged = 0;
}
// Candidates removed by a find make it a step: EliminationMade becomes
// StepChanged. Gives true when there were some.
bool TakeRemoval();
// A step that changed the grid counts for the pass: StepChanged becomes
// PassChanged. Gives true when there was one.
bool TakeStepChange();

// A level example ends at its first shown step: kStatusQuit, no change
// counted. Gives true in example mode.
bool StopAtExampleStep();

// What a status left by the follow-up does to the closing redraw.
enum class Redraw {
  Always,
  // A dead cell keeps its red frame in view: no redraw after a status.
  UnlessStatus,
};

// The end of a step that changed the grid: every cell left with one
// candidate is filled as part of the step (so FollowUpChanged goes back to
// 0), and the whole grid is redrawn when steps are shown.
void FollowUpStep(Redraw redraw = Redraw::Always);

}  // namespace qorv::logic
