// Fills, single pixels, lines and the flood fill.
//
// A fill is left waiting whenever the text record can follow it without the
// pixels; a pixel, a line and a flood fill depend on the pixels and are
// drawn at once.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/screen_state.h"

namespace qorv::platform::screen {
namespace {

// Fills `area` (on the screen) with `colour` when someone looks. The record
// and the areas' versions follow at once: a known cell is changed or not as
// its glyph tells, any other cell may change (its record is blank, so only
// its version moves). A known cell whose waiting text the fill covers whole
// is never drawn; one it covers in part is drawn first. True when a pixel
// may change; a fill over known cells only that changes none of them is left
// out.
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
  if (area.Contains(kWholeScreen)) ClearWaiting(s);
  AddWaiting(s, {WaitingOp::Kind::Fill, colour, 0, area, 0, 0, nullptr, nullptr});
  for (const uint32_t index : alike) {
    TextCell& cell = s.cells[index];
    cell.pending = false;
    if (Blank(cell)) SetKnown(s, RowOfIndex(index), ColumnOfIndex(index), false);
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

// Sets pixels x1..x2, y1..y2 (on the screen) to `colour` at once. Each text
// cell whose pixels change has its record cleared; a cell whose pixels all
// had that colour keeps it. A cell that holds no text is counted as changed
// without looking, a known cell is told by its glyph, and only the rest by
// its pixels. True when a pixel may have changed.
bool PaintRect(Screen& s, int x1, int y1, int x2, int y2, uint8_t colour) {
  const PixelRows pixels = Pixels(s);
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
          cell_changed = Differs(pixels.Row(y) + from, to - from + 1, colour);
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
    for (int y = y1; y <= y2; ++y) std::memset(pixels.Row(y) + x1, colour, static_cast<std::size_t>(x2 - x1 + 1));
    AreaChanged(s, {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2)});
  }
  return changed;
}

// One pixel at once.
void Plot(Screen& s, int x, int y, uint8_t colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  uint8_t& pixel = Pixels(s).At(x, y);
  if (pixel == colour) return;
  pixel = colour;
  CellPixelsChanged(s, RowOf(s, y), ColumnOf(s, x));
  AreaChanged(s, {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

}  // namespace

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
  return PaintRect(s, x1, y1, x2, y2, colour);
}

void PlotAndMovePen(Screen& s, int x, int y) {
  Plot(s, x, y, s.foreground);
  s.pen_x = x;
  s.pen_y = y;
}

void LineBy(Screen& s, int dx, int dy, uint8_t colour) {
  ForEachLinePixel(s.pen_x, s.pen_y, dx, dy, [&s, colour](int x, int y) { Plot(s, x, y, colour); });
  s.pen_x += dx;
  s.pen_y += dy;
}

// True when a pixel changed.
bool Flood(Screen& s, int dx, int dy, uint8_t c) {
  const int start_x = s.pen_x + dx;
  const int start_y = s.pen_y + dy;
  s.pen_x = start_x;
  s.pen_y = start_y;
  if (start_x < 0 || start_x >= kWidth || start_y < 0 || start_y >= kHeight) return false;
  // Where the fill will reach is not known beforehand: everything that
  // waits is drawn, and the spans below are set at once.
  const PixelRows pixels = Pixels(s);
  if (pixels.At(start_x, start_y) == c) return false;

  // Span fill: each popped seed fills its whole run, then seeds the runs
  // above and below. Every pixel is painted before it could be pushed twice.
  auto& stack = s.fill_stack;
  stack.clear();
  stack.emplace_back(static_cast<int16_t>(start_x), static_cast<int16_t>(start_y));
  while (!stack.empty()) {
    const auto [sx, sy] = stack.back();
    stack.pop_back();
    if (pixels.At(sx, sy) == c) continue;
    int left = sx;
    while (left > 0 && pixels.At(left - 1, sy) != c) --left;
    int right = sx;
    while (right < kWidth - 1 && pixels.At(right + 1, sy) != c) ++right;
    FillSpan(s, sy, left, right, c);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      bool in_run = false;
      for (int x = left; x <= right; ++x) {
        const bool open = pixels.At(x, ny) != c;
        if (open && !in_run) stack.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(ny));
        in_run = open;
      }
    }
  }
  return true;
}

}  // namespace qorv::platform::screen
