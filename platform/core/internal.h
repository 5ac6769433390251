// What the platform core shares between its own files and the headless back
// end: views of the screen state and the resets of a fresh start. Nothing
// above platform/ includes this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qorv::platform::internal {

// The text last printed in one cell, for tests.
struct ShadowCell {
  char ch = ' ';
  uint8_t foreground = 0;
  uint8_t background = 0;
};

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

uint8_t PixelAt(int x, int y);
// Cells outside the shadow read as a default (blank) cell.
ShadowCell ShadowAt(int row, int column);
// The last text column of the current font (820 / cell width).
int LastColumn();
void SnapshotImage(std::vector<uint8_t>& pixels, std::array<Rgb, 16>& palette);
// A 64-bit hash of the pixels and the palette.
uint64_t ImageHash();

// Fills and figures, and text, into the pixels at once instead of waiting
// (a benchmark's measure of what the waiting saves).
void SetDrawingAtOnce(bool fills_and_figures, bool text);

// Takes the character just echoed back off the screen (ReadTypedLine's Backspace).
void EraseEchoedCharacter(unsigned char ch);

void ResetScreen();
void ResetFiles();
void ResetErrors();

}  // namespace qorv::platform::internal
