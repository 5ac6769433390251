// One whole solving screen rendered headless and compared with the committed
// reference picture tests/golden/solving_screen.png. After an intended change
// of the drawing, run this test with QORV_UPDATE_GOLDEN=1 to write a new
// reference, look at it, and commit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "golden/png_compare.h"
#include "golden/screen_palette.h"
#include "model/state.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

void Place(int16_t c, int16_t r, int16_t digit, int16_t origin) {
  for (int d = 1; d <= 9; ++d) Grid.SetFlag(c, r, d, 0);
  Grid.SetValue(c, r, digit);
  Grid.SetCount(c, r, 0);
  Grid.SetOrigin(c, r, origin);
  ++FilledCount;
}

// A screen in the middle of a solve: givens, solved and tried digits,
// candidate blocks, a dead cell, frames, a marked candidate, the step message
// and the status and instruction rows. `at_the_wait` runs while the step
// waits for its key.
void RenderSolvingScreen(const std::function<void()>& at_the_wait = [] {}) {
  testing_palette::SetProgramPalette();
  ResetPuzzleState();
  LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  TrialLevelNames = "Eleven  Twelve  ThirteenFourteen";
  ClearScreen(15);
  SetTextColours(0, 15);   // as every routine leaves them
  DrawFrame(1, 1, Frame::EmptyGridWithBar);

  for (int16_t c = 1; c <= 9; ++c) {
    Place(c, 1, c, kOriginGiven);
    Place(c, 5, static_cast<int16_t>((c + 2) % 9 + 1), kOriginPlaced);
    Place(c, 9, static_cast<int16_t>((c + 5) % 9 + 1), kOriginTried);
  }
  // Open cells: candidates thinned out in a pattern, one cell left without any.
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      if (Grid(c, r, kValueLayer) != 0) continue;
      int16_t count = 0;
      for (int16_t d = 1; d <= 9; ++d) {
        Grid.SetFlag(c, r, d, static_cast<int16_t>((c * 3 + r * 5 + d * 7) % 4 != 0 ? 1 : 0));
        count = static_cast<int16_t>(count + Grid(c, r, d));
      }
      Grid.SetCount(c, r, count);
    }
  }
  for (int16_t d = 1; d <= 9; ++d) Grid.SetFlag(8, 7, d, 0);
  Grid.SetCount(8, 7, 0);
  CandidateTotal = 0;
  for (int16_t r = 1; r <= 9; ++r)
    for (int16_t c = 1; c <= 9; ++c) CandidateTotal = static_cast<int16_t>(CandidateTotal + Grid(c, r, kCountLayer));

  SolveLevel = Level::Three;
  IterateLevel = Method::LockedDigits;
  PauseSetting = Pause::InIteration;
  DrawGrid(1, 1, GridDraw::Everything);

  DrawFrame(2, 3, Frame::Blue);
  DrawFrame(6, 3, Frame::Blue);
  for (int16_t d = 1; d <= 9; ++d) {
    if (Grid(4, 2, d) == 1) {
      MarkCandidate(4, 2, d, MarkStyle::Amber);
      break;
    }
  }
  StepCells.Write(0, 0) = 2;
  StepCells.Write(1, 1) = 4;
  StepCells.Write(1, 2) = 2;
  StepCells.Write(2, 1) = 4;
  StepCells.Write(2, 2) = 6;
  StepMessage = "Hidden pair 2 7 in Column D";
  headless::SetResponder([&at_the_wait] {
    at_the_wait();
    return std::string("a");
  });
  ShowStep(StepMode::OrangeWait);
}

TEST_F(HeadlessTest, SolvingScreenMatchesTheReferencePicture) {
  RenderSolvingScreen();
  const std::string reference = std::string(QORV_SOURCE_DIR) + "/tests/golden/solving_screen.png";
  // Kept in the build folder for a look when it differs.
  const std::filesystem::path output = platform::ExecutableFolder() / "test-output";
  std::filesystem::create_directories(output);
  const std::string rendered = (output / "solving_screen.png").string();
  headless::WritePng(rendered);

  if (std::getenv("QORV_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(rendered, reference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "reference picture rewritten: " << reference;
  }
  const auto expected = golden::ReadPng(reference);
  ASSERT_TRUE(expected.has_value()) << "no reference picture at " << reference
                                    << " (write one with QORV_UPDATE_GOLDEN=1)";
  const auto actual = golden::ReadPng(rendered);
  ASSERT_TRUE(actual.has_value());
  EXPECT_EQ(golden::CountDifferentPixels(*actual, *expected), 0)
      << "the screen differs from " << reference << "; see " << rendered;
}

// What the layout fixes on that screen, checked one by one (the picture only
// says that nothing changed). The built-in 8 x 16 font gives the grid at
// (36, 22) with cells of 64 x 64.
struct PixelCheck {
  const char* what;
  int x, y;
  int colour;
};

// Pixels of the frame of cell (c, r) in `colour`: one point on each bar, and
// one just inside it that the frame leaves alone.
std::vector<PixelCheck> FrameChecks(const char* what, int c, int r, int colour, int inside) {
  const int x1 = 36 + 64 * (c - 1) + 2;
  const int y1 = 22 + 64 * (r - 1) + 2;
  const int x2 = x1 + 59;
  const int y2 = y1 + 59;
  return {{what, x1 + 1, y1 + 30, colour}, {what, x1 + 4, y1 + 30, colour}, {what, x2 - 2, y1 + 30, colour},
          {what, x2 + 1, y1 + 30, colour}, {what, x1 + 30, y1 + 1, colour},  {what, x1 + 30, y1 + 4, colour},
          {what, x1 + 30, y2 - 2, colour}, {what, x1 + 30, y2 + 1, colour},  {what, x1 + 5, y1 + 30, inside},
          {what, x1 + 30, y1 + 5, inside}};
}

// A point in the body of a large 1 drawn in cell (c, r), and one beside its stem.
std::vector<PixelCheck> DigitOneChecks(const char* what, int c, int r, int colour) {
  const int x = 36 + 64 * (c - 1) + 23;
  const int y = 22 + 64 * (r - 1) + 11;
  return {{what, x + 12, y + 17, colour}, {what, x + 3, y + 17, 14}};
}

struct TextCheck {
  const char* what;
  int row, column;
  std::string text;
  int foreground, background;
};

void ExpectText(const TextCheck& check) {
  SCOPED_TRACE(check.what);
  EXPECT_EQ(headless::TextAt(check.row, check.column, static_cast<int>(check.text.size())), check.text);
  for (std::size_t i = 0; i < check.text.size(); ++i) {
    const headless::TextCell cell = headless::CellAt(check.row, check.column + static_cast<int>(i));
    EXPECT_EQ(cell.foreground, check.foreground) << "column " << check.column + i;
    EXPECT_EQ(cell.background, check.background) << "column " << check.column + i;
  }
}

TEST_F(HeadlessTest, SolvingScreenShowsWhatTheLayoutFixes) {
  bool waited = false;
  RenderSolvingScreen([&waited] {
    waited = true;
    // The step's prompt, which the key takes away again.
    ExpectText({"the step's prompt", 43, 46, "Press a key", 1, 14});
    ExpectText({"the step's prompt", 43, 57, " to continue...", 0, 14});
  });
  ASSERT_TRUE(waited) << "the step did not wait for a key";
  ASSERT_EQ(GridLeft, 36);
  ASSERT_EQ(GridTop, 22);
  ASSERT_EQ(CellWidth, 64);
  ASSERT_EQ(CellHeight, 64);

  std::vector<PixelCheck> pixels = {
      {"grid ground in an open cell", 60, 94, 14},
      {"thin line between columns A and B", 100, 120, 7},
      {"thin line between columns A and B", 101, 120, 7},
      {"thin line between rows 1 and 2", 60, 86, 7},
      {"thin line between rows 1 and 2", 60, 87, 7},
      {"outer box line, left", 36, 300, 0},
      {"outer box line, left", 37, 300, 0},
      {"box line between columns C and D", 228, 120, 0},
      {"box line between columns C and D", 229, 120, 0},
      {"box line between rows 3 and 4", 60, 214, 0},
      {"outer box line, right", 613, 300, 0},
      {"outer box line, bottom", 300, 599, 0},
      {"outside the grid", 620, 300, 15},
      {"marked candidate 1 of D2, inner box", 238, 100, 6},
      {"marked candidate 1 of D2, outer box", 237, 100, 6},
      {"marked candidate 1 of D2, inner box right", 251, 100, 6},
      {"message panel frame, left", 329, 615, 1},
      {"message panel frame, left", 332, 615, 1},
      {"left of the message panel", 328, 615, 15},
      {"message panel frame, right", 626, 615, 1},
      {"message panel frame, right", 629, 615, 1},
      {"right of the message panel", 630, 615, 15},
      {"message panel frame, top", 450, 601, 1},
      {"message panel frame, top", 450, 604, 1},
      {"above the message panel", 450, 600, 15},
      {"message panel frame, bottom", 450, 626, 1},
      {"message panel frame, bottom", 450, 629, 1},
      {"below the message panel", 450, 630, 15},
      {"message panel inside the frame", 334, 615, 15},
      {"message panel above its text", 450, 606, 15},
      {"prompt bar outline, left", 4, 670, 8},
      {"prompt bar outline, right", 653, 670, 8},
      {"prompt bar outline, top", 300, 648, 8},
      {"prompt bar outline, bottom", 300, 694, 8},
      {"prompt bar ground below row 43", 300, 690, 14},
      {"status rows' ground", 700, 630, 15},
  };
  for (const auto& part : {FrameChecks("blue pattern frame around B3", 2, 3, 1, 14),
                           FrameChecks("blue pattern frame around F3", 6, 3, 1, 14),
                           FrameChecks("orange step frame around D2", 4, 2, 12, 14),
                           FrameChecks("orange step frame around D6", 4, 6, 12, 14),
                           FrameChecks("red frame around the dead cell H7", 8, 7, 4, 14),
                           FrameChecks("no frame around C2", 3, 2, 14, 14),
                           DigitOneChecks("given 1 in A1", 1, 1, 2),
                           DigitOneChecks("placed 1 in G5", 7, 5, 3),
                           DigitOneChecks("tried 1 in D9", 4, 9, 4)}) {
    pixels.insert(pixels.end(), part.begin(), part.end());
  }
  for (const PixelCheck& check : pixels) {
    EXPECT_EQ(headless::PixelAt(check.x, check.y), check.colour)
        << check.what << " at (" << check.x << ", " << check.y << ")";
  }

  const TextCheck texts[] = {
      {"column letter A", 1, 9, "A", 8, 15},
      {"column letter I", 1, 73, "I", 8, 15},
      {"row number 1", 4, 4, "1", 8, 15},
      {"row number 9", 36, 4, "9", 8, 15},
      {"candidates of A2", 7, 6, "   2 3 ", 0, 14},
      {"the step message in its panel", 39, 43, "Hidden pair 2 7 in Column D", 0, 15},
      {"solve level", 39, 2, "Solve Level: ", 1, 15},
      {"solve level", 39, 15, "Three", 4, 15},
      {"method running", 39, 21, "Iterate Level: ", 1, 15},
      {"method running", 39, 36, "One  ", 4, 15},
      {"candidates left", 40, 25, "Possibles: 357 ", 8, 15},
      {"options", 42, 2, "Options: ", 1, 14},
      {"options", 42, 11, "P", 1, 14},
      {"options", 42, 12, " to reset 'Pause', ", 0, 14},
      {"options", 42, 31, "Q", 1, 14},
      {"options", 42, 32, " to Quit", 0, 14},
      {"row 43 after the key", 43, 42, std::string(40, ' '), 0, 14},
  };
  for (const TextCheck& check : texts) ExpectText(check);
}

}  // namespace
}  // namespace qorv
