// The program's sixteen colours, for screen tests that look at real colours.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace qorv::testing_palette {

inline constexpr std::array<std::array<int16_t, 3>, 16> kColours{{
    {0, 0, 0},       {0, 0, 210},     {0, 110, 0},     {40, 120, 200},
    {200, 0, 0},     {150, 0, 150},   {230, 140, 0},   {200, 200, 200},
    {120, 120, 120}, {220, 220, 255}, {20, 240, 20},   {0, 255, 255},
    {255, 100, 0},   {255, 0, 255},   {255, 255, 235}, {240, 240, 240},
}};

inline void SetProgramPalette() {
  for (int16_t i = 0; i < 16; ++i) {
    const auto& c = kColours[static_cast<std::size_t>(i)];
    SetPaletteEntry(i, c[0], c[1], c[2]);
  }
}

}  // namespace qorv::testing_palette
