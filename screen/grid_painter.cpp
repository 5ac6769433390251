// The grid's lines and labels, the prompt bar, highlight frames round cells
// and round the step-message panel, and clearing a cell or the panel.
#include <optional>
#include <string>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/grid_memory.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using grid_memory::Area;
using grid_memory::Fill;

// Four bars 4 pixels thick inside the box; colour 14 paints them away.
void PaintFrame(const Area& b, int colour) {
  Fill({b.x1 + 1, b.y1 + 1, b.x1 + 4, b.y2}, colour);
  Fill({b.x2 - 2, b.y1 + 1, b.x2 + 1, b.y2}, colour);
  Fill({b.x1 + 1, b.y1 + 1, b.x2 - 2, b.y1 + 4}, colour);
  Fill({b.x1 + 1, b.y2 - 2, b.x2 - 1, b.y2 + 1}, colour);
}

// The solver erases all 81 frames and clears cells far more often than any
// of it can be seen, mostly where nothing has changed: a frame or a
// clearing that the grid memory knows to stand already is left out.
void PaintFrameOnce(std::optional<std::size_t> slot, const Area& b, int colour) {
  if (!slot) {
    PaintFrame(b, colour);
    return;
  }
  if (grid_memory::FrameShows(*slot, colour)) {
    grid_memory::Covered(grid_memory::FrameBars(*slot));
    return;
  }
  PaintFrame(b, colour);
  grid_memory::FramePainted(*slot, colour);
}

void ClearOnce(std::optional<std::size_t> slot, const Area& area, int colour) {
  if (!slot) {
    Fill(area, colour);
    return;
  }
  if (grid_memory::ClearShows(*slot, colour)) {
    grid_memory::Covered(area);
    return;
  }
  Fill(area, colour);
  grid_memory::ClearPainted(*slot, colour);
}

// A frame painted over a cell's bars, in any colour, is the one it wears now.
void FramePaintedOver(int col, int row) {
  if (grid_memory::SlotOf(col, row) && DeadCellFrames(col, row) != 0) DeadCellFrames.Write(col, row) = 0;
}

void PaintEmptyGrid() {
  const int width = 9 * CellWidth;
  const int height = 9 * CellHeight;
  Fill({GridLeft, GridTop, GridLeft + width, GridTop + height}, kGroundColour);

  SetTextColours(kLabelColour);
  for (int o = 0; o <= 8; ++o) {
    if (o % 3 != 0) {
      const int x = GridLeft + o * CellWidth;
      Fill({x, GridTop, x + 1, GridTop + height - 1}, kThinLineColour);
    }
    grid_memory::MoveTo(1, 8 * o + 9);
    grid_memory::Text(std::string(1, static_cast<char>('A' + o)));
  }
  for (int u = 0; u <= 8; ++u) {
    if (u % 3 != 0) {
      const int y = GridTop + u * CellHeight;
      Fill({GridLeft, y, GridLeft + width - 1, y + 1}, kThinLineColour);
    }
    grid_memory::MoveTo(4 * (u + 1), 3);
    grid_memory::Text(FormatInteger(u + 1) + " ");
  }
  for (int m = 0; m <= 3; ++m) {
    const int x = GridLeft + 3 * CellWidth * m;
    Fill({x, GridTop, x + 1, GridTop + height}, kBoxLineColour);
  }
  for (int m = 0; m <= 3; ++m) {
    const int y = GridTop + 3 * CellHeight * m;
    Fill({GridLeft, y, GridLeft + width, y + 1}, kBoxLineColour);
  }
  SetTextColours(kTextColour);
}

}  // namespace

void DrawFrame(int16_t col, int16_t row, Frame& code) {
  const grid_memory::Session session;
  if (code == Frame::EraseInVariable) code = Frame::Erase;
  // Codes 0 to 15 are the colour of the frame.
  const int16_t colour = CodeOf(code);
  const bool in_colour = colour >= 0 && colour < palette::kColours;
  const bool on_panel = col == 0 && row == 0 && (colour < palette::kColours || code == Frame::ClearInside);
  const Area box = on_panel ? grid_memory::PanelBox() : grid_memory::CellBox(col, row);

  if (code == Frame::EmptyGridWithBar) {
    // The bar behind the instruction rows 42 and 43.
    const int right = 81 * FontWidth + 5;
    Fill({4, 648, right, 694}, kGroundColour);
    grid_memory::Outline({4, 648, right, 694}, kLabelColour);
    TextScreenShown = 0;
  }
  if (code == Frame::EmptyGridWithBar || code == Frame::EmptyGrid) {
    PaintEmptyGrid();
    DeadCellFrames.Erase();
  }

  if (code == Frame::EraseAllFrames) {
    // The whole grid, as always: a table that holds no mark is not even read.
    if (col == 1 && row == 1) {
      DeadCellFrames.Erase();
    } else {
      for (int o = 0; o <= 8; ++o) {
        for (int u = 0; u <= 8; ++u) FramePaintedOver(col + o, row + u);
      }
    }
  }
  if (code == Frame::EraseAllFrames && !(col == 1 && row == 1 && grid_memory::AllCellFramesShow(kGroundColour))) {
    for (int o = 0; o <= 8; ++o) {
      for (int u = 0; u <= 8; ++u) {
        const Area moved{box.x1 + o * CellWidth, box.y1 + u * CellHeight, box.x2 + o * CellWidth,
                         box.y2 + u * CellHeight};
        PaintFrameOnce(grid_memory::SlotOf(col + o, row + u), moved, kGroundColour);
      }
    }
  }
  if (code == Frame::ClearInside) {
    if (col > 0) {
      // Leaves the top and bottom bars of a frame; the side bars lose their
      // two inner pixel columns.
      ClearOnce(grid_memory::SlotOf(col, row), {box.x1 + 3, box.y1 + 5, box.x2 - 1, box.y2 - 3}, kGroundColour);
    } else {
      ClearOnce(grid_memory::kPanelSlot, {box.x1, box.y1, box.x2 + 1, box.y2 + 1}, kStatusGround);
    }
  }
  if (in_colour) {
    if (!on_panel) FramePaintedOver(col, row);
    PaintFrameOnce(on_panel ? std::optional(grid_memory::kPanelSlot) : grid_memory::SlotOf(col, row), box, colour);
  }

  SetTextColours(kTextColour);
}

}  // namespace qorv
