// The nine large digits and the asterisk. Each digit is checked against its
// outline as a polygon: every pixel inside the body takes the digit's colour,
// the holes and everything outside keep the ground, and no pixel changes
// beyond the outline's own lines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

using headless::PixelAt;

// Double coordinates, so the polygon tests can measure distances and crossings between pixel
// centres.
struct Point {
  double x, y;
};
using Polygon = std::vector<Point>;

// Corners of a polygon from its start point and strokes.
Polygon Corners(int x, int y, const std::string& strokes) {
  // Each space-separated "dx,dy" stroke moves from the previous corner. For example, Corners(10,
  // 0, "5,0 0,37") yields (10,0), (15,0), (15,37). The closing edge back to the start is never
  // stored; the distance and inside tests close it themselves.
  Polygon corners{{static_cast<double>(x), static_cast<double>(y)}};
  std::istringstream in(strokes);
  int dx = 0, dy = 0;
  char comma = 0;
  while (in >> dx >> comma >> dy) {
    x += dx;
    y += dy;
    corners.push_back({static_cast<double>(x), static_cast<double>(y)});
  }
  return corners;
}

// hole_centres are points known to lie inside the holes. The test checks that they keep the cell's
// ground colour, 14.
struct DigitOutline {
  int digit;
  std::vector<Polygon> polygons;   // the outline, then its holes
  std::vector<Point> hole_centres;
};

// Built once on first call. Each outline is in coordinates relative to the digit's origin, within
// x 0..25 and y 0..42.
const std::vector<DigitOutline>& Outlines() {
  static const std::vector<DigitOutline> outlines{
      {1, {Corners(10, 0, "5,0 0,37 5,0 0,5 -15,0 0,-5 5,0 0,-30 -5,0 0,-2 5,-5")}, {}},
      {2, {Corners(5, 0, "15,0 5,5 0,15 -5,5 -12,0 -3,3 0,9 20,0 0,5 -25,0 0,-17 5,-5 12,0 3,-3 0,-9 -3,-3 -9,0 -3,3 -5,0 0,-3 5,-5")}, {}},
      {3, {Corners(5, 0, "15,0 5,5 0,12 -4,4 4,4 0,12 -5,5 -15,0 -5,-5 0,-3 5,0 3,3 9,0 3,-3 0,-7 -3,-3 -12,0 0,-5 11,0 4,-4 0,-7 -3,-3 -9,0 -3,3 -5,0 0,-3 5,-5")}, {}},
      {4, {Corners(20, 0, "0,27 5,0 0,5 -5,0 0,10 -5,0 0,-10 -15,0 0,-11 14,-21 6,0"), Corners(15, 7, "0,20 -10,0 0,-5 10,-15")}, {{12, 23}}},
      {5, {Corners(0, 0, "25,0 0,5 -20,0 0,12 15,0 5,5 0,15 -5,5 -15,0 -5,-5 0,-3 5,0 3,3 9,0 3,-3 0,-9 -3,-3 -17,0 0,-22")}, {}},
      {6, {Corners(6, 0, "19,0 0,5 -16,0 -4,4 0,10 2,-2 13,0 5,5 0,15 -5,5 -15,0 -5,-5 0,-31 6,-6"), Corners(8, 22, "9,0 3,3 0,9 -3,3 -9,0 -3,-3 0,-9 3,-3")}, {{12, 29}}},
      {7, {Corners(0, 0, "25,0 0,16 -18,18 0,8 -5,0 0,-10 17,-17 0,-10 -15,0 -3,4 -2,0 0,-9")}, {}},
      {8, {Corners(5, 0, "15,0 5,5 0,12 -4,4 4,4 0,12 -5,5 -15,0 -5,-5 0,-12 4,-4 -4,-4 0,-12 5,-5"), Corners(8, 5, "9,0 3,3 0,8 -3,3 -9,0 -3,-3 0,-8 3,-3"), Corners(8, 24, "9,0 3,3 0,8 -3,3 -9,0 -3,-3 0,-8 3,-3")}, {{12, 12}, {12, 31}}},
      {9, {Corners(5, 0, "15,0 5,5 0,17 -2,4 -16,16 -7,0 18,-18 -14,0 -5,-5 0,-13 5,-5"), Corners(8, 5, "9,0 3,3 0,8 -3,3 -9,0 -3,-3 0,-8 3,-3")}, {{12, 12}}},
  };
  return outlines;
}

// Projects p onto line ab and clamps t to 0..1, so points beyond either end measure to the nearer
// endpoint. For p (0,5), a (0,0), b (0,3): t = 15/9 clamps to 1, giving a distance of 2. A
// zero-length segment measures to a.
double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance to the nearest edge of any polygon (each closed back to its start).
double DistanceToOutline(const std::vector<Polygon>& polygons, Point p) {
  // Any on-screen distance is smaller than this. An empty polygon list returns it unchanged.
  double nearest = 1e9;
  for (const Polygon& poly : polygons) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      nearest = std::fmin(nearest, DistanceToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
    }
  }
  return nearest;
}

// Even-odd rule over all polygons: inside the outline and outside the holes.
bool InBody(const std::vector<Polygon>& polygons, Point p) {
  bool inside = false;
  for (const Polygon& poly : polygons) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const Point a = poly[i], b = poly[(i + 1) % poly.size()];
      if ((a.y <= p.y) != (b.y <= p.y)) {
        const double cross_x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < cross_x) inside = !inside;
      }
    }
  }
  return inside;
}

class ScreenDigitsTest : public HeadlessTest {
 protected:
  // Each test starts with a cleared screen in colour 15 and the empty grid drawn, with the cell
  // ground in colour 14.
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPuzzleState();
    ClearScreen(15);
    DrawFrame(1, 1, Frame::EmptyGrid);
  }
};

TEST_F(ScreenDigitsTest, EachDigitFillsItsBodyKeepsItsHolesAndStaysInItsOutline) {
  constexpr int16_t kCol = 5, kRow = 5, kColour = 3;
  // With the grid at (36, 22) and 64-pixel cells, column 5 gives ox = 36 + 256 + 23 = 315. Row 5
  // gives oy = 22 + 256 + 11 = 289.
  const int ox = 36 + (kCol - 1) * 64 + 23;
  const int oy = 22 + (kRow - 1) * 64 + 11;
  for (const DigitOutline& outline : Outlines()) {
    SCOPED_TRACE("digit " + std::to_string(outline.digit));
    // Clears cell E5 before each digit and captures the screen afterwards, so the previous digit's
    // pixels never count as changes.
    DrawFrame(kCol, kRow, Frame::ClearInside);
    std::vector<uint8_t> before(820 * 700);
    for (int y = 0; y < 700; ++y)
      for (int x = 0; x < 820; ++x) before[static_cast<std::size_t>(y * 820 + x)] = PixelAt(x, y);

    SetTextColours(0);
    DrawBigDigit(kCol, kRow, static_cast<int16_t>(outline.digit), kColour);

    int body = 0, misplaced = 0, unfilled = 0, outside_bounds = 0;
    for (int y = 0; y < 700; ++y) {
      for (int x = 0; x < 820; ++x) {
        const uint8_t now = PixelAt(x, y);
        const bool changed = now != before[static_cast<std::size_t>(y * 820 + x)];
        const Point p{static_cast<double>(x - ox), static_cast<double>(y - oy)};
        // A changed pixel outside the box x -1..25, y 0..42 around the origin fails, whatever its
        // colour.
        if (changed && (p.x < -1 || p.x > 25 || p.y < 0 || p.y > 42)) ++outside_bounds;
        // Only a two-pixel margin around the box gets the costlier polygon tests.
        if (p.x < -3 || p.x > 27 || p.y < -2 || p.y > 44) continue;
        const double edge = DistanceToOutline(outline.polygons, p);
        const bool inside = InBody(outline.polygons, p);
        if (now == kColour) ++body;
        // Pixels inside the body, or within 0.3 of an edge, must all be painted.
        if ((inside || edge < 0.3) && now != kColour) ++unfilled;
        // Pixels at least 1 outside the outline must stay unchanged. The band between 0.3 and 1
        // may go either way.
        if (!inside && edge >= 1.0 && changed) ++misplaced;
        // Any pixel that changed must have taken exactly the digit's colour.
        if (changed && now != kColour) ++misplaced;
      }
    }
    EXPECT_EQ(outside_bounds, 0);
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(misplaced, 0);
    // Guards against a digit that draws nothing passing the other checks.
    EXPECT_GT(body, 200);
    for (const Point& hole : outline.hole_centres) {
      EXPECT_EQ(PixelAt(ox + static_cast<int>(hole.x), oy + static_cast<int>(hole.y)), 14) << "hole";
    }
  }
}

TEST_F(ScreenDigitsTest, DigitOneOfA1CoversItsExactBox) {
  DrawFrame(1, 1, Frame::ClearInside);
  DrawBigDigit(1, 1, 1, 2);
  int min_x = 999, max_x = -1, min_y = 999, max_y = -1;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (PixelAt(x, y) != 2) continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  }
  EXPECT_EQ(min_x, 64);
  EXPECT_EQ(max_x, 79);
  EXPECT_EQ(min_y, 33);
  EXPECT_EQ(max_y, 75);
}

// Digits 0, 10 and -1, and the asterisk with DescriptionFont 0, must each leave every pixel of the
// 820 by 700 screen as it was.
TEST_F(ScreenDigitsTest, DigitsOutsideOneToNineAndTheAsteriskWithoutItsFontDrawNothing) {
  std::vector<uint8_t> before;
  for (int y = 0; y < 700; y += 1)
    for (int x = 0; x < 820; x += 1) before.push_back(PixelAt(x, y));
  DrawBigDigit(3, 3, 0, 4);
  DrawBigDigit(3, 3, 10, 4);
  DrawBigDigit(3, 3, -1, 4);
  DescriptionFont = 0;
  DrawAsterisk(300, 300, 4);
  std::vector<uint8_t> after;
  for (int y = 0; y < 700; y += 1)
    for (int x = 0; x < 820; x += 1) after.push_back(PixelAt(x, y));
  EXPECT_EQ(after, before);
}

TEST_F(ScreenDigitsTest, AsteriskCrossesTwoDiagonalsAndABar) {
  ClearScreen(15);
  DescriptionFont = 1;
  // The text colour is set to 2, but the asterisk below is expected in 4, its argument. The
  // drawing takes its colour from the call, not from the text colours.
  SetTextColours(2);
  DrawAsterisk(100, 100, 4);
  int min_x = 999, max_x = -1, min_y = 999, max_y = -1, count = 0;
  for (int y = 80; y < 120; ++y) {
    for (int x = 80; x < 120; ++x) {
      const uint8_t p = PixelAt(x, y);
      // Within the 40 by 40 window, only the ground and the asterisk's colour may appear.
      EXPECT_TRUE(p == 15 || p == 4) << x << "," << y;
      if (p != 4) continue;
      ++count;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  }
  // The asterisk spans x 95..107 and y 95..106 around its point (100, 100). The single pixels
  // below sample the centre, the bar's end and both diagonals.
  EXPECT_EQ(min_x, 95);
  EXPECT_EQ(max_x, 107);
  EXPECT_EQ(min_y, 95);
  EXPECT_EQ(max_y, 106);
  EXPECT_EQ(PixelAt(100, 100), 4);
  EXPECT_EQ(PixelAt(95, 101), 4);
  EXPECT_EQ(PixelAt(107, 100), 4);
  EXPECT_EQ(PixelAt(97, 96), 4);
  EXPECT_EQ(PixelAt(104, 105), 4);
  EXPECT_GT(count, 40);
}

}  // namespace
}  // namespace qorv
