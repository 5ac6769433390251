// The grid routines leave out painting that would change nothing (a cell, a
// frame or a clearing that already stands), and must leave the screen, the
// text record and the cursor exactly as painting in full does, whatever
// else has drawn over the grid in between.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/grid_memory.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

// What can be seen after a step: the picture, the text of the grid's rows
// and the cursor.
struct Seen {
  uint64_t hash = 0;
  std::string text;
  int cursor_row = 0;
  int cursor_column = 0;
  bool operator==(const Seen&) const = default;
};

Seen Look(bool with_text) {
  Seen seen{headless::ScreenHash(), {}, CursorRow(), CursorColumn()};
  for (int row = 1; row <= (with_text ? 43 : 0); ++row) {
    for (int column = 1; column <= kScreenWidth / FontCellWidth(); ++column) {
      const headless::TextCell cell = headless::CellAt(row, column);
      seen.text += cell.ch;
      seen.text += static_cast<char>('a' + cell.foreground);
      seen.text += static_cast<char>('a' + cell.background);
    }
  }
  return seen;
}

// One random sequence of grid drawing, changes to the grid and drawing by
// others over it; `in_full` makes every grid routine paint everything.
std::vector<Seen> RunSequence(unsigned seed, bool in_full) {
  headless::Start();
  CreateSharedData();
  ResetPuzzleState();
  ClearScreen(15);
  std::mt19937 random(seed);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<Seen> seen;
  for (int step = 0; step < 64; ++step) {
    if (in_full) grid_memory::ForgetAll();
    // A few cells in the middle, so that drawing often meets drawing.
    const auto c = static_cast<int16_t>(pick(4, 5));
    const auto r = static_cast<int16_t>(pick(4, 5));
    switch (pick(0, 16)) {
      case 0:
      case 1:
      case 2:
        DrawGrid(1, 1, static_cast<GridDraw>(std::array{3, 4, 5, 6, 7, 8, 8, 9}[static_cast<std::size_t>(pick(0, 7))]));
        break;
      case 14:
        DrawGrid(c, r, static_cast<GridDraw>(pick(1, 2)));
        break;
      case 15:
        DrawFrame(c, r, static_cast<Frame>(std::array{14, 22, 24}[static_cast<std::size_t>(pick(0, 2))]));
        break;
      case 3: {   // a value placed or taken away
        const int16_t value = static_cast<int16_t>(pick(0, 9));
        Grid.SetValue(c, r, value);
        Grid.SetOrigin(c, r, static_cast<int16_t>(pick(0, 3)));
        Grid.SetCount(c, r, static_cast<int16_t>(value > 0 ? 0 : pick(0, 9)));
        break;
      }
      case 4: {   // a candidate taken away or given back
        const int d = pick(1, 9);
        Grid.SetFlag(c, r, d, static_cast<int16_t>(1 - Grid(c, r, d)));
        break;
      }
      case 5: {
        static constexpr int16_t kCodes[] = {1, 4, 12, 14, 22, 23, 24};
        DrawFrame(c, r, static_cast<Frame>(kCodes[pick(0, 6)]));
        break;
      }
      case 6:
        DrawFrame(0, 0, static_cast<Frame>(std::array{1, 12, 23}[static_cast<std::size_t>(pick(0, 2))]));
        break;
      case 7:
        DrawFrame(1, 1, pick(0, 5) == 0 ? Frame::EmptyGridWithBar : Frame::EmptyGrid);
        break;
      case 8:
        MarkCandidate(c, r, static_cast<int16_t>(pick(1, 9)), static_cast<MarkStyle>(pick(1, 3)));
        break;
      case 9:
        DrawBigDigit(c, r, static_cast<int16_t>(pick(1, 9)), static_cast<int16_t>(pick(2, 4)));
        break;
      case 10: {  // others drawing over the grid
        const int x = pick(200, 360), y = pick(200, 360);
        FillBox(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + pick(0, 90)),
                static_cast<int16_t>(y + pick(0, 40)), static_cast<int16_t>(pick(0, 15)));
        break;
      }
      case 11:
        SetTextColours(static_cast<int16_t>(pick(0, 15)), static_cast<int16_t>(pick(0, 15)));
        MoveTextCursor(static_cast<int16_t>(pick(12, 24)), static_cast<int16_t>(pick(25, 45)));
        PutText(std::string(static_cast<std::size_t>(pick(1, 8)), static_cast<char>(pick('0', 'z'))));
        break;
      case 12:
        TestDigit = static_cast<int16_t>(pick(1, 9));
        TestCellName = std::string(1, static_cast<char>('A' + pick(0, 8))) + std::to_string(pick(1, 9));
        break;
      default:
        StepMessage = pick(0, 1) == 0 ? "" : "A step.";
        break;
    }
    seen.push_back(Look(step % 4 == 3));
  }
  return seen;
}

class GridMemoryTest : public HeadlessTest {};

// Each step run once leaving out what the memory allows, once painting in
// full; what can be seen must agree after every step.
void ExpectSameAsInFull(const std::vector<std::function<void()>>& steps) {
  std::vector<Seen> remembered;
  std::vector<Seen> in_full;
  for (const bool full : {false, true}) {
    headless::Start();
    CreateSharedData();
    ResetPuzzleState();
    ClearScreen(15);
    for (const auto& step : steps) {
      if (full) grid_memory::ForgetAll();
      step();
      (full ? in_full : remembered).push_back(Look(true));
    }
  }
  for (std::size_t step = 0; step < steps.size(); ++step) {
    EXPECT_TRUE(remembered[step] == in_full[step]) << "after step " << step;
  }
}

TEST_F(GridMemoryTest, WhatCoversALeftOutCellIsSeen) {
  const auto grid = [](int mode) { return [mode] { DrawGrid(1, 1, static_cast<GridDraw>(mode)); }; };
  const auto place = [](int16_t c, int16_t r, int16_t value) {
    return [=] {
      Grid.SetValue(c, r, value);
      Grid.SetCount(c, r, value > 0 ? 0 : 9);
    };
  };
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
  };
  const Case cases[] = {
      {"a digit drawn where a clearing was left out",
       {grid(8), [] { DrawFrame(5, 5, Frame::Erase); }, grid(8), [] { DrawBigDigit(5, 5, 3, 2); }, grid(8)}},
      {"a candidate marked in a cell drawn before", {grid(9), [] { MarkCandidate(5, 5, 3, MarkStyle::Amber); }, grid(9)}},
      {"text printed over a cell", {grid(9), [] {
         MoveTextCursor(19, 37);
         PutText("xyz");
       }, grid(9)}},
      {"a box drawn over a frame", {grid(9), [] { DrawFrame(1, 1, Frame::EraseAllFrames); }, [] { FillBox(300, 300, 302, 350, 4); },
                                    [] { DrawFrame(1, 1, Frame::EraseAllFrames); }}},
      {"frames erased after the empty grid and its labels",
       {[] { DrawFrame(1, 1, Frame::EmptyGrid); }, place(1, 4, 7), grid(9), [] { DrawFrame(1, 1, Frame::EraseAllFrames); }}},
      {"the panel under the step message", {[] { DrawFrame(0, 0, Frame::Blue); }, [] {
         MoveTextCursor(39, 43);
         PutText("A message.");
       }, [] { DrawFrame(0, 0, Frame::Blue); }, [] { DrawFrame(0, 0, Frame::ClearInside); }, [] { DrawFrame(0, 0, Frame::ClearInside); }}},
      {"a value placed, taken away and placed again",
       {place(5, 5, 6), grid(9), place(5, 5, 0), grid(9), place(5, 5, 6), grid(9), grid(9)}},
      {"a cell without candidates framed red again by another, then given them back",
       {[] { Grid.SetCount(5, 5, 0); }, grid(3), [] { DrawFrame(5, 5, Frame::Red); }, grid(3),
        [] { Grid.SetCount(5, 5, 9); }, grid(9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsInFull(c.steps);
  }
}

TEST_F(GridMemoryTest, LeavingOutPaintingShowsWhatPaintingInFullShows) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const std::vector<Seen> remembered = RunSequence(seed, false);
    const std::vector<Seen> in_full = RunSequence(seed, true);
    ASSERT_EQ(remembered.size(), in_full.size());
    for (std::size_t step = 0; step < remembered.size(); ++step) {
      ASSERT_TRUE(remembered[step] == in_full[step]) << "first difference after step " << step;
    }
  }
}

}  // namespace
}  // namespace qorv
