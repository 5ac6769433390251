// Drawing that waits, and the one way to the pixels.
//
// Pixels are produced when someone can look. The solver repaints the grid,
// rewrites the same status lines and blanks the same fields many thousand
// times a second while nobody sees the screen, so drawing is kept as a list
// of waiting operations (fills, figures, text) and the pixels are produced
// only when the image is read: the window's display refresh, a test, a
// screenshot, a key's screen hash, a screen copy, and drawing whose effect
// depends on the pixels (a pixel, a line, a flood fill, a figure over
// unknown ground, proportional text, a scroll). All of them read through
// Pixels(), which draws what waits first. A later fill that covers an
// earlier operation whole means the earlier one is never drawn at all.
//
// What it saves at each pause setting, against drawing at once, is measured
// by bench/screen_waiting.sh.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/screen_state.h"

namespace qorv::platform::screen {

// The raw pixels, for this file alone: producing what waits must not wait
// for itself.
class ImageAccess {
 public:
  static PixelRows Raw(Image& image) { return PixelRows(image.pixels_.data()); }
};

namespace {

// Waiting operations kept before the hidden ones are dropped (and, when
// that leaves too many, the rest drawn).
constexpr std::size_t kWaitingLimit = 4096;
// Waiting operations looked at to tell whether any reaches an area, before
// the answer is taken to be yes.
constexpr int kLookBack = 256;

void Produce(Screen& s, const PixelRows& pixels, const WaitingOp& op) {
  switch (op.kind) {
    case WaitingOp::Kind::Fill:
      for (int y = op.reach.y1; y <= op.reach.y2; ++y) {
        std::memset(pixels.Row(y) + op.reach.x1, op.colour, static_cast<std::size_t>(op.reach.x2 - op.reach.x1 + 1));
      }
      break;
    case WaitingOp::Kind::Glyph:
      PaintGlyph(pixels, s.cell_height, *op.glyph, op.x, op.y, s.cell_width, op.colour, op.paper);
      break;
    case WaitingOp::Kind::Figure:
      SetRuns(pixels, op.figure->outline, op.x, op.y, op.colour);
      SetRuns(pixels, op.figure->body, op.x, op.y, op.colour);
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

void ProduceWaitingOps(Screen& s) {
  if (s.waiting.empty()) return;
  DropHidden(s);
  const PixelRows pixels = ImageAccess::Raw(s.image);
  for (const WaitingOp& op : s.waiting) Produce(s, pixels, op);
  ClearWaiting(s);
}

// A cell's waiting text into the pixels.
void DrawPendingCell(Screen& s, std::size_t index) {
  TextCell& cell = s.cells[index];
  if (!cell.pending) return;
  cell.pending = false;
  PaintGlyph(ImageAccess::Raw(s.image), s.cell_height, *cell.glyph, (ColumnOfIndex(index) - 1) * s.cell_width,
             (RowOfIndex(index) - 1) * s.cell_height, s.cell_width, cell.record.foreground, cell.record.background);
}

// Whether drawing that waits may set a pixel within `area`.
bool WaitsWithin(const Screen& s, const Box& area) {
  if (s.waiting.empty() && s.pending.empty()) return false;
  if (area.Contains(kWholeScreen)) return true;
  int looked = 0;
  for (std::size_t i = NewestReaching(s, area); i-- > 0;) {
    if (s.waiting[i].reach.Meets(area) || ++looked == kLookBack) return true;
  }
  if (s.pending.empty() || BelowTheRows(s, area.y1)) return false;
  const CellRange cells = CellsUnder(s, area.x1, area.y1, area.x2, area.y2);
  bool pending = false;
  for (int row = cells.first_row; row <= cells.last_row && !pending; ++row) {
    ForEachKnownCell(s, row, cells.first_column, cells.last_column,
                     [&](int column) { pending = pending || CellRef(s, row, column).pending; });
  }
  return pending;
}

}  // namespace

PixelRows Pixels(Screen& s, const Box& area) {
  if (WaitsWithin(s, area)) DrawWaiting(s);
  return ImageAccess::Raw(s.image);
}

// Waiting text is newer than every waiting operation under it, so it comes
// last.
void DrawWaiting(Screen& s) {
  ProduceWaitingOps(s);
  for (const uint32_t index : s.pending) DrawPendingCell(s, index);
  s.pending.clear();
}

void ClearWaiting(Screen& s) {
  s.waiting.clear();
  ++s.numbering;
  s.noted_from = 0;
}

void DropWaiting(Screen& s) {
  ClearWaiting(s);
  s.pending.clear();
}

void AddWaiting(Screen& s, const WaitingOp& op) {
  if (drawn_at_once.fills_and_figures) {
    // Text still waiting is older: it goes first.
    DrawWaiting(s);
    Produce(s, ImageAccess::Raw(s.image), op);
    return;
  }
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

// Cells dropped from waiting keep their place in the list; once it is long,
// only the cells still waiting stay.
void CompactPending(Screen& s) {
  std::erase_if(s.pending, [&s](uint32_t i) { return !s.cells[i].pending; });
  std::sort(s.pending.begin(), s.pending.end());
  s.pending.erase(std::unique(s.pending.begin(), s.pending.end()), s.pending.end());
}

}  // namespace qorv::platform::screen

namespace qorv::platform::internal {

void SetDrawingAtOnce(bool fills_and_figures, bool text) { screen::drawn_at_once = {fills_and_figures, text}; }

}  // namespace qorv::platform::internal
