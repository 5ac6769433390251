/*
 * Keeps the address of the screen's cell display, set at start-up, so the cell operations can draw
 * through it.
 */
#include "model/cell_display.h"

#include <cstdio>
#include <cstdlib>

namespace qorv {
namespace {

CellDisplay* installed = nullptr;

}  // namespace

// A later call replaces the display installed before it; only the address is kept.
void InstallCellDisplay(CellDisplay& display) { installed = &display; }

CellDisplay& Display() {
  if (installed == nullptr) {
    std::fputs("qorv: a cell operation drew before ConnectLayers() installed the screen's cell display\n", stderr);
    std::abort();
  }
  return *installed;
}

}  // namespace qorv
