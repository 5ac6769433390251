// The window back end: keys from the GLUT thread, window requests to it, the
// tone and the text viewer for the program's logic thread.
//
// Two threads meet here. The GLUT thread owns the window and every GL and X
// call; the logic thread runs the program and only queues what it wants done
// (title, icon, end) or takes what the GLUT thread queued (keys). Everything
// they share sits behind one mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/window/alert_tone.h"
#include "platform/window/wait_clock.h"

namespace qorv::window {

// A rectangle of RGBA pixels (0xAABBGGRR, as the screen copy) laid over the
// screen image while the platform's own question box is up.
struct Overlay {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// What the GLUT thread must carry out on its next tick.
struct WindowRequests {
  std::optional<std::string> title;
  bool icon = false;
  bool end = false;
  // Changes whenever the overlay appears, changes or goes away.
  uint64_t overlay_version = 0;
  std::optional<Overlay> overlay;
};

class WindowBackend final : public platform::Backend {
 public:
  // Pacing and the tone wait on `clock`.
  explicit WindowBackend(WaitClock& clock = RealWaitClock()) : clock_(clock), tone_(clock) {}

  // ---- Called on the GLUT thread ----
  // Key `key_id` of the keyboard went down at `at`, or repeats while held;
  // `key` is what the program is given ("" for a key it never sees). The id
  // tells the keys of the keyboard apart whatever Shift makes of them: a held
  // 5 repeats as "%" while Shift is down. While the program ignores repeats,
  // a press of the key that went down last, before that key is let go and
  // soon after it, is a repeat and is dropped. This needs a window whose held
  // keys repeat as presses alone (detectable auto-repeat); otherwise every
  // repeat is a release and a press, and every one is kept.
  void KeyDown(std::string key, uint32_t key_id, std::chrono::steady_clock::time_point at);
  // Key `key_id` let go. Only the release of the key that went down last
  // ends its hold: letting go of a key pressed before it, or of Shift, does
  // not make its next repeat a new key.
  void KeyUp(uint32_t key_id);
  void QueueKey(std::string key);
  WindowRequests TakeRequests(uint64_t seen_overlay_version);

  // ---- Called on the logic thread ----
  std::string PollKey() override;
  void FlushKeys() override;
  void IgnoreKeyRepeat(bool ignore) override;
  void PaceLoop(int rate) override;
  void PlayAlertTone() override;
  void SetWindowTitle(std::string_view title) override;
  void SetWindowIcon() override;
  [[noreturn]] void EndProgram() override;
  bool AskToContinue(std::string_view message) override;
  void ShowInViewer(const std::string& path) override;
  std::string ViewerName() override;

  // Asks the GLUT thread to leave its loop; the process then ends with 0.
  void RequestEnd();

 private:
  void SetOverlay(std::optional<Overlay> overlay);

  std::mutex mutex_;
  std::deque<std::string> keys_;
  std::optional<std::string> title_;
  bool icon_ = false;
  bool end_ = false;
  bool ignore_key_repeat_ = false;
  // The key that went down last and when, until it is let go (0: none).
  uint32_t held_key_ = 0;
  std::chrono::steady_clock::time_point held_since_{};
  uint64_t overlay_version_ = 0;
  std::optional<Overlay> overlay_;

  // Logic thread only.
  WaitClock& clock_;
  std::optional<WaitClock::TimePoint> last_pace_;
  AlertTone tone_;
};

// Key translation of the GLUT callbacks: "" for a key the program never sees.
std::string KeyFromCharacter(unsigned char ch);
std::string KeyFromSpecial(int glut_key);

// The id of the keyboard key behind a GLUT callback's character or special
// key, the same for every character the key gives ("0" and ")"), never 0.
// Called on the GLUT thread, whose X display says which key gives what;
// without one, a letter's two cases are still one key.
uint32_t KeyIdOfCharacter(unsigned char ch);
uint32_t KeyIdOfSpecial(int glut_key);

}  // namespace qorv::window
