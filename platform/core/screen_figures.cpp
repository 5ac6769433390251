// Figures: traced once on a canvas of their own, then left waiting, stamped
// or, where neither gives the same picture, drawn stroke by stroke.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/screen_state.h"

namespace qorv::platform::screen {
namespace {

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

bool BodyHoldsColour(const PixelRows& pixels, const TracedFigure& traced, int x, int y, uint8_t colour) {
  for (const Run& run : traced.body) {
    const uint8_t* line = pixels.Row(y + run.y);
    if (std::find(line + x + run.x1, line + x + run.x2 + 1, colour) != line + x + run.x2 + 1) return true;
  }
  return false;
}

// Sets at once the pixels the strokes and the fill would set, when that is
// sure to give the same picture: the figure lies wholly on the screen and no
// pixel of its body already has the fill colour (which would stop the fill
// short).
bool StampFigure(Screen& s, int x, int y, const TracedFigure& traced, uint8_t colour) {
  if (!traced.stampable || !OnScreen(traced, x, y)) return false;
  const PixelRows pixels = Pixels(s);
  if (BodyHoldsColour(pixels, traced, x, y, colour)) return false;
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
    SetRuns(pixels, traced.outline, x, y, colour);
    SetRuns(pixels, traced.body, x, y, colour);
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
// drawing what waits: it lies wholly on the screen, the newest drawing under
// it is one fill in another colour covering it whole (or nothing waits there
// and no pixel of its body has its colour), and no text known under it has
// a pixel of its colour in the body. Known cells whose pixels it changes
// lose their record.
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
  if (!ground_known && BodyHoldsColour(Pixels(s, reach), traced, x, y, colour)) return false;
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

}  // namespace

void SetRuns(const PixelRows& pixels, const std::vector<Run>& runs, int x, int y, uint8_t colour) {
  for (const Run& run : runs) {
    std::memset(pixels.Row(y + run.y) + x + run.x1, colour, static_cast<std::size_t>(run.x2 - run.x1 + 1));
  }
}

void PutFigure(Screen& s, int x, int y, const Figure& figure, uint8_t colour) {
  const TracedFigure& traced = Traced(s, figure);
  if (DeferFigure(s, x, y, traced, colour) || StampFigure(s, x, y, traced, colour)) return;
  for (const FigurePolygon& polygon : figure.polygons) {
    // The first stroke covers the start pixel: a cell whose pixels the
    // figure leaves as they were keeps its record, as when stamped.
    if (polygon.strokes.empty()) {
      PlotAndMovePen(s, x + polygon.x, y + polygon.y);
    } else {
      s.pen_x = x + polygon.x;
      s.pen_y = y + polygon.y;
    }
    for (const FigureStroke& stroke : polygon.strokes) LineBy(s, stroke.dx, stroke.dy, colour);
  }
  if (figure.filled) Flood(s, figure.fill_dx, figure.fill_dy, colour);
}

}  // namespace qorv::platform::screen
