// Where the font files the program names are found on this machine, and the
// glyph cache the text output draws from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qorv::platform {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// A file name the program asks for (as in FontFolder() + "cour.ttf") and
// the files that serve it here, tried in order. The first is always the
// `fonts/` folder beside the executable.
struct FontLocation {
  std::string requested_name;          // compared without regard to case
  std::vector<std::string> candidates;  // real paths
};
std::vector<FontLocation> DefaultFontLocations();
// The same table for another `fonts/` folder and another root of the
// packaged fonts (tests lay out folders of known files).
std::vector<FontLocation> FontLocationsIn(const std::filesystem::path& dropped_folder,
                                          const std::filesystem::path& packaged_root);
// Replaces the table (tests point it at files that exist or not).
void SetFontLocations(std::vector<FontLocation> locations);
// Replaces the folder FontFolder() gives ("" for the `fonts/` folder beside
// the executable), so that tests see messages of a known width.
void SetFontFolder(std::string folder);
// The real file for a composed path, or "" when none of its candidates exists.
std::string ResolveFontPath(const std::string& composed_path);

// One glyph drawn into its cell: `width` x `height` bits, row-major, 1 = ink.
struct GlyphCell {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint8_t> ink;
  // The smallest box holding every ink bit (right < left when there is none).
  int16_t ink_left = 0;
  int16_t ink_top = 0;
  int16_t ink_right = -1;
  int16_t ink_bottom = -1;
};
// The cell of byte `ch` in font `handle` (kBuiltInFont or a loaded handle).
// Cached: the same reference is returned on every call for the same glyph.
// A monospace font's cells are all CellWidthOf wide; a proportional font's
// cell is as wide as that glyph's advance. Every cell is CellHeightOf high,
// the glyphs standing on one baseline. Bytes are code page 437 in the
// built-in font and Windows-1252 in a TrueType font.
const GlyphCell& Glyph(int32_t handle, unsigned char ch);
// A proportional font's cell width is its average advance over ASCII.
int16_t CellWidthOf(int32_t handle);
int16_t CellHeightOf(int32_t handle);
bool IsMonospace(int32_t handle);
// True for kBuiltInFont and for a handle that LoadFontFile gave and that has
// not been forgotten; any other handle draws with the built-in font.
bool IsKnownFont(int32_t handle);
// Releases every loaded font (a fresh platform state).
void ForgetLoadedFonts();

}  // namespace qorv::platform
