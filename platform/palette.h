// The sixteen palette indexes by the colour the program gives each of them at
// start-up. Screens, frames and texts name their colours by index, so the
// numbers are what the drawing operations receive.
#pragma once

#include <cstdint>

namespace qorv::palette {

inline constexpr int16_t kBlack = 0;
inline constexpr int16_t kBlue = 1;
inline constexpr int16_t kGreen = 2;
inline constexpr int16_t kLightBlue = 3;
inline constexpr int16_t kRed = 4;
inline constexpr int16_t kPurple = 5;
inline constexpr int16_t kAmber = 6;
inline constexpr int16_t kLightGrey = 7;
inline constexpr int16_t kGrey = 8;
inline constexpr int16_t kPaleBlue = 9;
inline constexpr int16_t kBrightGreen = 10;
inline constexpr int16_t kCyan = 11;
inline constexpr int16_t kOrange = 12;
inline constexpr int16_t kMagenta = 13;
inline constexpr int16_t kCream = 14;
inline constexpr int16_t kPaleGrey = 15;

inline constexpr int16_t kColours = 16;

}  // namespace qorv::palette
