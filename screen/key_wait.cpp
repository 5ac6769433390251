/*
 * Reads keys one poll at a time and gives callers a single waiting loop. Each pass of WaitForKey
 * paces itself with PaceLoop, polls once and wraps the result in a PolledKey. It then asks the
 * caller's KeyTaker what to do with the key, and stores the first text it returns in KeyPressed.
 * WaitForAnyKey and WaitForOfferedKey are two ready-made takers.
 */
#include "screen/key_wait.h"

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"

namespace qorv {
namespace {

// The passes of a wait per second at most.
constexpr int16_t kWaitRate = 30;

}  // namespace

std::string PolledKey::UpperCased() const { return ToUpperCase(polled_); }

std::optional<char> PolledKey::Character() const {
  // Only a one-byte key counts here, so an empty poll and a two-byte scan-code key both give
  // nothing.
  if (polled_.size() != 1) return std::nullopt;
  return ToUpperCase(polled_)[0];
}

std::optional<char> PolledKey::Scan() const {
  if (polled_.size() != 2 || polled_[0] != '\0') return std::nullopt;
  return polled_[1];
}

void WaitForKey(const KeyTaker& take) {
  for (;;) {
    PaceLoop(kWaitRate);
    const PolledKey key(PollKey());
    // An empty result drops this key; the loop paces and polls again.
    if (std::optional<std::string> taken = take(key)) {
      KeyPressed = std::move(*taken);
      return;
    }
  }
}

void WaitForAnyKey() {
  WaitForKey([](const PolledKey& key) -> std::optional<std::string> {
    if (key.None()) return std::nullopt;
    return key.UpperCased();
  });
}

void WaitForOfferedKey(std::string_view offered) {
  WaitForKey([offered](const PolledKey& key) -> std::optional<std::string> {
    const std::optional<char> typed = key.Character();
    // Character is already upper-cased, so typing 'y' matches an offered "YN". The lambda keeps
    // `offered` as a view, so the caller's text must outlive the wait.
    if (!typed || offered.find(*typed) == std::string_view::npos) return std::nullopt;
    return std::string(1, *typed);
  });
}

}  // namespace qorv
