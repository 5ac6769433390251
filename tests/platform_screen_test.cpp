// The screen: text layout with its wrap and scroll rules, opaque cells, the
// drawing primitives, screen copies and error 5.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace qorv {
namespace {

int LastColumn() { return kScreenWidth / FontCellWidth(); }

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class ScreenTest : public HeadlessTest {};

// Columns and lengths near the end of a row are written L - k: k before the
// last column of the current font.
constexpr int L = 1000;
int Resolve(int value) { return value > L / 2 ? LastColumn() + (value - L) : value; }

struct LayoutCase {
  const char* name;
  int row;
  int column;
  int length;       // characters of text ("a", "b", ... repeating)
  bool line_end;
  int end_row;
  int end_column;
};

std::string Letters(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

TEST_F(ScreenTest, TextLayoutFollowsTheWrapRules) {
  const LayoutCase cases[] = {
      {"plain", 1, 1, 5, false, 1, 6},
      {"line end", 5, 3, 5, true, 6, 1},
      {"fills the row exactly", 1, L - 3, 4, false, 1, L + 1},
      {"does not fit: new row", 1, L - 2, 4, false, 2, 5},
      {"column 1: wraps by character", 3, 1, L + 3, false, 4, 4},
      {"line end at row 41", 41, 1, 2, true, 42, 1},
      {"line end at row 42 scrolls", 42, 1, 2, true, 42, 1},
      {"line end at row 43 scrolls", 43, 1, 2, true, 42, 1},
      {"new row from row 43 scrolls", 43, L - 1, 4, false, 42, 5},
      {"empty text, no line end", 7, 9, 0, false, 7, 9},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Start();
    // Printed again over itself (where printing changes nothing but the
    // cursor), the text ends where it ended the first time.
    for (const char* time : {"first", "again"}) {
      SCOPED_TRACE(time);
      MoveTextCursor(static_cast<int16_t>(c.row), static_cast<int16_t>(Resolve(c.column)));
      PutText(Letters(Resolve(c.length)), c.line_end);
      EXPECT_EQ(CursorRow(), c.end_row);
      EXPECT_EQ(CursorColumn(), Resolve(c.end_column));
    }
  }
}

TEST_F(ScreenTest, TextThatDoesNotFitMovesWholeToTheNextRow) {
  const int last = LastColumn();
  MoveTextCursor(10, static_cast<int16_t>(last - 2));
  PutText("wxyz");
  EXPECT_EQ(Trimmed(headless::RowText(10)), "");
  EXPECT_EQ(Trimmed(headless::RowText(11)), "wxyz");
}

TEST_F(ScreenTest, TextFromColumnOneWrapsCharacterByCharacter) {
  const int last = LastColumn();
  PutText(std::string(static_cast<std::size_t>(last), 'x') + "yz");
  EXPECT_EQ(headless::RowText(1), std::string(static_cast<std::size_t>(last), 'x'));
  EXPECT_EQ(Trimmed(headless::RowText(2)), "yz");
}

TEST_F(ScreenTest, LineEndAtRows42And43ScrollsRows2To42) {
  const int h = FontCellHeight();
  for (int row = 1; row <= 43; ++row) {
    const auto colour = static_cast<int16_t>(row % 16);
    FillBox(0, static_cast<int16_t>((row - 1) * h), kScreenWidth - 1, static_cast<int16_t>(row * h - 1), colour);
    SetTextColours(0, colour);
    MoveTextCursor(static_cast<int16_t>(row), 1);
    PutText("row " + std::to_string(row));
  }
  for (int end_row : {42, 43}) {
    SCOPED_TRACE(end_row);
    SetTextColours(0, 15);
    MoveTextCursor(static_cast<int16_t>(end_row), 20);
    PutText("", true);
    EXPECT_EQ(CursorRow(), 42);
    EXPECT_EQ(CursorColumn(), 1);
  }
  // Two scrolls: row 2 now holds what was on row 4.
  EXPECT_EQ(Trimmed(headless::RowText(1)), "row 1");
  EXPECT_EQ(Trimmed(headless::RowText(2)), "row 4");
  EXPECT_EQ(Trimmed(headless::RowText(40)), "row 42");
  EXPECT_EQ(Trimmed(headless::RowText(41)), "");
  EXPECT_EQ(Trimmed(headless::RowText(42)), "");
  EXPECT_EQ(Trimmed(headless::RowText(43)), "row 43");
  // The pixels moved with the text; the blanked rows take the background.
  const int right = kScreenWidth - 1;
  EXPECT_EQ(headless::PixelAt(right, 0), 1);
  EXPECT_EQ(headless::PixelAt(right, h), 4);
  EXPECT_EQ(headless::PixelAt(right, 2 * h - 1), 4);
  EXPECT_EQ(headless::PixelAt(right, 39 * h), 42 % 16);
  EXPECT_EQ(headless::PixelAt(right, 40 * h), 15);
  EXPECT_EQ(headless::PixelAt(right, 42 * h - 1), 15);
  EXPECT_EQ(headless::PixelAt(right, 42 * h), 43 % 16);
}

TEST_F(ScreenTest, CellsAreOpaqueAndCarryTheirColours) {
  FillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 9);
  SetTextColours(1, 4);
  MoveTextCursor(3, 5);
  PutText("A ");
  const int w = FontCellWidth();
  const int h = FontCellHeight();
  const platform::GlyphCell& glyph = platform::Glyph(kBuiltInFont, 'A');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 2 * w; ++x) {
      const bool ink = x < w && x < glyph.width && y < glyph.height && glyph.ink[y * glyph.width + x] != 0;
      ASSERT_EQ(headless::PixelAt(4 * w + x, 2 * h + y), ink ? 1 : 4) << x << "," << y;
    }
  }
  EXPECT_EQ(headless::PixelAt(4 * w - 1, 2 * h), 9);
  EXPECT_EQ(headless::PixelAt(6 * w, 2 * h), 9);
  const headless::TextCell cell = headless::CellAt(3, 5);
  EXPECT_EQ(cell.ch, 'A');
  EXPECT_EQ(cell.foreground, 1);
  EXPECT_EQ(cell.background, 4);
  EXPECT_EQ(headless::TextAt(3, 5, 2), "A ");
}

TEST_F(ScreenTest, ClearScreenAndSelectFontPutTheCursorHome) {
  MoveTextCursor(20, 30);
  PutText("text");
  ClearScreen(3);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(headless::PixelAt(400, 300), 3);
  EXPECT_EQ(Trimmed(headless::RowText(20)), "");
  MoveTextCursor(20, 30);
  SelectFont(kBuiltInFont);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  SetTextColours(std::nullopt, 6);
  ClearScreen();
  EXPECT_EQ(headless::PixelAt(819, 699), 6);
}

// ---- Error 5 ---------------------------------------------------------------

int16_t g_routine_calls = 0;
void CountingRoutine() { ++g_routine_calls; }

TEST_F(ScreenTest, BadColoursAndCursorPositionsRaiseError5AndChangeNothing) {
  const std::vector<std::pair<const char*, void (*)()>> cases = {
      {"foreground 16", [] { SetTextColours(16); }},
      {"background -1", [] { SetTextColours(std::nullopt, -1); }},
      {"row 0", [] { MoveTextCursor(0, 1); }},
      {"row 44", [] { MoveTextCursor(44, 1); }},
      {"column 0", [] { MoveTextCursor(1, 0); }},
      {"column past the last", [] { MoveTextCursor(1, static_cast<int16_t>(LastColumn() + 1)); }},
      {"clear 16", [] { ClearScreen(16); }},
      {"fill box 16", [] { FillBox(0, 0, 10, 10, 16); }},
      {"draw box -1", [] { DrawBox(0, 0, 10, 10, -1); }},
      {"line 99", [] { DrawLineBy(5, 5, 99); }},
      {"flood fill 16", [] { FloodFill(0, 0, 16); }},
      {"palette entry 16", [] { SetPaletteEntry(16, 1, 2, 3); }},
  };
  for (const auto& [name, operation] : cases) {
    SCOPED_TRACE(name);
    headless::Start();
    g_routine_calls = 0;
    InstallErrorRoutine(CountingRoutine);
    SetTextColours(2, 7);
    MoveTextCursor(5, 6);
    operation();
    EXPECT_EQ(g_routine_calls, 1);
    EXPECT_EQ(LastErrorCode(), 5);
    EXPECT_EQ(CursorRow(), 5);
    EXPECT_EQ(CursorColumn(), 6);
    EXPECT_EQ(headless::PixelAt(5, 5), 0);
    PutText("x");
    EXPECT_EQ(headless::CellAt(5, 6).foreground, 2);
    EXPECT_EQ(headless::CellAt(5, 6).background, 7);
  }
  // The last column and row themselves are on the screen.
  headless::Start();
  MoveTextCursor(43, static_cast<int16_t>(LastColumn()));
  EXPECT_EQ(LastErrorCode(), 0);
}

// ---- Drawing --------------------------------------------------------------

TEST_F(ScreenTest, BoxesIncludeTheirCornersInAnyOrderAndClip) {
  const int16_t corners[][4] = {{10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}, {10, 40, 30, 20}};
  for (const auto& c : corners) {
    headless::Start();
    FillBox(c[0], c[1], c[2], c[3], 5);
    EXPECT_EQ(headless::PixelAt(10, 20), 5);
    EXPECT_EQ(headless::PixelAt(30, 40), 5);
    EXPECT_EQ(headless::PixelAt(9, 20), 0);
    EXPECT_EQ(headless::PixelAt(31, 40), 0);
    EXPECT_EQ(headless::PixelAt(20, 41), 0);
    DrawBox(c[0], c[1], c[2], c[3], 2);
    EXPECT_EQ(headless::PixelAt(10, 20), 2);
    EXPECT_EQ(headless::PixelAt(30, 40), 2);
    EXPECT_EQ(headless::PixelAt(10, 40), 2);
    EXPECT_EQ(headless::PixelAt(20, 30), 5);
  }
  FillBox(-100, -100, 2000, 2000, 7);
  DrawBox(-5, -5, 900, 800, 3);
  EXPECT_EQ(headless::PixelAt(0, 0), 7);
  EXPECT_EQ(headless::PixelAt(819, 699), 7);
  DrawBox(810, 690, 830, 710, 3);
  EXPECT_EQ(headless::PixelAt(819, 690), 3);
  EXPECT_EQ(headless::PixelAt(810, 699), 3);
  EXPECT_EQ(headless::PixelAt(815, 695), 7);
}

TEST_F(ScreenTest, LinesIncludeBothEndsAndMoveThePen) {
  SetTextColours(9);
  PlotPixel(100, 100);
  EXPECT_EQ(headless::PixelAt(100, 100), 9);
  DrawLineBy(10, 3, 4);
  EXPECT_EQ(headless::PixelAt(100, 100), 4);
  EXPECT_EQ(headless::PixelAt(110, 103), 4);
  // Every step of a shallow line is connected: one pixel per column.
  int count = 0;
  for (int x = 100; x <= 110; ++x) {
    for (int y = 100; y <= 103; ++y) count += headless::PixelAt(x, y) == 4;
  }
  EXPECT_EQ(count, 11);
  DrawLineBy(0, -6, 6);  // from the new pen
  EXPECT_EQ(headless::PixelAt(110, 97), 6);
  DrawLineBy(-3, -3, 6);
  EXPECT_EQ(headless::PixelAt(107, 94), 6);
  EXPECT_EQ(headless::PixelAt(108, 95), 6);
  // Off-screen parts are dropped.
  PlotPixel(815, 5);
  DrawLineBy(20, 0, 2);
  EXPECT_EQ(headless::PixelAt(819, 5), 2);
}

TEST_F(ScreenTest, FloodFillStopsAtTheBorderColour) {
  FillBox(0, 0, 819, 699, 15);
  DrawBox(100, 100, 200, 150, 3);
  FillBox(140, 110, 160, 120, 7);   // an island of another colour inside
  PlotPixel(100, 100);
  FloodFill(50, 25, 3);
  EXPECT_EQ(headless::PixelAt(101, 101), 3);
  EXPECT_EQ(headless::PixelAt(199, 149), 3);
  EXPECT_EQ(headless::PixelAt(150, 115), 3);   // only colour 3 bounds the fill
  EXPECT_EQ(headless::PixelAt(99, 100), 15);
  EXPECT_EQ(headless::PixelAt(150, 151), 15);
  // A diagonal gap does not leak: the fill is 4-way.
  FillBox(300, 300, 310, 310, 15);
  DrawBox(300, 300, 310, 310, 4);
  FillBox(310, 310, 310, 310, 15);   // open corner pixel
  PlotPixel(305, 305);
  FloodFill(0, 0, 4);
  EXPECT_EQ(headless::PixelAt(309, 309), 4);
  EXPECT_EQ(headless::PixelAt(311, 311), 15);
  // The whole open screen, from a corner: no recursion, nothing left over.
  ClearScreen(0);
  PlotPixel(0, 0);
  FloodFill(0, 0, 12);
  EXPECT_EQ(headless::PixelAt(819, 699), 12);
}

// The record of text cells says what text the screen shows: drawing that
// changes a cell's pixels clears its record, drawing that changes none of
// them leaves it, and a pasted copy brings back the record of its pixels.
TEST_F(ScreenTest, TextRecordFollowsThePixels) {
  struct Case {
    const char* name;
    void (*draw)();
    const char* row_after;   // columns 1-8 of row 5
  };
  const Case cases[] = {
      {"fill over column 2", [] { FillBox(8, 64, 15, 79, 3); }, "a cdefgh"},
      {"fill touching one pixel of column 3", [] { FillBox(16, 79, 16, 90, 3); }, "ab defgh"},
      {"box outline across columns 4-6", [] { DrawBox(30, 70, 44, 75, 3); }, "abc   gh"},
      {"line through column 7", [] {
         PlotPixel(50, 66);
         DrawLineBy(0, 5, 3);
       }, "abcdef h"},
      {"fill in the text's own paper", [] { FillBox(0, 64, 63, 64, 0); }, "abcdefgh"},
      {"fill on the rows below", [] { FillBox(0, 80, 819, 95, 3); }, "abcdefgh"},
      {"text over text", [] {
         MoveTextCursor(5, 2);
         PutText("XY");
       }, "aXYdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen(0);
    SetTextColours(15, 0);
    MoveTextCursor(5, 1);
    PutText("abcdefgh");
    c.draw();
    EXPECT_EQ(headless::TextAt(5, 1, 8), c.row_after);
  }

  ClearScreen(0);
  MoveTextCursor(5, 1);
  PutText("saved");
  const int32_t copy = CopyScreen();
  FillBox(0, 0, 819, 699, 5);
  MoveTextCursor(5, 1);
  PutText("other");
  PasteScreenCopy(copy);
  EXPECT_EQ(headless::TextAt(5, 1, 5), "saved");
  EXPECT_EQ(headless::PixelAt(0, 0), 0);
}

// Text is drawn when the image is looked at, exactly as if it had been drawn
// at once: what a fill covers whole never shows, what it covers in part
// shows where the fill did not reach, and a later look sees later text.
TEST_F(ScreenTest, TextShowsAsDrawnInOrderWhenLookedAt) {
  const platform::GlyphCell& w = platform::Glyph(kBuiltInFont, 'W');
  auto glyph_pixel = [&w](int x, int y, uint8_t ink, uint8_t paper) {
    return w.ink[static_cast<std::size_t>(y) * w.width + x] != 0 ? ink : paper;
  };
  SetTextColours(4, 2);
  PutText("WW");
  FillBox(0, 0, 7, 15, 6);    // all of the first W
  FillBox(8, 0, 11, 15, 6);   // the left half of the second
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(headless::PixelAt(x, y), 6);
      EXPECT_EQ(headless::PixelAt(8 + x, y), x < 4 ? 6 : glyph_pixel(x, y, 4, 2));
    }
  }
  // The display's copy draws waiting text too. Two corner pixels in the
  // text's colours are the reference.
  FillBox(819, 699, 819, 699, 4);
  FillBox(818, 699, 818, 699, 2);
  MoveTextCursor(2, 1);
  PutText("W");
  uint64_t version = 0;
  std::vector<uint32_t> rgba;
  ASSERT_TRUE(platform::CopyScreenIfChanged(version, rgba));
  const uint32_t ink = rgba[699 * kScreenWidth + 819];
  const uint32_t paper = rgba[699 * kScreenWidth + 818];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(rgba[static_cast<std::size_t>(16 + y) * kScreenWidth + x], glyph_pixel(x, y, 1, 0) ? ink : paper)
          << x << "," << y;
    }
  }
  // Printing what already stands there leaves the image as it was.
  MoveTextCursor(2, 1);
  PutText("W");
  EXPECT_FALSE(platform::CopyScreenIfChanged(version, rgba));
}

// The version of an area moves whenever a pixel in it changes, by any kind
// of drawing; drawing routines rely on that to leave alone what already
// stands. Drawing elsewhere, or drawing over text that leaves its pixels as
// they were, leaves it.
TEST_F(ScreenTest, AreaVersionMovesWithEveryChangeInTheArea) {
  static constexpr auto kStrokes = std::to_array<FigureStroke>({{4, 0}, {0, 4}, {-4, 0}, {0, -4}});
  static constexpr auto kSquare = std::to_array<FigurePolygon>({{0, 0, kStrokes}});
  static constexpr Figure kFigure{kSquare, true, 2, 2};
  struct Case {
    const char* name;
    void (*draw)();
    bool moves;
  };
  const Case cases[] = {
      {"fill inside", [] { FillBox(105, 105, 106, 106, 3); }, true},
      {"fill in the paper of the text there", [] { FillBox(72, 96, 79, 96, 0); }, false},
      {"fill on other rows", [] { FillBox(100, 300, 120, 320, 3); }, false},
      {"text", [] {
         MoveTextCursor(7, 14);
         PutText("x");
       }, true},
      {"text standing there already", [] {
         MoveTextCursor(7, 10);
         PutText("a");
       }, false},
      {"pixel", [] { PlotPixel(110, 110); }, true},
      {"line", [] {
         PlotPixel(90, 112);
         DrawLineBy(30, 0, 3);
       }, true},
      {"flood fill", [] {
         PlotPixel(0, 0);
         FloodFill(0, 0, 3);
       }, true},
      {"figure", [] { DrawFigure(104, 104, kFigure, 3); }, true},
      {"scroll", [] {
         MoveTextCursor(43, 1);
         PutText("", true);
       }, true},
      {"clear screen", [] { ClearScreen(0); }, true},
      {"paste", [] {
         const int32_t copy = CopyScreen();
         PasteScreenCopy(copy);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen(0);
    SetTextColours(15, 0);
    MoveTextCursor(7, 10);
    PutText("a");
    headless::PixelAt(0, 0);   // the text drawn
    const uint64_t before = AreaVersion(100, 100, 120, 120);
    c.draw();
    EXPECT_EQ(AreaVersion(100, 100, 120, 120) != before, c.moves);
  }
}

// A plain screen that draws every call at once, pixel by pixel, in the
// built-in font, and keeps the text record by its rule: text sets the record
// of its cell; any other drawing that changes a pixel of a cell clears the
// cell's character (its colours stay).
class EagerScreen {
 public:
  static constexpr int kColumns = kScreenWidth / 8 + 1;
  struct Record {
    char ch = ' ';
    uint8_t foreground = 15;
    uint8_t background = 0;
    bool operator==(const Record&) const = default;
  };
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  std::vector<Record> records = std::vector<Record>((kTextRows + 1) * (kColumns + 1));
  uint8_t foreground = 15;
  uint8_t background = 0;
  int row = 1;
  int column = 1;
  int pen_x = 0;
  int pen_y = 0;

  uint8_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kScreenWidth + x]; }
  Record& RecordAt(int r, int c) { return records[static_cast<std::size_t>(r) * (kColumns + 1) + c]; }

  void Set(int x, int y, uint8_t colour) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    uint8_t& pixel = pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
    if (pixel == colour) return;
    pixel = colour;
    if (y / 16 + 1 <= kTextRows) RecordAt(y / 16 + 1, x / 8 + 1).ch = ' ';
  }
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Set(x, y, colour);
    }
  }
  void Box(int x1, int y1, int x2, int y2, uint8_t colour) {
    Fill(x1, y1, x2, y1, colour);
    Fill(x1, y2, x2, y2, colour);
    Fill(x1, y1, x1, y2, colour);
    Fill(x2, y1, x2, y2, colour);
  }
  void Text(const std::string& text) {
    for (const char ch : text) {
      const platform::GlyphCell& glyph = platform::Glyph(kBuiltInFont, static_cast<unsigned char>(ch));
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool ink = glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] != 0;
          pixels[static_cast<std::size_t>((row - 1) * 16 + y) * kScreenWidth + (column - 1) * 8 + x] =
              ink ? foreground : background;
        }
      }
      RecordAt(row, column) = {ch, foreground, background};
      ++column;
    }
  }
  void Line(int dx, int dy, uint8_t colour) {
    // The same steps as any line drawn from one end to the other.
    int x = pen_x, y = pen_y;
    const int ax = std::abs(dx), ay = -std::abs(dy);
    int error = ax + ay;
    while (true) {
      Set(x, y, colour);
      if (x == pen_x + dx && y == pen_y + dy) break;
      const int twice = 2 * error;
      if (twice >= ay) error += ay, x += dx < 0 ? -1 : 1;
      if (twice <= ax) error += ax, y += dy < 0 ? -1 : 1;
    }
    pen_x += dx;
    pen_y += dy;
  }
  void Flood(int dx, int dy, uint8_t colour) {
    pen_x += dx;
    pen_y += dy;
    if (pen_x < 0 || pen_x >= kScreenWidth || pen_y < 0 || pen_y >= kScreenHeight) return;
    std::vector<int> stack{pen_y * kScreenWidth + pen_x};
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      if (pixels[static_cast<std::size_t>(at)] == colour) continue;
      const int x = at % kScreenWidth, y = at / kScreenWidth;
      Set(x, y, colour);
      if (x > 0) stack.push_back(at - 1);
      if (x < kScreenWidth - 1) stack.push_back(at + 1);
      if (y > 0) stack.push_back(at - kScreenWidth);
      if (y < kScreenHeight - 1) stack.push_back(at + kScreenWidth);
    }
  }
  // A figure is one drawing: a cell keeps its record when the figure leaves
  // its pixels as they were. Only x 0..right, y 0..bottom are looked at.
  void DrawFigure(int x, int y, const Figure& figure, uint8_t colour, int right, int bottom) {
    const std::vector<Record> kept = records;
    const std::vector<uint8_t> before = pixels;
    for (const FigurePolygon& polygon : figure.polygons) {
      pen_x = x + polygon.x;
      pen_y = y + polygon.y;
      for (const FigureStroke& stroke : polygon.strokes) Line(stroke.dx, stroke.dy, colour);
    }
    if (figure.filled) Flood(figure.fill_dx, figure.fill_dy, colour);
    records = kept;
    for (int py = 0; py <= bottom; ++py) {
      for (int px = 0; px <= right; ++px) {
        const std::size_t i = static_cast<std::size_t>(py) * kScreenWidth + px;
        if (before[i] != pixels[i] && py / 16 + 1 <= kTextRows) RecordAt(py / 16 + 1, px / 8 + 1).ch = ' ';
      }
    }
  }
  void Clear(uint8_t colour) {
    std::fill(pixels.begin(), pixels.end(), colour);
    std::fill(records.begin(), records.end(), Record{' ', foreground, colour});
    row = column = 1;
  }
};

// Drawing waits until someone looks and is then produced all at once, later
// fills hiding earlier drawing, text and figures left for later: whenever the
// image or the text record is read, at any point of any sequence of calls,
// it is what drawing each call at once gives, and the version of an area has
// moved whenever a pixel in it changed. Random sequences in a corner of the
// screen, read at random moments.
TEST_F(ScreenTest, DrawingThatWaitsShowsWhatDrawingAtOnceShows) {
  static constexpr auto kSquareStrokes = std::to_array<FigureStroke>({{9, 0}, {0, 9}, {-9, 0}, {0, -9}});
  static constexpr auto kSquare = std::to_array<FigurePolygon>({{0, 0, kSquareStrokes}});
  static constexpr Figure kFilledSquare{kSquare, true, 3, 3};
  static constexpr auto kOpenStrokes = std::to_array<FigureStroke>({{6, 0}, {0, 6}, {-6, 0}});
  static constexpr auto kOpen = std::to_array<FigurePolygon>({{0, 0, kOpenStrokes}});
  static constexpr Figure kOpenFigure{kOpen, false, 0, 0};
  static constexpr std::array<uint8_t, 4> kColours{0, 3, 14, 15};  // few, so drawing often meets its own colour
  // Drawing reaches x 0..136, y 0..104; three bars of the other colours to
  // the right and below keep every flood fill in the corner.
  constexpr int kRight = 127, kBottom = 95, kAreaRight = 146, kAreaBottom = 114;

  std::mt19937 random(12);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto colour = [&pick] { return kColours[static_cast<std::size_t>(pick(0, 3))]; };
  EagerScreen eager;
  // A flood fill in any of the colours ends at its bar (or at the background
  // beyond them); bars a fill has painted over are laid again first.
  auto lay_bars = [&eager] {
    for (int k = 0; k < 3; ++k) {
      const uint8_t bar = std::array<uint8_t, 3>{14, 15, 3}[static_cast<std::size_t>(k)];
      const int inner = 140 + 2 * k, lower = 108 + 2 * k;
      FillBox(static_cast<int16_t>(inner), 0, static_cast<int16_t>(inner + 1), static_cast<int16_t>(lower + 1), bar);
      FillBox(0, static_cast<int16_t>(lower), static_cast<int16_t>(inner + 1), static_cast<int16_t>(lower + 1), bar);
      eager.Fill(inner, 0, inner + 1, lower + 1, bar);
      eager.Fill(0, lower, inner + 1, lower + 1, bar);
    }
  };
  auto same_records = [&eager] {
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 19; ++column) {
        const headless::TextCell cell = headless::CellAt(row, column);
        const EagerScreen::Record& expected = eager.RecordAt(row, column);
        if (cell.ch != expected.ch || cell.foreground != expected.foreground ||
            cell.background != expected.background) {
          ADD_FAILURE() << "record at row " << row << ", column " << column << ": '" << cell.ch << "' "
                        << cell.foreground << "/" << cell.background << ", expected '" << expected.ch << "' "
                        << int{expected.foreground} << "/" << int{expected.background};
          return false;
        }
      }
    }
    return true;
  };
  auto same_pixels = [&eager] {
    for (int y = 0; y <= kAreaBottom; ++y) {
      for (int x = 0; x <= kAreaRight; ++x) {
        if (headless::PixelAt(x, y) != eager.Pixel(x, y)) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << int{headless::PixelAt(x, y)} << ", expected "
                        << int{eager.Pixel(x, y)};
          return false;
        }
      }
    }
    return true;
  };

  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    eager.foreground = 15;
    eager.background = 0;
    SetTextColours(15, 0);
    ClearScreen(0);
    eager.Clear(0);
    uint64_t version = AreaVersion(0, 0, kRight, kBottom);
    std::vector<uint8_t> versioned = eager.pixels;
    std::optional<std::pair<int32_t, EagerScreen>> copy;
    for (int step = 0; step < 40; ++step) {
      const int x1 = pick(-4, kRight), y1 = pick(-4, kBottom);
      const int x2 = pick(x1, kRight + 4), y2 = pick(y1, kBottom + 4);
      const uint8_t c = colour();
      switch (pick(0, 11)) {
        case 0:
        case 1:
          FillBox(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                  static_cast<int16_t>(y2), c);
          eager.Fill(x1, y1, x2, y2, c);
          break;
        case 2:
          DrawBox(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                  static_cast<int16_t>(y2), c);
          eager.Box(x1, y1, x2, y2, c);
          break;
        case 3:
        case 4: {
          eager.row = pick(1, 6);
          eager.column = pick(1, 12);
          eager.foreground = c;
          eager.background = colour();
          const std::string text = std::string("aW. _#").substr(static_cast<std::size_t>(pick(0, 4)), 2);
          MoveTextCursor(static_cast<int16_t>(eager.row), static_cast<int16_t>(eager.column));
          SetTextColours(eager.foreground, eager.background);
          PutText(text);
          eager.Text(text);
          break;
        }
        case 5:
        case 6: {
          const Figure& figure = pick(0, 3) == 0 ? kOpenFigure : kFilledSquare;
          DrawFigure(static_cast<int16_t>(x1), static_cast<int16_t>(y1), figure, c);
          eager.DrawFigure(x1, y1, figure, c, kAreaRight, kAreaBottom);
          break;
        }
        case 7: {
          const uint8_t line = colour();
          SetTextColours(c);
          eager.foreground = c;
          PlotPixel(static_cast<int16_t>(std::max(x1, 0)), static_cast<int16_t>(std::max(y1, 0)));
          eager.pen_x = std::max(x1, 0);
          eager.pen_y = std::max(y1, 0);
          eager.Set(eager.pen_x, eager.pen_y, c);
          DrawLineBy(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1), line);
          eager.Line(x2 - x1, y2 - y1, line);
          break;
        }
        case 8: {
          const int dx = pick(-3, 3), dy = pick(-3, 3);
          if (eager.pen_x + dx > kRight + 9 || eager.pen_y + dy > kBottom + 9) break;  // beyond the bars
          lay_bars();
          FloodFill(static_cast<int16_t>(dx), static_cast<int16_t>(dy), c);
          eager.Flood(dx, dy, c);
          break;
        }
        case 9: {
          const int x = pick(0, kAreaRight), y = pick(0, kAreaBottom);
          ASSERT_EQ(headless::PixelAt(x, y), eager.Pixel(x, y)) << "pixel " << x << "," << y << " at step " << step;
          break;
        }
        case 10:
          if (!copy) {
            copy.emplace(CopyScreen(), eager);
          } else {
            PasteScreenCopy(copy->first);
            ReleaseScreenCopy(copy->first);
            const EagerScreen pasted = copy->second;
            eager.pixels = pasted.pixels;
            eager.records = pasted.records;
            copy.reset();
          }
          break;
        default: {
          ASSERT_TRUE(same_records()) << "at step " << step;
          const uint64_t now = AreaVersion(0, 0, kRight, kBottom);
          bool changed = false;
          for (int y = 0; y <= kBottom && !changed; ++y) {
            for (int x = 0; x <= kRight && !changed; ++x) {
              changed = eager.Pixel(x, y) != versioned[static_cast<std::size_t>(y) * kScreenWidth + x];
            }
          }
          if (changed) {
            ASSERT_NE(now, version) << "a change left the area's version as it was, at step " << step;
          }
          version = now;
          versioned = eager.pixels;
          break;
        }
      }
    }
    ASSERT_TRUE(same_records());
    ASSERT_TRUE(same_pixels());
  }
}

TEST_F(ScreenTest, ScreenCopiesRoundTripPixelsOnly) {
  FillBox(0, 0, 819, 699, 2);
  PutText("before");
  const int32_t copy = CopyScreen();
  FillBox(0, 0, 819, 699, 5);
  MoveTextCursor(7, 7);
  PasteScreenCopy(copy);
  EXPECT_EQ(headless::PixelAt(500, 500), 2);
  EXPECT_EQ(CursorRow(), 7);
  const int32_t other = CopyScreen();
  EXPECT_NE(other, copy);
  ReleaseScreenCopy(copy);
  FillBox(0, 0, 819, 699, 5);
  PasteScreenCopy(copy);   // released: nothing happens
  EXPECT_EQ(headless::PixelAt(500, 500), 5);
  PasteScreenCopy(other);
  EXPECT_EQ(headless::PixelAt(500, 500), 2);
}

// The hash recorded at each key tells pictures apart by any pixel or any
// palette colour, and is the same for the same picture.
TEST_F(ScreenTest, ScreenHashesAreRecordedAtEveryKeyTaken) {
  std::vector<std::pair<std::string, uint64_t>> recorded;
  headless::RecordScreenHashes([&](const std::string& key, uint64_t hash) { recorded.emplace_back(key, hash); });
  const uint64_t blank = headless::ScreenHash();
  headless::Type("a");
  headless::PushKey(headless::kUp);
  EXPECT_EQ(PollKey(), "a");
  PlotPixel(819, 699);
  EXPECT_EQ(PollKey(), headless::kUp);
  EXPECT_EQ(PollKey(), "");
  SetPaletteEntry(15, 1, 2, 3);
  const uint64_t repainted = headless::ScreenHash();
  headless::RecordScreenHashes({});
  headless::Type("b");
  PollKey();

  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0], std::make_pair(std::string("a"), blank));
  EXPECT_EQ(recorded[1].first, headless::kUp);
  EXPECT_NE(recorded[1].second, blank);
  EXPECT_NE(repainted, recorded[1].second);
  // Back to the first picture: the pixel and the colour as they were.
  SetTextColours(0);
  PlotPixel(819, 699);
  EXPECT_NE(headless::ScreenHash(), blank);
  SetPaletteEntry(15, 255, 255, 255);
  EXPECT_EQ(headless::ScreenHash(), blank);
  EXPECT_EQ(headless::PrintableKey(headless::kUp), "\\x00H");
  EXPECT_EQ(headless::PrintableKey("\\ \r"), "\\x5C\\x20\\x0D");
}

TEST_F(ScreenTest, DisplayCopiesOnlyAfterAChange) {
  uint64_t version = 0;
  std::vector<uint32_t> rgba;
  SetPaletteEntry(3, 10, 20, 30);
  FillBox(0, 0, 0, 0, 3);
  ASSERT_TRUE(platform::CopyScreenIfChanged(version, rgba));
  ASSERT_EQ(rgba.size(), std::size_t{kScreenWidth} * kScreenHeight);
  EXPECT_EQ(rgba[0], 0xFF1E140Au);
  EXPECT_FALSE(platform::CopyScreenIfChanged(version, rgba));
  PutText("x");
  EXPECT_TRUE(platform::CopyScreenIfChanged(version, rgba));
}

}  // namespace
}  // namespace qorv

namespace qorv {
namespace {

// A proportional font advances by each glyph's own width; the column the
// program sees is the pixel position in whole cells.
TEST_F(ScreenTest, ProportionalTextAdvancesByGlyphWidth) {
  const int32_t font = LoadFontFile("C:\\Windows\\Fonts\\timesbd.ttf", 16, "");
  if (font <= 0 || platform::IsMonospace(font)) GTEST_SKIP() << "no proportional font here";
  SelectFont(font);
  const int w = FontCellWidth();
  const int narrow = platform::Glyph(font, 'i').width;
  const int wide = platform::Glyph(font, 'W').width;
  ASSERT_LT(narrow, wide);
  PutText("iiiiiiii");
  EXPECT_EQ(CursorColumn(), 8 * narrow / w + 1);
  MoveTextCursor(3, 1);
  PutText("WWWW");
  EXPECT_EQ(CursorColumn(), 4 * wide / w + 1);
  // From column 1 a long text wraps where the next glyph no longer fits.
  MoveTextCursor(5, 1);
  const int per_row = kScreenWidth / wide;
  PutText(std::string(static_cast<std::size_t>(per_row + 2), 'W'));
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 2 * wide / w + 1);
  SelectFont(kBuiltInFont);
  EXPECT_EQ(FontCellWidth(), 8);
}

TEST_F(ScreenTest, SelectingAnUnknownFontIsError5) {
  MoveTextCursor(4, 4);
  SelectFont(12345);
  EXPECT_EQ(LastErrorCode(), 5);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(FontCellWidth(), 8);
}

}  // namespace
}  // namespace qorv


namespace qorv {
namespace {

// The display thread copies the image while the logic thread draws.
// The display thread copies the image while the logic thread draws: every
// copy it takes is whole, and once the drawing stops its next copy is the
// final image. The drawing goes on until the display has copied at least
// once, so the two really overlap however the threads are scheduled.
TEST_F(ScreenTest, DisplayCopiesRunAlongsideDrawing) {
  std::atomic<bool> drawing_done = false;
  std::atomic<int> copies = 0;
  std::vector<uint32_t> last_copy;
  std::thread display([&] {
    uint64_t version = 0;
    std::vector<uint32_t> rgba;
    bool done = false;
    do {
      // Read the flag first: a copy taken after it was set is a copy of the
      // final image.
      done = drawing_done;
      if (platform::CopyScreenIfChanged(version, rgba)) {
        ++copies;
        last_copy = rgba;
      }
    } while (!done);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int i = 0;
  while (i < 2000 || (copies == 0 && std::chrono::steady_clock::now() < deadline)) {
    MoveTextCursor(static_cast<int16_t>(1 + i % 43), 1);
    PutText("drawing while the display copies", i % 7 == 0);
    FillBox(0, 0, 50, 50, static_cast<int16_t>(i % 16));
    ++i;
  }
  drawing_done = true;
  display.join();
  ASSERT_GT(copies, 0) << "the display thread never copied within 20 s";

  uint64_t version = 0;
  std::vector<uint32_t> rgba;
  ASSERT_TRUE(platform::CopyScreenIfChanged(version, rgba));
  EXPECT_EQ(rgba[0], rgba[50 * kScreenWidth + 50]);
  EXPECT_TRUE(last_copy == rgba) << "the display's last copy is not the final image";
  EXPECT_FALSE(platform::CopyScreenIfChanged(version, rgba)) << "nothing changed since";
}

}  // namespace
}  // namespace qorv
