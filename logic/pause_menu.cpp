/*
 * Keeps one pause menu function, set at start-up, and runs it when asked, ending the program if
 * none was set.
 */
#include "logic/pause_menu.h"

#include <cstdio>
#include <cstdlib>

namespace qorv {
namespace {

// Null until InstallPauseMenu sets it; a later install replaces it.
PauseMenu installed = nullptr;

}  // namespace

void InstallPauseMenu(PauseMenu menu) { installed = menu; }

void OpenPauseMenu() {
  if (installed == nullptr) {
    std::fputs("qorv: the pause menu was asked for before ConnectLayers() installed it\n", stderr);
    std::abort();
  }
  installed();
}

}  // namespace qorv
