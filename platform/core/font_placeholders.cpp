// Font operations not built yet.
#include "platform/fonts.h"
#include "platform/platform.h"

namespace qorv {
// Returns 0 for every path, pixel size and options, so no font handle is ever handed out from
// here.
int32_t LoadFontFile(std::string_view, int16_t, std::string_view) { return 0; }
}  // namespace qorv

namespace qorv::platform {
std::vector<FontLocation> DefaultFontLocations() { return {}; }
void SetFontLocations(std::vector<FontLocation>) {}
std::string ResolveFontPath(const std::string&) { return ""; }
const GlyphCell& Glyph(int32_t, unsigned char) {
  // One shared 8 x 16 cell with all 128 ink entries at 0, returned for every handle and byte, so
  // any character draws as a blank.
  static const GlyphCell blank{8, 16, std::vector<uint8_t>(8 * 16, 0)};
  return blank;
}
int16_t CellWidthOf(int32_t) { return 8; }
int16_t CellHeightOf(int32_t) { return 16; }
bool IsMonospace(int32_t) { return true; }
void ForgetLoadedFonts() {}
}  // namespace qorv::platform
