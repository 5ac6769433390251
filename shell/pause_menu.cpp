// The pause-interval menu: how much of the solving is shown, changed in the
// middle of a solve. Drawn over a copy of the screen that is put back after.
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
#include "shell/shell.h"

namespace qorv {
namespace {

// Which choices the menu offers, by the current value: every other choice
// up to AtSolution, and from AtSolution only AtFinish. The other current
// values with a menu (InIterationChosen) offer nothing.
constexpr std::array<std::array<bool, 6>, 5> kOffered{{
    {false, true, true, true, true, false},
    {true, false, true, true, true, false},
    {true, true, false, true, true, false},
    {true, true, true, false, true, false},
    {false, false, false, false, false, true},
}};

// The place of a choice in the menu's tables.
std::size_t PlaceOf(Pause choice) { return static_cast<std::size_t>(NumberOf(choice) - NumberOf(kPauseChoices.front())); }

bool IsOffered(Pause current, Pause choice) {
  if (!IsPauseChoice(current) || PlaceOf(current) >= kOffered.size() || !IsPauseChoice(choice)) return false;
  return kOffered[PlaceOf(current)][PlaceOf(choice)];
}

bool TrialLevelRunning() { return IsTrialLevel(SolveLevel); }

std::string_view OptionText(Pause choice) {
  static constexpr std::array<std::string_view, 6> kTexts{
      " to see all changes, including those in iteration of levels up to 8;",
      " to see the changes made during each new level (default setting);",
      " to see just the end results of processing each new level;",
      " to jump to solution (levels up to 8), or to level 9 (Forced Values) if none;",
      " to jump to solution (incl. level 9) without showing intermediate details;",
      " to complete the level 10-14 trials without pause between levels.",
  };
  if (StopsBetweenTrialLevels(choice) && TrialLevelRunning()) return " to pause between each Trial level (10 - 13).";
  return kTexts[PlaceOf(choice)];
}

struct PauseWord {
  std::string_view word;
  int16_t colour;
};

PauseWord WordFor(Pause choice) {
  static constexpr std::array<PauseWord, 6> kWords{{
      {"In Iteration ", palette::kRed},
      {"Within Level ", palette::kLightBlue},
      {"at Level end ", palette::kLightBlue},
      {"at Level Nine", palette::kLightBlue},
      {"at Solution  ", palette::kLightBlue},
      {"at Finish    ", palette::kLightBlue},
  }};
  if (StopsBetweenTrialLevels(choice) && TrialLevelRunning()) return {"at Level end ", palette::kLightBlue};
  if (!IsPauseChoice(choice)) return {"", palette::kLightBlue};
  return kWords[PlaceOf(choice)];
}

void DrawMenu(Pause current) {
  MoveTextCursor(5, 1);
  PutColouredOn(" Select the 'Pause' interval required ", kKeyColour, kStatusGround);
  PutColouredOn("(current value ", kKeyColour, kStatusGround);
  PutColouredOn(TrimLeadingSpaces(FormatInteger(NumberOf(current))), kPromptColour, kStatusGround);
  PutColouredOn(")  ", kTextColour, kStatusGround);
  PutColouredOn("Press:", kPromptColour, kStatusGround);
  EndLine();
  SetTextColours(kTextColour);

  for (const Pause choice : kPauseChoices) {
    EndLine();
    PutColouredOn("   ", kTextColour, kStatusGround);
    const bool offered = IsOffered(current, choice);
    const int16_t foreground = offered ? kKeyColour : palette::kGrey;
    const int16_t background = offered ? kStatusGround : palette::kLightGrey;
    PutColouredOn(std::string(1, static_cast<char>('0' + NumberOf(choice))), foreground, background);
    PutColouredOn(OptionText(choice), offered ? kTextColour : palette::kGrey, background);
    EndLine();
    SetTextColours(kTextColour, kStatusGround);
  }

  EndLine();
  PutColouredOn(" Q", kWarningColour, kStatusGround);
  PutColouredOn(" or ", kTextColour, kStatusGround);
  PutColouredOn("Esc", kWarningColour, kStatusGround);
  PutColouredOn(" to leave unchanged.", kTextColour, kStatusGround);
  EndLine();
}

// The choice of a digit key.
Pause ChoiceOfKey(char key) { return PauseNumbered(static_cast<int16_t>(key - '0')); }

// Gives the choice, or nothing when the menu was left with Q or Esc.
std::optional<Pause> WaitForChoice(Pause current) {
  WaitForKey([current](const PolledKey& key) -> std::optional<std::string> {
    const std::optional<char> typed = key.Character();
    if (!typed) return std::nullopt;
    if (*typed == 'Q' || *typed == kKeyEscape) return std::string(1, *typed);
    if (*typed >= '0' && *typed <= '9' && IsOffered(current, ChoiceOfKey(*typed))) {
      return std::string(1, *typed);
    }
    return std::nullopt;
  });
  const char key = KeyPressed[0];
  if (key == 'Q' || key == kKeyEscape) return std::nullopt;
  return ChoiceOfKey(key);
}

}  // namespace

void ChoosePauseInterval() {
  const Pause current = PauseSetting == Pause::Quiet ? SavedPause : PauseSetting;
  Pause chosen = Pause::InIteration;

  if (const std::optional<Pause> applied = AppliedUnseen(current)) {
    chosen = *applied;
  } else {
    const int32_t copy = CopyScreen();
    const int16_t text_screen = TextScreenShown;
    ShowTitle();
    DrawMenu(current);
    const std::optional<Pause> choice = WaitForChoice(current);
    PasteScreenCopy(copy);
    ReleaseScreenCopy(copy);
    // The grid's screen is back, and its prompt bar with it.
    TextScreenShown = text_screen;
    if (!choice) return;
    chosen = *choice;
  }

  FinishPauseChosen = 0;
  if (!IterateLevelShown(chosen)) {
    MoveTextCursor(39, 21);
    PutText(std::string(20, ' '));
  }

  ClearMessage(Clear::Row40Left);
  MoveTextCursor(40, 2);
  PutColoured("Pause: ", kKeyColour);
  MoveTextCursor(40, 9);
  const PauseWord word = WordFor(chosen);
  PutColoured(word.word, word.colour);
  if (chosen == Pause::InIteration) {
    // Written first, so that a choice of 0 in quiet mode ends quiet mode at
    // once and leaves InIterationChosen in SavedPause.
    PauseSetting = Pause::InIterationChosen;
    SavedPause = Pause::InIterationChosen;
  }
  SetTextColours(kTextColour);

  if (PauseSetting == Pause::Quiet) {
    SavedPause = chosen;
    if (chosen == Pause::AtFinish) FinishPauseChosen = 1;
  } else {
    PauseSetting = chosen;
  }
  KeyPressed = "";
}

}  // namespace qorv
