// The program's own window icon: a small 3 x 3 box grid, made in code.
#pragma once

#include <cstdint>
#include <vector>

namespace qorv::window {

inline constexpr int kIconSize = 32;

// kIconSize x kIconSize pixels as 0xAARRGGBB, row by row.
std::vector<uint32_t> MakeGridIcon();

// Sets the icon on the window of the GLX drawable current on this thread.
void SetIconOfCurrentWindow();

}  // namespace qorv::window
