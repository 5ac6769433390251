// The indexed screen's state, shared by the files that draw into it:
//
//   screen.cpp          the operations the program calls: palette, cursor,
//                       text, fonts, fills, lines, figures, the fresh start
//   screen_waiting.cpp  drawing that waits, and Pixels(), the one way to
//                       the pixels, which draws whatever waits first
//   screen_text.cpp     text in cells and the record of what each shows
//   screen_fills.cpp    fills, single pixels, lines and the flood fill
//   screen_figures.cpp  figures, traced once and then stamped
//   screen_versions.cpp the versions of areas
//   screen_copies.cpp   copies of the whole screen
//   screen_views.cpp    what the window and the tests read of it
//
// The window's display thread reads the image while the logic thread draws,
// so every operation takes the one screen mutex once (never per pixel) and
// bumps the version the display thread compares against. Errors are raised
// only after the mutex has been let go: the error routine draws too. The
// functions declared here expect the mutex held.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/internal.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace qorv::platform::screen {

using internal::Rgb;
using internal::ShadowCell;

inline constexpr int kWidth = kScreenWidth;
inline constexpr int kHeight = kScreenHeight;
inline constexpr int kMaxColumns = kWidth;   // a one-pixel-wide font would have 820
inline constexpr int kColumnWords = (kMaxColumns + 1 + 63) / 64;
// The waiting operations are noted per tile of this many pixels square.
inline constexpr int kNoteTile = 16;
inline constexpr int kNoteColumns = (kWidth + kNoteTile - 1) / kNoteTile;
inline constexpr int kNoteRows = (kHeight + kNoteTile - 1) / kNoteTile;

inline constexpr std::array<Rgb, 16> kDefaultPalette{{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// Pixels x1..x2, y1..y2, corners included.
struct Box {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Contains(const Box& b) const { return x1 <= b.x1 && y1 <= b.y1 && x2 >= b.x2 && y2 >= b.y2; }
  bool Meets(const Box& b) const { return x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2; }
  int Area() const { return (x2 - x1 + 1) * (y2 - y1 + 1); }
};
inline constexpr Box kWholeScreen{0, 0, kWidth - 1, kHeight - 1};

inline Box Overlap(const Box& a, const Box& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}
inline bool IsEmpty(const Box& b) { return b.x1 > b.x2 || b.y1 > b.y2; }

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
  // Every pixel it sets, a bit each: per row of the reach, `row_words` words.
  int row_words = 0;
  std::vector<uint64_t> pixels;
};

// A text cell: the record of what was printed there, and whether the screen
// shows that text.
struct TextCell {
  const GlyphCell* glyph = nullptr;  // the record's glyph, while `known`
  ShadowCell record;        // the text last printed; a blank once other drawing changed the cell
  // The cell shows the record's glyph in the record's colours (once what
  // waits is drawn); false when it may show anything.
  bool known = false;
  bool pending = false;     // known, but the glyph is not in the pixels yet
  bool ink_shown = false;   // the glyph sets a pixel of the cell in its ink colour
  bool paper_shown = false;  // ... and one in its paper colour
};

inline TextCell BlankCell(uint8_t foreground, uint8_t background) {
  TextCell cell;
  cell.record = ShadowCell{' ', foreground, background};
  return cell;
}

using ColumnBits = std::array<uint64_t, kColumnWords>;

// Drawing that waits to be turned into pixels, in the order it was asked for.
struct WaitingOp {
  enum class Kind : uint8_t { Fill, Glyph, Figure };
  Kind kind = Kind::Fill;
  uint8_t colour = 0;   // the fill's or figure's colour; the glyph's ink
  uint8_t paper = 0;    // the glyph's paper
  Box reach;            // every pixel it sets lies here, on the screen
  int16_t x = 0, y = 0;  // the glyph's cell corner; the figure's origin
  const GlyphCell* glyph = nullptr;
  const TracedFigure* figure = nullptr;
  // Fills and glyphs set every pixel of their reach.
  bool Opaque() const { return kind != Kind::Figure; }
};

// The pixels, one palette index each, row after row. What they hold may lag
// behind what was drawn; only the waiting list (screen_waiting.cpp, through
// ImageAccess, which only it defines) reaches them directly. Everything else
// goes through Pixels().
class Image {
 private:
  friend class ImageAccess;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, 0);
};

// Rows of up-to-date pixels, as Pixels() hands them out. They stay up to
// date until drawing is next left waiting.
class PixelRows {
 public:
  explicit PixelRows(uint8_t* data) : data_(data) {}
  uint8_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * kWidth; }
  uint8_t& At(int x, int y) const { return Row(y)[x]; }
  uint8_t* begin() const { return data_; }
  uint8_t* end() const { return data_ + static_cast<std::size_t>(kWidth) * kHeight; }

 private:
  uint8_t* data_;
};

struct ScreenCopy {
  std::vector<uint8_t> image;
  std::vector<TextCell> cells;
  std::vector<ColumnBits> known;
  std::vector<bool> unsure;
  int cell_width = 0;
  int cell_height = 0;
};

struct Screen {
  std::mutex mutex;
  uint64_t version = 1;
  std::array<Rgb, 16> palette = kDefaultPalette;

  // ---- The image and what waits to be drawn into it (screen_waiting.cpp)
  Image image;
  std::vector<uint32_t> pending;  // indexes of cells whose text waits to be drawn
  std::vector<WaitingOp> waiting;
  std::vector<Box> covers;         // reused when hidden operations are dropped
  // Per tile, the newest waiting operation that reaches it: its place in
  // `waiting` and the numbering it was noted in. The operations from
  // `noted_from` on are noted; renumbering the list starts a new numbering.
  struct Note {
    uint32_t numbering = 0;
    uint32_t place = 0;
  };
  std::array<Note, kNoteColumns * kNoteRows> notes{};
  uint32_t numbering = 1;
  std::size_t noted_from = 0;

  // ---- Font, cursor and pen
  int32_t font = kBuiltInFont;
  int cell_width = 8;
  int cell_height = 16;
  bool monospace = true;
  // The text row and column of each pixel row and column, for the cell size.
  std::array<int16_t, kHeight> row_of_y{};
  std::array<int16_t, kWidth> column_of_x{};
  void LayOutCells() {
    for (int y = 0; y < kHeight; ++y) row_of_y[static_cast<std::size_t>(y)] = static_cast<int16_t>(y / cell_height + 1);
    for (int x = 0; x < kWidth; ++x) column_of_x[static_cast<std::size_t>(x)] = static_cast<int16_t>(x / cell_width + 1);
  }
  int row = 1;          // text row 1..43
  int x = 0;            // pixel x of the next character
  uint8_t foreground = 15;
  uint8_t background = 0;
  int pen_x = 0;
  int pen_y = 0;
  // The glyphs of the current font, looked up once each, and what each
  // shows in a cell (see GlyphLooks).
  std::array<const GlyphCell*, 256> font_glyphs{};
  std::array<uint8_t, 256> font_looks{};

  // ---- The text record (screen_text.cpp)
  std::vector<TextCell> cells = std::vector<TextCell>((kTextRows + 1) * (kMaxColumns + 1));
  // Per text row, the columns whose cell is `known`, to find them fast.
  std::vector<ColumnBits> known = std::vector<ColumnBits>(kTextRows + 1);
  // Rows that may hold a record whose pixels are not known (after the
  // cells moved with a new font, or proportional text): drawing there is
  // done at once, comparing the pixels.
  std::vector<bool> unsure = std::vector<bool>(kTextRows + 1, false);
  bool any_unsure = false;  // false when no row is unsure
  std::vector<uint32_t> alike;     // reused by every waiting fill

  // ---- Drawing at once, figures and copies
  std::vector<std::pair<int16_t, int16_t>> fill_stack;  // reused by every flood fill
  std::map<const Figure*, TracedFigure> figures;  // traced on first use
  // The figures drawn lately, found without a look-up in the map.
  std::array<std::pair<const Figure*, const TracedFigure*>, 16> recent_figures{};
  std::size_t next_recent = 0;
  std::map<int32_t, ScreenCopy> copies;
  int32_t next_copy = 1;

  // ---- The versions of areas (see AreaVersion): each text row counts the
  // changes to its pixels, `outside` those below the last row; the epoch
  // moves when rows are moved, replaced or laid out anew.
  std::array<uint64_t, kTextRows + 1> row_changes{};
  uint64_t outside = 0;
  uint64_t epoch = 1;

  Screen() { LayOutCells(); }
};

// The one screen.
Screen& S();

inline bool IsColour(int colour) { return colour >= 0 && colour <= 15; }

inline void Changed(Screen& s) { ++s.version; }

// ---- Cells ------------------------------------------------------------------

inline std::size_t CellIndex(int row, int column) { return static_cast<std::size_t>(row) * (kMaxColumns + 1) + column; }
inline int RowOfIndex(std::size_t index) { return static_cast<int>(index / (kMaxColumns + 1)); }
inline int ColumnOfIndex(std::size_t index) { return static_cast<int>(index % (kMaxColumns + 1)); }

inline TextCell& CellRef(Screen& s, int row, int column) { return s.cells[CellIndex(row, column)]; }
inline const TextCell& CellRef(const Screen& s, int row, int column) { return s.cells[CellIndex(row, column)]; }

inline int LastColumnOf(const Screen& s) { return kWidth / s.cell_width; }

inline void SetKnown(Screen& s, int row, int column, bool known) {
  CellRef(s, row, column).known = known;
  uint64_t& word = s.known[static_cast<std::size_t>(row)][static_cast<std::size_t>(column / 64)];
  const uint64_t bit = uint64_t{1} << (column % 64);
  word = known ? word | bit : word & ~bit;
}

// Calls visit(column) for each known cell of `row` in first..last.
template <class Visit>
void ForEachKnownCell(const Screen& s, int row, int first, int last, Visit visit) {
  const ColumnBits& words = s.known[static_cast<std::size_t>(row)];
  for (int w = first / 64; w <= last / 64; ++w) {
    const int base = w * 64;
    uint64_t bits = words[static_cast<std::size_t>(w)];
    if (first > base) bits &= ~uint64_t{0} << (first - base);
    if (last < base + 63) bits &= ~uint64_t{0} >> (base + 63 - last);
    while (bits != 0) {
      const int column = base + std::countr_zero(bits);
      bits &= bits - 1;
      visit(column);
    }
  }
}

// The box of the cell at (row, column) on the screen; empty (x1 > x2 or
// y1 > y2) when it lies off the screen.
inline Box CellBox(const Screen& s, int row, int column) {
  const int left = (column - 1) * s.cell_width;
  const int top = (row - 1) * s.cell_height;
  return {static_cast<int16_t>(left), static_cast<int16_t>(top),
          static_cast<int16_t>(std::min(left + s.cell_width, kWidth) - 1),
          static_cast<int16_t>(std::min(top + s.cell_height, static_cast<int>(kHeight)) - 1)};
}

// The range of text rows and columns that pixels x1..x2, y1..y2 (clipped to
// the screen) fall in; rows and columns outside the record are left out.
struct CellRange {
  int first_row, last_row, first_column, last_column;
};
inline int RowOf(const Screen& s, int y) { return s.row_of_y[static_cast<std::size_t>(y)]; }
inline int ColumnOf(const Screen& s, int x) { return s.column_of_x[static_cast<std::size_t>(x)]; }

inline CellRange CellsUnder(const Screen& s, int x1, int y1, int x2, int y2) {
  return {RowOf(s, y1), std::min(RowOf(s, y2), static_cast<int>(kTextRows)), ColumnOf(s, x1),
          std::min(ColumnOf(s, x2), kMaxColumns)};
}

inline bool BelowTheRows(const Screen& s, int y2) { return RowOf(s, y2) > kTextRows; }

inline bool AnyUnsureRow(const Screen& s, const CellRange& cells) {
  if (!s.any_unsure) return false;
  for (int row = cells.first_row; row <= cells.last_row; ++row) {
    if (s.unsure[static_cast<std::size_t>(row)]) return true;
  }
  return false;
}

// ---- The waiting list and the pixels (screen_waiting.cpp) ---------------------

// The pixels, every one within `area` as it is to be seen: drawing that
// waits there is drawn first (all of it, to keep the order). Every read of
// the pixels, and every write that is not left waiting, goes through here.
PixelRows Pixels(Screen& s, const Box& area = kWholeScreen);
// Everything that waits into the pixels, for a change after which it could
// no longer be drawn as asked (another font's cells).
void DrawWaiting(Screen& s);
void AddWaiting(Screen& s, const WaitingOp& op);
// Forgets the waiting operations (the waiting text stays).
void ClearWaiting(Screen& s);
// Forgets everything that waits, text included: nothing of it can show.
void DropWaiting(Screen& s);
// Where to look for the newest waiting operation that reaches `area`: no
// operation from the returned place on reaches it.
std::size_t NewestReaching(const Screen& s, const Box& area);
// Keeps only the cells still waiting in a long list of waiting text.
void CompactPending(Screen& s);

// What a benchmark has drawn at once instead of waiting
// (internal::SetDrawingAtOnce); nothing in the program.
struct DrawnAtOnce {
  bool fills_and_figures = false;
  bool text = false;
};
inline DrawnAtOnce drawn_at_once;

// The cell's text waits to be drawn.
inline void MarkPending(Screen& s, std::size_t index) {
  TextCell& cell = s.cells[index];
  if (cell.pending) return;
  cell.pending = true;
  if (s.pending.size() >= s.cells.size()) CompactPending(s);
  s.pending.push_back(static_cast<uint32_t>(index));
  if (drawn_at_once.text) DrawWaiting(s);
}

// ---- Text and its record (screen_text.cpp) ----------------------------------

// The pixels of one character cell, opaque: background under the glyph's ink.
void PaintGlyph(const PixelRows& pixels, int cell_height, const GlyphCell& glyph, int x, int top, int advance,
                uint8_t foreground, uint8_t background);

// Which kinds of a known cell's pixels, ink or paper, are in question.
struct Kinds {
  bool ink = false;
  bool paper = false;
};
inline Kinds Differing(const TextCell& cell, uint8_t colour) {
  return {cell.ink_shown && cell.record.foreground != colour, cell.paper_shown && cell.record.background != colour};
}
inline Kinds Holding(const TextCell& cell, uint8_t colour) {
  return {cell.ink_shown && cell.record.foreground == colour, cell.paper_shown && cell.record.background == colour};
}
// Every pixel the cell shows is of one of `kinds`.
inline bool AllOf(const TextCell& cell, Kinds kinds) {
  return (kinds.ink || !cell.ink_shown) && (kinds.paper || !cell.paper_shown);
}
// Whether `part` of a known cell (within its `box`) holds a pixel of the
// glyph's ink, or of its paper: told from the glyph, without the pixels.
bool PartHas(const Screen& s, const TextCell& cell, const Box& box, const Box& part, bool ink_wanted);
// The same for a pixel of one of `kinds`; most answers come from what the
// glyph shows in the whole cell.
inline bool PartHasAny(const Screen& s, const TextCell& cell, const Box& box, const Box& part, Kinds kinds) {
  if (!kinds.ink && !kinds.paper) return false;
  if (AllOf(cell, kinds)) return true;
  const bool whole = part.x1 == box.x1 && part.y1 == box.y1 && part.x2 == box.x2 && part.y2 == box.y2 &&
                     box.x2 - box.x1 + 1 == s.cell_width && box.y2 - box.y1 + 1 == s.cell_height;
  return whole || PartHas(s, cell, box, part, kinds.ink);
}
inline bool PartDiffers(const Screen& s, const TextCell& cell, const Box& box, const Box& part, uint8_t colour) {
  return PartHasAny(s, cell, box, part, Differing(cell, colour));
}
// A known cell that shows its paper only, for a blank record.
inline bool Blank(const TextCell& cell) { return !cell.ink_shown && cell.record.ch == ' '; }
// The known cell at (row, column) is about to be changed by drawing that
// waits: its waiting text goes before that drawing (or nowhere, when the
// drawing is opaque and covers it whole), and its record is cleared.
void KnownCellChanges(Screen& s, int row, int column, const Box& drawing, bool opaque);
// Pixels of the cell at (row, column) changed by drawing other than its
// text: its record goes (the caller moves the versions).
void CellPixelsChanged(Screen& s, int row, int column);

// Prints `text` at the cursor; true when the image is to change.
bool PrintText(Screen& s, std::string_view text, bool line_end);
// Takes the character just echoed at the cursor back off the screen; true
// when the image is to change.
bool EraseEcho(Screen& s, unsigned char ch);
void UseFont(Screen& s, int32_t handle);
// Blank records from column 0 to `last_column` of every row.
void BlankCells(Screen& s, int last_column, uint8_t background);
// The whole screen blank: nothing drawn before can show any more.
void ClearCells(Screen& s, uint8_t background);
// The cells lie elsewhere on the image: what they show is not known.
void ForgetWhatCellsShow(Screen& s);

// ---- Fills, pixels and lines (screen_fills.cpp) -------------------------------

// Fills x1..x2, y1..y2 (clipped to the screen): left waiting where the
// record can follow without the pixels, else at once. True when a pixel may
// change.
bool FillRect(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour);
// Pixels x1..x2 of row y at once.
bool FillSpan(Screen& s, int y, int x1, int x2, uint8_t colour);
void PlotAndMovePen(Screen& s, int x, int y);
void LineBy(Screen& s, int dx, int dy, uint8_t colour);
// 4-way fill from pen + (dx, dy), bounded by `colour`; the pen moves there.
bool Flood(Screen& s, int dx, int dy, uint8_t colour);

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

// ---- Figures (screen_figures.cpp) --------------------------------------------

void SetRuns(const PixelRows& pixels, const std::vector<Run>& runs, int x, int y, uint8_t colour);
// Draws `figure` at (x, y): left waiting, stamped or stroked, whichever
// gives the same picture soonest.
void PutFigure(Screen& s, int x, int y, const Figure& figure, uint8_t colour);

// ---- Versions of areas (screen_versions.cpp) ------------------------------------

// Pixels within `b` (on the screen) may have changed: the versions of every
// area they lie in move.
inline void AreaChanged(Screen& s, const Box& b) {
  const int last_row = RowOf(s, b.y2);
  for (int row = RowOf(s, b.y1); row <= std::min(last_row, static_cast<int>(kTextRows)); ++row) {
    ++s.row_changes[static_cast<std::size_t>(row)];
  }
  if (last_row > kTextRows) ++s.outside;
}

}  // namespace qorv::platform::screen
