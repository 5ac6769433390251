// The one way the program waits for a key. Every prompt, menu and editor
// waits here: a pass polls the keyboard once, never blocking on it, and the
// passes are held to at most 30 a second; the key the caller takes goes to
// KeyPressed. Flushing keys typed before a prompt, and ignoring a held key's
// repeats, stay with the callers that want them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qorv {

// A key as PollKey gave it: "" when none was waiting, one character, or
// character 0 followed by the scan code of an arrow or Delete.
class PolledKey {
 public:
  explicit PolledKey(std::string polled) : polled_(std::move(polled)) {}

  bool None() const { return polled_.empty(); }
  // The whole key, its letters upper-cased.
  std::string UpperCased() const;
  // The one character typed, upper-cased; nothing for a key with a scan code.
  std::optional<char> Character() const;
  // The scan code of a two-byte key.
  std::optional<char> Scan() const;

 private:
  std::string polled_;
};

// What a waiting caller makes of a key: the text KeyPressed receives, or
// nothing to drop the key and go on waiting.
using KeyTaker = std::function<std::optional<std::string>(const PolledKey&)>;

// Waits until `take` takes a key. Keys already waiting are taken in their
// order.
void WaitForKey(const KeyTaker& take);

// Any key, upper-cased as a whole (an arrow or Delete keeps its two bytes).
void WaitForAnyKey();

// One of the characters of `offered` (upper case), typed in either case.
void WaitForOfferedKey(std::string_view offered);

}  // namespace qorv
