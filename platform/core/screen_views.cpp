// What is read of the screen from outside the drawing: the window's display
// thread, screenshots, screen hashes and the tests' views of pixels and text.
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/core/screen_state.h"

namespace qorv::platform {

using screen::PixelRows;
using screen::Screen;

bool CopyScreenIfChanged(uint64_t& version, std::vector<uint32_t>& rgba) {
  Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  if (version == s.version) return false;
  const PixelRows pixels = Pixels(s);
  std::array<uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const internal::Rgb& p = s.palette[i];
    colours[i] = 0xFF000000u | (uint32_t{p.blue} << 16) | (uint32_t{p.green} << 8) | p.red;
  }
  rgba.resize(static_cast<std::size_t>(pixels.end() - pixels.begin()));
  std::size_t i = 0;
  for (const uint8_t pixel : pixels) rgba[i++] = colours[pixel & 15];
  version = s.version;
  return true;
}

}  // namespace qorv::platform

namespace qorv::platform::internal {

using screen::kHeight;
using screen::kMaxColumns;
using screen::kWidth;
using screen::PixelRows;
using screen::Screen;

uint8_t PixelAt(int x, int y) {
  Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  return Pixels(s).At(x, y);
}

ShadowCell ShadowAt(int row, int column) {
  Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  if (row < 1 || row > kTextRows || column < 1 || column > kMaxColumns) return {};
  return CellRef(s, row, column).record;
}

int LastColumn() {
  Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  return LastColumnOf(s);
}

void SnapshotImage(std::vector<uint8_t>& pixels, std::array<Rgb, 16>& palette) {
  Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  const PixelRows image = Pixels(s);
  pixels.assign(image.begin(), image.end());
  palette = s.palette;
}

uint64_t ImageHash() {
  Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  const PixelRows pixels = Pixels(s);
  // Eight pixels a step, each step mixed in by a multiply and a shift: fast
  // enough to run at every key of a long test, and a changed pixel or colour
  // changes the hash.
  uint64_t hash = 0x9E3779B97F4A7C15u;
  auto mix = [&hash](uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
    hash ^= hash >> 31;
  };
  const std::size_t size = static_cast<std::size_t>(pixels.end() - pixels.begin());
  const std::size_t whole = size / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, pixels.begin() + i, 8);
    mix(word);
  }
  for (std::size_t i = whole; i < size; ++i) mix(pixels.begin()[i]);
  for (const Rgb& colour : s.palette) mix(uint64_t{colour.red} << 16 | uint64_t{colour.green} << 8 | colour.blue);
  return hash;
}

}  // namespace qorv::platform::internal
