// A puzzle set up for a solve the way the program does it: the screen with
// the built-in font and the level names, and the givens entered as the
// key-in enters them.
#pragma once

#include <string>
#include <string_view>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace qorv::solving_test {

inline void SetUpScreen() {
  OpenScreen();
  LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  TrialLevelNames = "Eleven  Twelve  ThirteenFourteen";
}

// The puzzle's digits (any other character is an empty cell) go in as the
// key-in enters them: a clash is refused with its status and tone, and each
// given is drawn. (support/model_grid.h has PlaceGivens, which sets them
// straight into the model for the tests of the model alone.)
inline void EnterGivens(std::string_view puzzle) {
  for (int i = 0; i < 81; ++i) {
    const char ch = puzzle[static_cast<std::size_t>(i)];
    if (ch >= '1' && ch <= '9') {
      EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1),
                      static_cast<int16_t>(ch - '0'));
    }
  }
  FixAllPlacedValues();
}

// A main-menu pass up to the solve: the reset, the givens keyed in, kStatusCarryOn,
// no level reached yet, and the pause chosen.
inline void SetUpSolve(std::string_view puzzle, Pause pause) {
  ResetPuzzleState();
  EnterGivens(puzzle);
  StatusCode = 0;
  SolveLevel = Level::NotSolved;
  PauseSetting = pause;
}

// Runs method 0 to 8 once, as the level driver does: flags cleared first.
inline void RunMethod(Method method) {
  IterateLevel = method;
  PassChanged = 0;
  StepChanged = 0;
  qorv::RunMethod(method);
}

// The work tables of the methods as text, settled first as their readers
// settle them: what a method leaves there, to compare two runs.
inline std::string WorkTablesText() {
  SettleWorkTables();
  std::string text;
  auto add = [&text](int value) { text += std::to_string(value) + ' '; };
  for (int e = 0; e <= 9; ++e) {
    for (int s = 0; s <= 3; ++s) add(UnitWork(e, s)), add(SetTable(e, s));
    text += UnitPatterns(e) + ' ';
  }
  for (int x = 0; x <= 3; ++x) {
    for (int y = 0; y <= 3; ++y) {
      for (int item = 0; item <= 14; ++item) add(BoxWork(x, y, item));
    }
  }
  return text;
}

}  // namespace qorv::solving_test
