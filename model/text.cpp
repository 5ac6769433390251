/*
 * Implements the number and text helpers: integer formatting with a sign position, ASCII-only
 * upper case, trimming of byte 32, and rounding of doubles.
 */
#include "model/text.h"

#include <cmath>

namespace qorv {

std::string FormatInteger(int64_t number) {
  std::string digits = std::to_string(number);
  return number < 0 ? digits : " " + digits;
}

std::string ToUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    // Only 'a' to 'z' change; every other byte, including those above 127, is kept.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

std::string TrimLeadingSpaces(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return std::string(text.substr(first));
}

std::string TrimTrailingSpaces(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

// nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5 gives
// 2, 3.5 gives 4.
int64_t RoundToInteger(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

// Rounds toward minus infinity: -2.5 gives -3, where a plain cast would give -2.
int64_t FloorValue(double value) { return static_cast<int64_t>(std::floor(value)); }

}  // namespace qorv
