// File names between the program's 8-bit characters and UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/code_page.h"
#include "platform/core/paths.h"

namespace qorv::platform::internal {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The character of `byte`; a byte that Windows-1252 leaves undefined stands
// for the control character of its own value, so every byte has one.
char32_t CodePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kWindows1252High[byte - 0x80u] != 0) return kWindows1252High[byte - 0x80u];
  return byte;
}

// Writes one code point as 1 to 4 UTF-8 bytes chosen by its range; for example U+20AC is at least
// 0x800, so it takes three bytes: 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character that starts at `at`, and its length; length 0 when the
// bytes there are no valid UTF-8 (overlong forms and surrogates included).
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};
Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
    return {};
  }
  // A sequence cut short by the end of the text counts as invalid instead of being read past the
  // end.
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms are caught by the smallest value per length; for example C0 80 decodes to 0,
  // below 0x80, and is rejected.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace

std::string HostName(std::string_view text) {
  std::string out;
  // Only a lower bound on the size, since each byte from 0x80 up grows to two or more bytes.
  out.reserve(text.size());
  for (const char ch : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(ch)));
  return out;
}

std::optional<std::string> ProgramName(std::string_view host_name) {
  std::string out;
  for (std::size_t at = 0; at < host_name.size();) {
    const Decoded decoded = DecodeAt(host_name, at);
    if (decoded.length == 0) return std::nullopt;
    at += decoded.length;
    bool found = false;
    // Reverses CodePointOf by trying all 256 bytes in order, so if two bytes share a character the
    // lower byte wins.
    for (unsigned byte = 0; byte <= 0xFF && !found; ++byte) {
      if (CodePointOf(static_cast<unsigned char>(byte)) == decoded.code) {
        out += static_cast<char>(byte);
        found = true;
      }
    }
    // One character that no byte stands for, or one invalid sequence, fails the whole name rather
    // than dropping that part.
    if (!found) return std::nullopt;
  }
  return out;
}

// Never fails, unlike ProgramName: each byte that starts no valid sequence becomes U+FFFD and
// decoding resumes at the next byte, so "a\xFFb" gives "a", U+FFFD, "b".
std::string ShowableName(std::string_view host_name) {
  std::string out;
  for (std::size_t at = 0; at < host_name.size();) {
    const Decoded decoded = DecodeAt(host_name, at);
    if (decoded.length == 0) {
      AppendUtf8(out, kReplacement);
      ++at;
    } else {
      out.append(host_name.substr(at, decoded.length));
      at += decoded.length;
    }
  }
  return out;
}

}  // namespace qorv::platform::internal
