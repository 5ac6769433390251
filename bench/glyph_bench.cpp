// Glyph lookups per second: the text output asks for one glyph per printed
// character, and the whole grid is redrawn after every solving step, so a
// cached lookup has to cost next to nothing. Also times loading each font.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/fonts.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void MeasureLookups(const char* label, int32_t handle) {
  constexpr int kRounds = 20000;
  unsigned long long checksum = 0;
  // The first pass renders (for a TrueType font); the rest are cache hits.
  const auto first = Clock::now();
  for (int ch = 0; ch < 256; ++ch) checksum += qorv::platform::Glyph(handle, static_cast<unsigned char>(ch)).ink.size();
  const double render = Seconds(first);
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round)
    for (int ch = 0; ch < 256; ++ch)
      checksum += qorv::platform::Glyph(handle, static_cast<unsigned char>(ch)).width;
  const double elapsed = Seconds(start);
  std::printf("%-14s cell %2d x %2d %-12s first 256 glyphs %7.3f ms, %6.1f million lookups/s (checksum %llu)\n",
              label, qorv::platform::CellWidthOf(handle), qorv::platform::CellHeightOf(handle),
              qorv::platform::IsMonospace(handle) ? "monospace" : "proportional", render * 1e3,
              kRounds * 256.0 / elapsed / 1e6, checksum);
}

}  // namespace

int main() {
  MeasureLookups("built-in", qorv::kBuiltInFont);
  const struct {
    const char* name;
    const char* options;
  } fonts[] = {{"LTYPEB.TTF", "monospace"}, {"cour.ttf", "monospace"}, {"consolab.ttf", "monospace"},
               {"timesbd.ttf", ""}, {"arialbd.ttf", ""}};
  for (const auto& font : fonts) {
    const std::string path = std::string("C:\\Windows\\Fonts\\") + font.name;
    const auto start = Clock::now();
    const int32_t handle = qorv::LoadFontFile(path, 16, font.options);
    const double load = Seconds(start);
    if (handle <= 0) {
      std::printf("%-14s not found\n", font.name);
      continue;
    }
    std::printf("%-14s loaded in %.2f ms from %s\n", font.name, load * 1e3,
                qorv::platform::ResolveFontPath(path).c_str());
    MeasureLookups(font.name, handle);
  }
  return 0;
}
