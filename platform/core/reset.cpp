// A fresh platform state, as at start-up (each headless test begins here).
#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/fonts.h"

namespace qorv::platform {

void ResetPlatformState() {
  internal::ResetFiles();
  internal::ResetErrors();
  // The screen first: text waiting to be drawn holds glyphs of loaded fonts.
  internal::ResetScreen();
  ForgetLoadedFonts();
}

}  // namespace qorv::platform
