// Keys, pacing, tone and window requests go to the back end in use; the typed
// line editor is built once here on top of them.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/platform.h"

namespace qorv::platform {
namespace {

// In force until a back end is installed (tools that only compute): no keys,
// no sound, and pacing that really paces so a wait never spins a core.
class QuietBackend final : public Backend {
 public:
  std::string PollKey() override { return ""; }
  void FlushKeys() override {}
  void PaceLoop(int rate) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max(rate, 1)));
  }
  void PlayAlertTone() override {}
  void SetWindowTitle(std::string_view) override {}
  void SetWindowIcon() override {}
  [[noreturn]] void EndProgram() override { std::exit(0); }
  bool AskToContinue(std::string_view) override { return false; }
  void ShowInViewer(const std::string&) override {}
  std::string ViewerName() override { return ""; }
};

Backend* g_backend = nullptr;

}  // namespace

void SetBackend(Backend* backend) { g_backend = backend; }

Backend& CurrentBackend() {
  static QuietBackend quiet;
  return g_backend != nullptr ? *g_backend : quiet;
}

}  // namespace qorv::platform

namespace qorv {

std::string PollKey() { return platform::CurrentBackend().PollKey(); }

void FlushKeys() { platform::CurrentBackend().FlushKeys(); }

void IgnoreKeyRepeat(bool ignore) { platform::CurrentBackend().IgnoreKeyRepeat(ignore); }

void PaceLoop(int16_t rate) { platform::CurrentBackend().PaceLoop(rate); }

void ReadTypedLine(std::string& target) {
  target.clear();
  while (true) {
    // Keys typed ahead are all taken before the next pause, so a fast typist
    // never fills the key queue and loses characters.
    const std::string key = PollKey();
    if (key.empty()) {
      PaceLoop(30);
      continue;
    }
    if (key.size() != 1) continue;  // an arrow / Delete
    const char ch = key[0];
    if (ch == kKeyEnter) {
      PutText("", true);
      return;
    }
    if (ch == kKeyBackspace) {
      if (!target.empty()) {
        platform::internal::EraseEchoedCharacter(static_cast<unsigned char>(target.back()));
        target.pop_back();
      }
      continue;
    }
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) continue;  // Esc and other control keys
    if (ch == ',' && (target.empty() || target.front() != '"')) continue;
    target.push_back(ch);
    PutText(key);
  }
}

void PlayAlertTone() { platform::CurrentBackend().PlayAlertTone(); }

void SetWindowTitle(std::string_view title) { platform::CurrentBackend().SetWindowTitle(title); }

void SetWindowIcon() { platform::CurrentBackend().SetWindowIcon(); }

void EndProgram() {
  CloseTextFile();
  platform::CurrentBackend().EndProgram();
  std::exit(0);  // a back end always ends the program; this only states it
}

}  // namespace qorv
