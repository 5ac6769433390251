// Build-time generator: turns a Linux console font (PSF 1 or 2, gzipped or
// not) into the built-in 8 x 16 font of the program, one 16-byte glyph for
// each byte value, the bytes read as code page 437 like a PC text screen.
//
//   embed-psf <font.psf[.gz]> <output.cpp>
//
// The console font orders its glyphs its own way; its Unicode table says
// which character each glyph draws, so every byte is looked up by the code
// point that code page 437 gives it.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Code page 437 as Unicode: the graphic characters a PC shows for 0-31 and
// 127, ASCII for 32-126, and the upper half.
constexpr std::array<char32_t, 256> kCodePage437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr int kRows = 16;

struct ConsoleFont {
  uint32_t glyph_count = 0;
  uint32_t bytes_per_glyph = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, uint32_t> glyph_of;  // from the Unicode table
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "embed-psf: %s\n", message.c_str());
  std::exit(1);
}

std::vector<uint8_t> ReadWholeFile(const char* path) {
  gzFile file = gzopen(path, "rb");  // reads plain files unchanged
  if (file == nullptr) Fail(std::string("cannot open the console font ") + path);
  std::vector<uint8_t> data;
  std::array<uint8_t, 8192> chunk{};
  for (;;) {
    const int got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) {
      gzclose(file);
      Fail(std::string("cannot read the console font ") + path);
    }
    if (got == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  gzclose(file);
  return data;
}

uint32_t Little32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}

// PSF 1: 4-byte header; Unicode table of 16-bit entries, 0xFFFE starts a
// sequence (not a single character, so skipped), 0xFFFF ends a glyph.
ConsoleFont ParsePsf1(const std::vector<uint8_t>& d) {
  ConsoleFont font;
  const uint8_t mode = d[2];
  font.glyph_count = (mode & 0x01) ? 512 : 256;
  font.bytes_per_glyph = d[3];
  font.width = 8;
  font.height = d[3];
  const size_t start = 4;
  const size_t table = start + size_t{font.glyph_count} * font.bytes_per_glyph;
  if (d.size() < table) Fail("the console font is cut short");
  font.glyphs.assign(d.begin() + start, d.begin() + static_cast<long>(table));
  if ((mode & 0x02) == 0) return font;
  size_t at = table;
  for (uint32_t glyph = 0; glyph < font.glyph_count && at + 1 < d.size(); ++glyph) {
    bool in_sequence = false;
    while (at + 1 < d.size()) {
      const char32_t value = char32_t{d[at]} | char32_t{d[at + 1]} << 8;
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.glyph_of.emplace(value, glyph);
    }
  }
  return font;
}

// One UTF-8 character from `d` at `at`, or nothing when it is malformed.
std::optional<char32_t> NextUtf8(const std::vector<uint8_t>& d, size_t& at, size_t end) {
  const uint8_t lead = d[at++];
  int more = 0;
  char32_t value = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) { more = 1; value = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { more = 2; value = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { more = 3; value = lead & 0x07; }
  else return std::nullopt;
  for (; more > 0; --more) {
    if (at >= end || (d[at] & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (d[at++] & 0x3F);
  }
  return value;
}

// PSF 2: 32-byte header; Unicode table in UTF-8, 0xFE starts a sequence,
// 0xFF ends a glyph.
ConsoleFont ParsePsf2(const std::vector<uint8_t>& d) {
  if (d.size() < 32) Fail("the console font header is cut short");
  ConsoleFont font;
  const uint32_t header_size = Little32(d, 8);
  const uint32_t flags = Little32(d, 12);
  font.glyph_count = Little32(d, 16);
  font.bytes_per_glyph = Little32(d, 20);
  font.height = Little32(d, 24);
  font.width = Little32(d, 28);
  const uint64_t table = uint64_t{header_size} + uint64_t{font.glyph_count} * font.bytes_per_glyph;
  if (font.glyph_count > 65536 || font.bytes_per_glyph > 4096 || d.size() < table)
    Fail("the console font is cut short or malformed");
  font.glyphs.assign(d.begin() + header_size, d.begin() + static_cast<long>(table));
  if ((flags & 0x01) == 0) return font;
  size_t at = table;
  for (uint32_t glyph = 0; glyph < font.glyph_count && at < d.size(); ++glyph) {
    bool in_sequence = false;
    while (at < d.size()) {
      if (d[at] == 0xFF) { ++at; break; }
      if (d[at] == 0xFE) { in_sequence = true; ++at; continue; }
      const auto value = NextUtf8(d, at, d.size());
      if (value && !in_sequence) font.glyph_of.emplace(*value, glyph);
    }
  }
  return font;
}

ConsoleFont ParseConsoleFont(const std::vector<uint8_t>& d) {
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return ParsePsf1(d);
  if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    return ParsePsf2(d);
  Fail("not a PSF console font");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: embed-psf <font.psf[.gz]> <output.cpp>");
  const ConsoleFont font = ParseConsoleFont(ReadWholeFile(argv[1]));
  if (font.width != 8 || font.height != kRows || font.bytes_per_glyph != kRows)
    Fail("the console font must be 8 x 16 pixels");

  std::array<std::array<uint8_t, kRows>, 256> table{};
  std::string missing;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code = kCodePage437[static_cast<size_t>(byte)];
    std::optional<uint32_t> glyph;
    if (font.glyph_of.empty()) {
      glyph = static_cast<uint32_t>(byte);  // no table: assume PC order
    } else if (auto it = font.glyph_of.find(code); it != font.glyph_of.end()) {
      glyph = it->second;
    }
    // A byte the font cannot draw stays blank rather than showing a wrong
    // character; byte 0 is blank on a PC screen too.
    if (!glyph || code == 0) {
      if (code != 0) missing.append(1, ' ').append(std::to_string(byte));
      continue;
    }
    for (int row = 0; row < kRows; ++row)
      table[static_cast<size_t>(byte)][static_cast<size_t>(row)] =
          font.glyphs[size_t{*glyph} * font.bytes_per_glyph + static_cast<size_t>(row)];
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  out << "// Generated at build time from " << argv[1] << "; do not edit.\n"
      << "// Bytes as code page 437, 16 rows of 8 pixels each, high bit leftmost.\n"
      << "#include <array>\n#include <cstdint>\n\n"
      << "namespace qorv::platform {\n"
      << "extern const std::array<uint8_t, 256 * 16> kBuiltInFontRows;\n"
      << "const std::array<uint8_t, 256 * 16> kBuiltInFontRows = {\n";
  char hex[8];
  for (int byte = 0; byte < 256; ++byte) {
    out << "   ";
    for (int row = 0; row < kRows; ++row) {
      std::snprintf(hex, sizeof hex, " 0x%02X,", table[static_cast<size_t>(byte)][static_cast<size_t>(row)]);
      out << hex;
    }
    out << "  // " << byte << "\n";
  }
  out << "};\n}  // namespace qorv::platform\n";
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  if (!missing.empty())
    std::printf("embed-psf: bytes without a glyph in this font, left blank:%s\n", missing.c_str());
  return 0;
}
