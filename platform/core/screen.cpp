// The indexed screen: the 820 x 700 image, its palette, the text cursor and
// the record of text cells, and everything that draws into them.
//
// The window's display thread reads the image while the logic thread draws,
// so every operation takes the one screen mutex once (never per pixel) and
// bumps the version the display thread compares against. Errors are raised
// only after the mutex has been let go: the error routine draws too.
//
// Pixels are produced when someone can look. The solver rewrites the same
// status lines and blanks the same fields many thousand times a second while
// nobody sees the screen, so text in a fixed-width font is only recorded in
// its cell when printed; its pixels are drawn when the image is read (the
// window's display refresh, a test, a screenshot, a key's screen hash), or
// when other drawing touches the cell first. Each cell also remembers which
// glyph its pixels show, so printing what already stands there costs
// nothing, and a fill that leaves every pixel as it was changes nothing.
// Other drawing clears the record of each cell whose pixels it changes: the
// record never shows text that is no longer on the screen.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace qorv {
namespace {

using platform::internal::Rgb;
using platform::internal::ShadowCell;

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;
constexpr int kMaxColumns = kWidth;   // a one-pixel-wide font would have 820
constexpr int16_t kErrorIllegalCall = 5;

constexpr std::array<Rgb, 16> kDefaultPalette{{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// A run of pixels in one row, relative to the figure's origin.
struct Run {
  int16_t y, x1, x2;
};

struct TracedFigure {
  bool stampable = false;
  int16_t left = 0, top = 0, right = 0, bottom = 0;  // reach of every pixel
  std::vector<Run> outline;  // set by the strokes
  std::vector<Run> body;     // set by the fill
  int16_t pen_x = 0, pen_y = 0;  // where the pen ends
};

// A text cell: the record of what was printed there, and what its pixels show.
struct TextCell {
  ShadowCell record;        // the text last printed; a blank once other drawing changed the cell
  const platform::GlyphCell* glyph = nullptr;  // the record's glyph, while it waits to be drawn
  bool pending = false;     // the record is newer than the pixels
  // The glyph and colours the pixels show; nullptr when they show anything else.
  const platform::GlyphCell* drawn = nullptr;
  uint8_t drawn_foreground = 0;
  uint8_t drawn_background = 0;
};

struct ScreenCopy {
  std::vector<uint8_t> image;
  std::vector<TextCell> cells;
  int cell_width = 0;
  int cell_height = 0;
};

struct Screen {
  std::mutex mutex;
  uint64_t version = 1;
  std::vector<uint8_t> image = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::array<Rgb, 16> palette = kDefaultPalette;

  int32_t font = kBuiltInFont;
  int cell_width = 8;
  int cell_height = 16;
  bool monospace = true;

  int row = 1;          // text row 1..43
  int x = 0;            // pixel x of the next character
  uint8_t foreground = 15;
  uint8_t background = 0;
  int pen_x = 0;
  int pen_y = 0;

  std::vector<TextCell> cells = std::vector<TextCell>((kTextRows + 1) * (kMaxColumns + 1));
  std::vector<uint32_t> pending;  // indexes of cells whose record waits to be drawn
  // The glyphs of the current font, looked up once each.
  std::array<const platform::GlyphCell*, 256> font_glyphs{};
  std::map<int32_t, ScreenCopy> copies;
  int32_t next_copy = 1;
  std::vector<std::pair<int16_t, int16_t>> fill_stack;  // reused by every FloodFill
  std::map<const Figure*, TracedFigure> figures;  // traced on first use
  // The versions of areas (see AreaVersion): each text row counts the
  // changes to its pixels, `outside` those below the last row; the epoch
  // moves when rows are moved, replaced or laid out anew.
  std::array<uint64_t, kTextRows + 1> row_changes{};
  uint64_t outside = 0;
  uint64_t epoch = 1;
};

Screen& S() {
  static Screen screen;
  return screen;
}

bool IsColour(int colour) { return colour >= 0 && colour <= 15; }

// A colour outside the palette is error 5; the operation then does nothing.
bool RefusedColour(int colour) {
  if (IsColour(colour)) return false;
  RaiseError(kErrorIllegalCall);
  return true;
}

// ---- Helpers that expect the mutex held ---------------------------------

void Changed(Screen& s) { ++s.version; }

std::size_t CellIndex(int row, int column) { return static_cast<std::size_t>(row) * (kMaxColumns + 1) + column; }

TextCell& CellRef(Screen& s, int row, int column) { return s.cells[CellIndex(row, column)]; }

int LastColumnOf(const Screen& s) { return kWidth / s.cell_width; }

// The pixels of one character cell, opaque: background under the glyph's
// ink, each glyph row turned into colours eight pixels at a time.
void PaintGlyph(Screen& s, const platform::GlyphCell& glyph, int x, int top, int advance, uint8_t foreground,
                uint8_t background) {
  const int w = std::min<int>(glyph.width, advance);
  const int h = std::min<int>(glyph.height, s.cell_height);
  const int limit = std::min(w, kWidth - x);
  constexpr uint64_t kEveryByte = 0x0101010101010101u;
  const uint64_t ink_colour = foreground * kEveryByte;
  const uint64_t paper_colour = background * kEveryByte;
  for (int gy = 0; gy < h; ++gy) {
    const int y = top + gy;
    if (y < 0 || y >= kHeight) continue;
    const uint8_t* ink = &glyph.ink[static_cast<std::size_t>(gy) * glyph.width];
    uint8_t* out = &s.image[static_cast<std::size_t>(y) * kWidth + x];
    int gx = 0;
    for (; gx + 8 <= limit; gx += 8) {
      uint64_t bits = 0;
      std::memcpy(&bits, ink + gx, 8);
      const uint64_t mask = bits * 0xFF;  // each ink byte is 0 or 1
      const uint64_t colours = (mask & ink_colour) | (~mask & paper_colour);
      std::memcpy(out + gx, &colours, 8);
    }
    for (; gx < limit; ++gx) out[gx] = ink[gx] ? foreground : background;
  }
  auto fill = [&s](int x1, int y1, int x2, int y2, uint8_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kWidth - 1);
    y2 = std::min(y2, kHeight - 1);
    for (int y = y1; y <= y2; ++y) {
      if (x1 <= x2) std::memset(&s.image[static_cast<std::size_t>(y) * kWidth + x1], colour, static_cast<std::size_t>(x2 - x1 + 1));
    }
  };
  if (limit < advance) fill(x + std::max(limit, 0), top, x + advance - 1, top + h - 1, background);
  if (h < s.cell_height) fill(x, top + h, x + advance - 1, top + s.cell_height - 1, background);
}

// Draws a cell's waiting record into the pixels.
void DrawPendingCell(Screen& s, std::size_t index) {
  TextCell& cell = s.cells[index];
  if (!cell.pending) return;
  cell.pending = false;
  const int row = static_cast<int>(index / (kMaxColumns + 1));
  const int column = static_cast<int>(index % (kMaxColumns + 1));
  PaintGlyph(s, *cell.glyph, (column - 1) * s.cell_width, (row - 1) * s.cell_height, s.cell_width,
             cell.record.foreground, cell.record.background);
  cell.drawn = cell.glyph;
  cell.drawn_foreground = cell.record.foreground;
  cell.drawn_background = cell.record.background;
}

// Every waiting record into the pixels: before the image is read, and before
// drawing whose reach is not known beforehand.
void DrawAllPending(Screen& s) {
  for (const uint32_t index : s.pending) DrawPendingCell(s, index);
  s.pending.clear();
}

// The range of text rows and columns that pixels x1..x2, y1..y2 (clipped to
// the screen) fall in; rows and columns outside the record are left out.
struct CellRange {
  int first_row, last_row, first_column, last_column;
};
CellRange CellsUnder(const Screen& s, int x1, int y1, int x2, int y2) {
  return {y1 / s.cell_height + 1, std::min(y2 / s.cell_height + 1, static_cast<int>(kTextRows)),
          x1 / s.cell_width + 1, std::min(x2 / s.cell_width + 1, kMaxColumns)};
}

// Drawing is about to cover x1..x2, y1..y2: a waiting record that it covers
// whole is dropped (it would never be seen), one it covers in part is drawn
// first so the two overlap as they were drawn. `opaque` says whether the
// drawing sets every pixel of the area.
void SettlePendingUnder(Screen& s, int x1, int y1, int x2, int y2, bool opaque) {
  if (s.pending.empty()) return;
  const CellRange cells = CellsUnder(s, x1, y1, x2, y2);
  for (int row = cells.first_row; row <= cells.last_row; ++row) {
    for (int column = cells.first_column; column <= cells.last_column; ++column) {
      TextCell& cell = CellRef(s, row, column);
      if (!cell.pending) continue;
      const int left = (column - 1) * s.cell_width;
      const int top = (row - 1) * s.cell_height;
      const bool covered = opaque && x1 <= left && x2 >= std::min(left + s.cell_width, kWidth) - 1 && y1 <= top &&
                           y2 >= std::min(top + s.cell_height, static_cast<int>(kHeight)) - 1;
      if (covered) {
        cell.pending = false;
        cell.record.ch = ' ';
      } else {
        DrawPendingCell(s, CellIndex(row, column));
      }
    }
  }
}

// Pixels of the cell at (row, column) changed by drawing other than its text.
void CellPixelsChanged(Screen& s, int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kMaxColumns) {
    ++s.outside;
    return;
  }
  TextCell& cell = CellRef(s, row, column);
  cell.record.ch = ' ';
  cell.drawn = nullptr;
  ++s.row_changes[static_cast<std::size_t>(row)];
}

// True when a pixel of p[0..n) is not `colour`; eight pixels a step.
bool Differs(const uint8_t* p, int n, uint8_t colour) {
  const uint64_t pattern = colour * 0x0101010101010101u;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, 8);
    if (word != pattern) return true;
  }
  for (; i < n; ++i) {
    if (p[i] != colour) return true;
  }
  return false;
}

bool HasInk(const platform::GlyphCell& glyph) {
  return std::find(glyph.ink.begin(), glyph.ink.end(), uint8_t{1}) != glyph.ink.end();
}

// Sets pixels x1..x2, y1..y2 (on the screen; no text waiting there) to
// `colour`. Each text cell whose pixels change has its record cleared; a cell
// whose pixels all had that colour keeps it. A cell that holds no text is
// counted as changed without looking, a cell covered whole by what its glyph
// is known to show, and only the rest by its pixels. True when a pixel may
// have changed.
bool PaintRect(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour) {
  bool changed = false;
  for (int band_top = y1; band_top <= y2;) {
    const int row = band_top / s.cell_height + 1;
    const bool in_rows = row <= kTextRows;
    const int band_bottom = in_rows ? std::min(y2, row * s.cell_height - 1) : y2;
    const int cell_top = (row - 1) * s.cell_height;
    for (int from = x1; from <= x2;) {
      const int column = from / s.cell_width + 1;
      const int to = std::min(x2, column * s.cell_width - 1);
      const TextCell* cell = in_rows && column <= kMaxColumns ? &CellRef(s, row, column) : nullptr;
      bool cell_changed = true;
      if (cell != nullptr && (cell->record.ch != ' ' || cell->drawn != nullptr)) {
        const bool whole = from == (column - 1) * s.cell_width && to == column * s.cell_width - 1 &&
                           band_top == cell_top && band_bottom == cell_top + s.cell_height - 1;
        if (whole && cell->drawn != nullptr) {
          cell_changed = cell->drawn_background != colour ||
                         (cell->drawn_foreground != colour && HasInk(*cell->drawn));
        } else {
          cell_changed = false;
          for (int y = band_top; y <= band_bottom && !cell_changed; ++y) {
            cell_changed = Differs(&s.image[static_cast<std::size_t>(y) * kWidth + from], to - from + 1, colour);
          }
        }
      }
      if (cell_changed) {
        CellPixelsChanged(s, row, column);
        changed = true;
      }
      from = to + 1;
    }
    band_top = band_bottom + 1;
  }
  if (changed) {
    for (int y = y1; y <= y2; ++y) {
      std::memset(&s.image[static_cast<std::size_t>(y) * kWidth + x1], colour, static_cast<std::size_t>(x2 - x1 + 1));
    }
  }
  return changed;
}

bool FillSpan(Screen& s, int y, int x1, int x2, uint8_t colour) { return PaintRect(s, x1, y, x2, y, colour); }

bool FillRect(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2 || y1 > y2) return false;
  SettlePendingUnder(s, x1, y1, x2, y2, true);
  return PaintRect(s, x1, y1, x2, y2, colour);
}

void Plot(Screen& s, int x, int y, uint8_t colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  SettlePendingUnder(s, x, y, x, y, true);
  uint8_t& pixel = s.image[static_cast<std::size_t>(y) * kWidth + x];
  if (pixel == colour) return;
  pixel = colour;
  CellPixelsChanged(s, y / s.cell_height + 1, x / s.cell_width + 1);
}

// The pixel width a row of text may use.
int RowLimit(const Screen& s) { return s.monospace ? LastColumnOf(s) * s.cell_width : kWidth; }

const platform::GlyphCell& GlyphOf(Screen& s, unsigned char ch) {
  const platform::GlyphCell*& glyph = s.font_glyphs[ch];
  if (glyph == nullptr) glyph = &platform::Glyph(s.font, ch);
  return *glyph;
}

int Advance(Screen& s, unsigned char ch) {
  if (s.monospace) return s.cell_width;
  return std::max<int>(GlyphOf(s, ch).width, 1);
}

// Blank records from column 0 to `last_column` of every row.
void BlankCells(Screen& s, int last_column, uint8_t background) {
  const int last = std::min(last_column, kMaxColumns);
  for (int row = 0; row <= kTextRows; ++row) {
    std::fill_n(&CellRef(s, row, 0), last + 1, TextCell{ShadowCell{' ', s.foreground, background}});
  }
}

// The whole screen blank: the cells the current font can reach (the others
// are blanked when a font with more columns is chosen).
void ClearCells(Screen& s, uint8_t background) {
  BlankCells(s, LastColumnOf(s) + 1, background);
  s.pending.clear();
  ++s.epoch;
  ++s.outside;
}

void BlankRecordRow(Screen& s, int row) {
  for (int c = 0; c <= kMaxColumns; ++c) CellRef(s, row, c) = TextCell{ShadowCell{' ', s.foreground, s.background}};
  ++s.epoch;
}

// Rows 2-42 move up one row; row 42 becomes blank in the background colour.
void Scroll(Screen& s) {
  DrawAllPending(s);
  const int h = s.cell_height;
  const int dest_y = h;             // top of row 2
  const int src_y = 2 * h;          // top of row 3
  const int end_y = std::min(42 * h, kHeight);  // below row 42
  if (src_y < end_y) {
    std::memmove(&s.image[static_cast<std::size_t>(dest_y) * kWidth], &s.image[static_cast<std::size_t>(src_y) * kWidth],
                 static_cast<std::size_t>(end_y - src_y) * kWidth);
  }
  for (int row = 2; row < 42; ++row) {
    std::copy_n(&CellRef(s, row + 1, 0), kMaxColumns + 1, &CellRef(s, row, 0));
  }
  FillRect(s, 0, 41 * h, kWidth - 1, 42 * h - 1, s.background);
  BlankRecordRow(s, 42);
}

void NewLine(Screen& s) {
  if (s.row >= 42) {
    Scroll(s);
    s.row = 42;
  } else {
    ++s.row;
  }
  s.x = 0;
}

// One character at the cursor. In a fixed-width font only its cell's record
// changes now; its pixels follow when someone looks, and not at all when the
// cell already shows it. A proportional glyph, which need not line up with
// the cells, is drawn at once. True when the image is to change.
bool PutCharacter(Screen& s, unsigned char ch, int advance) {
  const platform::GlyphCell& glyph = GlyphOf(s, ch);
  const int column = s.x / s.cell_width + 1;
  const bool in_record = s.row >= 1 && s.row <= kTextRows && column <= kMaxColumns;
  const ShadowCell record{static_cast<char>(ch), s.foreground, s.background};
  if (s.monospace && in_record) {
    const std::size_t index = CellIndex(s.row, column);
    TextCell& cell = s.cells[index];
    cell.record = record;
    cell.glyph = &glyph;
    const bool shown = cell.drawn == &glyph && cell.drawn_foreground == s.foreground &&
                       cell.drawn_background == s.background;
    if (shown) {
      const bool was_pending = cell.pending;
      cell.pending = false;
      return was_pending;
    }
    if (!cell.pending) {
      cell.pending = true;
      s.pending.push_back(static_cast<uint32_t>(index));
    }
    ++s.row_changes[static_cast<std::size_t>(s.row)];
    return true;
  }
  const int top = (s.row - 1) * s.cell_height;
  const int right = std::min(s.x + advance - 1, kWidth - 1);
  const int bottom = std::min(top + s.cell_height - 1, static_cast<int>(kHeight) - 1);
  SettlePendingUnder(s, s.x, std::max(top, 0), right, bottom, false);
  PaintGlyph(s, glyph, s.x, top, advance, s.foreground, s.background);
  if (top < kHeight) {
    const CellRange cells = CellsUnder(s, s.x, std::max(top, 0), right, bottom);
    for (int r = cells.first_row; r <= cells.last_row; ++r) {
      for (int c = cells.first_column; c <= cells.last_column; ++c) CellPixelsChanged(s, r, c);
    }
  }
  if (in_record) CellRef(s, s.row, column).record = record;
  return true;
}

void PlotAndMovePen(Screen& s, int x, int y) {
  Plot(s, x, y, s.foreground);
  s.pen_x = x;
  s.pen_y = y;
}

// The pixels of a line from (x, y) by (dx, dy), both ends included, in order.
template <class PixelFunction>
void ForEachLinePixel(int x, int y, int dx, int dy, PixelFunction pixel) {
  const int x_end = x + dx;
  const int y_end = y + dy;
  const int step_x = dx < 0 ? -1 : 1;
  const int step_y = dy < 0 ? -1 : 1;
  const int ax = std::abs(dx);
  const int ay = -std::abs(dy);
  int error = ax + ay;
  while (true) {
    pixel(x, y);
    if (x == x_end && y == y_end) break;
    const int twice = 2 * error;
    if (twice >= ay) {
      error += ay;
      x += step_x;
    }
    if (twice <= ax) {
      error += ax;
      y += step_y;
    }
  }
}

void LineBy(Screen& s, int dx, int dy, uint8_t colour) {
  ForEachLinePixel(s.pen_x, s.pen_y, dx, dy, [&s, colour](int x, int y) { Plot(s, x, y, colour); });
  s.pen_x += dx;
  s.pen_y += dy;
}

// 4-way fill from pen + (dx, dy), bounded by `colour`; the pen moves there.
// True when a pixel changed.
bool Flood(Screen& s, int dx, int dy, uint8_t c) {
  const int start_x = s.pen_x + dx;
  const int start_y = s.pen_y + dy;
  s.pen_x = start_x;
  s.pen_y = start_y;
  if (start_x < 0 || start_x >= kWidth || start_y < 0 || start_y >= kHeight) return false;
  DrawAllPending(s);  // where the fill will reach is not known beforehand
  auto at = [&s](int x, int y) -> uint8_t& { return s.image[static_cast<std::size_t>(y) * kWidth + x]; };
  if (at(start_x, start_y) == c) return false;

  // Span fill: each popped seed fills its whole run, then seeds the runs
  // above and below. Every pixel is painted before it could be pushed twice.
  auto& stack = s.fill_stack;
  stack.clear();
  stack.emplace_back(static_cast<int16_t>(start_x), static_cast<int16_t>(start_y));
  while (!stack.empty()) {
    const auto [sx, sy] = stack.back();
    stack.pop_back();
    if (at(sx, sy) == c) continue;
    int left = sx;
    while (left > 0 && at(left - 1, sy) != c) --left;
    int right = sx;
    while (right < kWidth - 1 && at(right + 1, sy) != c) ++right;
    FillSpan(s, sy, left, right, c);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      bool in_run = false;
      for (int x = left; x <= right; ++x) {
        const bool open = at(x, ny) != c;
        if (open && !in_run) stack.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(ny));
        in_run = open;
      }
    }
  }
  return true;
}

// ---- Figures: traced once, then stamped -----------------------------------

// Runs of the pixels of `canvas` (width w, origin at ox, oy) that hold `mark`.
std::vector<Run> RunsOf(const std::vector<uint8_t>& canvas, int w, int h, int ox, int oy, uint8_t mark) {
  std::vector<Run> runs;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (canvas[static_cast<std::size_t>(y) * w + x] != mark) continue;
      int end = x;
      while (end + 1 < w && canvas[static_cast<std::size_t>(y) * w + end + 1] == mark) ++end;
      runs.push_back({static_cast<int16_t>(y - oy), static_cast<int16_t>(x - ox), static_cast<int16_t>(end - ox)});
      x = end;
    }
  }
  return runs;
}

// Draws the figure once on a blank canvas with the same strokes and fill. A
// figure whose fill would reach the canvas's edge (an outline left open)
// cannot be stamped: its fill depends on what lies around it.
TracedFigure TraceFigure(const Figure& figure) {
  TracedFigure traced;
  int x = 0, y = 0, min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  auto reach = [&](int px, int py) {
    min_x = std::min(min_x, px);
    max_x = std::max(max_x, px);
    min_y = std::min(min_y, py);
    max_y = std::max(max_y, py);
  };
  bool first = true;
  for (const FigurePolygon& polygon : figure.polygons) {
    x = polygon.x;
    y = polygon.y;
    if (first) min_x = max_x = x, min_y = max_y = y, first = false;
    reach(x, y);
    for (const FigureStroke& stroke : polygon.strokes) {
      x += stroke.dx;
      y += stroke.dy;
      reach(x, y);
    }
  }
  // One blank pixel all round: a fill that gets there has left the figure.
  const int ox = 1 - min_x, oy = 1 - min_y;
  const int w = max_x - min_x + 3, h = max_y - min_y + 3;
  constexpr uint8_t kBlank = 0, kOutline = 1, kBody = 2;
  std::vector<uint8_t> canvas(static_cast<std::size_t>(w) * h, kBlank);
  auto at = [&](int px, int py) -> uint8_t& { return canvas[static_cast<std::size_t>(py + oy) * w + (px + ox)]; };
  int pen_x = 0, pen_y = 0;
  for (const FigurePolygon& polygon : figure.polygons) {
    if (polygon.strokes.empty()) return traced;  // the pen's own pixel would keep the text colour
    pen_x = polygon.x;
    pen_y = polygon.y;
    for (const FigureStroke& stroke : polygon.strokes) {
      ForEachLinePixel(pen_x, pen_y, stroke.dx, stroke.dy, [&](int px, int py) { at(px, py) = kOutline; });
      pen_x += stroke.dx;
      pen_y += stroke.dy;
    }
  }
  if (figure.filled) {
    pen_x += figure.fill_dx;
    pen_y += figure.fill_dy;
    if (pen_x < min_x || pen_x > max_x || pen_y < min_y || pen_y > max_y) return traced;
    std::vector<std::pair<int, int>> stack;
    if (at(pen_x, pen_y) == kBlank) stack.emplace_back(pen_x, pen_y);
    while (!stack.empty()) {
      const auto [px, py] = stack.back();
      stack.pop_back();
      if (at(px, py) != kBlank) continue;
      if (px <= min_x - 1 || px >= max_x + 1 || py <= min_y - 1 || py >= max_y + 1) return traced;
      at(px, py) = kBody;
      stack.emplace_back(px - 1, py);
      stack.emplace_back(px + 1, py);
      stack.emplace_back(px, py - 1);
      stack.emplace_back(px, py + 1);
    }
  }
  traced.stampable = true;
  traced.left = static_cast<int16_t>(min_x);
  traced.top = static_cast<int16_t>(min_y);
  traced.right = static_cast<int16_t>(max_x);
  traced.bottom = static_cast<int16_t>(max_y);
  traced.outline = RunsOf(canvas, w, h, ox, oy, kOutline);
  traced.body = RunsOf(canvas, w, h, ox, oy, kBody);
  traced.pen_x = static_cast<int16_t>(pen_x);
  traced.pen_y = static_cast<int16_t>(pen_y);
  return traced;
}

// Sets the pixels the strokes and the fill would set, when that is sure to
// give the same picture: the figure lies wholly on the screen and no pixel of
// its body already has the fill colour (which would stop the fill short).
bool StampFigure(Screen& s, int x, int y, const Figure& figure, uint8_t colour) {
  auto found = s.figures.find(&figure);
  if (found == s.figures.end()) found = s.figures.emplace(&figure, TraceFigure(figure)).first;
  const TracedFigure& traced = found->second;
  if (!traced.stampable) return false;
  if (x + traced.left < 0 || y + traced.top < 0 || x + traced.right >= kWidth || y + traced.bottom >= kHeight) {
    return false;
  }
  SettlePendingUnder(s, x + traced.left, y + traced.top, x + traced.right, y + traced.bottom, false);
  for (const Run& run : traced.body) {
    const uint8_t* line = &s.image[static_cast<std::size_t>(y + run.y) * kWidth];
    if (std::find(line + x + run.x1, line + x + run.x2 + 1, colour) != line + x + run.x2 + 1) return false;
  }
  // Over cells that hold no text (a cleared grid cell) the runs are set as
  // they are and their rows counted as changed; elsewhere cell by cell.
  const CellRange cells = CellsUnder(s, x + traced.left, y + traced.top, x + traced.right, y + traced.bottom);
  bool bare = y + traced.bottom < kTextRows * s.cell_height;
  for (int row = cells.first_row; row <= cells.last_row && bare; ++row) {
    for (int column = cells.first_column; column <= cells.last_column && bare; ++column) {
      const TextCell& cell = CellRef(s, row, column);
      bare = cell.record.ch == ' ' && cell.drawn == nullptr;
    }
  }
  if (bare) {
    for (const auto* runs : {&traced.outline, &traced.body}) {
      for (const Run& run : *runs) {
        std::memset(&s.image[static_cast<std::size_t>(y + run.y) * kWidth + x + run.x1], colour,
                    static_cast<std::size_t>(run.x2 - run.x1 + 1));
      }
    }
    for (int row = cells.first_row; row <= cells.last_row; ++row) ++s.row_changes[static_cast<std::size_t>(row)];
  } else {
    for (const Run& run : traced.outline) FillSpan(s, y + run.y, x + run.x1, x + run.x2, colour);
    for (const Run& run : traced.body) FillSpan(s, y + run.y, x + run.x1, x + run.x2, colour);
  }
  s.pen_x = x + traced.pen_x;
  s.pen_y = y + traced.pen_y;
  return true;
}

void UseFont(Screen& s, int32_t handle) {
  DrawAllPending(s);  // waiting cells belong to the font they were printed in
  const int old_width = s.cell_width;
  const int old_height = s.cell_height;
  s.font = handle;
  s.cell_width = std::max<int>(platform::CellWidthOf(handle), 1);
  s.cell_height = std::max<int>(platform::CellHeightOf(handle), 1);
  s.monospace = platform::IsMonospace(handle);
  s.font_glyphs.fill(nullptr);
  if (s.cell_width != old_width || s.cell_height != old_height) {
    // The cells now lie elsewhere on the image: what their pixels show is unknown.
    for (TextCell& cell : s.cells) cell.drawn = nullptr;
    ++s.epoch;
    // Columns the old font could not reach have held nothing since the last
    // clearing of the whole screen.
    const int old_last = kWidth / old_width + 1;
    if (LastColumnOf(s) + 1 > old_last) {
      for (int row = 0; row <= kTextRows; ++row) {
        for (int column = old_last + 1; column <= std::min(LastColumnOf(s) + 1, kMaxColumns); ++column) {
          CellRef(s, row, column) = TextCell{ShadowCell{' ', s.foreground, s.background}};
        }
      }
    }
  }
}

}  // namespace

// ---- Screen and text ------------------------------------------------------

void CreateScreen(int16_t width, int16_t height, int16_t colours) {
  if (width != kScreenWidth || height != kScreenHeight || colours != 16) {
    RaiseError(kErrorIllegalCall);
    return;
  }
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  std::fill(s.image.begin(), s.image.end(), s.background);
  ClearCells(s, s.background);
  s.row = 1;
  s.x = 0;
  Changed(s);
}

void SetPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue) {
  if (!IsColour(index)) {
    RaiseError(kErrorIllegalCall);
    return;
  }
  auto level = [](int16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 0, 255)); };
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  s.palette[static_cast<std::size_t>(index)] = Rgb{level(red), level(green), level(blue)};
  Changed(s);
}

void ClearScreen() {
  Screen& s = S();
  uint8_t background = 0;
  {
    std::lock_guard lock(s.mutex);
    background = s.background;
  }
  ClearScreen(background);
}

void ClearScreen(int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  std::fill(s.image.begin(), s.image.end(), static_cast<uint8_t>(colour));
  ClearCells(s, static_cast<uint8_t>(colour));
  s.row = 1;
  s.x = 0;
  Changed(s);
}

void SetTextColours(std::optional<int16_t> foreground, std::optional<int16_t> background) {
  if ((foreground && !IsColour(*foreground)) || (background && !IsColour(*background))) {
    RaiseError(kErrorIllegalCall);
    return;
  }
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (foreground) s.foreground = static_cast<uint8_t>(*foreground);
  if (background) s.background = static_cast<uint8_t>(*background);
}

void MoveTextCursor(int16_t row, int16_t column) {
  Screen& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (row >= 1 && row <= kTextRows && column >= 1 && column <= LastColumnOf(s)) {
      s.row = row;
      s.x = (column - 1) * s.cell_width;
      return;
    }
  }
  RaiseError(kErrorIllegalCall);
}

int16_t CursorRow() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int16_t>(s.row);
}

int16_t CursorColumn() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int16_t>(s.x / s.cell_width + 1);
}

void PutText(std::string_view text, bool line_end) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  const int limit = RowLimit(s);
  // A new row may scroll the image.
  bool changed = false;
  if (s.x > 0) {
    int total = 0;
    for (char ch : text) total += Advance(s, static_cast<unsigned char>(ch));
    if (s.x + total > limit) {
      NewLine(s);
      changed = true;
    }
  }
  // From column 1 a text longer than the row wraps character by character.
  for (char c : text) {
    const auto ch = static_cast<unsigned char>(c);
    const int advance = Advance(s, ch);
    if (s.x > 0 && s.x + advance > limit) {
      NewLine(s);
      changed = true;
    }
    changed = PutCharacter(s, ch, advance) || changed;
    s.x += advance;
  }
  if (line_end) {
    NewLine(s);
    changed = true;
  }
  if (changed) Changed(s);
}

void SelectFont(int32_t handle) {
  if (!platform::IsKnownFont(handle)) {
    RaiseError(kErrorIllegalCall);
    return;
  }
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  UseFont(s, handle);
  s.row = 1;
  s.x = 0;
}

int16_t FontCellWidth() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int16_t>(s.cell_width);
}

int16_t FontCellHeight() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  return static_cast<int16_t>(s.cell_height);
}

// ---- Drawing --------------------------------------------------------------

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (FillRect(s, x1, y1, x2, y2, static_cast<uint8_t>(colour))) Changed(s);
}

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (RefusedColour(colour)) return;
  const auto c = static_cast<uint8_t>(colour);
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  bool changed = FillRect(s, x1, y1, x2, y1, c);
  changed = FillRect(s, x1, y2, x2, y2, c) || changed;
  changed = FillRect(s, x1, y1, x1, y2, c) || changed;
  changed = FillRect(s, x2, y1, x2, y2, c) || changed;
  if (changed) Changed(s);
}

void PlotPixel(int16_t x, int16_t y) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  PlotAndMovePen(s, x, y);
  Changed(s);
}

void DrawLineBy(int16_t dx, int16_t dy, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  LineBy(s, dx, dy, static_cast<uint8_t>(colour));
  Changed(s);
}

void FloodFill(int16_t dx, int16_t dy, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (Flood(s, dx, dy, static_cast<uint8_t>(colour))) Changed(s);
}

void DrawFigure(int16_t x, int16_t y, const Figure& figure, int16_t colour) {
  if (RefusedColour(colour)) return;
  const auto c = static_cast<uint8_t>(colour);
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (!StampFigure(s, x, y, figure, c)) {
    for (const FigurePolygon& polygon : figure.polygons) {
      PlotAndMovePen(s, x + polygon.x, y + polygon.y);
      for (const FigureStroke& stroke : polygon.strokes) LineBy(s, stroke.dx, stroke.dy, c);
    }
    if (figure.filled) Flood(s, figure.fill_dx, figure.fill_dy, c);
  }
  Changed(s);
}

uint64_t AreaVersion(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int left = std::max<int>(x1, 0);
  const int top = std::max<int>(y1, 0);
  const int right = std::min<int>(x2, kWidth - 1);
  const int bottom = std::min<int>(y2, kHeight - 1);
  uint64_t sum = 0;
  if (left <= right && top <= bottom) {
    // Whole rows: a little more often "changed" than need be, but a few
    // additions however wide the area.
    const CellRange cells = CellsUnder(s, left, top, right, bottom);
    for (int row = cells.first_row; row <= cells.last_row; ++row) sum += s.row_changes[static_cast<std::size_t>(row)];
    if (bottom / s.cell_height + 1 > kTextRows || right / s.cell_width + 1 > kMaxColumns) sum += s.outside;
  }
  // The counts only grow while the epoch stays, so an equal sum means no change.
  return s.epoch << 40 | (sum & ((uint64_t{1} << 40) - 1));
}

int32_t CopyScreen() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawAllPending(s);
  const int32_t handle = s.next_copy++;
  s.copies.emplace(handle, ScreenCopy{s.image, s.cells, s.cell_width, s.cell_height});
  return handle;
}

void PasteScreenCopy(int32_t handle) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  const auto found = s.copies.find(handle);
  if (found == s.copies.end()) return;
  // The text record comes back with the pixels it describes.
  const ScreenCopy& copy = found->second;
  s.image = copy.image;
  s.cells = copy.cells;
  s.pending.clear();
  ++s.epoch;
  ++s.outside;
  if (copy.cell_width != s.cell_width || copy.cell_height != s.cell_height) {
    for (TextCell& cell : s.cells) cell.drawn = nullptr;
  }
  Changed(s);
}

void ReleaseScreenCopy(int32_t handle) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  s.copies.erase(handle);
}

}  // namespace qorv

namespace qorv::platform {

bool CopyScreenIfChanged(uint64_t& version, std::vector<uint32_t>& rgba) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (version == s.version) return false;
  DrawAllPending(s);
  std::array<uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& p = s.palette[i];
    colours[i] = 0xFF000000u | (uint32_t{p.blue} << 16) | (uint32_t{p.green} << 8) | p.red;
  }
  rgba.resize(s.image.size());
  for (std::size_t i = 0; i < s.image.size(); ++i) rgba[i] = colours[s.image[i] & 15];
  version = s.version;
  return true;
}

}  // namespace qorv::platform

namespace qorv::platform::internal {

uint8_t PixelAt(int x, int y) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  DrawAllPending(s);
  return s.image[static_cast<std::size_t>(y) * kWidth + x];
}

ShadowCell ShadowAt(int row, int column) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (row < 1 || row > kTextRows || column < 1 || column > kMaxColumns) return {};
  return CellRef(s, row, column).record;
}

int LastColumn() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  return LastColumnOf(s);
}

void SnapshotImage(std::vector<uint8_t>& pixels, std::array<Rgb, 16>& palette) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawAllPending(s);
  pixels = s.image;
  palette = s.palette;
}

uint64_t ImageHash() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawAllPending(s);
  // Eight pixels a step, each step mixed in by a multiply and a shift: fast
  // enough to run at every key of a long test, and a changed pixel or colour
  // changes the hash.
  uint64_t hash = 0x9E3779B97F4A7C15u;
  auto mix = [&hash](uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9u;
    hash ^= hash >> 31;
  };
  const std::size_t whole = s.image.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, &s.image[i], 8);
    mix(word);
  }
  for (std::size_t i = whole; i < s.image.size(); ++i) mix(s.image[i]);
  for (const Rgb& colour : s.palette) mix(uint64_t{colour.red} << 16 | uint64_t{colour.green} << 8 | colour.blue);
  return hash;
}

void EraseEchoedCharacter(unsigned char ch) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  const int advance = Advance(s, ch);
  if (s.x >= advance) {
    s.x -= advance;
  } else if (s.x == 0 && s.row > 1 && s.monospace) {
    // The echo had wrapped: the character is the last of the row above.
    --s.row;
    s.x = RowLimit(s) - advance;
  } else {
    return;
  }
  PutCharacter(s, ' ', advance);
  Changed(s);
}

void ResetScreen() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  s.palette = kDefaultPalette;
  s.foreground = 15;
  s.background = 0;
  std::fill(s.image.begin(), s.image.end(), s.background);
  BlankCells(s, kMaxColumns, s.background);
  ClearCells(s, s.background);
  UseFont(s, kBuiltInFont);
  s.row = 1;
  s.x = 0;
  s.pen_x = 0;
  s.pen_y = 0;
  s.copies.clear();
  s.next_copy = 1;
  s.figures.clear();
  Changed(s);
}

}  // namespace qorv::platform::internal
