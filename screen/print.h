// Printing at the text cursor, the pieces the menus and dialogs are written
// from.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace qorv {

// Prints `text` at the cursor in foreground `colour` (the background stays);
// `line_end` ends the line after it.
inline void PutColoured(std::string_view text, int16_t colour, bool line_end = false) {
  SetTextColours(colour);
  PutText(text, line_end);
}

// Prints `text` at the cursor in these two colours.
inline void PutColouredOn(std::string_view text, int16_t foreground, int16_t background) {
  SetTextColours(foreground, background);
  PutText(text);
}

// Ends the screen line at the cursor.
inline void EndLine() { PutText("", true); }

}  // namespace qorv
