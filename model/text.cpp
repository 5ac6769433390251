#include "model/text.h"

#include <cmath>
#include <limits>

namespace qorv {

std::string FormatInteger(int64_t number) {
  std::string digits = std::to_string(number);
  return number < 0 ? digits : " " + digits;
}

std::string ToUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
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

int64_t ParseNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  int64_t value = 0;
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 10 - 9;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (value > kLimit) break;  // absurdly long digit runs stop growing
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

int64_t RoundToInteger(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

int64_t FloorValue(double value) { return static_cast<int64_t>(std::floor(value)); }

}  // namespace qorv
