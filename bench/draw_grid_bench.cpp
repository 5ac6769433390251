// Cost of redrawing the whole grid (DrawGrid mode 9) on the headless back end:
// it runs after every shown solving step, so it must stay far below a frame.
// Nobody looks at the image here: a redraw of what already stands is left
// out, and the rest waits as drawing for a look that never comes. The third
// figure repaints the empty grid first (DrawFrame 21), so every cell is
// drawn anew.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median microseconds of one DrawGrid(1, 1, 9) over `runs` calls, each
// after the empty grid when `anew`.
double MedianMicroseconds(int runs, bool anew = false) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (anew) qorv::DrawFrame(1, 1, qorv::Frame::EmptyGrid);
    qorv::DrawGrid(1, 1, qorv::GridDraw::Everything);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void PlaceHalfTheCells() {
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      if ((c + r) % 2 != 0) continue;
      qorv::Grid.SetCandidates(c, r, qorv::DigitSet{});
      qorv::Grid.SetValue(c, r, static_cast<int16_t>((c + 2 * r) % 9 + 1));
      qorv::Grid.SetCount(c, r, 0);
      qorv::Grid.SetOrigin(c, r, qorv::kOriginGiven);
    }
  }
}

}  // namespace

int main() {
  qorv::headless::Start();
  qorv::CreateSharedData();
  qorv::ResetPuzzleState();
  qorv::LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  qorv::ClearScreen(qorv::kStatusGround);
  qorv::DrawFrame(1, 1, qorv::Frame::EmptyGridWithBar);
  constexpr int kRuns = 2000;

  MedianMicroseconds(50);   // warm the glyph cache
  const double all_open = MedianMicroseconds(kRuns);
  PlaceHalfTheCells();
  const double half_placed = MedianMicroseconds(kRuns);
  const double repainted = MedianMicroseconds(kRuns, true);

  std::printf("DrawGrid mode 9, 81 open cells with all candidates: %.1f us (median of %d)\n", all_open, kRuns);
  std::printf("DrawGrid mode 9, half the cells large digits:       %.1f us (median of %d)\n", half_placed, kRuns);
  std::printf("DrawFrame 21 and DrawGrid mode 9, the same cells:    %.1f us (median of %d)\n", repainted, kRuns);
  return 0;
}
