// Font resolution, loading and the glyph cache.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using platform::FontLocation;
using platform::Glyph;
using platform::GlyphCell;

const std::string kFolder = "C:\\Windows\\Fonts\\";

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int InkCount(const GlyphCell& cell) {
  int count = 0;
  // The entries are summed, so this is a pixel count only while each entry is 0 or 1; the clipping
  // check in the baseline test compares it with FreeType's count of set bits.
  for (uint8_t bit : cell.ink) count += bit;
  return count;
}

// First and last cell rows holding ink, or {-1, -1} for a blank cell.
std::pair<int, int> InkRows(const GlyphCell& cell) {
  int first = -1;
  int last = -1;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x)
      if (cell.ink[static_cast<size_t>(y * cell.width + x)] != 0) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

class FontsTest : public ::testing::Test {
 protected:
  // Loaded handles persist between calls, so each test starts with none; this keeps handle numbers
  // and cache addresses from leaking in from an earlier test.
  void SetUp() override { platform::ForgetLoadedFonts(); }
  // Several tests replace the location table with one that points into the temporary folder, so
  // teardown puts the default table back after dropping the loaded fonts.
  void TearDown() override {
    platform::ForgetLoadedFonts();
    platform::SetFontLocations(platform::DefaultFontLocations());
  }
  TempFolder folder_;
  // Members initialise in declaration order, so folder_ already exists when its path is read here;
  // swapping the two declarations would read the path of an unbuilt folder.
  const fs::path dir_ = folder_.Path();
};

TEST_F(FontsTest, ResolutionPrefersTheFontsFolderAndIgnoresCase) {
  const fs::path dropped = dir_ / "fonts" / "cour.ttf";
  const fs::path stand_in = dir_ / "packaged" / "Mono.ttf";
  // Resolution only checks that a candidate exists, so a one-byte file is enough to stand in for a
  // font.
  WriteFile(stand_in, "x");
  platform::SetFontLocations({{"cour.ttf", {dropped.string(), stand_in.string()}},
                              {"timesbd.ttf", {(dir_ / "nowhere.ttf").string()}}});

  // The first candidate does not exist yet, so resolution falls through to the second.
  EXPECT_EQ(platform::ResolveFontPath(kFolder + "cour.ttf"), stand_in.string());
  // Once the first candidate exists it wins, which every case below relies on.
  WriteFile(dropped, "x");
  const struct {
    std::string composed;
    std::string expected;
  } cases[] = {
      {kFolder + "cour.ttf", dropped.string()},
      {"C:\\WINDOWS\\FONTS\\COUR.TTF", dropped.string()},
      {"c:/windows/fonts/Cour.Ttf", dropped.string()},
      {kFolder + "timesbd.ttf", ""},   // known, but no candidate exists
      {kFolder + "wingding.ttf", ""},  // unknown name
      {kFolder, ""},
      {"", ""},
  };
  // The composed name is streamed into the failure message so a failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(platform::ResolveFontPath(c.composed), c.expected) << c.composed;
}

TEST_F(FontsTest, DefaultTableLooksBesideTheExecutableFirstAndFindsStandIns) {
  // The folder beside the running executable, read through the Linux /proc link, must be the first
  // candidate of every entry.
  const fs::path exe_fonts = fs::read_symlink("/proc/self/exe").parent_path() / "fonts";
  const auto table = platform::DefaultFontLocations();
  std::set<std::string> names;
  for (const FontLocation& location : table) {
    names.insert(location.requested_name);
    // Each name needs the folder beside the executable plus at least one installed file to fall
    // back on.
    ASSERT_GE(location.candidates.size(), 2u);
    EXPECT_EQ(fs::path(location.candidates.front()), exe_fonts / location.requested_name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"LTYPEB.TTF", "cour.ttf", "consolab.ttf", "timesbd.ttf",
                                          "arialbd.ttf"}));
  // The Debian font packages are part of the set-up, so every name resolves.
  for (const std::string& name : names)
    EXPECT_NE(platform::ResolveFontPath(kFolder + name), "") << name;
}

TEST_F(FontsTest, MissingOrBrokenFilesGiveNoHandle) {
  const std::string real_font = platform::ResolveFontPath(kFolder + "cour.ttf");
  ASSERT_NE(real_font, "");
  const std::string font_bytes = ReadFile(real_font);
  // Four distinct broken inputs follow: filler bytes, an empty file, a font cut after 600 bytes,
  // and plain text.
  WriteFile(dir_ / "garbage.ttf", std::string(4096, '\x5A'));
  WriteFile(dir_ / "empty.ttf", "");
  // A real font truncated to its first 600 bytes keeps a plausible header but loses the tables it
  // points to.
  WriteFile(dir_ / "cut.ttf", font_bytes.substr(0, 600));
  WriteFile(dir_ / "text.ttf", "This is not a font at all.\n");
  platform::SetFontLocations({
      {"missing.ttf", {(dir_ / "absent.ttf").string()}},
      {"garbage.ttf", {(dir_ / "garbage.ttf").string()}},
      {"empty.ttf", {(dir_ / "empty.ttf").string()}},
      {"cut.ttf", {(dir_ / "cut.ttf").string()}},
      {"text.ttf", {(dir_ / "text.ttf").string()}},
      {"folder.ttf", {dir_.string()}},
  });
  for (const char* name : {"missing.ttf", "garbage.ttf", "empty.ttf", "cut.ttf", "text.ttf",
                           "folder.ttf", "unknown.ttf"}) {
    // A non-positive result means no handle; both option strings must fail the same way, and so
    // must a name that is absent from the table.
    EXPECT_LE(LoadFontFile(kFolder + name, 16, "monospace"), 0) << name;
    EXPECT_LE(LoadFontFile(kFolder + name, 16, ""), 0) << name;
  }
}

TEST_F(FontsTest, BadPixelSizesGiveNoHandle) {
  // Zero, negative and oversized pixel sizes must all be refused before any glyph is drawn.
  for (int16_t size : {int16_t{0}, int16_t{-16}, int16_t{30000}})
    EXPECT_LE(LoadFontFile(kFolder + "cour.ttf", size, "monospace"), 0) << size;
}

TEST_F(FontsTest, MonospaceStandInsFitTheLayout) {
  for (const char* name : {"LTYPEB.TTF", "cour.ttf", "consolab.ttf"}) {
    const int32_t handle = LoadFontFile(kFolder + name, 16, "monospace");
    ASSERT_GT(handle, 0) << name;
    EXPECT_NE(handle, kBuiltInFont);
    EXPECT_TRUE(platform::IsMonospace(handle));
    EXPECT_EQ(platform::CellHeightOf(handle), 16) << name;
    const int16_t width = platform::CellWidthOf(handle);
    EXPECT_GE(width, 7) << name;
    // Ten columns fit because 10 × 81 = 810 pixels, while 11 × 81 = 891 pixels would not fit.
    EXPECT_LE(width, 10) << name;  // 81 columns in 820 pixels
    for (unsigned char ch : {'i', 'W', ' ', '\x01', '\xE9'}) {
      // In a monospace font every byte gets the full cell width, including the space, a control
      // byte and a high byte.
      EXPECT_EQ(Glyph(handle, ch).width, width) << name << " byte " << int{ch};
      EXPECT_EQ(Glyph(handle, ch).height, 16);
      EXPECT_EQ(Glyph(handle, ch).ink.size(), static_cast<size_t>(width) * 16u);
    }
  }
}

TEST_F(FontsTest, BuiltInFontIsEightBySixteenWithRealGlyphs) {
  const int32_t builtin = kBuiltInFont;
  EXPECT_EQ(platform::CellWidthOf(builtin), 8);
  EXPECT_EQ(platform::CellHeightOf(builtin), 16);
  EXPECT_TRUE(platform::IsMonospace(builtin));
  EXPECT_TRUE(platform::IsKnownFont(builtin));
  EXPECT_EQ(InkCount(Glyph(builtin, ' ')), 0);
  // Every printable ASCII character but the blank has ink, and no two look alike.
  std::set<std::string> shapes;
  for (int ch = 0x21; ch < 0x7F; ++ch) {
    const GlyphCell& cell = Glyph(builtin, static_cast<unsigned char>(ch));
    EXPECT_EQ(cell.width, 8);
    EXPECT_EQ(cell.height, 16);
    EXPECT_GT(InkCount(cell), 0) << static_cast<char>(ch);
    // A glyph's ink bytes, used as a string key, must be new to the set; if insert returns false,
    // two characters share a bitmap.
    EXPECT_TRUE(shapes.insert(std::string(cell.ink.begin(), cell.ink.end())).second)
        << static_cast<char>(ch) << " repeats a glyph";
  }
  // The upper half is code page 437: 0x82 is e-acute, not a blank control byte.
  EXPECT_GT(InkCount(Glyph(builtin, 0x82)), InkCount(Glyph(builtin, 'e')));
  // Byte 0 draws nothing even though the upper half of the table has shapes.
  EXPECT_EQ(InkCount(Glyph(builtin, 0)), 0);
  // Letters stand on a common baseline with descenders below it.
  EXPECT_EQ(InkRows(Glyph(builtin, 'a')).second, InkRows(Glyph(builtin, 'x')).second);
  EXPECT_GT(InkRows(Glyph(builtin, 'g')).second, InkRows(Glyph(builtin, 'x')).second);
}

TEST_F(FontsTest, GlyphCacheReturnsTheSameCell) {
  const int32_t handle = LoadFontFile(kFolder + "cour.ttf", 16, "monospace");
  ASSERT_GT(handle, 0);
  for (int32_t font : {kBuiltInFont, handle}) {
    const GlyphCell* first = &Glyph(font, 'A');
    // Caching a second glyph between the two lookups checks that a new entry does not move the
    // cell that was already cached.
    Glyph(font, 'B');
    EXPECT_EQ(&Glyph(font, 'A'), first);
    EXPECT_GT(InkCount(*first), 0);
  }
}

TEST_F(FontsTest, ProportionalFontsHaveGlyphWidths) {
  for (const char* name : {"timesbd.ttf", "arialbd.ttf"}) {
    const int32_t handle = LoadFontFile(kFolder + name, 16, "");
    ASSERT_GT(handle, 0) << name;
    EXPECT_FALSE(platform::IsMonospace(handle));
    EXPECT_EQ(platform::CellHeightOf(handle), 16);
    EXPECT_LT(Glyph(handle, 'i').width, Glyph(handle, 'W').width) << name;
    EXPECT_GT(Glyph(handle, ' ').width, 0) << name;
    // The cell width of a proportional font lies strictly between the widths of its narrowest and
    // widest letters.
    EXPECT_GT(platform::CellWidthOf(handle), Glyph(handle, 'i').width) << name;
    EXPECT_LT(platform::CellWidthOf(handle), Glyph(handle, 'W').width) << name;
  }
}

// Ascenders and descenders stay whole: every printable ASCII glyph keeps all
// the rows and columns FreeType draws for it, and letters and digits stand on
// one baseline.
TEST_F(FontsTest, GlyphsSitOnOneBaselineInsideTheCell) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const struct {
    const char* name;
    const char* options;
  } fonts[] = {{"LTYPEB.TTF", "monospace"}, {"cour.ttf", "monospace"}, {"consolab.ttf", "monospace"},
               {"timesbd.ttf", ""}, {"arialbd.ttf", ""}};
  for (const auto& [name, options] : fonts) {
    const std::string path = platform::ResolveFontPath(kFolder + name);
    const int32_t handle = LoadFontFile(kFolder + name, 16, options);
    ASSERT_GT(handle, 0) << name;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    int baseline = -1;
    for (int ch = 0x21; ch < 0x7F; ++ch) {
      // Mono rendering gives one bit per pixel, so the pixel counts compare directly with the 0/1
      // ink of a cell.
      ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      int first = -1;
      int last = -1;
      int ink = 0;
      for (int y = 0; y < static_cast<int>(bitmap.rows); ++y)
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x)
          if ((bitmap.buffer[y * bitmap.pitch + (x >> 3)] >> (7 - (x & 7))) & 1) {
            if (first < 0) first = y;
            last = y;
            ++ink;
          }
      const GlyphCell& cell = Glyph(handle, static_cast<unsigned char>(ch));
      const auto [cell_first, cell_last] = InkRows(cell);
      // A glyph FreeType leaves blank has no rows to compare, so it is skipped after the cell
      // lookup.
      if (first < 0) continue;
      EXPECT_EQ(InkCount(cell), ink) << name << " '" << static_cast<char>(ch) << "' clipped";
      // Equal spans of inked rows mean no row was cut off at the top or bottom of the cell.
      EXPECT_EQ(cell_last - cell_first, last - first) << name << " '" << static_cast<char>(ch) << "'";
      if (!std::isalnum(ch)) continue;
      // cell_first − first is the cell row holding the bitmap's top row, and bitmap_top counts
      // rows from there down to the baseline; for example 3 − 0 + 11 puts the baseline at row 14.
      const int glyph_baseline = cell_first - first + face->glyph->bitmap_top;
      // The first letter or digit fixes the baseline that all later ones must match.
      if (baseline < 0) baseline = glyph_baseline;
      EXPECT_EQ(glyph_baseline, baseline) << name << " '" << static_cast<char>(ch) << "'";
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

TEST_F(FontsTest, TrueTypeBytesReadAsWindows1252) {
  const int32_t handle = LoadFontFile(kFolder + "cour.ttf", 16, "monospace");
  ASSERT_GT(handle, 0);
  EXPECT_GT(InkCount(Glyph(handle, 0x80)), 0);  // euro sign
  EXPECT_EQ(InkCount(Glyph(handle, 0x81)), 0);  // undefined in the code page
  EXPECT_EQ(InkCount(Glyph(handle, 0x0D)), 0);  // control byte
  EXPECT_GT(InkCount(Glyph(handle, 0xE9)), InkCount(Glyph(handle, 'e')));  // e-acute
  // In Windows-1252 byte 0x82 is a low quotation mark rather than e-acute, so its ink must differ
  // from 0xE9's.
  EXPECT_NE(Glyph(handle, 0xE9).ink, Glyph(handle, 0x82).ink);
}

TEST_F(FontsTest, HandlesSkipTheBuiltInNumberAndForgettingDropsThem) {
  std::set<int32_t> handles;
  // Twenty loads of the same file must give twenty distinct handles, none equal to the built-in
  // number.
  for (int i = 0; i < 20; ++i) {
    const int32_t handle = LoadFontFile(kFolder + "cour.ttf", 16, "monospace");
    ASSERT_GT(handle, 0);
    EXPECT_NE(handle, kBuiltInFont);
    EXPECT_TRUE(handles.insert(handle).second);
  }
  const int32_t handle = *handles.begin();
  EXPECT_TRUE(platform::IsKnownFont(handle));
  platform::ForgetLoadedFonts();
  EXPECT_FALSE(platform::IsKnownFont(handle));
  // Zero is never a known font, whether or not fonts are loaded.
  EXPECT_FALSE(platform::IsKnownFont(0));
  // A forgotten handle draws with the built-in font rather than failing.
  EXPECT_EQ(&Glyph(handle, 'A'), &Glyph(kBuiltInFont, 'A'));
  EXPECT_EQ(platform::CellWidthOf(handle), 8);
}

}  // namespace
}  // namespace qorv
