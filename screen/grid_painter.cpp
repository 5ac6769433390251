// The grid's lines and labels, the prompt bar, highlight frames round cells
// and round the step-message panel, and clearing a cell or the panel.
#include <array>
#include <optional>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

struct FrameBox {
  int x1, y1, x2, y2;
  bool operator==(const FrameBox&) const = default;
};

void Fill(int x1, int y1, int x2, int y2, int colour) {
  FillBox(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
          static_cast<int16_t>(y2), static_cast<int16_t>(colour));
}

FrameBox CellBox(int col, int row) {
  const int x1 = GridLeft + CellWidth * (col - 1) + 2;
  const int y1 = GridTop + CellHeight * (row - 1) + 2;
  return {x1, y1, x1 + CellWidth - 5, y1 + CellHeight - 5};
}

// The area of the step message: text row 39 from column 42 on.
FrameBox PanelBox() { return {41 * FontWidth, 600, 78 * FontWidth + 4, 628}; }

// Four bars 4 pixels thick inside the box; colour 14 paints them away.
void PaintFrame(const FrameBox& b, int colour) {
  Fill(b.x1 + 1, b.y1 + 1, b.x1 + 4, b.y2, colour);
  Fill(b.x2 - 2, b.y1 + 1, b.x2 + 1, b.y2, colour);
  Fill(b.x1 + 1, b.y1 + 1, b.x2 - 2, b.y1 + 4, colour);
  Fill(b.x1 + 1, b.y2 - 2, b.x2 - 1, b.y2 + 1, colour);
}

// The solver erases all 81 frames and clears cells far more often than any
// of it can be seen, mostly where nothing has changed. Each frame and each
// clearing remembers what it painted and the screen's version of the area
// just after; while that version stands, painting the same again would
// change no pixel and is left out.
struct Painted {
  FrameBox box{};
  int colour = -1;
  uint64_t version = 0;
};
constexpr std::size_t kPanelSlot = 81;
std::array<Painted, 82> painted_frames;  // cells in reading order, then the panel
std::array<Painted, 82> painted_clears;
Painted all_frames_erased;  // code 22 as a whole

uint64_t VersionOf(const FrameBox& area) {
  return AreaVersion(static_cast<int16_t>(area.x1), static_cast<int16_t>(area.y1), static_cast<int16_t>(area.x2),
                     static_cast<int16_t>(area.y2));
}

template <class Paint>
void PaintUnlessShown(Painted& last, const FrameBox& box, const FrameBox& area, int colour, Paint paint) {
  if (last.colour == colour && last.box == box && VersionOf(area) == last.version) return;
  paint();
  last = {box, colour, VersionOf(area)};
}

// The slot of cell (col, row), or none for a position off the grid.
std::optional<std::size_t> SlotOf(int col, int row) {
  if (col < 1 || col > 9 || row < 1 || row > 9) return std::nullopt;
  return static_cast<std::size_t>((row - 1) * 9 + col - 1);
}

void PaintFrameOnce(std::optional<std::size_t> slot, const FrameBox& b, int colour) {
  if (!slot) {
    PaintFrame(b, colour);
    return;
  }
  const FrameBox bars{b.x1 + 1, b.y1 + 1, b.x2 + 1, b.y2 + 1};
  PaintUnlessShown(painted_frames[*slot], b, bars, colour, [&] { PaintFrame(b, colour); });
}

void ClearOnce(std::optional<std::size_t> slot, const FrameBox& area, int colour) {
  auto clear = [&] { Fill(area.x1, area.y1, area.x2, area.y2, colour); };
  if (!slot) {
    clear();
    return;
  }
  PaintUnlessShown(painted_clears[*slot], area, area, colour, clear);
}

void PaintEmptyGrid() {
  const int width = 9 * CellWidth;
  const int height = 9 * CellHeight;
  Fill(GridLeft, GridTop, GridLeft + width, GridTop + height, kGroundColour);

  SetTextColours(kLabelColour);
  for (int o = 0; o <= 8; ++o) {
    if (o % 3 != 0) {
      const int x = GridLeft + o * CellWidth;
      Fill(x, GridTop, x + 1, GridTop + height - 1, kThinLineColour);
    }
    MoveTextCursor(1, static_cast<int16_t>(8 * o + 9));
    PutText(std::string(1, static_cast<char>('A' + o)));
  }
  for (int u = 0; u <= 8; ++u) {
    if (u % 3 != 0) {
      const int y = GridTop + u * CellHeight;
      Fill(GridLeft, y, GridLeft + width - 1, y + 1, kThinLineColour);
    }
    MoveTextCursor(static_cast<int16_t>(4 * (u + 1)), 3);
    PutText(FormatInteger(u + 1) + " ");
  }
  for (int m = 0; m <= 3; ++m) {
    const int x = GridLeft + 3 * CellWidth * m;
    Fill(x, GridTop, x + 1, GridTop + height, kBoxLineColour);
  }
  for (int m = 0; m <= 3; ++m) {
    const int y = GridTop + 3 * CellHeight * m;
    Fill(GridLeft, y, GridLeft + width, y + 1, kBoxLineColour);
  }
  SetTextColours(0);
}

}  // namespace

void DrawFrame(int16_t col, int16_t row, int16_t& code) {
  if (code == 24) code = 14;
  const bool on_panel = col == 0 && row == 0 && (code <= 15 || code == 23);
  const FrameBox box = on_panel ? PanelBox() : CellBox(col, row);

  if (code == 20) {
    // The bar behind the instruction rows 42 and 43.
    const int right = 81 * FontWidth + 5;
    Fill(4, 648, right, 694, kGroundColour);
    DrawBox(4, 648, static_cast<int16_t>(right), 694, kLabelColour);
  }
  if (code == 20 || code == 21) PaintEmptyGrid();

  if (code == 22) {
    const FrameBox all_bars{box.x1 + 1, box.y1 + 1, box.x2 + 1 + 8 * CellWidth, box.y2 + 1 + 8 * CellHeight};
    PaintUnlessShown(all_frames_erased, box, all_bars, kGroundColour, [&] {
      for (int o = 0; o <= 8; ++o) {
        for (int u = 0; u <= 8; ++u) {
          const FrameBox moved{box.x1 + o * CellWidth, box.y1 + u * CellHeight,
                               box.x2 + o * CellWidth, box.y2 + u * CellHeight};
          PaintFrameOnce(SlotOf(col + o, row + u), moved, kGroundColour);
        }
      }
    });
  }
  if (code == 23) {
    if (col > 0) {
      // Leaves the top and bottom bars of a frame; the side bars lose their
      // two inner pixel columns.
      ClearOnce(SlotOf(col, row), {box.x1 + 3, box.y1 + 5, box.x2 - 1, box.y2 - 3}, kGroundColour);
    } else {
      ClearOnce(kPanelSlot, {box.x1, box.y1, box.x2 + 1, box.y2 + 1}, kStatusGround);
    }
  }
  if (code >= 0 && code <= 15) PaintFrameOnce(on_panel ? std::optional(kPanelSlot) : SlotOf(col, row), box, code);

  SetTextColours(0);
}

}  // namespace qorv
