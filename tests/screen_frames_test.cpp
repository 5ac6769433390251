// The grid painter, cell drawing and candidate marks, checked on the pixels
// and text cells of the headless screen with the built-in 8 x 16 font.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

using headless::PixelAt;

struct Rect {
  int x1, y1, x2, y2;
};

std::vector<uint8_t> Capture(Rect r) {
  std::vector<uint8_t> pixels;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) pixels.push_back(PixelAt(x, y));
  }
  return pixels;
}

int CountColour(Rect r, uint8_t colour) {
  int count = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) count += PixelAt(x, y) == colour ? 1 : 0;
  }
  return count;
}

constexpr Rect kWholeGrid{30, 18, 620, 640};
constexpr Rect kScreen{0, 0, 819, 699};

class ScreenFramesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetPuzzleState();   // the built-in font: grid at (36, 22), cells 64 x 64
    ClearScreen(15);
  }
};

TEST_F(ScreenFramesTest, GeometryFollowsTheBuiltInFont) {
  EXPECT_EQ(GridLeft, 36);
  EXPECT_EQ(GridTop, 22);
  EXPECT_EQ(CellWidth, 64);
  EXPECT_EQ(CellHeight, 64);
}

TEST_F(ScreenFramesTest, EmptyGridHasItsGroundLinesLabelsAndPromptBar) {
  DrawFrame(1, 1, Frame::EmptyGridWithBar);
  // Ground 36..612 x 22..598; the outer box lines reach 613 and 599.
  EXPECT_EQ(PixelAt(50, 50), 14);
  EXPECT_EQ(PixelAt(611, 597), 14);
  EXPECT_EQ(PixelAt(36, 300), 0);
  EXPECT_EQ(PixelAt(613, 300), 0);
  EXPECT_EQ(PixelAt(614, 300), 15);
  EXPECT_EQ(PixelAt(300, 22), 0);
  EXPECT_EQ(PixelAt(300, 599), 0);
  EXPECT_EQ(PixelAt(300, 600), 15);
  EXPECT_EQ(PixelAt(35, 300), 15);
  EXPECT_EQ(PixelAt(300, 21), 15);
  // Thin lines two pixels wide between cells, thick ones between boxes.
  EXPECT_EQ(PixelAt(100, 300), 7);
  EXPECT_EQ(PixelAt(101, 300), 7);
  EXPECT_EQ(PixelAt(102, 300), 14);
  EXPECT_EQ(PixelAt(99, 300), 14);
  EXPECT_EQ(PixelAt(300, 86), 7);
  EXPECT_EQ(PixelAt(300, 87), 7);
  EXPECT_EQ(PixelAt(228, 300), 0);
  EXPECT_EQ(PixelAt(229, 300), 0);
  EXPECT_EQ(PixelAt(300, 214), 0);
  EXPECT_EQ(PixelAt(300, 215), 0);
  EXPECT_EQ(PixelAt(420, 406), 0);
  // The bar behind rows 42 and 43, outlined in grey.
  EXPECT_EQ(PixelAt(4, 648), 8);
  EXPECT_EQ(PixelAt(653, 694), 8);
  EXPECT_EQ(PixelAt(300, 670), 14);
  EXPECT_EQ(PixelAt(654, 670), 15);
  // Column letters on row 1 at columns 9, 17, ... 73; row numbers in column 4.
  for (int o = 0; o <= 8; ++o) {
    const auto cell = headless::CellAt(1, 8 * o + 9);
    EXPECT_EQ(cell.ch, 'A' + o);
    EXPECT_EQ(cell.foreground, 8);
    EXPECT_EQ(headless::TextAt(4 * (o + 1), 3, 3), " " + std::to_string(o + 1) + " ");
    EXPECT_EQ(headless::CellAt(4 * (o + 1), 4).foreground, 8);
  }
}

TEST_F(ScreenFramesTest, CellFrameIsFourBarsInsideTheCell) {
  DrawFrame(1, 1, Frame::EmptyGrid);
  DrawFrame(1, 1, Frame::Blue);
  // Cell A1's frame covers x 39..98 and y 25..84, bars four pixels thick.
  EXPECT_EQ(PixelAt(39, 25), 1);
  EXPECT_EQ(PixelAt(42, 60), 1);
  EXPECT_EQ(PixelAt(43, 60), 14);
  EXPECT_EQ(PixelAt(95, 60), 1);
  EXPECT_EQ(PixelAt(98, 60), 1);
  EXPECT_EQ(PixelAt(94, 60), 14);
  EXPECT_EQ(PixelAt(60, 28), 1);
  EXPECT_EQ(PixelAt(60, 29), 14);
  EXPECT_EQ(PixelAt(60, 81), 1);
  EXPECT_EQ(PixelAt(60, 84), 1);
  EXPECT_EQ(PixelAt(60, 80), 14);
  EXPECT_EQ(PixelAt(37, 30), 0);    // the box lines stay
  EXPECT_EQ(PixelAt(38, 30), 14);
  EXPECT_EQ(PixelAt(60, 23), 0);
  EXPECT_EQ(PixelAt(60, 24), 14);
  EXPECT_EQ(PixelAt(99, 60), 14);
  EXPECT_EQ(PixelAt(60, 85), 14);
  EXPECT_EQ(CountColour({36, 22, 101, 87}, 1), 894);
}

TEST_F(ScreenFramesTest, PanelFrameAndPanelClearing) {
  DrawFrame(0, 0, Frame::Red);
  EXPECT_EQ(PixelAt(329, 601), 4);
  EXPECT_EQ(PixelAt(629, 610), 4);
  EXPECT_EQ(PixelAt(500, 629), 4);
  EXPECT_EQ(PixelAt(328, 610), 15);
  EXPECT_EQ(PixelAt(630, 610), 15);
  EXPECT_EQ(PixelAt(500, 600), 15);
  EXPECT_EQ(PixelAt(500, 630), 15);
  EXPECT_EQ(PixelAt(500, 615), 15);
  EXPECT_EQ(CountColour({320, 590, 640, 640}, 4), CountColour({329, 601, 629, 629}, 4));

  FillBox(340, 610, 400, 620, 3);   // stands for the message text
  DrawFrame(0, 0, Frame::ClearInside);
  EXPECT_EQ(CountColour({320, 590, 640, 640}, 15), 321 * 51);
}

// A step message cleared with its panel leaves nothing in the text record
// either, so a shorter message after it reads as itself alone.
TEST_F(ScreenFramesTest, ClearedPanelLeavesNoTextBehind) {
  SetTextColours(0, 15);
  MoveTextCursor(39, 43);
  PutText("2 only appears once in row 1, left.");
  DrawFrame(0, 0, Frame::Blue);
  DrawFrame(0, 0, Frame::ClearInside);
  EXPECT_EQ(headless::TextAt(39, 42, 37), std::string(37, ' '));
  MoveTextCursor(39, 43);
  PutText("2 only appears once in row 1");
  EXPECT_EQ(headless::TextAt(39, 43, 36), "2 only appears once in row 1        ");
}

TEST_F(ScreenFramesTest, ErasingFramesRestoresTheEmptyGrid) {
  DrawFrame(1, 1, Frame::EmptyGrid);
  // The row labels' trailing blank reaches two pixels into column A's ground
  // under the frames' left bars; erasing the frames once makes that ground.
  DrawFrame(1, 1, Frame::EraseAllFrames);
  const auto empty = Capture(kWholeGrid);

  DrawFrame(1, 1, Frame::Orange);
  Frame code = Frame::EraseInVariable;
  DrawFrame(1, 1, code);
  EXPECT_EQ(CodeOf(code), 14);
  EXPECT_EQ(Capture(kWholeGrid), empty);

  DrawFrame(2, 3, Frame::Blue);
  DrawFrame(9, 9, Frame::Red);
  DrawFrame(5, 5, Frame::Orange);
  DrawFrame(5, 5, Frame::Blue);   // the last colour wins
  EXPECT_EQ(PixelAt(36 + 4 * 64 + 3, 22 + 4 * 64 + 10), 1);
  DrawFrame(1, 1, Frame::EraseAllFrames);
  EXPECT_EQ(Capture(kWholeGrid), empty);
}

TEST_F(ScreenFramesTest, ClearingACellKeepsTheFramesTopAndBottomBars) {
  DrawFrame(1, 1, Frame::EmptyGrid);
  DrawFrame(3, 5, Frame::Blue);
  FillBox(190, 300, 200, 320, 3);   // stands for a large digit
  DrawFrame(3, 5, Frame::ClearInside);
  // C5's box is (166, 280) to (225, 339); cleared x 169..224, y 285..336.
  EXPECT_EQ(PixelAt(195, 310), 14);
  EXPECT_EQ(PixelAt(167, 310), 1);
  EXPECT_EQ(PixelAt(168, 310), 1);
  EXPECT_EQ(PixelAt(169, 310), 14);
  EXPECT_EQ(PixelAt(224, 310), 14);
  EXPECT_EQ(PixelAt(225, 310), 1);
  EXPECT_EQ(PixelAt(200, 284), 1);
  EXPECT_EQ(PixelAt(200, 285), 14);
  EXPECT_EQ(PixelAt(200, 337), 1);
  EXPECT_EQ(CountColour({166, 280, 229, 343}, 3), 0);
}

TEST_F(ScreenFramesTest, CodesOutsideTheTableDrawNothingAndLeaveForegroundBlack) {
  DrawFrame(1, 1, Frame::EmptyGrid);
  const auto before = Capture(kScreen);
  for (int code : {16, 17, 18, 19, 25, 30, 99, -1}) {
    SetTextColours(5, 15);
    DrawFrame(1, 1, static_cast<Frame>(code));
    DrawFrame(0, 0, static_cast<Frame>(code));
    MoveTextCursor(30, 90);
    PutText("z");
    EXPECT_EQ(headless::CellAt(30, 90).foreground, 0) << code;
  }
  MoveTextCursor(30, 90);
  SetTextColours(15, 15);
  PutText(" ");
  EXPECT_EQ(Capture(kScreen), before);
}

// ---- DrawGrid and MarkCandidate ------------------------------------------

void SetCell(int16_t c, int16_t r, int16_t value, int16_t origin) {
  for (int d = 1; d <= 9; ++d) Grid.SetFlag(c, r, d, 0);
  Grid.SetValue(c, r, value);
  Grid.SetCount(c, r, 0);
  Grid.SetOrigin(c, r, origin);
}

void SetCandidates(int16_t c, int16_t r, std::initializer_list<int> digits) {
  for (int d = 1; d <= 9; ++d) Grid.SetFlag(c, r, d, 0);
  for (int d : digits) Grid.SetFlag(c, r, d, 1);
  Grid.SetValue(c, r, 0);
  Grid.SetCount(c, r, static_cast<int16_t>(digits.size()));
}

// A pixel inside the stem of a large 1 in cell (c, r).
int StemX(int c) { return 36 + (c - 1) * 64 + 23 + 12; }
int StemY(int r) { return 22 + (r - 1) * 64 + 11 + 20; }
// A pixel of a cell's frame (its top bar, which neither clearing nor the
// candidate text touches).
int FrameX(int c) { return 36 + (c - 1) * 64 + 12; }
int FrameY(int r) { return 22 + (r - 1) * 64 + 5; }

class ScreenCellsTest : public ScreenFramesTest {
 protected:
  void SetUp() override {
    ScreenFramesTest::SetUp();
    LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
    DrawFrame(1, 1, Frame::EmptyGridWithBar);
    SetCell(1, 1, 1, kOriginGiven);
    SetCell(2, 1, 1, kOriginPlaced);
    SetCell(3, 1, 1, kOriginTried);
    SetCandidates(4, 1, {1, 5, 9});
    SetCell(5, 1, 0, kOriginOpen);   // no value and no candidates
    CandidateTotal = 321;
  }
};

TEST_F(ScreenCellsTest, ModeNineDrawsValuesCandidatesAndDeadCells) {
  DrawGrid(1, 1, GridDraw::Everything);
  EXPECT_EQ(PixelAt(StemX(1), StemY(1)), 2);   // given
  EXPECT_EQ(PixelAt(StemX(2), StemY(1)), 3);   // placed by the solver
  EXPECT_EQ(PixelAt(StemX(3), StemY(1)), 4);   // being tried
  // Candidates 1, 5 and 9 in D1: text rows 3..5 from column 30.
  EXPECT_EQ(headless::TextAt(3, 30, 7), " 1     ");
  EXPECT_EQ(headless::TextAt(4, 30, 7), "   5   ");
  EXPECT_EQ(headless::TextAt(5, 30, 7), "     9 ");
  EXPECT_EQ(headless::CellAt(4, 33).foreground, 0);
  EXPECT_EQ(headless::CellAt(4, 33).background, 14);
  EXPECT_EQ(PixelAt(FrameX(5), FrameY(1)), 4);   // dead cell framed red
  // Every other cell shows nine candidates.
  EXPECT_EQ(headless::TextAt(37, 62, 7), " 7 8 9 ");
  // The candidate total is refreshed.
  EXPECT_EQ(headless::TextAt(40, 25, 15), "Possibles: 321 ");
}

TEST_F(ScreenCellsTest, ModeEightShowsValuesOnlyAndLeavesTheStatusLines) {
  DrawGrid(1, 1, GridDraw::Everything);
  ClearMessage(Clear::Row40);
  DrawGrid(1, 1, GridDraw::ValuesOnly);
  EXPECT_EQ(PixelAt(StemX(1), StemY(1)), 2);
  EXPECT_EQ(CountColour({36 + 3 * 64 + 5, 22 + 5, 36 + 4 * 64 - 5, 22 + 64 - 5}, 0), 0);  // D1 blank
  EXPECT_EQ(PixelAt(FrameX(5), FrameY(1)), 4);
  EXPECT_EQ(headless::TextAt(40, 25, 15), std::string(15, ' '));
}

TEST_F(ScreenCellsTest, DeadCellIsFramedRedOneByOneAndLabelledInModeFour) {
  TestDigit = 5;
  TestCellName = "E5";
  DrawGrid(5, 1, GridDraw::CellChanged);
  EXPECT_EQ(PixelAt(FrameX(5), FrameY(1)), 4);
  EXPECT_EQ(headless::TextAt(3, 38, 7), "       ");

  DrawGrid(1, 1, GridDraw::CandidatesLabelDead);
  EXPECT_EQ(PixelAt(FrameX(5), FrameY(1)), 1);
  EXPECT_EQ(headless::TextAt(3, 38, 7), "No soln");
  EXPECT_EQ(headless::TextAt(4, 38, 7), "if 5 is");
  EXPECT_EQ(headless::TextAt(5, 38, 7), " in E5 ");
  EXPECT_EQ(headless::CellAt(3, 38).foreground, 1);
  EXPECT_EQ(headless::CellAt(4, 38).foreground, 1);
  EXPECT_EQ(headless::CellAt(4, 40).foreground, 4);
  EXPECT_EQ(headless::CellAt(4, 42).foreground, 4);
  EXPECT_EQ(headless::CellAt(4, 43).foreground, 1);
  // CandidatesLabelDead leaves the large digits as they were: not drawn here.
  EXPECT_EQ(PixelAt(StemX(1), StemY(1)), 14);
}

// E1, without a value or a candidate, wears the red frame of such a cell.
// Whatever happens to it and to its frame, every drawing after shows the
// frame that belongs to it: none once it holds a value or a candidate, the
// frame painted over the red one (the editor's cursor) while that stands,
// and the red one, drawn again, while it still has neither.
TEST_F(ScreenCellsTest, ACellOnceFramedRedShowsTheFrameThatBelongsToItAtEachDrawing) {
  struct Case {
    const char* name;
    std::function<void()> change;
    int colour;   // of E1's frame after the drawings
  };
  const Case cases[] = {
      {"a value", [] { SetCell(5, 1, 7, kOriginPlaced); }, 14},
      {"a given", [] { SetCell(5, 1, 7, kOriginGiven); }, 14},
      {"a candidate", [] { SetCandidates(5, 1, {7}); }, 14},
      {"the editor's cursor over it, then a value",
       [] {
         DrawFrame(5, 1, Frame::Orange);
         SetCell(5, 1, 7, kOriginGiven);
       },
       12},
      {"the editor's cursor over it, then a candidate",
       [] {
         DrawFrame(5, 1, Frame::Orange);
         SetCandidates(5, 1, {7});
       },
       12},
      {"a step's frame over it, no change", [] { DrawFrame(5, 1, Frame::Blue); }, 4},
      {"the cursor over it and gone, no change",
       [] {
         DrawFrame(5, 1, Frame::Orange);
         DrawFrame(5, 1, Frame::Erase);
       },
       4},
  };
  for (const GridDraw drawing : {GridDraw::Cell, GridDraw::Values, GridDraw::ValuesOnly, GridDraw::Everything}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", drawing " + std::to_string(CodeOf(drawing)));
      DrawFrame(1, 1, Frame::EmptyGridWithBar);
      SetCell(5, 1, 0, kOriginOpen);
      DrawGrid(1, 1, GridDraw::Everything);
      ASSERT_EQ(PixelAt(FrameX(5), FrameY(1)), 4);
      c.change();
      for (int again = 0; again < 2; ++again) {
        DrawGrid(drawing == GridDraw::Cell ? 5 : 1, 1, drawing);
        EXPECT_EQ(PixelAt(FrameX(5), FrameY(1)), c.colour) << "drawing " << again + 1;
      }
    }
  }
}

TEST_F(ScreenCellsTest, ModeFiveRemovesFramesAndTheStepMessageModeSevenKeepsThem) {
  DrawGrid(1, 1, GridDraw::Everything);
  DrawFrame(7, 7, Frame::Orange);
  StepMessage = "Hidden single";
  MoveTextCursor(39, 43);
  PutText(StepMessage);
  DrawFrame(0, 0, Frame::Blue);

  DrawGrid(1, 1, GridDraw::Candidates);
  EXPECT_EQ(PixelAt(FrameX(7), FrameY(7)), 12);
  EXPECT_EQ(StepMessage, "Hidden single");
  EXPECT_EQ(PixelAt(330, 610), 1);

  DrawGrid(1, 1, GridDraw::CandidatesUnframe);
  EXPECT_EQ(PixelAt(FrameX(7), FrameY(7)), 14);
  EXPECT_EQ(StepMessage, "");
  EXPECT_EQ(PixelAt(330, 610), 15);
  EXPECT_EQ(CountColour({36, 22, 613, 599}, 12), 0);
  EXPECT_EQ(CountColour({36, 22, 613, 599}, 1), 0);   // the dead cell is not framed in style 6
}

TEST_F(ScreenCellsTest, ModesOutsideTheTableDrawValuesOnly) {
  DrawGrid(1, 1, static_cast<GridDraw>(0));     // one cell, values
  EXPECT_EQ(PixelAt(StemX(1), StemY(1)), 2);
  EXPECT_EQ(PixelAt(StemX(2), StemY(1)), 14);
  DrawGrid(1, 1, static_cast<GridDraw>(12));    // all cells, values; open cells with candidates untouched
  EXPECT_EQ(PixelAt(StemX(2), StemY(1)), 3);
  EXPECT_EQ(headless::TextAt(4, 30, 7), "       ");
}

TEST_F(ScreenCellsTest, MarkCandidateBoxesSurroundTheDigit) {
  DrawGrid(1, 1, GridDraw::Everything);
  SetCandidates(1, 1, {5});
  DrawGrid(1, 1, GridDraw::Cell);
  const Rect digit{64, 48, 71, 61};   // the boxes' bottom lines cross rows 62 and 63
  const auto digit_pixels = Capture(digit);
  const auto before = Capture({40, 30, 95, 80});

  MarkCandidate(1, 1, 5, MarkStyle::Amber);
  // Inner box (62, 47)-(75, 62), outer box (61, 46)-(76, 63), amber.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{62, 47}, {75, 62}, {62, 55}, {70, 47}, {61, 46}, {76, 63}, {61, 55}, {76, 50}}) {
    EXPECT_EQ(PixelAt(x, y), 6) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(60, 55), 14);
  EXPECT_EQ(PixelAt(77, 55), 14);
  EXPECT_EQ(CountColour({40, 30, 95, 80}, 6), 2 * (14 + 16) - 4 + 2 * (16 + 18) - 4);
  EXPECT_EQ(Capture(digit), digit_pixels);

  MarkCandidate(1, 1, 5, MarkStyle::Blue);
  EXPECT_EQ(PixelAt(61, 46), 1);
  MarkCandidate(1, 1, 5, MarkStyle::Erase);
  EXPECT_EQ(Capture({40, 30, 95, 80}), before);

  // Digit 9 of I9: the bottom right corner of the block.
  MarkCandidate(9, 9, 9, MarkStyle::Amber);
  const int x1 = 36 + 8 + 8 * 64 + 2 + 32;
  const int y1 = 22 + 16 + 8 * 64 - 7 + 32;
  EXPECT_EQ(PixelAt(x1, y1), 6);
  EXPECT_EQ(PixelAt(x1 + 13, y1 + 15), 6);
  EXPECT_EQ(PixelAt(x1 + 14, y1 + 16), 6);
}

}  // namespace
}  // namespace qorv
