// The indexed screen the program draws on: the 820 x 700 image, its palette,
// the text cursor and the pen, and the operations the program calls on
// them. Each takes the screen's mutex and hands the work to the file of its
// kind (see screen_state.h).
#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/core/internal.h"
#include "platform/core/screen_state.h"

namespace qorv {
namespace platform::screen {

// One Screen for the whole program, built on the first call; every operation below takes its mutex
// before touching it.
Screen& S() {
  static Screen screen;
  return screen;
}

}  // namespace platform::screen

namespace {

using platform::screen::IsColour;
using platform::screen::S;
using platform::screen::Screen;

// A colour outside the palette is error 5; the operation then does nothing.
bool RefusedColour(int colour) {
  if (IsColour(colour)) return false;
  RaiseError(kErrorIllegalCall);
  return true;
}

}  // namespace

// ---- Screen and text ------------------------------------------------------

void CreateScreen(int16_t width, int16_t height, int16_t colours) {
  // Only the fixed screen size with 16 colours is accepted; anything else leaves the screen as it
  // was, and the accepted case just clears it in the current background colour.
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
  // Each level is clamped into a byte, so 300 becomes 255 and -4 becomes 0.
  auto level = [](int16_t v) { return static_cast<uint8_t>(std::clamp<int>(v, 0, 255)); };
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  s.palette[static_cast<std::size_t>(index)] = platform::internal::Rgb{level(red), level(green), level(blue)};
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
  // The clear is also recorded as a waiting fill over the whole screen, and the text cursor goes
  // back to row 1, pixel 0.
  AddWaiting(s, {platform::screen::WaitingOp::Kind::Fill, c, 0, platform::screen::kWholeScreen, 0, 0, nullptr,
                 nullptr});
  s.row = 1;
  s.x = 0;
  Changed(s);
}

void SetTextColours(std::optional<int16_t> foreground, std::optional<int16_t> background) {
  // Both colours are checked before either is set, so one bad value changes neither.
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
    // The cursor column is kept as a pixel offset: column 3 with an 8-pixel cell gives x 16. On
    // failure the lock is dropped before the error is raised.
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
  // The inverse of MoveTextCursor: x 16 with an 8-pixel cell is column 16 / 8 + 1 = 3.
  return static_cast<int16_t>(s.x / s.cell_width + 1);
}

void PutText(std::string_view text, bool line_end) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (PrintText(s, text, line_end)) Changed(s);
}

void SelectFont(int32_t handle) {
  if (!platform::IsKnownFont(handle)) {
    RaiseError(kErrorIllegalCall);
    return;
  }
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  // A new font changes the cell size, so the cursor is sent back to row 1, pixel 0.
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
  // The outline is drawn as four one-pixel-wide rectangles: top, bottom, left and right edges.
  // FillRect comes first in each `||`, so every edge is drawn even after an earlier one has
  // changed pixels.
  bool changed = FillRect(s, x1, y1, x2, y1, c);
  changed = FillRect(s, x1, y2, x2, y2, c) || changed;
  changed = FillRect(s, x1, y1, x1, y2, c) || changed;
  changed = FillRect(s, x2, y1, x2, y2, c) || changed;
  if (changed) Changed(s);
}

void PlotPixel(int16_t x, int16_t y) {
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  // No colour is given here, and Changed is called whether or not a pixel differed.
  PlotAndMovePen(s, x, y);
  Changed(s);
}

void DrawLineBy(int16_t dx, int16_t dy, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  LineBy(s, dx, dy, static_cast<uint8_t>(colour));
  Changed(s);
}

void FloodFill(int16_t dx, int16_t dy, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  if (Flood(s, dx, dy, static_cast<uint8_t>(colour))) Changed(s);
}

void DrawFigure(int16_t x, int16_t y, const Figure& figure, int16_t colour) {
  if (RefusedColour(colour)) return;
  Screen& s = S();
  std::lock_guard lock(s.mutex);
  PutFigure(s, x, y, figure, static_cast<uint8_t>(colour));
  Changed(s);
}

}  // namespace qorv

namespace qorv::platform::internal {

void EraseEchoedCharacter(unsigned char ch) {
  screen::Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  // Changed is only signalled when EraseEcho reports that it altered something.
  if (EraseEcho(s, ch)) Changed(s);
}

void ResetScreen() {
  screen::Screen& s = screen::S();
  std::lock_guard lock(s.mutex);
  // Palette, text colours, pixels, cells, font, cursor and pen all go back to their start values.
  // Waiting operations are dropped before the pixels are overwritten, so nothing left over from
  // before can be drawn later.
  s.palette = screen::kDefaultPalette;
  s.foreground = 15;
  s.background = 0;
  DropWaiting(s);
  const screen::PixelRows pixels = Pixels(s);
  std::fill(pixels.begin(), pixels.end(), s.background);
  BlankCells(s, screen::kMaxColumns, s.background);
  ClearCells(s, s.background);
  UseFont(s, kBuiltInFont);
  s.row = 1;
  s.x = 0;
  s.pen_x = 0;
  s.pen_y = 0;
  // Copy handles start again at 1. The figure cache is emptied together with the recent entries,
  // which point into it.
  s.copies.clear();
  s.next_copy = 1;
  s.figures.clear();
  s.recent_figures.fill({});
  Changed(s);
}

}  // namespace qorv::platform::internal
