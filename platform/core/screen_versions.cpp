// The versions of areas: what lets the drawing routines leave alone what is
// already on the screen without comparing pixels.
#include <algorithm>
#include <mutex>

#include "platform/core/screen_state.h"

namespace qorv {

using platform::screen::CellRange;
using platform::screen::kHeight;
using platform::screen::kWidth;

uint64_t AreaVersion(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  platform::screen::Screen& s = platform::screen::S();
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

}  // namespace qorv
