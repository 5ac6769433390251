// Text in cells, and the record of what each cell shows.
//
// Text in a fixed-width font waits in its cell: each cell records the text
// printed there and knows, while nothing has been drawn over it, which glyph
// in which colours the screen shows there. That is what keeps the record
// exact without drawing: drawing that changes a cell's pixels clears its
// record (drawing that leaves them as they were leaves it), and whether a
// fill changes a cell that holds text is told from the glyph; a cell that
// holds no text has a blank record, which nothing can clear. Printing what
// already stands in a cell costs nothing. Proportional text, which need not
// line up with the cells, is drawn at once.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/screen_state.h"

namespace qorv::platform::screen {
namespace {

constexpr uint8_t kLooksKnown = 1, kInkShown = 2, kPaperShown = 4;

const GlyphCell& GlyphOf(Screen& s, unsigned char ch) {
  const GlyphCell*& glyph = s.font_glyphs[ch];
  if (glyph == nullptr) glyph = &Glyph(s.font, ch);
  return *glyph;
}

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

void BlankRecordRow(Screen& s, int row) {
  for (int c = 0; c <= kMaxColumns; ++c) CellRef(s, row, c) = BlankCell(s.foreground, s.background);
  s.known[static_cast<std::size_t>(row)] = ColumnBits{};
  s.unsure[static_cast<std::size_t>(row)] = false;
  ++s.epoch;
}

// Rows 2-42 move up one row; row 42 becomes blank in the background colour.
void Scroll(Screen& s) {
  const int h = s.cell_height;
  const int dest_y = h;             // top of row 2
  const int src_y = 2 * h;          // top of row 3
  const int end_y = std::min(42 * h, kHeight);  // below row 42
  const PixelRows pixels = Pixels(s);
  if (src_y < end_y) {
    std::memmove(pixels.Row(dest_y), pixels.Row(src_y), static_cast<std::size_t>(end_y - src_y) * kWidth);
  }
  for (int row = 2; row < 42; ++row) {
    std::copy_n(&CellRef(s, row + 1, 0), kMaxColumns + 1, &CellRef(s, row, 0));
    s.known[static_cast<std::size_t>(row)] = s.known[static_cast<std::size_t>(row + 1)];
    s.unsure[static_cast<std::size_t>(row)] = s.unsure[static_cast<std::size_t>(row + 1)];
  }
  FillRect(s, 0, 41 * h, kWidth - 1, 42 * h - 1, s.background);
  BlankRecordRow(s, 42);
}

// The pixel width a row of text may use.
int RowLimit(const Screen& s) { return s.monospace ? LastColumnOf(s) * s.cell_width : kWidth; }

int Advance(Screen& s, unsigned char ch) {
  if (s.monospace) return s.cell_width;
  return std::max<int>(GlyphOf(s, ch).width, 1);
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
// cell already shows it. True when the image is to change.
bool PutCharacter(Screen& s, unsigned char ch, int advance) {
  const GlyphCell& glyph = GlyphOf(s, ch);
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
  const int top = (s.row - 1) * s.cell_height;
  const int right = std::min(s.x + advance - 1, kWidth - 1);
  const int bottom = std::min(top + s.cell_height - 1, static_cast<int>(kHeight) - 1);
  PaintGlyph(Pixels(s), s.cell_height, glyph, s.x, top, advance, s.foreground, s.background);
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

}  // namespace

// Each glyph row is turned into colours eight pixels at a time.
void PaintGlyph(const PixelRows& pixels, int cell_height, const GlyphCell& glyph, int x, int top, int advance,
                uint8_t foreground, uint8_t background) {
  const int w = std::min<int>(glyph.width, advance);
  const int h = std::min<int>(glyph.height, cell_height);
  const int limit = std::min(w, kWidth - x);
  constexpr uint64_t kEveryByte = 0x0101010101010101u;
  const uint64_t ink_colour = foreground * kEveryByte;
  const uint64_t paper_colour = background * kEveryByte;
  for (int gy = 0; gy < h; ++gy) {
    const int y = top + gy;
    if (y < 0 || y >= kHeight) continue;
    const uint8_t* ink = &glyph.ink[static_cast<std::size_t>(gy) * glyph.width];
    uint8_t* out = pixels.Row(y) + x;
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
  auto fill = [&pixels](int x1, int y1, int x2, int y2, uint8_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kWidth - 1);
    y2 = std::min(y2, kHeight - 1);
    for (int y = y1; y <= y2; ++y) {
      if (x1 <= x2) std::memset(pixels.Row(y) + x1, colour, static_cast<std::size_t>(x2 - x1 + 1));
    }
  };
  if (limit < advance) fill(x + std::max(limit, 0), top, x + advance - 1, top + h - 1, background);
  if (h < cell_height) fill(x, top + h, x + advance - 1, top + cell_height - 1, background);
}

bool PartHas(const Screen& s, const TextCell& cell, const Box& box, const Box& part, bool ink_wanted) {
  const GlyphCell& glyph = *cell.glyph;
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

void CellPixelsChanged(Screen& s, int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kMaxColumns) return;
  TextCell& cell = CellRef(s, row, column);
  cell.record.ch = ' ';
  if (cell.known) SetKnown(s, row, column, false);
}

// Only columns the current font reaches can be known, so every row's known
// cells go.
void BlankCells(Screen& s, int last_column, uint8_t background) {
  const int last = std::min(last_column, kMaxColumns);
  for (int row = 0; row <= kTextRows; ++row) {
    std::fill_n(&CellRef(s, row, 0), last + 1, BlankCell(s.foreground, background));
  }
  std::fill(s.known.begin(), s.known.end(), ColumnBits{});
  std::fill(s.unsure.begin(), s.unsure.end(), false);
  s.any_unsure = false;
}

// The cells the current font can reach are blanked (the others are blanked
// when a font with more columns is chosen).
void ClearCells(Screen& s, uint8_t background) {
  BlankCells(s, LastColumnOf(s) + 1, background);
  DropWaiting(s);
  ++s.epoch;
  ++s.outside;
}

// After a font of another size, or a pasted copy laid out in one, a row
// holding a record is unsure.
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

bool PrintText(Screen& s, std::string_view text, bool line_end) {
  if (!line_end && ShowsAlready(s, text)) {
    s.x += static_cast<int>(text.size()) * s.cell_width;
    return false;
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
  return changed;
}

bool EraseEcho(Screen& s, unsigned char ch) {
  const int advance = Advance(s, ch);
  if (s.x >= advance) {
    s.x -= advance;
  } else if (s.x == 0 && s.row > 1 && s.monospace) {
    // The echo had wrapped: the character is the last of the row above.
    --s.row;
    s.x = RowLimit(s) - advance;
  } else {
    return false;
  }
  PutCharacter(s, ' ', advance);
  return true;
}

void UseFont(Screen& s, int32_t handle) {
  DrawWaiting(s);  // waiting cells belong to the font they were printed in
  const int old_width = s.cell_width;
  const int old_height = s.cell_height;
  s.font = handle;
  s.cell_width = std::max<int>(CellWidthOf(handle), 1);
  s.cell_height = std::max<int>(CellHeightOf(handle), 1);
  s.monospace = IsMonospace(handle);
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

}  // namespace qorv::platform::screen
