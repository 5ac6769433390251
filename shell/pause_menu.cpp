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

// Which values the menu offers, by the current value (index 0..4).
constexpr std::array<std::array<bool, 6>, 5> kOffered{{
    {false, true, true, true, true, false},
    {true, false, true, true, true, false},
    {true, true, false, true, true, false},
    {true, true, true, false, true, false},
    {false, false, false, false, false, true},
}};

bool IsOffered(int16_t current, int16_t value) {
  if (current < pause::kInIteration || current > pause::kAtSolution) return false;
  return kOffered[static_cast<std::size_t>(current)][static_cast<std::size_t>(value)];
}

bool TrialLevelRunning() { return IsTrialLevel(SolveLevel); }

std::string_view OptionText(int16_t value) {
  static constexpr std::array<std::string_view, 6> kTexts{
      " to see all changes, including those in iteration of levels up to 8;",
      " to see the changes made during each new level (default setting);",
      " to see just the end results of processing each new level;",
      " to jump to solution (levels up to 8), or to level 9 (Forced Values) if none;",
      " to jump to solution (incl. level 9) without showing intermediate details;",
      " to complete the level 10-14 trials without pause between levels.",
  };
  if (value == pause::kAtSolution && TrialLevelRunning()) return " to pause between each Trial level (10 - 13).";
  return kTexts[static_cast<std::size_t>(value)];
}

struct PauseWord {
  std::string_view word;
  int16_t colour;
};

PauseWord WordFor(int16_t value) {
  static constexpr std::array<PauseWord, 6> kWords{{
      {"In Iteration ", palette::kRed},
      {"Within Level ", palette::kLightBlue},
      {"at Level end ", palette::kLightBlue},
      {"at Level Nine", palette::kLightBlue},
      {"at Solution  ", palette::kLightBlue},
      {"at Finish    ", palette::kLightBlue},
  }};
  if (value == pause::kAtSolution && TrialLevelRunning()) return {"at Level end ", palette::kLightBlue};
  if (value < pause::kInIteration || value > pause::kAtFinish) return {"", palette::kLightBlue};
  return kWords[static_cast<std::size_t>(value)];
}

void DrawMenu(int16_t current) {
  MoveTextCursor(5, 1);
  PutColouredOn(" Select the 'Pause' interval required ", kKeyColour, kStatusGround);
  PutColouredOn("(current value ", kKeyColour, kStatusGround);
  PutColouredOn(TrimLeadingSpaces(FormatInteger(current)), kPromptColour, kStatusGround);
  PutColouredOn(")  ", kTextColour, kStatusGround);
  PutColouredOn("Press:", kPromptColour, kStatusGround);
  EndLine();
  SetTextColours(kTextColour);

  for (int16_t value = pause::kInIteration; value <= pause::kAtFinish; ++value) {
    EndLine();
    PutColouredOn("   ", kTextColour, kStatusGround);
    const bool offered = IsOffered(current, value);
    const int16_t foreground = offered ? kKeyColour : palette::kGrey;
    const int16_t background = offered ? kStatusGround : palette::kLightGrey;
    PutColouredOn(std::string(1, static_cast<char>('0' + value)), foreground, background);
    PutColouredOn(OptionText(value), offered ? kTextColour : palette::kGrey, background);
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

// Gives the chosen value, or nothing when the menu was left with Q or Esc.
std::optional<int16_t> WaitForChoice(int16_t current) {
  WaitForKey([current](const PolledKey& key) -> std::optional<std::string> {
    const std::optional<char> typed = key.Character();
    if (!typed) return std::nullopt;
    if (*typed == 'Q' || *typed == kKeyEscape) return std::string(1, *typed);
    if (*typed >= '0' && *typed <= '5' && IsOffered(current, static_cast<int16_t>(*typed - '0'))) {
      return std::string(1, *typed);
    }
    return std::nullopt;
  });
  const char key = KeyPressed[0];
  if (key == 'Q' || key == kKeyEscape) return std::nullopt;
  return static_cast<int16_t>(key - '0');
}

}  // namespace

void ChoosePauseInterval() {
  const int16_t current = PauseSetting == pause::kQuiet ? SavedPause : PauseSetting;
  int16_t chosen = 0;

  if (current > pause::kAtSolution) {
    // Requests 8 and 9 apply 3 and 4 without the menu; 5 turns into 0.
    chosen = static_cast<int16_t>(current - pause::kRequestOffset);
  } else {
    const int32_t copy = CopyScreen();
    const int16_t text_screen = TextScreenShown;
    ShowTitle();
    DrawMenu(current);
    const std::optional<int16_t> choice = WaitForChoice(current);
    PasteScreenCopy(copy);
    ReleaseScreenCopy(copy);
    // The grid's screen is back, and its prompt bar with it.
    TextScreenShown = text_screen;
    if (!choice) return;
    chosen = *choice;
  }

  FinishPauseChosen = 0;
  if (chosen > pause::kInIteration) {
    // The "Iterate Level" field is shown only at value 0.
    MoveTextCursor(39, 21);
    PutText(std::string(20, ' '));
  }

  ClearMessage(Clear::Row40Left);
  MoveTextCursor(40, 2);
  PutColoured("Pause: ", kKeyColour);
  MoveTextCursor(40, 9);
  const PauseWord word = WordFor(chosen);
  PutColoured(word.word, word.colour);
  if (chosen == pause::kInIteration) {
    PauseSetting = pause::kInIterationChosen;
    SavedPause = pause::kInIterationChosen;
  }
  SetTextColours(kTextColour);

  if (PauseSetting == pause::kQuiet) {
    SavedPause = chosen;
    if (chosen == pause::kAtFinish) FinishPauseChosen = 1;
  } else {
    PauseSetting = chosen;
  }
  KeyPressed = "";
}

}  // namespace qorv
