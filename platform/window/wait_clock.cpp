/*
 * Supplies the program's real WaitClock: one function-local SteadyWaitClock that reads
 * std::chrono::steady_clock and blocks the calling thread with std::this_thread::sleep_until.
 */
#include "platform/window/wait_clock.h"

#include <thread>

namespace qorv::window {
namespace {

class SteadyWaitClock final : public WaitClock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void SleepUntil(TimePoint until) override { std::this_thread::sleep_until(until); }
};

}  // namespace

WaitClock& RealWaitClock() {
  static SteadyWaitClock clock;
  return clock;
}

}  // namespace qorv::window
