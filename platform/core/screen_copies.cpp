// Copies of the whole screen: the pixels with the text record that
// describes them.
#include <algorithm>
#include <mutex>

#include "platform/core/screen_state.h"

namespace qorv {

using platform::screen::PixelRows;
using platform::screen::Screen;
using platform::screen::ScreenCopy;

int32_t CopyScreen() {
  Screen& s = platform::screen::S();
  std::lock_guard lock(s.mutex);
  const PixelRows pixels = Pixels(s);
  const int32_t handle = s.next_copy++;
  s.copies.emplace(handle, ScreenCopy{std::vector<uint8_t>(pixels.begin(), pixels.end()), s.cells, s.known,
                                      s.unsure, s.cell_width, s.cell_height});
  return handle;
}

void PasteScreenCopy(int32_t handle) {
  Screen& s = platform::screen::S();
  std::lock_guard lock(s.mutex);
  const auto found = s.copies.find(handle);
  if (found == s.copies.end()) return;
  // The text record comes back with the pixels it describes; nothing that
  // waited can show any more.
  const ScreenCopy& copy = found->second;
  DropWaiting(s);
  std::copy(copy.image.begin(), copy.image.end(), Pixels(s).begin());
  s.cells = copy.cells;
  s.known = copy.known;
  s.unsure = copy.unsure;
  s.any_unsure = std::find(s.unsure.begin(), s.unsure.end(), true) != s.unsure.end();
  ++s.epoch;
  ++s.outside;
  if (copy.cell_width != s.cell_width || copy.cell_height != s.cell_height) ForgetWhatCellsShow(s);
  Changed(s);
}

void ReleaseScreenCopy(int32_t handle) {
  Screen& s = platform::screen::S();
  std::lock_guard lock(s.mutex);
  s.copies.erase(handle);
}

}  // namespace qorv
