// The description viewer and the level examples.
#pragma once

#include <cstdint>

namespace qorv {

void ShowProgramDescription(int16_t font_choice);
void ShowLevelExample();

// Where the description file's level examples are kept in TrialStore1: the
// position key of level L, and its caption line n (1..3).
constexpr int ExampleKeyEntry(int level) { return 100 + level; }
constexpr int ExampleCaptionEntry(int level, int line) { return 10 * level + line; }

}  // namespace qorv
