// How long one line of 80 characters takes to print: a full grid redraw
// happens after every solving step, so this must stay in microseconds.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"

int main() {
  using Clock = std::chrono::steady_clock;
  qorv::headless::Start();
  const std::string line(80, 'W');
  constexpr int kRounds = 20000;
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    qorv::MoveTextCursor(static_cast<int16_t>(1 + i % 40), 1);
    qorv::PutText(line);
  }
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
  std::printf("PutText of 80 characters: %.2f microseconds\n", micros);
  return 0;
}
