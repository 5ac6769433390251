#include "platform/window/window_icon.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qorv::window {
namespace {

constexpr uint32_t kPaper = 0xFFFFFFE0;     // light yellow cells
constexpr uint32_t kBoxLine = 0xFF000000;   // black box lines and border
constexpr uint32_t kThinLine = 0xFF808080;  // grey lines between cells
constexpr uint32_t kGiven = 0xFF0000A8;     // blue marks in a few cells

// Line positions of a 9-cell grid across 32 pixels: border at 0 and 31, box
// lines every third cell.
constexpr int kLines[10] = {0, 3, 7, 10, 14, 17, 21, 24, 28, 31};

}  // namespace

std::vector<uint32_t> MakeGridIcon() {
  std::vector<uint32_t> pixels(kIconSize * kIconSize, kPaper);
  auto at = [&](int x, int y) -> uint32_t& { return pixels[y * kIconSize + x]; };
  for (int i = 0; i < 10; ++i) {
    for (int t = 0; t < kIconSize; ++t) {
      at(kLines[i], t) = kThinLine;
      at(t, kLines[i]) = kThinLine;
    }
  }
  // Box lines drawn last so they cross the thin ones.
  for (int i = 0; i < 10; i += 3) {
    for (int t = 0; t < kIconSize; ++t) {
      at(kLines[i], t) = kBoxLine;
      at(t, kLines[i]) = kBoxLine;
    }
  }
  // A few filled cells, like digits placed in the grid.
  constexpr int kMarked[5][2] = {{0, 0}, {4, 4}, {8, 8}, {2, 6}, {6, 2}};
  for (const auto& [column, row] : kMarked) {
    for (int y = kLines[row] + 1; y < kLines[row + 1]; ++y) {
      for (int x = kLines[column] + 1; x < kLines[column + 1]; ++x) at(x, y) = kGiven;
    }
  }
  return pixels;
}

void SetIconOfCurrentWindow() {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == 0) return;
  const std::vector<uint32_t> icon = MakeGridIcon();
  // _NET_WM_ICON is CARDINAL[] of format 32, which Xlib passes as longs.
  std::vector<unsigned long> data;
  data.reserve(2 + icon.size());
  data.push_back(kIconSize);
  data.push_back(kIconSize);
  data.insert(data.end(), icon.begin(), icon.end());
  const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, static_cast<Window>(drawable), net_wm_icon, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
  XFlush(display);
}

}  // namespace qorv::window
