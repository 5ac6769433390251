// The screen as a PNG file, for looking at what a failing test saw.
#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace qorv::headless {

// Snapshots the indexed image and its palette, then writes them as an 8-bit palette PNG, one row
// at a time; every failure throws std::runtime_error.
void WritePng(const std::string& path) {
  std::vector<uint8_t> pixels;
  std::array<platform::internal::Rgb, 16> palette{};
  platform::internal::SnapshotImage(pixels, palette);

  // The unique_ptr closes the file on every way out, the throws below included, while the libpng
  // structs are destroyed by hand on each path.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not start");
  }
  // libpng reports a write error by jumping back here, so setjmp returns nonzero, and the structs
  // are freed before throwing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  // Each pixel is one byte, a palette index 0..15, matching the sixteen colours set below.
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
  }
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    // The snapshot holds rows kScreenWidth bytes apart, so row 2 starts at byte 1640.
    png_write_row(png, &pixels[static_cast<std::size_t>(y) * kScreenWidth]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace qorv::headless
