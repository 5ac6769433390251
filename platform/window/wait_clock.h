// The clock the logic thread paces its loops and times the tone by. The
// program waits on the real one; a test hands in a stand-in that records the
// waits asked of it, so what is checked is the length asked for, whatever
// the machine's load does to the time it really took.
#pragma once

#include <chrono>

namespace qorv::window {

class WaitClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~WaitClock() = default;
  virtual TimePoint Now() = 0;
  virtual void SleepUntil(TimePoint until) = 0;
};

// std::chrono::steady_clock and std::this_thread::sleep_until.
WaitClock& RealWaitClock();

}  // namespace qorv::window
