// The large digits of placed values, drawn from fixed outlines and filled, and
// the small asterisk of the file-name help.
#include <array>
#include <cstdint>

#include "model/state.h"
#include "platform/platform.h"
#include "screen/grid_memory.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using S = FigureStroke;

// The outlines in pixels, from the start point of each polygon (outline,
// then its holes) relative to the digit's origin; they do not scale with the
// font.
constexpr auto kOne = std::to_array<S>({{5, 0}, {0, 37}, {5, 0}, {0, 5}, {-15, 0}, {0, -5}, {5, 0}, {0, -30},
                                        {-5, 0}, {0, -2}, {5, -5}});
constexpr auto kTwo = std::to_array<S>({{15, 0}, {5, 5},  {0, 15}, {-5, 5},  {-12, 0}, {-3, 3}, {0, 9},
                                        {20, 0}, {0, 5},  {-25, 0}, {0, -17}, {5, -5},  {12, 0}, {3, -3},
                                        {0, -9}, {-3, -3}, {-9, 0}, {-3, 3},  {-5, 0},  {0, -3}, {5, -5}});
constexpr auto kThree = std::to_array<S>({{15, 0}, {5, 5},  {0, 12}, {-4, 4},  {4, 4},  {0, 12}, {-5, 5},
                                          {-15, 0}, {-5, -5}, {0, -3}, {5, 0},  {3, 3},  {9, 0},  {3, -3},
                                          {0, -7}, {-3, -3}, {-12, 0}, {0, -5}, {11, 0}, {4, -4}, {0, -7},
                                          {-3, -3}, {-9, 0}, {-3, 3},  {-5, 0}, {0, -3}, {5, -5}});
constexpr auto kFour = std::to_array<S>({{0, 27}, {5, 0}, {0, 5}, {-5, 0}, {0, 10}, {-5, 0}, {0, -10}, {-15, 0},
                                         {0, -11}, {14, -21}, {6, 0}});
constexpr auto kFourHole = std::to_array<S>({{0, 20}, {-10, 0}, {0, -5}, {10, -15}});
constexpr auto kFive = std::to_array<S>({{25, 0}, {0, 5},  {-20, 0}, {0, 12}, {15, 0}, {5, 5},  {0, 15},
                                         {-5, 5}, {-15, 0}, {-5, -5}, {0, -3}, {5, 0},  {3, 3},  {9, 0},
                                         {3, -3}, {0, -9},  {-3, -3}, {-17, 0}, {0, -22}});
constexpr auto kSix = std::to_array<S>({{19, 0}, {0, 5}, {-16, 0}, {-4, 4}, {0, 10}, {2, -2}, {13, 0}, {5, 5},
                                        {0, 15}, {-5, 5}, {-15, 0}, {-5, -5}, {0, -31}, {6, -6}});
constexpr auto kSixHole = std::to_array<S>({{9, 0}, {3, 3}, {0, 9}, {-3, 3}, {-9, 0}, {-3, -3}, {0, -9}, {3, -3}});
constexpr auto kSeven = std::to_array<S>({{25, 0}, {0, 16}, {-18, 18}, {0, 8}, {-5, 0}, {0, -10}, {17, -17},
                                          {0, -10}, {-15, 0}, {-3, 4}, {-2, 0}, {0, -9}});
constexpr auto kEight = std::to_array<S>({{15, 0}, {5, 5}, {0, 12}, {-4, 4}, {4, 4}, {0, 12}, {-5, 5}, {-15, 0},
                                          {-5, -5}, {0, -12}, {4, -4}, {-4, -4}, {0, -12}, {5, -5}});
constexpr auto kNine = std::to_array<S>({{15, 0}, {5, 5}, {0, 17}, {-2, 4}, {-16, 16}, {-7, 0}, {18, -18},
                                         {-14, 0}, {-5, -5}, {0, -13}, {5, -5}});
// The round hole of 8 (twice) and 9.
constexpr auto kLoopHole = std::to_array<S>({{9, 0}, {3, 3}, {0, 8}, {-3, 3}, {-9, 0}, {-3, -3}, {0, -8}, {3, -3}});

constexpr auto kOnePolygons = std::to_array<FigurePolygon>({{10, 0, kOne}});
constexpr auto kTwoPolygons = std::to_array<FigurePolygon>({{5, 0, kTwo}});
constexpr auto kThreePolygons = std::to_array<FigurePolygon>({{5, 0, kThree}});
constexpr auto kFourPolygons = std::to_array<FigurePolygon>({{20, 0, kFour}, {15, 7, kFourHole}});
constexpr auto kFivePolygons = std::to_array<FigurePolygon>({{0, 0, kFive}});
constexpr auto kSixPolygons = std::to_array<FigurePolygon>({{6, 0, kSix}, {8, 22, kSixHole}});
constexpr auto kSevenPolygons = std::to_array<FigurePolygon>({{0, 0, kSeven}});
constexpr auto kEightPolygons = std::to_array<FigurePolygon>({{5, 0, kEight}, {8, 5, kLoopHole}, {8, 24, kLoopHole}});
constexpr auto kNinePolygons = std::to_array<FigurePolygon>({{5, 0, kNine}, {8, 5, kLoopHole}});

// The fill starts from the pen: the end of the outline, or the start of the
// last hole, so the offset lands inside the body.
constexpr std::array<Figure, 9> kDigits{{
    {kOnePolygons, true, 2, 2},
    {kTwoPolygons, true, 2, 2},
    {kThreePolygons, true, 2, 2},
    {kFourPolygons, true, -2, -2},
    {kFivePolygons, true, 2, 2},
    {kSixPolygons, true, -2, -2},
    {kSevenPolygons, true, 2, 2},
    {kEightPolygons, true, -2, -2},
    {kNinePolygons, true, -2, -2},
}};

// Every outline stays within x -1 to 25 and y 0 to 42 of the origin, and
// closes on its start (7 and 9 one pixel beside it): checked here, when the
// program is compiled. The fill stays inside the outlines.
constexpr int kLeftmost = -1, kRightmost = 25, kTopmost = 0, kBottommost = 42;
constexpr bool OutlinesStayInTheirBox() {
  for (const Figure& digit : kDigits) {
    for (const FigurePolygon& polygon : digit.polygons) {
      int x = polygon.x;
      int y = polygon.y;
      if (polygon.strokes.empty()) return false;
      if (x < kLeftmost || x > kRightmost || y < kTopmost || y > kBottommost) return false;
      for (const FigureStroke& stroke : polygon.strokes) {
        x += stroke.dx;
        y += stroke.dy;
        if (x < kLeftmost || x > kRightmost || y < kTopmost || y > kBottommost) return false;
      }
      if (x - polygon.x < -1 || x - polygon.x > 1 || y - polygon.y < -1 || y - polygon.y > 1) return false;
    }
  }
  return true;
}
static_assert(OutlinesStayInTheirBox());

constexpr auto kAsteriskStrokes = std::to_array<S>({
    {-3, -4}, {1, -1}, {3, 5}, {0, 1}, {3, 4}, {-1, 1}, {-3, -5}, {0, -1}, {3, -5}, {1, 1}, {-3, 4},
    {0, 1},   {-3, 5}, {-1, -1}, {3, -4}, {0, -1}, {-5, 0}, {0, 1}, {12, 0}, {0, -1}, {-7, 0},
});

}  // namespace

void DrawBigDigit(int16_t col, int16_t row, int16_t digit, int16_t colour) {
  if (digit < 1 || digit > 9) return;
  const grid_memory::Session session;
  const int x = GridLeft + (col - 1) * CellWidth + CellWidth / 3 + 2;
  const int y = GridTop + (row - 1) * CellHeight + CellHeight / 6 + 1;
  grid_memory::DrawFigureIn(x, y, kDigits[static_cast<std::size_t>(digit - 1)],
                            {x + kLeftmost, y + kTopmost, x + kRightmost, y + kBottommost}, colour);
}

void DrawAsterisk(int16_t x, int16_t y, int16_t colour) {
  if (DescriptionFont <= 0) return;
  PlotPixel(x, y);
  for (const FigureStroke& stroke : kAsteriskStrokes) DrawLineBy(stroke.dx, stroke.dy, colour);
}

}  // namespace qorv
