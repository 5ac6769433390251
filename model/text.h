// Number and text helpers shared by every subsystem. They touch ASCII
// letters and byte 32 only, as the screen texts are plain bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qorv {

// A number as text, with a leading blank when it is not negative (" 5", "-5").
std::string FormatInteger(int64_t number);
std::string ToUpperCase(std::string_view text);
std::string TrimLeadingSpaces(std::string_view text);
std::string TrimTrailingSpaces(std::string_view text);
// Nearest whole number, a half to the even one.
int64_t RoundToInteger(double value);
// The largest whole number not above `value`.
int64_t FloorValue(double value);

}  // namespace qorv
