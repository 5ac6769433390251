// What the grid routines last painted in each cell of the grid (its frame,
// its cleared inside, its whole look) and in the step-message panel, kept for
// as long as nothing else has drawn there, so that painting the same again,
// which would change no pixel, can be left out. The solver repaints the whole
// grid, erases every frame and clears the panel far more often than any of
// it changes.
//
// The grid routines draw through the functions here, which tell the memory
// what each drawing covered; drawing by anyone else is seen through the
// screen's area versions when the next grid routine opens a Session.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/grid_table.h"
#include "platform/platform.h"

namespace qorv::grid_memory {

// Pixels x1..x2, y1..y2, corners included.
struct Area {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Meets(const Area& a) const { return x1 <= a.x2 && a.x1 <= x2 && y1 <= a.y2 && a.y1 <= y2; }
  bool Contains(const Area& a) const { return x1 <= a.x1 && y1 <= a.y1 && x2 >= a.x2 && y2 >= a.y2; }
  bool operator==(const Area&) const = default;
};

// The 81 cells in reading order, then the panel.
constexpr std::size_t kPanelSlot = 81;
// Inline: every cell drawn asks it, in the trial levels millions of times.
inline std::optional<std::size_t> SlotOf(int col, int row) {
  if (col < 1 || col > 9 || row < 1 || row > 9) return std::nullopt;
  return static_cast<std::size_t>((row - 1) * 9 + col - 1);
}

// The box a cell's frame is drawn round (its bars lie inside it, one pixel
// in, four thick), and the panel's.
Area CellBox(int col, int row);
Area PanelBox();
// The inside of a slot that a clearing paints.
Area ClearedArea(std::size_t slot);

// A grid routine's drawing, from opening to closing; sessions nest. Opening
// forgets what others may have drawn over since the last one closed.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Forgets everything: every routine then paints in full (for tests, which
// compare the two).
void ForgetAll();

// Drawing that the memory follows.
void Fill(const Area& area, int colour);
void Outline(const Area& area, int colour);   // DrawBox
// The text cursor to (row, column), and text printed at it.
void MoveTo(int row, int column);
void Text(std::string_view text, bool line_end = false);
// `reach` holds every pixel the figure sets.
void DrawFigureIn(int x, int y, const Figure& figure, const Area& reach, int colour);

// Drawing left out because it would change nothing still belongs to the
// look of the cell being drawn: its area counts as covered by it.
void Covered(const Area& area);
// The box holding a slot's four frame bars.
Area FrameBars(std::size_t slot);

// Whether the slot's four frame bars are known to be all `colour`, and
// remembering that they were just painted so.
bool FrameShows(std::size_t slot, int colour);
void FramePainted(std::size_t slot, int colour);
// Whether all 81 cells' frames are known to be all `colour`.
bool AllCellFramesShow(int colour);
// The same for the slot's cleared inside.
bool ClearShows(std::size_t slot, int colour);
void ClearPainted(std::size_t slot, int colour);

// Everything that decides how a cell of the grid is drawn.
struct Look {
  uint8_t steps = 0;   // which parts are drawn (the caller's own bits)
  int16_t value = 0;
  int16_t colour = 0;
  DigitSet candidates;
  int16_t test_digit = 0;
  std::string test_cell;
  bool operator==(const Look&) const = default;
};
// True when the cell shows `look` as its own drawing left it; the text
// cursor is then put where that drawing left it.
bool CellShows(std::size_t slot, const Look& look);
// The cell's look is about to be drawn: what it covers is gathered from here.
void CellPainting(std::size_t slot);
// It has been drawn; `moves_cursor` when it printed (the cursor is noted).
void CellPainted(std::size_t slot, const Look& look, bool moves_cursor);

}  // namespace qorv::grid_memory
