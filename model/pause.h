// How much of a solve is shown (PauseSetting, and SavedPause, where the
// user's setting waits while the lower levels re-run quietly), as a type of
// its own. Its numbers are the ones the pause menu shows and takes; what a
// range of them means for the solving routines is said once, in the
// predicates below, and what the menu applies unseen in one table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qorv {

enum class Pause : int16_t {
  // A choice of 0 writes this first; left in SavedPause by quiet mode, it may
  // come back into PauseSetting, where the tests below count it as 0 (all
  // but IterateLevelShown).
  InIterationChosen = -1,
  // The user's choices: the higher, the less is shown.
  InIteration = 0,    // every change, also while lower methods re-run
  WithinLevel = 1,    // the steps of each new level; the default
  AtLevelEnd = 2,     // a stop at the end of each level
  AtLevelNine = 3,    // no stop until the solution or level 9's phases
  AtSolution = 4,     // no stop before the solution; trial levels stop between levels
  AtFinish = 5,       // the trial levels run to the end
  // Requests to the pause menu to apply a setting without being shown
  // (kAppliedUnseen): from level 9, and from the trial levels as they start.
  RequestLevelNine = 8,
  RequestAtSolution = 9,
  // The logic levels re-run without any display; the user's setting waits in
  // SavedPause.
  Quiet = 10,
};

// The menu's choices, in the order it lists them.
inline constexpr std::array<Pause, 6> kPauseChoices{
    Pause::InIteration, Pause::WithinLevel, Pause::AtLevelEnd,
    Pause::AtLevelNine, Pause::AtSolution,  Pause::AtFinish,
};

constexpr int16_t NumberOf(Pause pause) { return static_cast<int16_t>(pause); }
// The setting of that number: the menu's keys and the tools' --pause.
constexpr Pause PauseNumbered(int16_t number) { return static_cast<Pause>(number); }

constexpr bool IsPauseChoice(Pause pause) {
  return NumberOf(pause) >= NumberOf(kPauseChoices.front()) && NumberOf(pause) <= NumberOf(kPauseChoices.back());
}

// ---- What a setting shows -----------------------------------------------
// The solving routines ask these of PauseSetting. Each is a threshold on the
// choices' order; the requests never reach them (the menu turns them into
// choices at once), and quiet mode shows nothing.

// The methods below the level's own re-run with their steps shown too,
// rather than quietly.
constexpr bool LowerMethodsShown(Pause pause) { return NumberOf(pause) <= NumberOf(Pause::InIteration); }
// Every step is framed, marked, listed and waited for.
constexpr bool StepsShownAt(Pause pause) { return NumberOf(pause) <= NumberOf(Pause::WithinLevel); }
// Each level ends with a stop; with it go the P option of the level's lines,
// the redraw after quiet changes and the test cell shown with a key wait.
constexpr bool StopsAtLevelEnds(Pause pause) { return NumberOf(pause) <= NumberOf(Pause::AtLevelEnd); }
// Nothing is shown on the way to the solution, not even the candidate total:
// a choice of 4 or 5, or quiet mode. Level 9 raises any lower setting to its
// own (AtLevelNine) and leaves these as they are.
constexpr bool JumpsToSolution(Pause pause) { return NumberOf(pause) >= NumberOf(Pause::AtSolution); }

// Level 9's phases are shown, each change waited for.
constexpr bool ForcedValuePhasesShown(Pause pause) { return pause == Pause::AtLevelNine; }
// The trial levels stop between levels, where the pause menu is offered
// (captioned "at Level end" there); at AtFinish they run to the end.
constexpr bool StopsBetweenTrialLevels(Pause pause) { return pause == Pause::AtSolution; }

// The "Iterate Level" field of the status line: at a setting of exactly 0.
constexpr bool IterateLevelShown(Pause pause) { return pause == Pause::InIteration; }

// ---- What the menu applies unseen -----------------------------------------

// A current value the menu is not shown for, and what it applies instead:
// the two requests, and 5, which a P during the trial levels turns into 0
// (4 offers only 5, so 5 has no menu of its own).
struct PauseUnseen {
  Pause current;
  Pause applied;
};

inline constexpr std::array<PauseUnseen, 3> kAppliedUnseen{{
    {Pause::AtFinish, Pause::InIteration},
    {Pause::RequestLevelNine, Pause::AtLevelNine},
    {Pause::RequestAtSolution, Pause::AtSolution},
}};

// What the menu applies without being shown when the current value is
// `current`; nothing when it shows itself.
constexpr std::optional<Pause> AppliedUnseen(Pause current) {
  for (const PauseUnseen& entry : kAppliedUnseen) {
    if (entry.current == current) return entry.applied;
  }
  return std::nullopt;
}

}  // namespace qorv
