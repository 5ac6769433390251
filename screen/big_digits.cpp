// The large digits of placed values, drawn from fixed outlines and filled, and
// the small asterisk of the file-name help.
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "model/state.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// One closed polygon: a start point relative to the digit's origin and the
// strokes that follow it, each starting where the last one ended.
struct OutlineText {
  int8_t x, y;
  std::string_view strokes;
};

struct DigitText {
  std::array<OutlineText, 3> polygons;  // outline, then its holes
  int8_t polygon_count;
  int8_t fill_dx, fill_dy;              // from the pen after the last polygon
};

// The outlines in pixels; they do not scale with the font.
constexpr std::array<DigitText, 9> kDigitTexts{{
    {{{{10, 0, "5,0 0,37 5,0 0,5 -15,0 0,-5 5,0 0,-30 -5,0 0,-2 5,-5"}}}, 1, 2, 2},
    {{{{5, 0, "15,0 5,5 0,15 -5,5 -12,0 -3,3 0,9 20,0 0,5 -25,0 0,-17 5,-5 12,0 3,-3 0,-9 -3,-3 "
              "-9,0 -3,3 -5,0 0,-3 5,-5"}}},
     1, 2, 2},
    {{{{5, 0, "15,0 5,5 0,12 -4,4 4,4 0,12 -5,5 -15,0 -5,-5 0,-3 5,0 3,3 9,0 3,-3 0,-7 -3,-3 "
              "-12,0 0,-5 11,0 4,-4 0,-7 -3,-3 -9,0 -3,3 -5,0 0,-3 5,-5"}}},
     1, 2, 2},
    {{{{20, 0, "0,27 5,0 0,5 -5,0 0,10 -5,0 0,-10 -15,0 0,-11 14,-21 6,0"},
       {15, 7, "0,20 -10,0 0,-5 10,-15"}}},
     2, -2, -2},
    {{{{0, 0, "25,0 0,5 -20,0 0,12 15,0 5,5 0,15 -5,5 -15,0 -5,-5 0,-3 5,0 3,3 9,0 3,-3 0,-9 "
              "-3,-3 -17,0 0,-22"}}},
     1, 2, 2},
    {{{{6, 0, "19,0 0,5 -16,0 -4,4 0,10 2,-2 13,0 5,5 0,15 -5,5 -15,0 -5,-5 0,-31 6,-6"},
       {8, 22, "9,0 3,3 0,9 -3,3 -9,0 -3,-3 0,-9 3,-3"}}},
     2, -2, -2},
    {{{{0, 0, "25,0 0,16 -18,18 0,8 -5,0 0,-10 17,-17 0,-10 -15,0 -3,4 -2,0 0,-9"}}}, 1, 2, 2},
    {{{{5, 0, "15,0 5,5 0,12 -4,4 4,4 0,12 -5,5 -15,0 -5,-5 0,-12 4,-4 -4,-4 0,-12 5,-5"},
       {8, 5, "9,0 3,3 0,8 -3,3 -9,0 -3,-3 0,-8 3,-3"},
       {8, 24, "9,0 3,3 0,8 -3,3 -9,0 -3,-3 0,-8 3,-3"}}},
     3, -2, -2},
    {{{{5, 0, "15,0 5,5 0,17 -2,4 -16,16 -7,0 18,-18 -14,0 -5,-5 0,-13 5,-5"},
       {8, 5, "9,0 3,3 0,8 -3,3 -9,0 -3,-3 0,-8 3,-3"}}},
     2, -2, -2},
}};

struct Stroke {
  int16_t dx = 0, dy = 0;
};

struct Polygon {
  int16_t x = 0, y = 0;
  int16_t count = 0;
  std::array<Stroke, 32> strokes{};
};

struct DigitShape {
  std::array<Polygon, 3> polygons{};
  int16_t polygon_count = 0;
  int16_t fill_dx = 0, fill_dy = 0;
};

// Reads "dx,dy dx,dy ..." into strokes.
Polygon ParseOutline(const OutlineText& text) {
  Polygon polygon{text.x, text.y, 0, {}};
  const char* at = text.strokes.data();
  const char* end = at + text.strokes.size();
  while (at < end) {
    Stroke stroke;
    at = std::from_chars(at, end, stroke.dx).ptr + 1;  // skip ','
    at = std::from_chars(at, end, stroke.dy).ptr;
    if (at < end) ++at;                                 // skip ' '
    polygon.strokes[static_cast<std::size_t>(polygon.count++)] = stroke;
  }
  return polygon;
}

const std::array<DigitShape, 9>& DigitShapes() {
  static const std::array<DigitShape, 9> shapes = [] {
    std::array<DigitShape, 9> built{};
    for (std::size_t d = 0; d < kDigitTexts.size(); ++d) {
      const DigitText& text = kDigitTexts[d];
      built[d].polygon_count = text.polygon_count;
      built[d].fill_dx = text.fill_dx;
      built[d].fill_dy = text.fill_dy;
      for (int p = 0; p < text.polygon_count; ++p) {
        built[d].polygons[static_cast<std::size_t>(p)] = ParseOutline(text.polygons[static_cast<std::size_t>(p)]);
      }
    }
    return built;
  }();
  return shapes;
}

}  // namespace

void DrawBigDigit(int16_t col, int16_t row, int16_t digit, int16_t colour) {
  if (digit < 1 || digit > 9) return;
  const int x = GridLeft + (col - 1) * CellWidth + CellWidth / 3 + 2;
  const int y = GridTop + (row - 1) * CellHeight + CellHeight / 6 + 1;
  const DigitShape& shape = DigitShapes()[static_cast<std::size_t>(digit - 1)];
  for (int p = 0; p < shape.polygon_count; ++p) {
    const Polygon& polygon = shape.polygons[static_cast<std::size_t>(p)];
    // The first stroke covers the pixel plotted here.
    PlotPixel(static_cast<int16_t>(x + polygon.x), static_cast<int16_t>(y + polygon.y));
    for (int s = 0; s < polygon.count; ++s) {
      const Stroke& stroke = polygon.strokes[static_cast<std::size_t>(s)];
      DrawLineBy(stroke.dx, stroke.dy, colour);
    }
  }
  // The pen stands on the end of the outline or the start of the last hole,
  // so the offset lands inside the body.
  FloodFill(shape.fill_dx, shape.fill_dy, colour);
}

void DrawAsterisk(int16_t x, int16_t y, int16_t colour) {
  if (DescriptionFont <= 0) return;
  static constexpr std::array<Stroke, 21> kStrokes{{
      {-3, -4}, {1, -1}, {3, 5}, {0, 1}, {3, 4}, {-1, 1}, {-3, -5}, {0, -1}, {3, -5}, {1, 1}, {-3, 4},
      {0, 1}, {-3, 5}, {-1, -1}, {3, -4}, {0, -1}, {-5, 0}, {0, 1}, {12, 0}, {0, -1}, {-7, 0},
  }};
  PlotPixel(x, y);
  for (const Stroke& stroke : kStrokes) DrawLineBy(stroke.dx, stroke.dy, colour);
}

}  // namespace qorv
