// Bringing the screen in line with Grid: large digits for values, blocks of
// small candidate digits for open cells, marks for cells without candidates,
// and the double box round one candidate being removed.
#include <array>
#include <optional>
#include <string>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/grid_memory.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// How a GridDrawMode draws each cell (the columns of the style table).
enum class Style : int8_t { Values = 0, Everything = 1, ValuesOnly = 3, Candidates = 4,
                            CandidatesLabelDead = 5, CandidatesUnframe = 6, CandidatesUnmessage = 7 };

// What each GridDrawMode draws: the cells, their style, and whether the
// candidate total is shown again afterwards.
struct DrawMode {
  GridDraw mode;
  bool one_cell;
  Style style;
  bool shows_total;
};

constexpr auto kDrawModes = std::to_array<DrawMode>({
    {GridDraw::Cell, true, Style::Everything, false},
    {GridDraw::CellChanged, true, Style::Everything, false},
    {GridDraw::Values, false, Style::Values, true},
    {GridDraw::CandidatesLabelDead, false, Style::CandidatesLabelDead, true},
    {GridDraw::CandidatesUnframe, false, Style::CandidatesUnframe, true},
    {GridDraw::CandidatesUnmessage, false, Style::CandidatesUnmessage, true},
    {GridDraw::Candidates, false, Style::Candidates, true},
    {GridDraw::ValuesOnly, false, Style::ValuesOnly, false},
    {GridDraw::Everything, false, Style::Everything, true},
});

// A mode outside the table draws values: one cell below the table's codes,
// all of them (and the total) above.
DrawMode DrawModeOf(GridDraw draw) {
  for (const DrawMode& mode : kDrawModes) {
    if (mode.mode == draw) return mode;
  }
  const bool below = draw < kDrawModes.front().mode;
  return {draw, below, Style::Values, !below};
}

int16_t DigitColour(int16_t origin) {
  if (origin == kOriginGiven) return palette::kGreen;
  if (origin == kOriginTried) return palette::kRed;
  return palette::kLightBlue;
}

void ClearCell(int16_t c, int16_t r) { DrawFrame(c, r, Frame::ClearInside); }

// "No soln / if d is / in E5": the tried digit that left this cell empty.
void LabelDeadCell(int16_t c, int16_t r) {
  DrawFrame(c, r, Frame::Blue);
  SetTextColours(palette::kBlue);
  grid_memory::MoveTo(4 * r - 1, 8 * c - 2);
  grid_memory::Text("No soln");
  grid_memory::MoveTo(4 * r, 8 * c - 2);
  grid_memory::Text("if");
  SetTextColours(palette::kRed);
  grid_memory::Text(FormatInteger(TestDigit) + " ");
  SetTextColours(palette::kBlue);
  grid_memory::Text("is");
  grid_memory::MoveTo(4 * r + 1, 8 * c - 2);
  grid_memory::Text(" in " + TestCellName + " ");
  SetTextColours(kTextColour);
}

void DrawCandidates(int16_t c, int16_t r) {
  ClearCell(c, r);
  for (int t = 0; t <= 2; ++t) {
    std::array<char, 7> line{' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (int k = 0; k < 3; ++k) {
      const int d = 3 * t + k + 1;
      if (Grid(c, r, d) == 1) line[static_cast<std::size_t>(1 + 2 * k)] = static_cast<char>('0' + d);
    }
    grid_memory::MoveTo(4 * r - 1 + t, 8 * c - 2);
    grid_memory::Text(std::string_view(line.data(), line.size()), true);
  }
}

// The parts of a cell's drawing, in the order DrawCell draws them.
enum Step : uint8_t {
  kDigit = 1,          // clearing, then the large digit
  kClearEmpty = 2,     // clearing a cell without a value
  kDeadLabel = 4,      // the frame and the "No soln" label of a cell left without candidates
  kDeadFrame = 8,      // clearing and the frame of such a cell
  kCandidates = 16,    // clearing and the small digits
  kUnframe = 32,       // the frame erased
  kDeadUnframe = 64,   // first of all, the red frame of a cell that had no candidates erased
};

// Everything the drawing of the cell in `style` depends on.
grid_memory::Look LookOf(int16_t c, int16_t r, Style style) {
  const int16_t value = Grid(c, r, kValueLayer);
  const int16_t count = Grid(c, r, kCountLayer);
  const bool draws_values = style <= Style::ValuesOnly;
  grid_memory::Look look;
  if (value > 0 && draws_values) {
    look.steps |= kDigit;
    look.value = value;
    look.colour = DigitColour(Grid(c, r, kOriginLayer));
  }
  if (value == 0 && style == Style::ValuesOnly) look.steps |= kClearEmpty;
  if (value == 0 && count == 0) {
    if (style == Style::CandidatesLabelDead) {
      look.steps |= kDeadLabel;
      look.test_digit = TestDigit;
      look.test_cell = TestCellName;
    } else if (draws_values) {
      look.steps |= kDeadFrame;
    }
  }
  if (value == 0 && count > 0 && (style == Style::Everything || style > Style::ValuesOnly)) {
    look.steps |= kCandidates;
    look.candidates = Grid.Candidates(c, r);
  }
  if (style == Style::CandidatesUnframe) look.steps |= kUnframe;
  // Its red frame said that the cell had no candidates; that is over.
  if ((value > 0 || count > 0) && grid_memory::SlotOf(c, r) && DeadCellFrames(c, r) != 0) look.steps |= kDeadUnframe;
  return look;
}

void DrawCell(int16_t c, int16_t r, const grid_memory::Look& look) {
  if (look.steps & kDeadUnframe) DrawFrame(c, r, Frame::Erase);
  if (look.steps & kDigit) {
    ClearCell(c, r);
    DrawBigDigit(c, r, look.value, look.colour);
  }
  if (look.steps & kClearEmpty) ClearCell(c, r);
  if (look.steps & kDeadLabel) LabelDeadCell(c, r);
  if (look.steps & kDeadFrame) {
    ClearCell(c, r);
    DrawFrame(c, r, Frame::Red);
  }
  if (look.steps & kCandidates) DrawCandidates(c, r);
  if (look.steps & kUnframe) DrawFrame(c, r, Frame::EraseInVariable);
}

// A cell that already shows what it would be drawn as is left alone.
void DrawCellOnce(int16_t c, int16_t r, Style style) {
  const grid_memory::Look look = LookOf(c, r, style);
  const std::optional<std::size_t> slot = grid_memory::SlotOf(c, r);
  if (look.steps == 0) return;
  if (!slot) {
    DrawCell(c, r, look);
    return;
  }
  if (!grid_memory::CellShows(*slot, look)) {
    grid_memory::CellPainting(*slot);
    DrawCell(c, r, look);
    grid_memory::CellPainted(*slot, look, (look.steps & (kDeadLabel | kCandidates)) != 0);
  }
  // Just painted or found standing, the red frame is now the cell's mark of
  // having no candidate.
  if (look.steps & kDeadFrame) DeadCellFrames.Write(c, r) = 1;
}

}  // namespace

void DrawGrid(int16_t col, int16_t row, GridDraw draw) {
  const DrawMode mode = DrawModeOf(draw);
  const Style style = mode.style;
  {
    const grid_memory::Session session;
    SetTextColours(kTextColour, kGroundColour);
    if (mode.one_cell) {
      DrawCellOnce(col, row, style);
    } else {
      for (int16_t r = 1; r <= 9; ++r) {
        for (int16_t c = 1; c <= 9; ++c) DrawCellOnce(c, r, style);
      }
    }
    SetTextColours(kTextColour);

    if ((style == Style::CandidatesUnframe || style == Style::CandidatesUnmessage) && !StepMessage.empty()) {
      StepMessage.clear();
      DrawFrame(0, 0, Frame::ClearInside);
    }
  }
  SetTextColours(kTextColour, kStatusGround);
  if (mode.shows_total) ShowStatusLines(StatusLinesMode::CandidateTotal);
}

void MarkCandidate(int16_t col, int16_t row, int16_t digit, MarkStyle style) {
  const int16_t colour = style == MarkStyle::Amber ? palette::kAmber : style == MarkStyle::Blue ? palette::kBlue : kGroundColour;
  const int m = (digit - 1) % 3;
  const int q = (digit - 1) / 3;
  const int x0 = GridLeft + FontWidth + CellWidth * (col - 1) + 2;
  const int y0 = GridTop + FontHeight + CellHeight * (row - 1) - 7;
  const int x1 = x0 + 2 * m * FontWidth;
  const int x2 = x1 + FontWidth + 5;
  const int y1 = y0 + q * FontHeight;
  const int y2 = y1 + FontHeight - 1;
  const grid_memory::Session session;
  auto box = [colour](int a, int b, int c, int d) { grid_memory::Outline({a, b, c, d}, colour); };
  box(x1, y1, x2, y2);
  box(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
}

}  // namespace qorv
