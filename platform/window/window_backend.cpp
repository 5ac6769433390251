#include "platform/window/window_backend.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/window/text_viewer.h"

namespace qorv::window {
namespace {

// Keys typed far ahead of the program are dropped rather than piling up, but
// a whole puzzle typed ahead of the key-in (81 cells and the keys that finish
// it) always fits.
constexpr size_t kKeyQueueLimit = 128;

// A held key starts to repeat after the keyboard's delay (under a second)
// and then repeats every few tens of milliseconds. A second press of the
// same key that comes later than this, with no release seen, follows a
// release the window missed (it had lost the focus) and is a key of its own.
constexpr auto kLongestRepeatDelay = std::chrono::milliseconds(1500);

std::string ScanKey(char scan_code) { return std::string{'\0', scan_code}; }

struct SpecialKey {
  int glut_key;
  char scan_code;
};
constexpr SpecialKey kSpecialKeys[] = {
    {GLUT_KEY_UP, kScanUp},       {GLUT_KEY_DOWN, kScanDown},     {GLUT_KEY_LEFT, kScanLeft},
    {GLUT_KEY_RIGHT, kScanRight}, {GLUT_KEY_DELETE, kScanDelete},
};

// The question box: light panel, blue frame, black text in the built-in font.
constexpr uint32_t kBoxPaper = 0xFFF0F0F0;
constexpr uint32_t kBoxFrame = 0xFFA80000;
constexpr uint32_t kBoxInk = 0xFF000000;
constexpr int kBoxPadding = 16;
constexpr int kBoxFrameWidth = 2;
constexpr size_t kBoxColumns = 72;

std::vector<std::string> WrapWords(std::string_view text, size_t columns) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    while (word.size() > columns) {  // a word longer than a line is cut
      if (!line.empty()) lines.push_back(std::move(line));
      lines.emplace_back(word.substr(0, columns));
      line.clear();
      word.remove_prefix(columns);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The message's own lines, each wrapped to the box, ending in the question
// with the keys that answer it.
std::vector<std::string> QuestionLines(std::string_view message) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = message.find('\n', start);
    if (end == std::string_view::npos) end = message.size();
    for (std::string& line : WrapWords(message.substr(start, end - start), kBoxColumns)) {
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  if (!lines.empty() && lines.back().starts_with("Continue?")) {
    lines.back() += " (Y/N)";
  } else {
    lines.emplace_back("");
    lines.emplace_back("Continue? (Y/N)");
  }
  return lines;
}

Overlay DrawQuestionBox(std::string_view message) {
  const std::vector<std::string> lines = QuestionLines(message);
  const int cell_width = 8;
  const int cell_height = 16;
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());

  Overlay box;
  box.width = static_cast<int>(widest) * cell_width + 2 * kBoxPadding;
  box.height = static_cast<int>(lines.size()) * cell_height + 2 * kBoxPadding;
  box.x = (kScreenWidth - box.width) / 2;
  box.y = (kScreenHeight - box.height) / 2;
  box.pixels.assign(static_cast<size_t>(box.width) * box.height, kBoxPaper);
  auto at = [&](int x, int y) -> uint32_t& { return box.pixels[y * box.width + x]; };
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const bool frame = x < kBoxFrameWidth || y < kBoxFrameWidth ||
                         x >= box.width - kBoxFrameWidth || y >= box.height - kBoxFrameWidth;
      if (frame) at(x, y) = kBoxFrame;
    }
  }
  for (size_t row = 0; row < lines.size(); ++row) {
    for (size_t column = 0; column < lines[row].size(); ++column) {
      const auto& glyph =
          platform::Glyph(kBuiltInFont, static_cast<unsigned char>(lines[row][column]));
      const int left = kBoxPadding + static_cast<int>(column) * cell_width;
      const int top = kBoxPadding + static_cast<int>(row) * cell_height;
      const int width = std::min<int>(glyph.width, cell_width);
      const int height = std::min<int>(glyph.height, cell_height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (glyph.ink[static_cast<size_t>(y) * glyph.width + x] != 0) at(left + x, top + y) = kBoxInk;
        }
      }
    }
  }
  return box;
}

}  // namespace

std::string KeyFromCharacter(unsigned char ch) {
  // Delete arrives as the DEL character from X; the program knows it by scan code.
  if (ch == 127) return ScanKey(kScanDelete);
  return std::string(1, static_cast<char>(ch));
}

std::string KeyFromSpecial(int glut_key) {
  for (const SpecialKey& key : kSpecialKeys) {
    if (key.glut_key == glut_key) return ScanKey(key.scan_code);
  }
  return "";  // Shift, Ctrl, Alt, function keys and the rest are not the program's
}

namespace {

// Ids of keys without an X key code: a character or a GLUT special key,
// apart from each other and from the key codes (1 to 255).
constexpr uint32_t kCharacterIdBase = 0x10000;
constexpr uint32_t kSpecialIdBase = 0x20000;

// The first key code that gives `keysym` on any of its shift levels, on the
// keyboard of the GLUT thread's display, or 0: "%" gives the code of 5's key.
// (XKeysymToKeycode looks at the unshifted level of every key first, so ")"
// would find a keypad key of its own rather than 0's key.)
uint32_t KeyCodeOf(KeySym keysym) {
  if (keysym == NoSymbol) return 0;
  ::Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return 0;
  int first = 0;
  int last = 0;
  XDisplayKeycodes(display, &first, &last);
  constexpr int kLevels = 4;  // plain, Shift, and both with AltGr
  for (int code = first; code <= last; ++code) {
    for (int level = 0; level < kLevels; ++level) {
      if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, level) == keysym) {
        return static_cast<uint32_t>(code);
      }
    }
  }
  return 0;
}

// The keysym X turned into the callback's character.
KeySym KeysymOfCharacter(unsigned char ch) {
  switch (ch) {
    case 8: return XK_BackSpace;
    case 9: return XK_Tab;
    case 13: return XK_Return;
    case 27: return XK_Escape;
    case 127: return XK_Delete;
    default: break;
  }
  if (ch >= 1 && ch <= 26) return XK_a + (ch - 1);   // Ctrl with a letter
  if ((ch >= 32 && ch <= 126) || ch >= 160) return ch;  // Latin-1 keysyms are their characters
  return NoSymbol;
}

KeySym KeysymOfSpecial(int glut_key) {
  if (glut_key >= GLUT_KEY_F1 && glut_key <= GLUT_KEY_F12) return XK_F1 + (glut_key - GLUT_KEY_F1);
  switch (glut_key) {
    case GLUT_KEY_LEFT: return XK_Left;
    case GLUT_KEY_UP: return XK_Up;
    case GLUT_KEY_RIGHT: return XK_Right;
    case GLUT_KEY_DOWN: return XK_Down;
    case GLUT_KEY_PAGE_UP: return XK_Page_Up;
    case GLUT_KEY_PAGE_DOWN: return XK_Page_Down;
    case GLUT_KEY_HOME: return XK_Home;
    case GLUT_KEY_END: return XK_End;
    case GLUT_KEY_INSERT: return XK_Insert;
    case GLUT_KEY_DELETE: return XK_Delete;
    case GLUT_KEY_SHIFT_L: return XK_Shift_L;
    case GLUT_KEY_SHIFT_R: return XK_Shift_R;
    case GLUT_KEY_CTRL_L: return XK_Control_L;
    case GLUT_KEY_CTRL_R: return XK_Control_R;
    case GLUT_KEY_ALT_L: return XK_Alt_L;
    case GLUT_KEY_ALT_R: return XK_Alt_R;
    default: return NoSymbol;
  }
}

}  // namespace

uint32_t KeyIdOfCharacter(unsigned char ch) {
  if (const uint32_t code = KeyCodeOf(KeysymOfCharacter(ch)); code != 0) return code;
  const unsigned char upper = ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
  return kCharacterIdBase + upper;
}

uint32_t KeyIdOfSpecial(int glut_key) {
  if (const uint32_t code = KeyCodeOf(KeysymOfSpecial(glut_key)); code != 0) return code;
  return kSpecialIdBase + static_cast<uint32_t>(glut_key);
}

void WindowBackend::KeyDown(std::string key, uint32_t key_id, std::chrono::steady_clock::time_point at) {
  if (key.empty()) return;
  {
    std::lock_guard lock(mutex_);
    const bool repeat = key_id == held_key_ && at - held_since_ < kLongestRepeatDelay;
    held_key_ = key_id;
    held_since_ = at;
    if (repeat && ignore_key_repeat_) return;
  }
  QueueKey(std::move(key));
}

void WindowBackend::KeyUp(uint32_t key_id) {
  std::lock_guard lock(mutex_);
  if (key_id == held_key_) held_key_ = 0;
}

void WindowBackend::QueueKey(std::string key) {
  if (key.empty()) return;
  std::lock_guard lock(mutex_);
  if (keys_.size() < kKeyQueueLimit) keys_.push_back(std::move(key));
}

WindowRequests WindowBackend::TakeRequests(uint64_t seen_overlay_version) {
  std::lock_guard lock(mutex_);
  WindowRequests requests;
  requests.title = std::move(title_);
  title_.reset();
  requests.icon = std::exchange(icon_, false);
  requests.end = end_;
  requests.overlay_version = overlay_version_;
  if (overlay_version_ != seen_overlay_version) requests.overlay = overlay_;
  return requests;
}

std::string WindowBackend::PollKey() {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void WindowBackend::FlushKeys() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

void WindowBackend::IgnoreKeyRepeat(bool ignore) {
  std::lock_guard lock(mutex_);
  ignore_key_repeat_ = ignore;
}

void WindowBackend::PaceLoop(int rate) {
  if (rate <= 0) return;
  const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
  const WaitClock::TimePoint now = clock_.Now();
  // The next pass may start one period after the last one; a loop that was
  // slower than that goes on at once.
  WaitClock::TimePoint next = now;
  if (last_pace_ && *last_pace_ + period > now) next = *last_pace_ + period;
  if (next > now) clock_.SleepUntil(next);
  last_pace_ = next;
}

void WindowBackend::PlayAlertTone() { tone_.Play(); }

void WindowBackend::SetWindowTitle(std::string_view title) {
  std::lock_guard lock(mutex_);
  title_ = std::string(title);
}

void WindowBackend::SetWindowIcon() {
  std::lock_guard lock(mutex_);
  icon_ = true;
}

void WindowBackend::RequestEnd() {
  std::lock_guard lock(mutex_);
  end_ = true;
}

void WindowBackend::EndProgram() {
  RequestEnd();
  // The GLUT thread ends the process on its next tick; this thread just waits.
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void WindowBackend::SetOverlay(std::optional<Overlay> overlay) {
  std::lock_guard lock(mutex_);
  overlay_ = std::move(overlay);
  ++overlay_version_;
}

bool WindowBackend::AskToContinue(std::string_view message) {
  SetOverlay(DrawQuestionBox(message));
  std::optional<bool> answer;
  while (!answer) {
    const std::string key = PollKey();
    if (key == "y" || key == "Y") answer = true;
    if (key == "n" || key == "N") answer = false;
    if (!answer) PaceLoop(30);
  }
  SetOverlay(std::nullopt);
  return *answer;
}

void WindowBackend::ShowInViewer(const std::string& path) { ShowTextInViewer(path); }

std::string WindowBackend::ViewerName() { return window::ViewerName(); }

}  // namespace qorv::window
