// The headless back end. Keys come from the test's script; when the program
// waits for a key and the script is empty, the responder is asked, and
// without an answer the run stops with ScriptExhausted.
//
// Each scripted key is typed either at a prompt (after the program's flush,
// so a flush keeps it) or ahead of the next prompt (so that prompt's flush
// drops it, as a real keyboard queue would).
//
// How a wait is recognised: every key wait of the program is a loop of
// PaceLoop and PollKey. PollKey never throws (some loops poll between pieces
// of work without waiting); a PaceLoop that follows a PollKey which found
// nothing is a wait, and only there the responder is asked or the run stops.
#include <cstdio>
#include <deque>
#include <sstream>

#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace qorv::headless {
namespace {

struct ScriptedKey {
  std::string key;
  bool typed_ahead = false;
};

class HeadlessBackend final : public platform::Backend {
 public:
  std::deque<ScriptedKey> keys;
  std::function<std::string()> responder;
  bool polled_empty = false;
  int tones = 0;
  int flushes = 0;
  bool key_repeat_ignored = false;
  std::string title;
  std::vector<std::string> viewer_requests;
  std::string viewer_name;
  bool error_box_answer = true;
  std::vector<std::string> error_box_messages;
  ScreenHashRecorder hash_recorder;  // test mode; kept across Reset

  void Reset() {
    keys.clear();
    responder = nullptr;
    polled_empty = false;
    tones = 0;
    flushes = 0;
    key_repeat_ignored = false;
    title.clear();
    viewer_requests.clear();
    viewer_name = kDefaultViewerName;
    error_box_answer = true;
    error_box_messages.clear();
  }

  std::string PollKey() override {
    if (keys.empty()) {
      polled_empty = true;
      return "";
    }
    polled_empty = false;
    std::string key = std::move(keys.front().key);
    keys.pop_front();
    if (hash_recorder) hash_recorder(key, ScreenHash());
    return key;
  }

  // Drops the keys typed ahead that wait at the front of the queue; a key
  // typed at a prompt, and everything typed after it, stays.
  void FlushKeys() override {
    ++flushes;
    while (!keys.empty() && keys.front().typed_ahead) keys.pop_front();
  }

  void IgnoreKeyRepeat(bool ignore) override { key_repeat_ignored = ignore; }

  void PaceLoop(int) override {
    if (!polled_empty) return;
    polled_empty = false;
    if (!keys.empty()) return;
    // The responder may queue keys itself (Type, TypeAhead); its answer
    // comes after them.
    std::string key = responder ? responder() : std::string();
    if (key.empty() && keys.empty()) throw ScriptExhausted(WaitReport());
    if (!key.empty()) keys.push_back({std::move(key), false});
  }

  void PlayAlertTone() override { ++tones; }
  void SetWindowTitle(std::string_view text) override { title = text; }
  void SetWindowIcon() override {}
  [[noreturn]] void EndProgram() override { throw ProgramEnded{0}; }

  bool AskToContinue(std::string_view message) override {
    error_box_messages.emplace_back(message);
    return error_box_answer;
  }

  void ShowInViewer(const std::string& path) override { viewer_requests.push_back(path); }
  std::string ViewerName() override { return viewer_name; }

 private:
  static std::string WaitReport() {
    std::ostringstream report;
    report << "The program waits for a key, but the key script is empty and no responder "
              "supplied one. Cursor at row "
           << CursorRow() << ", column " << CursorColumn() << ". Text on the screen:";
    for (int row = 1; row <= kTextRows; ++row) {
      std::string text = RowText(row);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!text.empty()) report << "\n  " << (row < 10 ? " " : "") << row << ": " << text;
    }
    return report.str();
  }
};

HeadlessBackend& Backend() {
  static HeadlessBackend backend;
  return backend;
}

}  // namespace

void Start() {
  Backend().Reset();
  platform::SetBackend(&Backend());
  platform::ResetPlatformState();
}

void Type(std::string_view characters) {
  for (char ch : characters) PushKey(std::string(1, ch));
}

void PushKey(std::string key) { Backend().keys.push_back({std::move(key), false}); }

void TypeAhead(std::string_view characters) {
  for (char ch : characters) PushKeyAhead(std::string(1, ch));
}

void PushKeyAhead(std::string key) { Backend().keys.push_back({std::move(key), true}); }

std::size_t PendingKeys() { return Backend().keys.size(); }

void SetResponder(std::function<std::string()> responder) { Backend().responder = std::move(responder); }

void SetViewerName(std::string name) { Backend().viewer_name = std::move(name); }

void SetErrorBoxAnswer(bool answer) { Backend().error_box_answer = answer; }

std::vector<std::string> ErrorBoxMessages() { return Backend().error_box_messages; }

int ToneCount() { return Backend().tones; }

int FlushCount() { return Backend().flushes; }

bool KeyRepeatIgnored() { return Backend().key_repeat_ignored; }

std::string WindowTitle() { return Backend().title; }

std::vector<std::string> ViewerRequests() { return Backend().viewer_requests; }

TextCell CellAt(int row, int column) {
  const auto cell = platform::internal::ShadowAt(row, column);
  return TextCell{cell.ch, cell.foreground, cell.background};
}

std::string RowText(int row) {
  const int last = platform::internal::LastColumn();
  std::string text;
  text.reserve(static_cast<std::size_t>(last));
  for (int column = 1; column <= last; ++column) text.push_back(platform::internal::ShadowAt(row, column).ch);
  return text;
}

std::string TextAt(int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(platform::internal::ShadowAt(row, column + i).ch);
  return text;
}

uint8_t PixelAt(int x, int y) { return platform::internal::PixelAt(x, y); }

uint64_t ScreenHash() { return platform::internal::ImageHash(); }

void RecordScreenHashes(ScreenHashRecorder recorder) { Backend().hash_recorder = std::move(recorder); }

void DrawAtOnce(DrawingAtOnce what) {
  platform::internal::SetDrawingAtOnce(what != DrawingAtOnce::Never, what == DrawingAtOnce::Everything);
}

std::string PrintableKey(std::string_view key) {
  std::string text;
  for (const char ch : key) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 33 && byte < 127 && ch != '\\') {
      text.push_back(ch);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

}  // namespace qorv::headless
