// The palette every drawing routine refers to by index, and the two fonts with
// their fallbacks. A missing font is not an error: the next one is tried and
// the user is told, with one wait for a key at most.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"
#include "platform/platform.h"
#include "screen/print.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace qorv {
namespace {

struct PaletteEntry {
  int16_t red;
  int16_t green;
  int16_t blue;
};

constexpr std::array<PaletteEntry, 16> kPalette{{
    {0, 0, 0},        // 0 ordinary text, thick box lines
    {0, 0, 210},      // 1 key letters, titles, blue frames
    {0, 110, 0},      // 2 givens, help lines, prompts
    {40, 120, 200},   // 3 solver's digits, file names
    {200, 0, 0},      // 4 trial digits, red frames, warnings
    {150, 0, 150},    // 5 invalid-code lines
    {230, 140, 0},    // 6 boxes round marked candidates
    {200, 200, 200},  // 7 thin grid lines, pause options not offered
    {120, 120, 120},  // 8 counts, labels, notes
    {220, 220, 255},  // 9
    {20, 240, 20},    // 10
    {0, 255, 255},    // 11
    {255, 100, 0},    // 12 orange frames
    {255, 0, 255},    // 13
    {255, 255, 235},  // 14 grid background, instruction rows
    {240, 240, 240},  // 15 screen background, status rows
}};

constexpr int16_t kFontSize = 16;

constexpr std::string_view kMainFontFile = "LTYPEB.TTF";
constexpr std::string_view kMainFirstAlternative = "cour.ttf";
constexpr std::string_view kMainSecondAlternative = "consolab.ttf";
constexpr std::string_view kDescriptionFontFile = "timesbd.ttf";
constexpr std::string_view kDescriptionAlternative = "arialbd.ttf";

// The messages name the folder where the font files are really looked for.
std::string FontPath(std::string_view file) { return FontFolder() + std::string(file); }

int32_t LoadMainFont(std::string_view file) { return LoadFontFile(FontPath(file), kFontSize, "monospace"); }
int32_t LoadDescriptionFont(std::string_view file) { return LoadFontFile(FontPath(file), kFontSize, ""); }

void SayFileName(std::string_view name, bool line_end = false) {
  PutColoured(name, kFileNameColour, line_end);
  SetTextColours(kTextColour);
}

void SayOutcome(std::string_view text) {
  SetTextColours(kPromptColour);
  EndLine();
  PutText(text, true);
}

void ReportMainFontFallbacks() {
  EndLine();
  PutColoured(" The preferred font file for the program  ", kTextColour);
  SayFileName(FontPath(kMainFontFile));
  PutColoured("  was not found.", kTextColour, true);
  PutColoured("  Trying the first alternative:  ", kTextColour);
  SayFileName(kMainFirstAlternative, true);

  MainFont = LoadMainFont(kMainFirstAlternative);
  if (MainFont > 0) {
    SayOutcome("  Font loaded.");
  } else {
    EndLine();
    PutColoured(" First alternative font file  ", kTextColour);
    SayFileName(kMainFirstAlternative);
    PutColoured("  was not found.", kTextColour, true);
    PutColoured("  Trying the second alternative, ", kTextColour);
    SayFileName(kMainSecondAlternative, true);

    MainFont = LoadMainFont(kMainSecondAlternative);
    if (MainFont > 0) {
      SayOutcome("  Font loaded.  This font is narrower than the preferred font.");
    } else {
      EndLine();
      PutColoured(" The second alternative font file  ", kTextColour);
      SayFileName(kMainSecondAlternative);
      PutColoured("  was not found.", kTextColour, true);
      SayOutcome("  The built-in 8 x 16 font is narrower, but will be used instead.");
    }
  }

  SetTextColours(kTextColour);
  if (DescriptionFont > 0) ShowInstruction(Instruction::PressKeyToReturnOnStatusGround);
}

void ReportDescriptionFontFallbacks() {
  EndLine();
  EndLine();
  PutColoured(" The preferred font file  ", kTextColour);
  SayFileName(FontPath(kDescriptionFontFile));
  PutColoured("  for displaying the", kTextColour);
  PutColoured(" descriptions of solving methods was not found.", kTextColour, true);
  EndLine();
  PutColoured(" Trying the alternative, ", kTextColour);
  SayFileName(kDescriptionAlternative, true);

  DescriptionFont = LoadDescriptionFont(kDescriptionAlternative);
  if (DescriptionFont > 0) {
    SayOutcome("  Font loaded.");
    DescriptionFontState = 2;
  } else {
    EndLine();
    PutColoured(" The alternative font file  ", kTextColour);
    SayFileName(kDescriptionAlternative);
    PutColoured("  was not found.", kTextColour, true);
    SetTextColours(kPromptColour);
    EndLine();
    PutText(" The 'Program Description' option will not be available in the menu.");
    DescriptionFontState = 0;
  }

  SetTextColours(kTextColour);
  ShowInstruction(Instruction::PressKeyToReturnOnStatusGround);
}

}  // namespace

void SetUpPaletteAndFonts() {
  for (int16_t index = 0; index < static_cast<int16_t>(kPalette.size()); ++index) {
    const PaletteEntry& entry = kPalette[static_cast<std::size_t>(index)];
    SetPaletteEntry(index, entry.red, entry.green, entry.blue);
  }

  // Both preferred fonts are tried before anything is said, so that a machine
  // with both sees no message at all.
  MainFont = LoadMainFont(kMainFontFile);
  DescriptionFont = LoadDescriptionFont(kDescriptionFontFile);

  if (MainFont <= 0 || DescriptionFont <= 0) ShowTitle();
  if (MainFont <= 0) ReportMainFontFallbacks();
  if (DescriptionFont <= 0) {
    ReportDescriptionFontFallbacks();
  } else {
    DescriptionFontState = 1;
  }

  SelectFont(MainFont > 0 ? MainFont : kBuiltInFont);

  FilesFolder = "Sud_Data";
  LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  TrialLevelNames = "Eleven  Twelve  ThirteenFourteen";
}

}  // namespace qorv
