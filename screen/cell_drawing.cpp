// Bringing the screen in line with Grid: large digits for values, blocks of
// small candidate digits for open cells, marks for cells without candidates,
// and the double box round one candidate being removed.
#include <array>
#include <string>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// How a GridDrawMode draws each cell (the columns of the style table).
enum class Style : int8_t { Values = 0, Everything = 1, ValuesOnly = 3, Candidates = 4,
                            CandidatesLabelDead = 5, CandidatesUnframe = 6, CandidatesUnmessage = 7 };

Style StyleOfMode(int16_t mode) {
  static constexpr std::array<Style, 10> kStyles{
      Style::Values,           Style::Everything, Style::Everything,
      Style::Values,           Style::CandidatesLabelDead, Style::CandidatesUnframe,
      Style::CandidatesUnmessage, Style::Candidates, Style::ValuesOnly,
      Style::Everything};
  if (mode < 1 || mode > 9) return Style::Values;
  return kStyles[static_cast<std::size_t>(mode)];
}

int16_t DigitColour(int16_t origin) {
  if (origin == kOriginGiven) return 2;
  if (origin == kOriginTried) return 4;
  return 3;
}

void ClearCell(int16_t c, int16_t r) { DrawFrame(c, r, 23); }

// "No soln / if d is / in E5": the tried digit that left this cell empty.
void LabelDeadCell(int16_t c, int16_t r) {
  DrawFrame(c, r, 1);
  SetTextColours(1);
  At(4 * r - 1, 8 * c - 2);
  PutText("No soln");
  At(4 * r, 8 * c - 2);
  PutText("if");
  SetTextColours(4);
  PutText(FormatInteger(TestDigit) + " ");
  SetTextColours(1);
  PutText("is");
  At(4 * r + 1, 8 * c - 2);
  PutText(" in " + TestCellName + " ");
  SetTextColours(0);
}

void DrawCandidates(int16_t c, int16_t r) {
  ClearCell(c, r);
  for (int t = 0; t <= 2; ++t) {
    std::array<char, 7> line{' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (int k = 0; k < 3; ++k) {
      const int d = 3 * t + k + 1;
      if (Grid(c, r, d) == 1) line[static_cast<std::size_t>(1 + 2 * k)] = static_cast<char>('0' + d);
    }
    At(4 * r - 1 + t, 8 * c - 2);
    PutText(std::string_view(line.data(), line.size()), true);
  }
}

void DrawCell(int16_t c, int16_t r, Style style) {
  const int16_t value = Grid(c, r, kValueLayer);
  const int16_t count = Grid(c, r, kCountLayer);
  const bool draws_values = style <= Style::ValuesOnly;

  if (value > 0 && draws_values) {
    ClearCell(c, r);
    DrawBigDigit(c, r, value, DigitColour(Grid(c, r, kOriginLayer)));
  }
  if (value == 0 && style == Style::ValuesOnly) ClearCell(c, r);

  if (value == 0 && count == 0) {
    if (style == Style::CandidatesLabelDead) {
      LabelDeadCell(c, r);
    } else if (draws_values) {
      ClearCell(c, r);
      DrawFrame(c, r, 4);
    }
  }
  if (value == 0 && count > 0 && (style == Style::Everything || style > Style::ValuesOnly)) {
    DrawCandidates(c, r);
  }
  if (style == Style::CandidatesUnframe) DrawFrame(c, r, 24);
}

}  // namespace

void DrawGrid(int16_t col, int16_t row, int16_t mode) {
  const Style style = StyleOfMode(mode);
  SetTextColours(0, 14);
  if (mode <= 2) {
    DrawCell(col, row, style);
  } else {
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) DrawCell(c, r, style);
    }
  }
  SetTextColours(0);

  if ((style == Style::CandidatesUnframe || style == Style::CandidatesUnmessage) && !StepMessage.empty()) {
    StepMessage.clear();
    DrawFrame(0, 0, 23);
  }
  SetTextColours(0, 15);
  if (mode > 2 && mode != 8) ShowStatusLines(0);
}

void MarkCandidate(int16_t col, int16_t row, int16_t digit, int16_t style) {
  const int16_t colour = style == 1 ? 6 : style == 2 ? 1 : 14;
  const int m = (digit - 1) % 3;
  const int q = (digit - 1) / 3;
  const int x0 = GridLeft + FontWidth + CellWidth * (col - 1) + 2;
  const int y0 = GridTop + FontHeight + CellHeight * (row - 1) - 7;
  const int x1 = x0 + 2 * m * FontWidth;
  const int x2 = x1 + FontWidth + 5;
  const int y1 = y0 + q * FontHeight;
  const int y2 = y1 + FontHeight - 1;
  auto box = [colour](int a, int b, int c, int d) {
    DrawBox(static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c), static_cast<int16_t>(d),
            colour);
  };
  box(x1, y1, x2, y2);
  box(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
}

}  // namespace qorv
