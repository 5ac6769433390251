// Loading TrueType fonts through FreeType, the built-in 8 x 16 font, and the
// glyph cache that the text output draws from. Every glyph is rendered once
// into a cell-sized 1-bit mask; after that printing a character is a lookup,
// which keeps the full redraws after each solving step cheap.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/code_page.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace qorv::platform {

// Generated at build time from the console font (see embed_psf.cpp).
extern const std::array<uint8_t, 256 * 16> kBuiltInFontRows;

namespace {

constexpr int16_t kBuiltInWidth = 8;
constexpr int16_t kBuiltInHeight = 16;
// Nothing the program asks for comes near this; it keeps a wrong file from
// being read whole into memory.
constexpr std::uintmax_t kLargestFontFile = 64u << 20;
constexpr int16_t kLargestPixelSize = 256;

// The code point a byte stands for in a TrueType font, or 0 for a control
// byte or an undefined one, which draw as a blank.
char32_t CodePointOf(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return 0;
  if (byte >= 0x80 && byte < 0xA0) return internal::kWindows1252High[byte - 0x80u];
  return byte;
}

int RoundedPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct LoadedFont {
  std::vector<FT_Byte> file;  // FreeType reads the face from here while it lives
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;  // declared after `file`: closed first
  bool monospace = false;
  int16_t cell_width = 0;
  int16_t cell_height = 0;
  int16_t blank_width = 0;  // width of a control byte in a proportional font
  int baseline = 0;         // pixel row of the baseline inside the cell
  std::array<std::optional<GlyphCell>, 256> glyphs;
};

struct FontRegistry {
  FT_Library library = nullptr;
  bool library_failed = false;
  std::map<int32_t, std::unique_ptr<LoadedFont>> fonts;
  int32_t next_handle = 1;

  FontRegistry() = default;
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;
  ~FontRegistry() {
    fonts.clear();  // faces before the library that owns them
    if (library != nullptr) FT_Done_FreeType(library);
  }

  FT_Library Library() {
    if (library == nullptr && !library_failed && FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      library_failed = true;
    }
    return library;
  }

  LoadedFont* Find(int32_t handle) {
    const auto it = fonts.find(handle);
    return it == fonts.end() ? nullptr : it->second.get();
  }
};

FontRegistry& Registry() {
  static FontRegistry registry;
  return registry;
}

void MeasureInk(GlyphCell& cell) {
  bool any = false;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      if (cell.ink[static_cast<size_t>(y) * static_cast<size_t>(cell.width) + static_cast<size_t>(x)] == 0) continue;
      const auto gx = static_cast<int16_t>(x);
      const auto gy = static_cast<int16_t>(y);
      cell.ink_left = any ? std::min(cell.ink_left, gx) : gx;
      cell.ink_right = any ? std::max(cell.ink_right, gx) : gx;
      cell.ink_top = any ? cell.ink_top : gy;
      cell.ink_bottom = gy;
      any = true;
    }
  }
}

const std::array<GlyphCell, 256>& BuiltInGlyphs() {
  static const std::array<GlyphCell, 256> glyphs = [] {
    std::array<GlyphCell, 256> cells;
    for (size_t byte = 0; byte < 256; ++byte) {
      GlyphCell& cell = cells[byte];
      cell.width = kBuiltInWidth;
      cell.height = kBuiltInHeight;
      cell.ink.assign(kBuiltInWidth * kBuiltInHeight, 0);
      for (size_t row = 0; row < kBuiltInHeight; ++row) {
        const uint8_t bits = kBuiltInFontRows[byte * kBuiltInHeight + row];
        for (size_t col = 0; col < kBuiltInWidth; ++col)
          cell.ink[row * kBuiltInWidth + col] = (bits >> (7 - col)) & 1u;
      }
      MeasureInk(cell);
    }
    return cells;
  }();
  return glyphs;
}

std::optional<std::vector<FT_Byte>> ReadFontFile(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kLargestFontFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<FT_Byte> data(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return std::nullopt;
  return data;
}

bool AsksForMonospace(std::string_view options) {
  std::string lower(options);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.find("monospace") != std::string::npos;
}

constexpr FT_Int32 kMonoLoad = FT_LOAD_TARGET_MONO;
constexpr FT_Int32 kMonoRender = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// The hinted advance of one character in whole pixels, or nothing when the
// font lacks it.
std::optional<int> AdvanceOf(FT_Face face, char32_t code) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, kMonoLoad) != 0) return std::nullopt;
  return RoundedPixels(face->glyph->advance.x);
}

struct Extent {
  int above = 0;  // pixel rows above the baseline
  int below = 0;  // pixel rows below it
  void Include(int top, int rows) {
    above = std::max(above, top);
    below = std::max(below, rows - top);
  }
  int Height() const { return above + below; }
};

bool IsLetterOrDigit(char32_t code) {
  return (code >= U'0' && code <= U'9') || (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z');
}

// Measures the printable ASCII glyphs as they will be drawn: the cell width
// (the font's advance for a monospace font, the average advance otherwise)
// and the baseline. At 16 pixels a few marks of some fonts (the grave
// accent, the underscore, the bar) reach one row beyond a 16-row cell; the
// baseline keeps letters and digits whole first and centres the rest as well
// as it can, and RenderGlyph moves what still sticks out back inside.
bool MeasureFont(LoadedFont& font) {
  FT_Face face = font.face.get();
  Extent letters;
  Extent all;
  int advance_sum = 0;
  int advance_count = 0;
  for (char32_t code = 0x21; code < 0x7F; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, kMonoRender) != 0) continue;
    const int top = face->glyph->bitmap_top;
    const int rows = static_cast<int>(face->glyph->bitmap.rows);
    if (rows > 0) {
      all.Include(top, rows);
      if (IsLetterOrDigit(code)) letters.Include(top, rows);
    }
    advance_sum += RoundedPixels(face->glyph->advance.x);
    ++advance_count;
  }
  if (advance_count == 0) return false;  // no Latin characters: not a text font

  const int height = font.cell_height;
  const auto centred = [height](const Extent& e) {
    const int slack = height - e.Height();
    return e.above + (slack >= 0 ? slack / 2 : (slack - 1) / 2);
  };
  if (letters.Height() <= height)
    font.baseline = std::clamp(centred(all), letters.above, height - letters.below);
  else
    font.baseline = centred(letters);
  font.baseline = std::clamp(font.baseline, 1, height);

  const int space = AdvanceOf(face, U' ').value_or(advance_sum / advance_count);
  font.blank_width = static_cast<int16_t>(std::max(1, space));
  if (font.monospace) {
    const auto advance = AdvanceOf(face, U'M');
    font.cell_width = static_cast<int16_t>(
        std::max(1, advance.value_or(RoundedPixels(face->size->metrics.max_advance))));
  } else {
    const int average = (advance_sum + advance_count / 2) / advance_count;
    font.cell_width = static_cast<int16_t>(std::max(1, average));
  }
  return true;
}

// Where a glyph of `size` pixels starts along one axis of a cell of `room`
// pixels: at `wanted`, unless that would cut it off and moving it keeps it
// whole.
int KeepInside(int wanted, int size, int room) {
  if (size > room) return wanted;
  return std::clamp(wanted, 0, room - size);
}

GlyphCell RenderGlyph(LoadedFont& font, unsigned char byte) {
  GlyphCell cell;
  cell.height = font.cell_height;
  cell.width = font.monospace ? font.cell_width : font.blank_width;
  FT_Face face = font.face.get();
  const char32_t code = CodePointOf(byte);
  // A printable character the font lacks shows the font's own missing-glyph
  // shape (index 0), as Windows does.
  const bool drawn = code != 0 && FT_Load_Glyph(face, FT_Get_Char_Index(face, code), kMonoRender) == 0;
  if (drawn && !font.monospace)
    cell.width = static_cast<int16_t>(std::clamp(RoundedPixels(face->glyph->advance.x), 0, 4 * kLargestPixelSize));
  cell.ink.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height), 0);
  if (!drawn) return cell;

  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int left = KeepInside(face->glyph->bitmap_left, static_cast<int>(bitmap.width), cell.width);
  const int top = KeepInside(font.baseline - face->glyph->bitmap_top, static_cast<int>(bitmap.rows), cell.height);
  for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
    const int y = top + row;
    if (y < 0 || y >= cell.height) continue;
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
      const int x = left + col;
      if (x < 0 || x >= cell.width) continue;
      const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((line[col >> 3] >> (7 - (col & 7))) & 1) != 0
                       : bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? line[col] >= 128
                                                                 : false;
      if (ink) cell.ink[static_cast<size_t>(y) * static_cast<size_t>(cell.width) + static_cast<size_t>(x)] = 1;
    }
  }
  return cell;
}

std::unique_ptr<LoadedFont> OpenFont(std::vector<FT_Byte> file, int16_t pixel_size, bool monospace) {
  FT_Library library = Registry().Library();
  if (library == nullptr) return nullptr;
  auto font = std::make_unique<LoadedFont>();
  font->file = std::move(file);
  font->monospace = monospace;
  font->cell_height = pixel_size;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, font->file.data(), static_cast<FT_Long>(font->file.size()), 0, &face) != 0)
    return nullptr;
  font->face.reset(face);
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return nullptr;
  if (!MeasureFont(*font)) return nullptr;
  return font;
}

}  // namespace

const GlyphCell& Glyph(int32_t handle, unsigned char ch) {
  LoadedFont* font = Registry().Find(handle);
  if (font == nullptr) return BuiltInGlyphs()[ch];
  std::optional<GlyphCell>& slot = font->glyphs[ch];
  if (!slot) {
    slot = RenderGlyph(*font, ch);
    MeasureInk(*slot);
  }
  return *slot;
}

int16_t CellWidthOf(int32_t handle) {
  const LoadedFont* font = Registry().Find(handle);
  return font == nullptr ? kBuiltInWidth : font->cell_width;
}

int16_t CellHeightOf(int32_t handle) {
  const LoadedFont* font = Registry().Find(handle);
  return font == nullptr ? kBuiltInHeight : font->cell_height;
}

bool IsMonospace(int32_t handle) {
  const LoadedFont* font = Registry().Find(handle);
  return font == nullptr || font->monospace;
}

bool IsKnownFont(int32_t handle) {
  return handle == kBuiltInFont || Registry().Find(handle) != nullptr;
}

void ForgetLoadedFonts() { Registry().fonts.clear(); }

}  // namespace qorv::platform

namespace qorv {

int32_t LoadFontFile(std::string_view path, int16_t pixel_size, std::string_view options) {
  using namespace platform;
  if (pixel_size <= 0 || pixel_size > kLargestPixelSize) return 0;
  const std::string real_path = ResolveFontPath(std::string(path));
  if (real_path.empty()) return 0;
  auto file = ReadFontFile(real_path);
  if (!file) return 0;
  auto font = OpenFont(std::move(*file), pixel_size, AsksForMonospace(options));
  if (!font) return -1;

  FontRegistry& registry = Registry();
  if (registry.next_handle == kBuiltInFont) ++registry.next_handle;
  if (registry.next_handle == INT32_MAX) return 0;
  const int32_t handle = registry.next_handle++;
  registry.fonts.emplace(handle, std::move(font));
  return handle;
}

}  // namespace qorv
