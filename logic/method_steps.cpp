/*
 * Reads the key that answered a shown step and moves change flags up one level. QuitKeyPressed
 * sets kStatusQuit on Q, and both menu helpers test Q before P. TakeRemoval lifts EliminationMade
 * into StepChanged, and TakeStepChange lifts StepChanged into PassChanged, each clearing the lower
 * flag. FollowUpStep fills cells left with one candidate, then redraws.
 */
#include "logic/method_steps.h"

#include "logic/pause_menu.h"
#include "model/cells.h"
#include "model/state.h"
#include "screen/screen.h"

namespace qorv::logic {

std::string Number(int16_t value) { return std::to_string(value); }

bool QuitKeyPressed() {
  if (!KeyIs('Q')) return false;
  StatusCode = kStatusQuit;
  return true;
}

void PauseMenuIfAsked() {
  if (KeyIs('P')) OpenPauseMenu();
}

bool QuitOrPauseMenu() {
  if (QuitKeyPressed()) return true;
  PauseMenuIfAsked();
  return false;
}

bool QuitRaisedOrPauseMenu() {
  if (QuitKeyPressed() || StatusCode == kStatusQuit) return true;
  PauseMenuIfAsked();
  return false;
}

bool TakeRemoval() {
  if (EliminationMade == 0) return false;
  StepChanged = 1;
  EliminationMade = 0;
  return true;
}

bool TakeStepChange() {
  if (StepChanged != 1) return false;
  PassChanged = 1;
  StepChanged = 0;
  return true;
}

bool StopAtExampleStep() {
  // Only the exact string "Y" counts as example mode.
  if (ExampleMode != "Y") return false;
  StatusCode = kStatusQuit;
  StepChanged = 0;
  return true;
}

void FollowUpStep(Redraw redraw) {
  FixCellsWithOneDigitLeft(0);
  FollowUpChanged = 0;
  // A status above 0 left by the fill skips the redraw only under UnlessStatus.
  if (redraw == Redraw::UnlessStatus && StatusCode > 0) return;
  if (StepsShown()) DrawGrid(1, 1, GridDraw::Everything);
}

}  // namespace qorv::logic
