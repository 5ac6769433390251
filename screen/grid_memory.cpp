#include "screen/grid_memory.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "model/state.h"
#include "screen/screen.h"

namespace qorv::grid_memory {
namespace {

constexpr std::size_t kCells = 81;
constexpr std::size_t kSlots = kCells + 1;

// A memory of uniform colour over some areas: known or not.
struct Uniform {
  bool known = false;
  int colour = 0;
};

struct CellMemory {
  bool known = false;
  Look look;
  Area area;                // every pixel the look's drawing set
  int cursor_row = 0;       // where it left the text cursor (0: it did not move it)
  int cursor_column = 0;
};

// What fixes where everything lies; the memory is forgotten when it changes.
struct Layout {
  int grid_left = 0, grid_top = 0, cell_width = 0, cell_height = 0, font_width = 0, font_height = 0;
  int text_width = 0, text_height = 0;  // the screen's text cells
  bool operator==(const Layout&) const = default;
};

struct Memory {
  Layout layout;
  std::array<Uniform, kSlots> frames;
  uint64_t frames_changed = 0;   // moves whenever what is known of the cells' frames changes
  uint64_t all_frames_checked = 0;  // frames_changed when every cell frame was last found to show
  int all_frames_colour = -1;       // ... this colour
  std::array<Uniform, kSlots> clears;
  std::array<CellMemory, kCells> cells;
  // Where the memories lie, and the screen's versions of those areas when
  // the last session closed: a version moved since means someone else drew.
  Area grid_region;
  Area panel_region;
  uint64_t grid_version = 0;
  uint64_t panel_version = 0;
  int depth = 0;
  int exceptions = 0;   // uncaught when the outermost session opened
  // Something drew that the memory cannot follow (an error raised while
  // drawing calls the error routine, which may draw): forget all on closing.
  bool lost = false;
  // The grid column and row (1..9; 0 before the grid, 10 after it) whose
  // stretch between grid lines holds each pixel column and row.
  std::array<int8_t, kScreenWidth> column_of_x{};
  std::array<int8_t, kScreenHeight> row_of_y{};
  // A cell's look, frame or cleared inside reaches out of its stretch:
  // drawing must be checked against every cell.
  bool far_reach = false;
  Area cells_region;           // the cells' frames and cleared insides
  bool cells_reach_far = false;
  // The cell being drawn and what its drawing has covered so far.
  std::optional<std::size_t> painting;
  Area painted;
  // The text cursor as the drawing here left it (row 0: not known).
  int cursor_row = 0;
  int cursor_column = 0;
};

Memory& M() {
  static Memory memory;
  return memory;
}

Area Union(const Area& a, const Area& b) {
  if (a.x1 > a.x2 || a.y1 > a.y2) return b;
  if (b.x1 > b.x2 || b.y1 > b.y2) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

bool IsEmpty(const Area& a) { return a.x1 > a.x2 || a.y1 > a.y2; }

// The four bars of the frame round `b`, as the grid painter paints them.
std::array<Area, 4> BarsOf(const Area& b) {
  return {{{b.x1 + 1, b.y1 + 1, b.x1 + 4, b.y2},
           {b.x2 - 2, b.y1 + 1, b.x2 + 1, b.y2},
           {b.x1 + 1, b.y1 + 1, b.x2 - 2, b.y1 + 4},
           {b.x1 + 1, b.y2 - 2, b.x2 - 1, b.y2 + 1}}};
}

Area BarsBox(const Area& b) { return {b.x1 + 1, b.y1 + 1, b.x2 + 1, b.y2 + 1}; }

Area SlotBox(std::size_t slot) {
  if (slot == kPanelSlot) return PanelBox();
  return CellBox(static_cast<int>(slot % 9) + 1, static_cast<int>(slot / 9) + 1);
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Column or row of the grid whose stretch holds pixel `p`, the stretches
// starting at `start`, `size` apart (0 and 10 lie beside the grid).
int GridIndex(int p, int start, int size) { return size <= 0 ? 0 : std::clamp(FloorDiv(p - start, size) + 1, 0, 10); }

int ColumnOf(int x) { return M().column_of_x[static_cast<std::size_t>(std::clamp(x, 0, kScreenWidth - 1))]; }
int RowOf(int y) { return M().row_of_y[static_cast<std::size_t>(std::clamp(y, 0, kScreenHeight - 1))]; }

// Whether `area` lies within the stretch of cell (col, row) between grid lines.
bool Local(const Area& area, int col, int row) {
  if (IsEmpty(area)) return true;
  return ColumnOf(area.x1) == col && ColumnOf(area.x2) == col && RowOf(area.y1) == row && RowOf(area.y2) == row &&
         area.x1 >= 0 && area.y1 >= 0 && area.x2 < kScreenWidth && area.y2 < kScreenHeight;
}

// Where the cells lie: the tables, and the area of the cells' frames and
// cleared insides, which every later forgetting starts from again.
void LayOut(const Layout& layout) {
  Memory& m = M();
  m.layout = layout;
  for (int x = 0; x < kScreenWidth; ++x) {
    m.column_of_x[static_cast<std::size_t>(x)] = static_cast<int8_t>(GridIndex(x, layout.grid_left, layout.cell_width));
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    m.row_of_y[static_cast<std::size_t>(y)] = static_cast<int8_t>(GridIndex(y, layout.grid_top, layout.cell_height));
  }
  m.cells_region = {};
  m.cells_reach_far = false;
  for (int row = 1; row <= 9; ++row) {
    for (int col = 1; col <= 9; ++col) {
      const std::size_t slot = static_cast<std::size_t>((row - 1) * 9 + col - 1);
      const Area bars = BarsBox(CellBox(col, row));
      m.cells_region = Union(m.cells_region, Union(bars, ClearedArea(slot)));
      m.cells_reach_far = m.cells_reach_far || !Local(bars, col, row) || !Local(ClearedArea(slot), col, row);
    }
  }
}

void ForgetCells() {
  Memory& m = M();
  ++m.frames_changed;
  for (std::size_t slot = 0; slot < kCells; ++slot) {
    m.frames[slot] = {};
    m.clears[slot] = {};
    m.cells[slot] = {};
  }
  m.grid_region = m.cells_region;
  m.far_reach = m.cells_reach_far;
}

void ForgetPanel() {
  Memory& m = M();
  m.frames[kPanelSlot] = {};
  m.clears[kPanelSlot] = {};
  m.panel_region = Union(BarsBox(PanelBox()), ClearedArea(kPanelSlot));
}

uint64_t VersionOf(const Area& a) {
  return AreaVersion(static_cast<int16_t>(a.x1), static_cast<int16_t>(a.y1), static_cast<int16_t>(a.x2),
                     static_cast<int16_t>(a.y2));
}

Layout CurrentLayout() {
  return {GridLeft, GridTop, CellWidth, CellHeight, FontWidth, FontHeight, FontCellWidth(), FontCellHeight()};
}

// Drawing by the grid routines covered `area`, in `colour` when it is a fill
// (-1 otherwise): a fill that covers a frame or a cleared inside whole now
// paints it; any other drawing over it, unless a fill in its own colour,
// makes it unknown; any drawing over a cell's look makes it unknown.
void Drawn(const Area& area, int colour) {
  Memory& m = M();
  if (IsEmpty(area)) return;
  if (m.painting) m.painted = Union(m.painted, area);
  auto touch = [&](Uniform& memory, const Area& whole, const auto& parts) {
    if (colour >= 0 && area.Contains(whole)) {
      memory = {true, colour};
      ++m.frames_changed;
      return;
    }
    if (memory.known && memory.colour == colour) return;
    if (std::any_of(parts.begin(), parts.end(), [&area](const Area& part) { return part.Meets(area); })) {
      memory = {};
      ++m.frames_changed;
    }
  };
  auto visit = [&](std::size_t slot) {
    const Area box = SlotBox(slot);
    touch(m.frames[slot], BarsBox(box), BarsOf(box));
    const Area cleared = ClearedArea(slot);
    touch(m.clears[slot], cleared, std::array<Area, 1>{cleared});
    if (slot < kCells && m.cells[slot].known && m.cells[slot].area.Meets(area)) m.cells[slot] = {};
  };
  if (m.far_reach) {
    for (std::size_t slot = 0; slot < kCells; ++slot) visit(slot);
  } else {
    // Every memory of a cell lies within its stretch between grid lines.
    const int first_col = std::max(ColumnOf(area.x1), 1);
    const int last_col = std::min(ColumnOf(area.x2), 9);
    const int first_row = std::max(RowOf(area.y1), 1);
    const int last_row = std::min(RowOf(area.y2), 9);
    for (int row = first_row; row <= last_row; ++row) {
      for (int col = first_col; col <= last_col; ++col) visit(static_cast<std::size_t>((row - 1) * 9 + col - 1));
    }
  }
  if (m.panel_region.Meets(area)) visit(kPanelSlot);
}

}  // namespace

Area CellBox(int col, int row) {
  const int x1 = GridLeft + CellWidth * (col - 1) + 2;
  const int y1 = GridTop + CellHeight * (row - 1) + 2;
  return {x1, y1, x1 + CellWidth - 5, y1 + CellHeight - 5};
}

// The area of the step message: text row 39 from column 42 on.
Area PanelBox() { return {41 * FontWidth, 600, 78 * FontWidth + 4, 628}; }

Area ClearedArea(std::size_t slot) {
  const Area b = SlotBox(slot);
  // A cell's clearing leaves the top and bottom bars of a frame; the side
  // bars lose their two inner pixel columns. The panel's clears its frame.
  if (slot == kPanelSlot) return {b.x1, b.y1, b.x2 + 1, b.y2 + 1};
  return {b.x1 + 3, b.y1 + 5, b.x2 - 1, b.y2 - 3};
}

Session::Session() {
  Memory& m = M();
  if (m.depth++ > 0) return;
  m.exceptions = std::uncaught_exceptions();
  m.cursor_row = 0;
  const Layout layout = CurrentLayout();
  if (layout != m.layout) {
    LayOut(layout);
    ForgetCells();
    ForgetPanel();
  }
  if (VersionOf(m.grid_region) != m.grid_version) ForgetCells();
  if (VersionOf(m.panel_region) != m.panel_version) ForgetPanel();
}

Session::~Session() {
  Memory& m = M();
  if (std::uncaught_exceptions() > m.exceptions) m.lost = true;
  if (--m.depth > 0) return;
  if (m.lost) {
    ForgetCells();
    ForgetPanel();
    m.lost = false;
  }
  m.grid_version = VersionOf(m.grid_region);
  m.panel_version = VersionOf(m.panel_region);
}

void ForgetAll() {
  ForgetCells();
  ForgetPanel();
}

void Fill(const Area& area, int colour) {
  FillBox(static_cast<int16_t>(area.x1), static_cast<int16_t>(area.y1), static_cast<int16_t>(area.x2),
          static_cast<int16_t>(area.y2), static_cast<int16_t>(colour));
  Drawn({std::min(area.x1, area.x2), std::min(area.y1, area.y2), std::max(area.x1, area.x2),
         std::max(area.y1, area.y2)},
        colour);
}

void Outline(const Area& area, int colour) {
  DrawBox(static_cast<int16_t>(area.x1), static_cast<int16_t>(area.y1), static_cast<int16_t>(area.x2),
          static_cast<int16_t>(area.y2), static_cast<int16_t>(colour));
  const Area a{std::min(area.x1, area.x2), std::min(area.y1, area.y2), std::max(area.x1, area.x2),
               std::max(area.y1, area.y2)};
  for (const Area& side : {Area{a.x1, a.y1, a.x2, a.y1}, Area{a.x1, a.y2, a.x2, a.y2}, Area{a.x1, a.y1, a.x1, a.y2},
                           Area{a.x2, a.y1, a.x2, a.y2}}) {
    Drawn(side, colour);
  }
}

void MoveTo(int row, int column) {
  Memory& m = M();
  if (row < 1 || row > kTextRows || column < 1 || column > kScreenWidth / std::max(m.layout.text_width, 1)) {
    m.lost = true;  // error 5, and the error routine
  }
  At(row, column);
  m.cursor_row = row;
  m.cursor_column = column;
}

void Text(std::string_view text, bool line_end) {
  Memory& m = M();
  if (m.cursor_row == 0) {
    m.cursor_row = CursorRow();
    m.cursor_column = CursorColumn();
  }
  PutText(text, line_end);
  const int width = m.layout.text_width;
  const int height = m.layout.text_height;
  const int last = m.cursor_column + static_cast<int>(text.size()) - 1;
  if (last > kScreenWidth / width || (line_end && m.cursor_row >= 42)) {
    // Wrapped or scrolled: what it covered is not worked out here.
    ForgetCells();
    ForgetPanel();
    m.cursor_row = 0;
    return;
  }
  if (!text.empty()) {
    Drawn({(m.cursor_column - 1) * width, (m.cursor_row - 1) * height, last * width - 1, m.cursor_row * height - 1},
          -1);
  }
  if (line_end) {
    ++m.cursor_row;
    m.cursor_column = 1;
  } else {
    m.cursor_column = last + 1;
  }
}

void DrawFigureIn(int x, int y, const Figure& figure, const Area& reach, int colour) {
  DrawFigure(static_cast<int16_t>(x), static_cast<int16_t>(y), figure, static_cast<int16_t>(colour));
  Drawn(reach, -1);
}

void Covered(const Area& area) {
  Memory& m = M();
  if (m.painting) m.painted = Union(m.painted, area);
}

Area FrameBars(std::size_t slot) { return BarsBox(SlotBox(slot)); }

bool FrameShows(std::size_t slot, int colour) {
  const Uniform& frame = M().frames[slot];
  return frame.known && frame.colour == colour;
}

void FramePainted(std::size_t slot, int colour) {
  Memory& m = M();
  m.frames[slot] = {true, colour};
  ++m.frames_changed;
}

bool AllCellFramesShow(int colour) {
  Memory& m = M();
  if (m.all_frames_checked == m.frames_changed && m.all_frames_colour == colour) return true;
  for (std::size_t slot = 0; slot < kCells; ++slot) {
    if (!FrameShows(slot, colour)) return false;
  }
  m.all_frames_checked = m.frames_changed;
  m.all_frames_colour = colour;
  return true;
}

bool ClearShows(std::size_t slot, int colour) {
  const Uniform& clear = M().clears[slot];
  return clear.known && clear.colour == colour;
}

void ClearPainted(std::size_t slot, int colour) { M().clears[slot] = {true, colour}; }

bool CellShows(std::size_t slot, const Look& look) {
  Memory& m = M();
  const CellMemory& cell = m.cells[slot];
  if (!cell.known || cell.look != look) return false;
  if (cell.cursor_row > 0) MoveTo(cell.cursor_row, cell.cursor_column);
  return true;
}

void CellPainting(std::size_t slot) {
  Memory& m = M();
  m.cells[slot] = {};
  m.painting = slot;
  m.painted = {};
}

void CellPainted(std::size_t slot, const Look& look, bool moves_cursor) {
  Memory& m = M();
  m.painting.reset();
  CellMemory& cell = m.cells[slot];
  cell = {true, look, m.painted, 0, 0};
  if (moves_cursor) {
    if (m.cursor_row == 0) {
      m.cursor_row = CursorRow();
      m.cursor_column = CursorColumn();
    }
    cell.cursor_row = m.cursor_row;
    cell.cursor_column = m.cursor_column;
  }
  m.grid_region = Union(m.grid_region, cell.area);
  if (!Local(cell.area, static_cast<int>(slot % 9) + 1, static_cast<int>(slot / 9) + 1)) m.far_reach = true;
}

}  // namespace qorv::grid_memory
