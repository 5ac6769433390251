// The description viewer and the level examples.
#pragma once

#include <cstdint>

namespace qorv {

void ShowProgramDescription(int16_t font_choice);
void ShowLevelExample();

}  // namespace qorv
