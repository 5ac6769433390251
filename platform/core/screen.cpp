// The indexed screen: the 820 x 700 image, its palette, the text cursor and
// the record of text cells, and everything that draws into them.
//
// The window's display thread reads the image while the logic thread draws,
// so every operation takes the one screen mutex once (never per pixel) and
// bumps the version the display thread compares against. Errors are raised
// only after the mutex has been let go: the error routine draws too.
//
// Pixels are produced when someone can look. The solver repaints the grid,
// rewrites the same status lines and blanks the same fields many thousand
// times a second while nobody sees the screen, so drawing is kept as a list
// of waiting operations (fills, figures, text) and the pixels are produced
// only when the image is read: the window's display refresh, a test, a
// screenshot, a key's screen hash, a screen copy. A later fill that covers an
// earlier operation whole means the earlier one is never drawn at all.
//
// Text in a fixed-width font waits in its cell: each cell records the text
// printed there and knows, while nothing has been drawn over it, which glyph
// in which colours the screen shows there. That is what keeps the record
// exact without drawing: drawing that changes a cell's pixels clears its
// record (drawing that leaves them as they were leaves it), and whether a
// fill changes a cell that holds text is told from the glyph; a cell that
// holds no text has a blank record, which nothing can clear. Printing what
// already stands in a cell costs nothing. Drawing whose effect depends on
// the pixels (a pixel, a line, a flood fill, a figure over unknown ground,
// proportional text, a scroll) first produces every waiting pixel and then
// draws at once.
#include <algorithm>
#include <array>
#include <bit>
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
constexpr int kColumnWords = (kMaxColumns + 1 + 63) / 64;
constexpr int16_t kErrorIllegalCall = 5;
// Waiting operations kept before the hidden ones are dropped (and, when
// that leaves too many, the rest drawn).
constexpr std::size_t kWaitingLimit = 4096;
// The waiting operations are noted per tile of this many pixels square.
constexpr int kNoteTile = 16;
constexpr int kNoteColumns = (kWidth + kNoteTile - 1) / kNoteTile;
constexpr int kNoteRows = (kHeight + kNoteTile - 1) / kNoteTile;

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
  // Every pixel it sets, a bit each: per row of the reach, `row_words` words.
  int row_words = 0;
  std::vector<uint64_t> pixels;
};

// A text cell: the record of what was printed there, and whether the screen
// shows that text.
struct TextCell {
  const platform::GlyphCell* glyph = nullptr;  // the record's glyph, while `known`
  ShadowCell record;        // the text last printed; a blank once other drawing changed the cell
  // The cell shows the record's glyph in the record's colours (once what
  // waits is drawn); false when it may show anything.
  bool known = false;
  bool pending = false;     // known, but the glyph is not in the pixels yet
  bool ink_shown = false;   // the glyph sets a pixel of the cell in its ink colour
  bool paper_shown = false;  // ... and one in its paper colour
};

TextCell BlankCell(uint8_t foreground, uint8_t background) {
  TextCell cell;
  cell.record = ShadowCell{' ', foreground, background};
  return cell;
}

using ColumnBits = std::array<uint64_t, kColumnWords>;

// Pixels x1..x2, y1..y2, corners included.
struct Box {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Contains(const Box& b) const { return x1 <= b.x1 && y1 <= b.y1 && x2 >= b.x2 && y2 >= b.y2; }
  bool Meets(const Box& b) const { return x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2; }
  int Area() const { return (x2 - x1 + 1) * (y2 - y1 + 1); }
};

// Drawing that waits to be turned into pixels, in the order it was asked for.
struct WaitingOp {
  enum class Kind : uint8_t { Fill, Glyph, Figure };
  Kind kind = Kind::Fill;
  uint8_t colour = 0;   // the fill's or figure's colour; the glyph's ink
  uint8_t paper = 0;    // the glyph's paper
  Box reach;            // every pixel it sets lies here, on the screen
  int16_t x = 0, y = 0;  // the glyph's cell corner; the figure's origin
  const platform::GlyphCell* glyph = nullptr;
  const TracedFigure* figure = nullptr;
  // Fills and glyphs set every pixel of their reach.
  bool Opaque() const { return kind != Kind::Figure; }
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
  std::vector<uint8_t> image = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::array<Rgb, 16> palette = kDefaultPalette;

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

  std::vector<TextCell> cells = std::vector<TextCell>((kTextRows + 1) * (kMaxColumns + 1));
  // Per text row, the columns whose cell is `known`, to find them fast.
  std::vector<ColumnBits> known = std::vector<ColumnBits>(kTextRows + 1);
  // Rows that may hold a record whose pixels are not known (after the
  // cells moved with a new font, or proportional text): drawing there is
  // done at once, comparing the pixels.
  std::vector<bool> unsure = std::vector<bool>(kTextRows + 1, false);
  bool any_unsure = false;  // false when no row is unsure
  std::vector<uint32_t> pending;  // indexes of cells whose text waits to be drawn
  std::vector<WaitingOp> waiting;
  std::vector<Box> covers;         // reused when hidden operations are dropped
  std::vector<uint32_t> alike;     // reused by every waiting fill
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
  // The glyphs of the current font, looked up once each, and what each
  // shows in a cell (see GlyphLooks).
  std::array<const platform::GlyphCell*, 256> font_glyphs{};
  std::array<uint8_t, 256> font_looks{};
  std::map<int32_t, ScreenCopy> copies;
  int32_t next_copy = 1;
  std::vector<std::pair<int16_t, int16_t>> fill_stack;  // reused by every FloodFill
  std::map<const Figure*, TracedFigure> figures;  // traced on first use
  // The figures drawn lately, found without a look-up in the map.
  std::array<std::pair<const Figure*, const TracedFigure*>, 16> recent_figures{};
  std::size_t next_recent = 0;
  // The versions of areas (see AreaVersion): each text row counts the
  // changes to its pixels, `outside` those below the last row; the epoch
  // moves when rows are moved, replaced or laid out anew.
  std::array<uint64_t, kTextRows + 1> row_changes{};
  uint64_t outside = 0;
  uint64_t epoch = 1;

  Screen() { LayOutCells(); }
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

void SetKnown(Screen& s, int row, int column, bool known) {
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
Box CellBox(const Screen& s, int row, int column) {
  const int left = (column - 1) * s.cell_width;
  const int top = (row - 1) * s.cell_height;
  return {static_cast<int16_t>(left), static_cast<int16_t>(top),
          static_cast<int16_t>(std::min(left + s.cell_width, kWidth) - 1),
          static_cast<int16_t>(std::min(top + s.cell_height, static_cast<int>(kHeight)) - 1)};
}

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

void SetRuns(Screen& s, const std::vector<Run>& runs, int x, int y, uint8_t colour) {
  for (const Run& run : runs) {
    std::memset(&s.image[static_cast<std::size_t>(y + run.y) * kWidth + x + run.x1], colour,
                static_cast<std::size_t>(run.x2 - run.x1 + 1));
  }
}

// ---- Waiting drawing ------------------------------------------------------

void Produce(Screen& s, const WaitingOp& op) {
  switch (op.kind) {
    case WaitingOp::Kind::Fill:
      for (int y = op.reach.y1; y <= op.reach.y2; ++y) {
        std::memset(&s.image[static_cast<std::size_t>(y) * kWidth + op.reach.x1], op.colour,
                    static_cast<std::size_t>(op.reach.x2 - op.reach.x1 + 1));
      }
      break;
    case WaitingOp::Kind::Glyph:
      PaintGlyph(s, *op.glyph, op.x, op.y, s.cell_width, op.colour, op.paper);
      break;
    case WaitingOp::Kind::Figure:
      SetRuns(s, op.figure->outline, op.x, op.y, op.colour);
      SetRuns(s, op.figure->body, op.x, op.y, op.colour);
      break;
  }
}

// Drops every waiting operation that a later opaque one covers whole: its
// pixels would never be seen. Only the largest later covers are compared.
void DropHidden(Screen& s) {
  constexpr std::size_t kCovers = 16;
  std::vector<WaitingOp>& ops = s.waiting;
  std::vector<Box>& covers = s.covers;
  covers.clear();
  std::size_t kept = ops.size();
  for (std::size_t i = ops.size(); i-- > 0;) {
    const Box reach = ops[i].reach;
    if (std::any_of(covers.begin(), covers.end(), [&reach](const Box& c) { return c.Contains(reach); })) continue;
    if (ops[i].Opaque()) {
      if (covers.size() < kCovers) {
        covers.push_back(reach);
      } else {
        auto smallest = std::min_element(covers.begin(), covers.end(),
                                          [](const Box& a, const Box& b) { return a.Area() < b.Area(); });
        if (smallest->Area() < reach.Area()) *smallest = reach;
      }
    }
    ops[--kept] = ops[i];
  }
  ops.erase(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(kept));
  ++s.numbering;
  s.noted_from = ops.size();
}

void ClearWaiting(Screen& s) {
  s.waiting.clear();
  ++s.numbering;
  s.noted_from = 0;
}

void ProduceWaitingOps(Screen& s) {
  if (s.waiting.empty()) return;
  DropHidden(s);
  for (const WaitingOp& op : s.waiting) Produce(s, op);
  ClearWaiting(s);
}

void AddWaiting(Screen& s, const WaitingOp& op) {
  if (s.waiting.size() >= kWaitingLimit) {
    DropHidden(s);
    // Pending text is newer than every operation under it, so drawing the
    // operations now keeps the order.
    if (s.waiting.size() >= kWaitingLimit / 2) ProduceWaitingOps(s);
  }
  s.waiting.push_back(op);
  const Screen::Note note{s.numbering, static_cast<uint32_t>(s.waiting.size() - 1)};
  for (int ty = op.reach.y1 / kNoteTile; ty <= op.reach.y2 / kNoteTile; ++ty) {
    for (int tx = op.reach.x1 / kNoteTile; tx <= op.reach.x2 / kNoteTile; ++tx) {
      s.notes[static_cast<std::size_t>(ty * kNoteColumns + tx)] = note;
    }
  }
}

// Where to look for the newest waiting operation that reaches `area`: no
// operation from the returned place on reaches it.
std::size_t NewestReaching(const Screen& s, const Box& area) {
  std::size_t end = s.noted_from;
  for (int ty = area.y1 / kNoteTile; ty <= area.y2 / kNoteTile; ++ty) {
    for (int tx = area.x1 / kNoteTile; tx <= area.x2 / kNoteTile; ++tx) {
      const Screen::Note& note = s.notes[static_cast<std::size_t>(ty * kNoteColumns + tx)];
      if (note.numbering == s.numbering) end = std::max<std::size_t>(end, note.place + 1);
    }
  }
  return end;
}

// A cell's waiting text into the pixels.
void DrawPendingCell(Screen& s, std::size_t index) {
  TextCell& cell = s.cells[index];
  if (!cell.pending) return;
  cell.pending = false;
  const int row = static_cast<int>(index / (kMaxColumns + 1));
  const int column = static_cast<int>(index % (kMaxColumns + 1));
  PaintGlyph(s, *cell.glyph, (column - 1) * s.cell_width, (row - 1) * s.cell_height, s.cell_width,
             cell.record.foreground, cell.record.background);
}

// Everything that waits into the pixels: before the image is read, and
// before drawing that depends on the pixels. Waiting text is newer than
// every waiting operation under it, so it comes last.
void DrawWaiting(Screen& s) {
  ProduceWaitingOps(s);
  for (const uint32_t index : s.pending) DrawPendingCell(s, index);
  s.pending.clear();
}

void MarkPending(Screen& s, std::size_t index) {
  TextCell& cell = s.cells[index];
  if (cell.pending) return;
  cell.pending = true;
  // Cells dropped from waiting keep their place in the list; once it is
  // long, only the cells still waiting stay.
  if (s.pending.size() >= s.cells.size()) {
    std::erase_if(s.pending, [&s](uint32_t i) { return !s.cells[i].pending; });
    std::sort(s.pending.begin(), s.pending.end());
    s.pending.erase(std::unique(s.pending.begin(), s.pending.end()), s.pending.end());
  }
  s.pending.push_back(static_cast<uint32_t>(index));
}

// The range of text rows and columns that pixels x1..x2, y1..y2 (clipped to
// the screen) fall in; rows and columns outside the record are left out.
struct CellRange {
  int first_row, last_row, first_column, last_column;
};
int RowOf(const Screen& s, int y) { return s.row_of_y[static_cast<std::size_t>(y)]; }
int ColumnOf(const Screen& s, int x) { return s.column_of_x[static_cast<std::size_t>(x)]; }

CellRange CellsUnder(const Screen& s, int x1, int y1, int x2, int y2) {
  return {RowOf(s, y1), std::min(RowOf(s, y2), static_cast<int>(kTextRows)), ColumnOf(s, x1),
          std::min(ColumnOf(s, x2), kMaxColumns)};
}

bool BelowTheRows(const Screen& s, int y2) { return RowOf(s, y2) > kTextRows; }

// Pixels within `b` (on the screen) may have changed: the versions of every
// area they lie in move.
void AreaChanged(Screen& s, const Box& b) {
  const int last_row = RowOf(s, b.y2);
  for (int row = RowOf(s, b.y1); row <= std::min(last_row, static_cast<int>(kTextRows)); ++row) {
    ++s.row_changes[static_cast<std::size_t>(row)];
  }
  if (last_row > kTextRows) ++s.outside;
}

bool AnyUnsureRow(const Screen& s, const CellRange& cells) {
  if (!s.any_unsure) return false;
  for (int row = cells.first_row; row <= cells.last_row; ++row) {
    if (s.unsure[static_cast<std::size_t>(row)]) return true;
  }
  return false;
}

Box Overlap(const Box& a, const Box& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

bool IsEmpty(const Box& b) { return b.x1 > b.x2 || b.y1 > b.y2; }

// Whether `part` of a known cell (within its `box`) holds a pixel of the
// glyph's ink, or of its paper: told from the glyph, without the pixels.
bool PartHas(const Screen& s, const TextCell& cell, const Box& box, const Box& part, bool ink_wanted) {
  const platform::GlyphCell& glyph = *cell.glyph;
  // Ink lies only in the glyph's ink box, as far as the cell shows it; every
  // other pixel of the cell is paper.
  const int shown_right = box.x1 + std::min<int>(glyph.width, s.cell_width) - 1;
  const int shown_bottom = box.y1 + std::min<int>(glyph.height, s.cell_height) - 1;
  const Box ink{static_cast<int16_t>(box.x1 + glyph.ink_left), static_cast<int16_t>(box.y1 + glyph.ink_top),
                static_cast<int16_t>(std::min(box.x1 + glyph.ink_right, shown_right)),
                static_cast<int16_t>(std::min(box.y1 + glyph.ink_bottom, shown_bottom))};
  Box scan = part;
  if (ink_wanted) {
    scan = Overlap(part, ink);
    if (IsEmpty(scan)) return false;
    const bool ink_box_shown = box.x1 + glyph.ink_right <= shown_right && box.y1 + glyph.ink_bottom <= shown_bottom;
    if (ink_box_shown && part.Contains(ink)) return true;
  } else if (IsEmpty(ink) || !ink.Contains(part)) {
    return true;
  }
  const int wanted = ink_wanted ? 1 : 0;
  for (int y = scan.y1; y <= scan.y2; ++y) {
    const uint8_t* bits = &glyph.ink[static_cast<std::size_t>(y - box.y1) * glyph.width + (scan.x1 - box.x1)];
    if (std::memchr(bits, wanted, static_cast<std::size_t>(scan.x2 - scan.x1 + 1)) != nullptr) return true;
  }
  return false;
}

// Which kinds of a known cell's pixels, ink or paper, are in question.
struct Kinds {
  bool ink = false;
  bool paper = false;
};
Kinds Differing(const TextCell& cell, uint8_t colour) {
  return {cell.ink_shown && cell.record.foreground != colour, cell.paper_shown && cell.record.background != colour};
}
Kinds Holding(const TextCell& cell, uint8_t colour) {
  return {cell.ink_shown && cell.record.foreground == colour, cell.paper_shown && cell.record.background == colour};
}

// Every pixel the cell shows is of one of `kinds`.
bool AllOf(const TextCell& cell, Kinds kinds) {
  return (kinds.ink || !cell.ink_shown) && (kinds.paper || !cell.paper_shown);
}

// Whether `part` of a known cell holds a pixel of one of `kinds`; most
// answers come from what the glyph shows in the whole cell.
bool PartHasAny(const Screen& s, const TextCell& cell, const Box& box, const Box& part, Kinds kinds) {
  if (!kinds.ink && !kinds.paper) return false;
  if (AllOf(cell, kinds)) return true;
  const bool whole = part.x1 == box.x1 && part.y1 == box.y1 && part.x2 == box.x2 && part.y2 == box.y2 &&
                     box.x2 - box.x1 + 1 == s.cell_width && box.y2 - box.y1 + 1 == s.cell_height;
  return whole || PartHas(s, cell, box, part, kinds.ink);
}

bool PartDiffers(const Screen& s, const TextCell& cell, const Box& box, const Box& part, uint8_t colour) {
  return PartHasAny(s, cell, box, part, Differing(cell, colour));
}

// The known cell at (row, column) is about to be changed by drawing that
// waits: its waiting text goes before that drawing (or nowhere, when the
// drawing is opaque and covers it whole), and its record is cleared.
void KnownCellChanges(Screen& s, int row, int column, const Box& drawing, bool opaque) {
  TextCell& cell = CellRef(s, row, column);
  if (cell.pending) {
    cell.pending = false;
    const Box box = CellBox(s, row, column);
    if (!opaque || !drawing.Contains(box)) {
      AddWaiting(s, {WaitingOp::Kind::Glyph, cell.record.foreground, cell.record.background, box, box.x1, box.y1,
                     cell.glyph, nullptr});
    }
  }
  cell.record.ch = ' ';
  SetKnown(s, row, column, false);
}

// A known cell that shows its paper only, for a blank record.
bool Blank(const TextCell& cell) { return !cell.ink_shown && cell.record.ch == ' '; }

// Pixels of the cell at (row, column) changed by drawing other than its
// text: its record goes (the caller moves the versions).
void CellPixelsChanged(Screen& s, int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kMaxColumns) return;
  TextCell& cell = CellRef(s, row, column);
  cell.record.ch = ' ';
  if (cell.known) SetKnown(s, row, column, false);
}

// Fills x1..x2, y1..y2 (on the screen) with `colour` when someone looks.
// The record and the areas' versions follow at once: a known cell is
// changed or not as its glyph tells, any other cell may change (its record
// is blank, so only its version moves). A known cell whose waiting text the
// fill covers whole is never drawn; one it covers in part is drawn first.
// True when a pixel may change; a fill over known cells only that changes
// none of them is left out.
bool DeferFill(Screen& s, const Box& area, uint8_t colour) {
  const CellRange cells = CellsUnder(s, area.x1, area.y1, area.x2, area.y2);
  bool may_change = false;
  if (BelowTheRows(s, area.y2)) {
    ++s.outside;
    may_change = true;
  }
  const int width = cells.last_column - cells.first_column + 1;
  // Waiting text that looks exactly like the fill and that the fill covers
  // whole need not be drawn once the fill is; a blank that it covers so is
  // forgotten (its record cannot change), which spares later drawing over
  // it the look at its glyph.
  std::vector<uint32_t>& alike = s.alike;
  alike.clear();
  for (int row = cells.first_row; row <= cells.last_row; ++row) {
    int known = 0;
    bool row_changes = false;
    ForEachKnownCell(s, row, cells.first_column, cells.last_column, [&](int column) {
      ++known;
      const Box box = CellBox(s, row, column);
      TextCell& cell = CellRef(s, row, column);
      if (!PartDiffers(s, cell, box, Overlap(area, box), colour)) {
        if (area.Contains(box) && (cell.pending || Blank(cell))) {
          alike.push_back(static_cast<uint32_t>(CellIndex(row, column)));
        }
        return;
      }
      KnownCellChanges(s, row, column, area, true);
      row_changes = true;
    });
    if (row_changes || known < width) {
      ++s.row_changes[static_cast<std::size_t>(row)];
      may_change = true;
    }
  }
  if (!may_change) return false;
  if (area.Contains(Box{0, 0, kWidth - 1, kHeight - 1})) ClearWaiting(s);
  AddWaiting(s, {WaitingOp::Kind::Fill, colour, 0, area, 0, 0, nullptr, nullptr});
  for (const uint32_t index : alike) {
    TextCell& cell = s.cells[index];
    cell.pending = false;
    if (Blank(cell)) SetKnown(s, static_cast<int>(index / (kMaxColumns + 1)), static_cast<int>(index % (kMaxColumns + 1)), false);
  }
  return true;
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

// Sets pixels x1..x2, y1..y2 (on the screen; nothing waiting) to `colour`
// at once. Each text cell whose pixels change has its record cleared; a cell
// whose pixels all had that colour keeps it. A cell that holds no text is
// counted as changed without looking, a known cell is told by its glyph,
// and only the rest by its pixels. True when a pixel may have changed.
bool PaintRect(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour) {
  bool changed = false;
  for (int band_top = y1; band_top <= y2;) {
    const int row = RowOf(s, band_top);
    const bool in_rows = row <= kTextRows;
    const int band_bottom = in_rows ? std::min(y2, row * s.cell_height - 1) : y2;
    for (int from = x1; from <= x2;) {
      const int column = ColumnOf(s, from);
      const int to = std::min(x2, column * s.cell_width - 1);
      const TextCell* cell = in_rows && column <= kMaxColumns ? &CellRef(s, row, column) : nullptr;
      bool cell_changed = true;
      if (cell != nullptr && cell->known) {
        const Box part{static_cast<int16_t>(from), static_cast<int16_t>(band_top), static_cast<int16_t>(to),
                       static_cast<int16_t>(band_bottom)};
        cell_changed = PartDiffers(s, *cell, CellBox(s, row, column), part, colour);
      } else if (cell != nullptr && cell->record.ch != ' ') {
        cell_changed = false;
        for (int y = band_top; y <= band_bottom && !cell_changed; ++y) {
          cell_changed = Differs(&s.image[static_cast<std::size_t>(y) * kWidth + from], to - from + 1, colour);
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
    AreaChanged(s, {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2)});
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
  if (!AnyUnsureRow(s, CellsUnder(s, x1, y1, x2, y2))) {
    return DeferFill(s, {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                         static_cast<int16_t>(y2)}, colour);
  }
  DrawWaiting(s);
  return PaintRect(s, x1, y1, x2, y2, colour);
}

// One pixel at once (nothing waiting).
void Plot(Screen& s, int x, int y, uint8_t colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  uint8_t& pixel = s.image[static_cast<std::size_t>(y) * kWidth + x];
  if (pixel == colour) return;
  pixel = colour;
  CellPixelsChanged(s, RowOf(s, y), ColumnOf(s, x));
  AreaChanged(s, {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

// The pixel width a row of text may use.
int RowLimit(const Screen& s) { return s.monospace ? LastColumnOf(s) * s.cell_width : kWidth; }

const platform::GlyphCell& GlyphOf(Screen& s, unsigned char ch) {
  const platform::GlyphCell*& glyph = s.font_glyphs[ch];
  if (glyph == nullptr) glyph = &platform::Glyph(s.font, ch);
  return *glyph;
}

constexpr uint8_t kLooksKnown = 1, kInkShown = 2, kPaperShown = 4;

// Whether the current font's glyph of `ch` shows ink, and paper, in a
// whole cell.
uint8_t GlyphLooks(Screen& s, unsigned char ch) {
  uint8_t& looks = s.font_looks[ch];
  if (looks == 0) {
    TextCell cell;
    cell.glyph = &GlyphOf(s, ch);
    const Box box{0, 0, static_cast<int16_t>(s.cell_width - 1), static_cast<int16_t>(s.cell_height - 1)};
    looks = kLooksKnown | (PartHas(s, cell, box, box, true) ? kInkShown : 0) |
            (PartHas(s, cell, box, box, false) ? kPaperShown : 0);
  }
  return looks;
}

int Advance(Screen& s, unsigned char ch) {
  if (s.monospace) return s.cell_width;
  return std::max<int>(GlyphOf(s, ch).width, 1);
}

// Blank records from column 0 to `last_column` of every row. Only columns
// the current font reaches can be known, so every row's known cells go.
void BlankCells(Screen& s, int last_column, uint8_t background) {
  const int last = std::min(last_column, kMaxColumns);
  for (int row = 0; row <= kTextRows; ++row) {
    std::fill_n(&CellRef(s, row, 0), last + 1, BlankCell(s.foreground, background));
  }
  std::fill(s.known.begin(), s.known.end(), ColumnBits{});
  std::fill(s.unsure.begin(), s.unsure.end(), false);
  s.any_unsure = false;
}

// The whole screen blank: the cells the current font can reach (the others
// are blanked when a font with more columns is chosen). Nothing drawn
// before can show any more.
void ClearCells(Screen& s, uint8_t background) {
  BlankCells(s, LastColumnOf(s) + 1, background);
  s.pending.clear();
  ClearWaiting(s);
  ++s.epoch;
  ++s.outside;
}

void BlankRecordRow(Screen& s, int row) {
  for (int c = 0; c <= kMaxColumns; ++c) CellRef(s, row, c) = BlankCell(s.foreground, s.background);
  s.known[static_cast<std::size_t>(row)] = ColumnBits{};
  s.unsure[static_cast<std::size_t>(row)] = false;
  ++s.epoch;
}

// The cells lie elsewhere on the image (a font of another size, a pasted
// copy laid out in one): what they show is not known, and a row holding a
// record is unsure.
void ForgetWhatCellsShow(Screen& s) {
  for (int row = 0; row <= kTextRows; ++row) {
    bool holds_text = false;
    for (int column = 0; column <= kMaxColumns; ++column) {
      TextCell& cell = CellRef(s, row, column);
      cell.known = false;
      holds_text = holds_text || cell.record.ch != ' ';
    }
    s.known[static_cast<std::size_t>(row)] = ColumnBits{};
    s.unsure[static_cast<std::size_t>(row)] = holds_text;
    s.any_unsure = s.any_unsure || holds_text;
  }
  ++s.epoch;
}

// Rows 2-42 move up one row; row 42 becomes blank in the background colour.
void Scroll(Screen& s) {
  DrawWaiting(s);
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
    s.known[static_cast<std::size_t>(row)] = s.known[static_cast<std::size_t>(row + 1)];
    s.unsure[static_cast<std::size_t>(row)] = s.unsure[static_cast<std::size_t>(row + 1)];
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
  const int column = ColumnOf(s, s.x);
  const bool in_record = s.row >= 1 && s.row <= kTextRows && column <= kMaxColumns;
  const ShadowCell record{static_cast<char>(ch), s.foreground, s.background};
  if (s.monospace && in_record) {
    const std::size_t index = CellIndex(s.row, column);
    TextCell& cell = s.cells[index];
    if (cell.known && cell.glyph == &glyph && cell.record.foreground == s.foreground &&
        cell.record.background == s.background) {
      return false;
    }
    cell.record = record;
    cell.glyph = &glyph;
    const uint8_t looks = GlyphLooks(s, ch);
    cell.ink_shown = (looks & kInkShown) != 0;
    cell.paper_shown = (looks & kPaperShown) != 0;
    SetKnown(s, s.row, column, true);
    MarkPending(s, index);
    ++s.row_changes[static_cast<std::size_t>(s.row)];
    return true;
  }
  DrawWaiting(s);
  const int top = (s.row - 1) * s.cell_height;
  const int right = std::min(s.x + advance - 1, kWidth - 1);
  const int bottom = std::min(top + s.cell_height - 1, static_cast<int>(kHeight) - 1);
  PaintGlyph(s, glyph, s.x, top, advance, s.foreground, s.background);
  if (top < kHeight) {
    const CellRange cells = CellsUnder(s, s.x, std::max(top, 0), right, bottom);
    for (int r = cells.first_row; r <= cells.last_row; ++r) {
      for (int c = cells.first_column; c <= cells.last_column; ++c) CellPixelsChanged(s, r, c);
    }
    if (s.x < kWidth) {
      AreaChanged(s, {static_cast<int16_t>(s.x), static_cast<int16_t>(std::max(top, 0)), static_cast<int16_t>(right),
                      static_cast<int16_t>(bottom)});
    }
  }
  if (in_record) {
    // A glyph off the cells: the record says what was printed, not what
    // each cell shows.
    CellRef(s, s.row, column).record = record;
    s.unsure[static_cast<std::size_t>(s.row)] = true;
    s.any_unsure = true;
  }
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
// At once (nothing waiting). True when a pixel changed.
bool Flood(Screen& s, int dx, int dy, uint8_t c) {
  const int start_x = s.pen_x + dx;
  const int start_y = s.pen_y + dy;
  s.pen_x = start_x;
  s.pen_y = start_y;
  if (start_x < 0 || start_x >= kWidth || start_y < 0 || start_y >= kHeight) return false;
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
  traced.row_words = (max_x - min_x + 1 + 63) / 64;
  traced.pixels.assign(static_cast<std::size_t>(traced.row_words) * (max_y - min_y + 1), 0);
  for (int py = min_y; py <= max_y; ++py) {
    for (int px = min_x; px <= max_x; ++px) {
      if (at(px, py) == kBlank) continue;
      const int bit = px - min_x;
      traced.pixels[static_cast<std::size_t>((py - min_y) * traced.row_words + bit / 64)] |= uint64_t{1} << (bit % 64);
    }
  }
  return traced;
}

const TracedFigure& Traced(Screen& s, const Figure& figure) {
  for (const auto& [known, traced] : s.recent_figures) {
    if (known == &figure) return *traced;
  }
  auto found = s.figures.find(&figure);
  if (found == s.figures.end()) found = s.figures.emplace(&figure, TraceFigure(figure)).first;
  s.recent_figures[s.next_recent] = {&figure, &found->second};
  s.next_recent = (s.next_recent + 1) % s.recent_figures.size();
  return found->second;
}

bool OnScreen(const TracedFigure& traced, int x, int y) {
  return x + traced.left >= 0 && y + traced.top >= 0 && x + traced.right < kWidth && y + traced.bottom < kHeight;
}

Box ReachOf(const TracedFigure& traced, int x, int y) {
  return {static_cast<int16_t>(x + traced.left), static_cast<int16_t>(y + traced.top),
          static_cast<int16_t>(x + traced.right), static_cast<int16_t>(y + traced.bottom)};
}

bool BodyHoldsColour(const Screen& s, const TracedFigure& traced, int x, int y, uint8_t colour) {
  for (const Run& run : traced.body) {
    const uint8_t* line = &s.image[static_cast<std::size_t>(y + run.y) * kWidth];
    if (std::find(line + x + run.x1, line + x + run.x2 + 1, colour) != line + x + run.x2 + 1) return true;
  }
  return false;
}

// Sets at once (nothing waiting) the pixels the strokes and the fill would
// set, when that is sure to give the same picture: the figure lies wholly on
// the screen and no pixel of its body already has the fill colour (which
// would stop the fill short).
bool StampFigure(Screen& s, int x, int y, const TracedFigure& traced, uint8_t colour) {
  if (!traced.stampable || !OnScreen(traced, x, y) || BodyHoldsColour(s, traced, x, y, colour)) return false;
  // Over cells that hold no text (a cleared grid cell) the runs are set as
  // they are and their rows counted as changed; elsewhere cell by cell.
  const CellRange cells = CellsUnder(s, x + traced.left, y + traced.top, x + traced.right, y + traced.bottom);
  bool bare = !BelowTheRows(s, y + traced.bottom);
  for (int row = cells.first_row; row <= cells.last_row && bare; ++row) {
    for (int column = cells.first_column; column <= cells.last_column && bare; ++column) {
      const TextCell& cell = CellRef(s, row, column);
      bare = cell.record.ch == ' ' && !cell.known;
    }
  }
  if (bare) {
    SetRuns(s, traced.outline, x, y, colour);
    SetRuns(s, traced.body, x, y, colour);
    AreaChanged(s, ReachOf(traced, x, y));
  } else {
    for (const Run& run : traced.outline) FillSpan(s, y + run.y, x + run.x1, x + run.x2, colour);
    for (const Run& run : traced.body) FillSpan(s, y + run.y, x + run.x1, x + run.x2, colour);
  }
  s.pen_x = x + traced.pen_x;
  s.pen_y = y + traced.pen_y;
  return true;
}

// Calls visit(part) for each part of the figure's runs that lies in `box`.
template <class Visit>
bool AnyRunPart(const std::vector<Run>& runs, int x, int y, const Box& box, Visit visit) {
  for (const Run& run : runs) {
    const Box part = Overlap(Box{static_cast<int16_t>(x + run.x1), static_cast<int16_t>(y + run.y),
                                 static_cast<int16_t>(x + run.x2), static_cast<int16_t>(y + run.y)},
                             box);
    if (!IsEmpty(part) && visit(part)) return true;
  }
  return false;
}

// Whether the figure at (x, y) sets a pixel within `box`.
bool FigureMeets(const TracedFigure& traced, int x, int y, const Box& box) {
  const int x1 = std::max<int>(box.x1 - x, traced.left) - traced.left;
  const int x2 = std::min<int>(box.x2 - x, traced.right) - traced.left;
  const int y1 = std::max<int>(box.y1 - y, traced.top) - traced.top;
  const int y2 = std::min<int>(box.y2 - y, traced.bottom) - traced.top;
  for (int row = y1; row <= y2 && x1 <= x2; ++row) {
    const uint64_t* words = &traced.pixels[static_cast<std::size_t>(row * traced.row_words)];
    for (int w = x1 / 64; w <= x2 / 64; ++w) {
      const int base = w * 64;
      uint64_t bits = words[w];
      if (x1 > base) bits &= ~uint64_t{0} << (x1 - base);
      if (x2 < base + 63) bits &= ~uint64_t{0} >> (base + 63 - x2);
      if (bits != 0) return true;
    }
  }
  return false;
}

// Leaves the figure waiting when the picture it gives is sure without
// looking: it lies wholly on the screen, the newest drawing under it is one
// fill in another colour covering it whole (or nothing waits there and its
// pixels show), and no text known under it has a pixel of its colour in the
// body. Known cells whose pixels it changes lose their record.
bool DeferFigure(Screen& s, int x, int y, const TracedFigure& traced, uint8_t colour) {
  constexpr int kLookBack = 256;
  if (!traced.stampable || !OnScreen(traced, x, y)) return false;
  const Box reach = ReachOf(traced, x, y);
  if (BelowTheRows(s, reach.y2)) return false;
  const CellRange cells = CellsUnder(s, reach.x1, reach.y1, reach.x2, reach.y2);
  if (AnyUnsureRow(s, cells)) return false;
  bool ground_known = false;
  int looked = 0;
  for (std::size_t i = NewestReaching(s, reach); i-- > 0 && !ground_known;) {
    const WaitingOp& op = s.waiting[i];
    if (!op.reach.Meets(reach)) {
      if (++looked == kLookBack) return false;
      continue;
    }
    if (op.kind != WaitingOp::Kind::Fill || !op.reach.Contains(reach) || op.colour == colour) return false;
    ground_known = true;
  }
  if (!ground_known && BodyHoldsColour(s, traced, x, y, colour)) return false;
  bool stops_fill = false;
  for (int row = cells.first_row; row <= cells.last_row && !stops_fill; ++row) {
    ForEachKnownCell(s, row, cells.first_column, cells.last_column, [&](int column) {
      const Box box = CellBox(s, row, column);
      const TextCell& cell = CellRef(s, row, column);
      const Kinds holding = Holding(cell, colour);
      if (stops_fill || (!holding.ink && !holding.paper)) return;
      stops_fill = AnyRunPart(traced.body, x, y, box, [&](const Box& part) { return PartHasAny(s, cell, box, part, holding); });
    });
  }
  if (stops_fill) return false;
  for (int row = cells.first_row; row <= cells.last_row; ++row) {
    ForEachKnownCell(s, row, cells.first_column, cells.last_column, [&](int column) {
      const Box box = CellBox(s, row, column);
      const TextCell& cell = CellRef(s, row, column);
      const Kinds differing = Differing(cell, colour);
      if (!differing.ink && !differing.paper) return;
      auto differs = [&](const Box& part) { return PartHasAny(s, cell, box, part, differing); };
      const bool changes = AllOf(cell, differing)
                               ? FigureMeets(traced, x, y, box)
                               : AnyRunPart(traced.outline, x, y, box, differs) || AnyRunPart(traced.body, x, y, box, differs);
      if (changes) KnownCellChanges(s, row, column, reach, false);
    });
  }
  AreaChanged(s, reach);
  AddWaiting(s, {WaitingOp::Kind::Figure, colour, 0, reach, static_cast<int16_t>(x), static_cast<int16_t>(y),
                 nullptr, &traced});
  s.pen_x = x + traced.pen_x;
  s.pen_y = y + traced.pen_y;
  return true;
}

void UseFont(Screen& s, int32_t handle) {
  DrawWaiting(s);  // waiting cells belong to the font they were printed in
  const int old_width = s.cell_width;
  const int old_height = s.cell_height;
  s.font = handle;
  s.cell_width = std::max<int>(platform::CellWidthOf(handle), 1);
  s.cell_height = std::max<int>(platform::CellHeightOf(handle), 1);
  s.monospace = platform::IsMonospace(handle);
  s.font_glyphs.fill(nullptr);
  s.font_looks.fill(0);
  if (s.cell_width != old_width || s.cell_height != old_height) {
    s.LayOutCells();
    // Columns the old font could not reach have held nothing since the last
    // clearing of the whole screen.
    const int old_last = kWidth / old_width + 1;
    if (LastColumnOf(s) + 1 > old_last) {
      for (int row = 0; row <= kTextRows; ++row) {
        for (int column = old_last + 1; column <= std::min(LastColumnOf(s) + 1, kMaxColumns); ++column) {
          CellRef(s, row, column) = BlankCell(s.foreground, s.background);
        }
      }
    }
    ForgetWhatCellsShow(s);
  }
}

}  // namespace

// ---- Screen and text ------------------------------------------------------

void CreateScreen(int16_t width, int16_t height, int16_t colours) {
  if (width != kScreenWidth || height != kScreenHeight || colours != 16) {
    RaiseError(kErrorIllegalCall);
    return;
  }
  ClearScreen();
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
  const auto c = static_cast<uint8_t>(colour);
  ClearCells(s, c);
  AddWaiting(s, {WaitingOp::Kind::Fill, c, 0, Box{0, 0, kWidth - 1, kHeight - 1}, 0, 0, nullptr, nullptr});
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

// Whether printing `text` at the cursor would change nothing but the cursor:
// a fixed-width font, the text within the row, and every cell it covers
// known to show its glyph in the current colours already (the status lines
// are printed again and again as they stand).
bool ShowsAlready(Screen& s, std::string_view text) {
  if (!s.monospace || s.row < 1 || s.row > kTextRows) return false;
  if (s.x + static_cast<int>(text.size()) * s.cell_width > RowLimit(s)) return false;
  const int first = ColumnOf(s, s.x);
  for (std::size_t n = 0; n < text.size(); ++n) {
    const TextCell& cell = s.cells[CellIndex(s.row, first + static_cast<int>(n))];
    if (!cell.known || cell.glyph != &GlyphOf(s, static_cast<unsigned char>(text[n])) ||
        cell.record.foreground != s.foreground || cell.record.background != s.background) {
      return false;
    }
  }
  return true;
}

void PutText(std::string_view text, bool line_end) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (!line_end && ShowsAlready(s, text)) {
    s.x += static_cast<int>(text.size()) * s.cell_width;
    return;
  }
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
  DrawWaiting(s);
  PlotAndMovePen(s, x, y);
  Changed(s);
}

void DrawLineBy(int16_t dx, int16_t dy, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawWaiting(s);
  LineBy(s, dx, dy, static_cast<uint8_t>(colour));
  Changed(s);
}

void FloodFill(int16_t dx, int16_t dy, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawWaiting(s);  // where the fill will reach is not known beforehand
  if (Flood(s, dx, dy, static_cast<uint8_t>(colour))) Changed(s);
}

void DrawFigure(int16_t x, int16_t y, const Figure& figure, int16_t colour) {
  if (RefusedColour(colour)) return;
  const auto c = static_cast<uint8_t>(colour);
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  const TracedFigure& traced = Traced(s, figure);
  if (!DeferFigure(s, x, y, traced, c)) {
    DrawWaiting(s);
    if (!StampFigure(s, x, y, traced, c)) {
      for (const FigurePolygon& polygon : figure.polygons) {
        // The first stroke covers the start pixel: a cell whose pixels the
        // figure leaves as they were keeps its record, as when stamped.
        if (polygon.strokes.empty()) {
          PlotAndMovePen(s, x + polygon.x, y + polygon.y);
        } else {
          s.pen_x = x + polygon.x;
          s.pen_y = y + polygon.y;
        }
        for (const FigureStroke& stroke : polygon.strokes) LineBy(s, stroke.dx, stroke.dy, c);
      }
      if (figure.filled) Flood(s, figure.fill_dx, figure.fill_dy, c);
    }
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
    if (BelowTheRows(s, bottom)) sum += s.outside;
  }
  // The counts only grow while the epoch stays, so an equal sum means no change.
  return s.epoch << 40 | (sum & ((uint64_t{1} << 40) - 1));
}

int32_t CopyScreen() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawWaiting(s);
  const int32_t handle = s.next_copy++;
  s.copies.emplace(handle, ScreenCopy{s.image, s.cells, s.known, s.unsure, s.cell_width, s.cell_height});
  return handle;
}

void PasteScreenCopy(int32_t handle) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  const auto found = s.copies.find(handle);
  if (found == s.copies.end()) return;
  // The text record comes back with the pixels it describes.
  const ScreenCopy& copy = found->second;
  ClearWaiting(s);
  s.pending.clear();
  s.image = copy.image;
  s.cells = copy.cells;
  s.known = copy.known;
  s.unsure = copy.unsure;
  s.any_unsure = std::find(s.unsure.begin(), s.unsure.end(), true) != s.unsure.end();
  ++s.epoch;
  ++s.outside;
  if (copy.cell_width != s.cell_width || copy.cell_height != s.cell_height) ForgetWhatCellsShow(s);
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
  DrawWaiting(s);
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
  DrawWaiting(s);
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
  DrawWaiting(s);
  pixels = s.image;
  palette = s.palette;
}

uint64_t ImageHash() {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  DrawWaiting(s);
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
  ClearWaiting(s);
  s.pending.clear();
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
  s.recent_figures.fill({});
  Changed(s);
}

}  // namespace qorv::platform::internal
