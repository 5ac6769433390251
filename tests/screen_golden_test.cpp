// One whole solving screen rendered headless and compared with the committed
// reference picture tests/golden/solving_screen.png. After an intended change
// of the drawing, run this test with QORV_UPDATE_GOLDEN=1 to write a new
// reference, look at it, and commit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "golden/png_compare.h"
#include "golden/screen_palette.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace qorv {
namespace {

void Place(int16_t c, int16_t r, int16_t digit, int16_t origin) {
  for (int d = 1; d <= 9; ++d) Grid(c, r, d) = 0;
  Grid(c, r, kValueLayer) = digit;
  Grid(c, r, kCountLayer) = 0;
  Grid(c, r, kOriginLayer) = origin;
  ++FilledCount;
}

// A screen in the middle of a solve: givens, solved and tried digits,
// candidate blocks, a dead cell, frames, a marked candidate, the step message
// and the status and instruction rows.
void RenderSolvingScreen() {
  testing_palette::SetProgramPalette();
  ResetPuzzleState();
  LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  TrialLevelNames = "Eleven  Twelve  ThirteenFourteen";
  ClearScreen(15);
  SetTextColours(0, 15);   // as every routine leaves them
  DrawFrame(1, 1, 20);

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
        Grid(c, r, d) = static_cast<int16_t>((c * 3 + r * 5 + d * 7) % 4 != 0 ? 1 : 0);
        count = static_cast<int16_t>(count + Grid(c, r, d));
      }
      Grid(c, r, kCountLayer) = count;
    }
  }
  for (int16_t d = 1; d <= 9; ++d) Grid(8, 7, d) = 0;
  Grid(8, 7, kCountLayer) = 0;
  CandidateTotal = 0;
  for (int16_t r = 1; r <= 9; ++r)
    for (int16_t c = 1; c <= 9; ++c) CandidateTotal = static_cast<int16_t>(CandidateTotal + Grid(c, r, kCountLayer));

  SolveLevel = 3;
  IterateLevel = 1;
  PauseSetting = 0;
  DrawGrid(1, 1, 9);

  DrawFrame(2, 3, 1);
  DrawFrame(6, 3, 1);
  for (int16_t d = 1; d <= 9; ++d) {
    if (Grid(4, 2, d) == 1) {
      MarkCandidate(4, 2, d, 1);
      break;
    }
  }
  StepCells(0, 0) = 2;
  StepCells(1, 1) = 4;
  StepCells(1, 2) = 2;
  StepCells(2, 1) = 4;
  StepCells(2, 2) = 6;
  StepMessage = "Hidden pair 2 7 in Column D";
  headless::SetResponder([] { return std::string("a"); });
  ShowStep(5);
}

TEST_F(HeadlessTest, SolvingScreenMatchesTheReferencePicture) {
  RenderSolvingScreen();
  const std::string reference = std::string(QORV_SOURCE_DIR) + "/tests/golden/solving_screen.png";
  const std::string rendered = ::testing::TempDir() + "solving_screen.png";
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

}  // namespace
}  // namespace qorv
