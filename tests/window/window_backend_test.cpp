// The window back end without a window: key translation and queue, pacing,
// the tone's timing, the requests to the GLUT thread, the question box and
// the text viewer.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/window/alert_tone.h"
#include "platform/window/text_viewer.h"
#include "platform/window/wait_clock.h"
#include "platform/window/window_backend.h"
#include "support/temp_folder.h"

namespace qorv::window {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2),
    kDelete("\0S", 2);

TEST(WindowKeys, CharactersAndSpecialKeysBecomeTheProgramsKeys) {
  EXPECT_EQ(KeyFromCharacter('a'), "a");
  EXPECT_EQ(KeyFromCharacter('X'), "X");
  EXPECT_EQ(KeyFromCharacter(13), "\r");
  EXPECT_EQ(KeyFromCharacter(27), "\x1b");
  EXPECT_EQ(KeyFromCharacter(8), "\b");
  EXPECT_EQ(KeyFromCharacter(127), kDelete);  // X sends Delete as DEL

  const struct {
    int glut_key;
    std::string key;
  } specials[] = {
      {GLUT_KEY_UP, kUp},       {GLUT_KEY_DOWN, kDown}, {GLUT_KEY_LEFT, kLeft},
      {GLUT_KEY_RIGHT, kRight}, {GLUT_KEY_DELETE, kDelete},
      // Shift, Ctrl and Alt (112-117), function keys and the rest: ignored.
      {112, ""}, {113, ""}, {114, ""}, {115, ""}, {116, ""}, {117, ""},
      {GLUT_KEY_F1, ""}, {GLUT_KEY_HOME, ""}, {GLUT_KEY_PAGE_UP, ""}, {GLUT_KEY_INSERT, ""},
  };
  for (const auto& special : specials) {
    EXPECT_EQ(KeyFromSpecial(special.glut_key), special.key) << "GLUT key " << special.glut_key;
  }
}

TEST(WindowKeys, QueueKeepsOrderDropsEmptyKeysAndOverflowAndFlushes) {
  WindowBackend backend;
  EXPECT_EQ(backend.PollKey(), "");
  backend.QueueKey("k");
  backend.QueueKey("");
  backend.QueueKey(kUp);
  EXPECT_EQ(backend.PollKey(), "k");
  EXPECT_EQ(backend.PollKey(), kUp);
  EXPECT_EQ(backend.PollKey(), "");

  // A whole puzzle typed ahead fits; far more is cut, the oldest keys kept.
  for (int i = 0; i < 200; ++i) backend.QueueKey(std::to_string(i % 10));
  int taken = 0;
  for (std::string key = backend.PollKey(); !key.empty(); key = backend.PollKey()) {
    EXPECT_EQ(key, std::to_string(taken % 10));
    ++taken;
  }
  EXPECT_EQ(taken, 128);

  backend.QueueKey("a");
  backend.FlushKeys();
  EXPECT_EQ(backend.PollKey(), "");
}

// A clock that only moves when asked to wait, and keeps the waits: the
// lengths asked for are checked, not the time a loaded machine takes.
class RecordingClock final : public WaitClock {
 public:
  TimePoint Now() override { return now_; }
  void SleepUntil(TimePoint until) override {
    waits.push_back(std::chrono::duration_cast<milliseconds>(until - now_));
    now_ = std::max(now_, until);
  }
  void Pass(milliseconds work) { now_ += work; }
  std::vector<milliseconds> waits;   // from the moment each wait was asked

 private:
  TimePoint now_ = TimePoint{} + std::chrono::hours(1);
};

TEST(WindowPacing, LoopRunsAtMostRateTimesASecondAndNeverWaitsAfterALongPass) {
  RecordingClock clock;
  WindowBackend backend(clock);
  backend.PaceLoop(50);
  EXPECT_TRUE(clock.waits.empty()) << "the first pass goes on at once";
  for (int i = 0; i < 10; ++i) backend.PaceLoop(50);
  EXPECT_EQ(clock.waits, std::vector<milliseconds>(10, milliseconds(20)));

  // A pass of 5 ms waits out the rest of its period; one slower than the
  // period goes on at once.
  clock.waits.clear();
  clock.Pass(milliseconds(5));
  backend.PaceLoop(50);
  clock.Pass(milliseconds(60));
  backend.PaceLoop(50);
  EXPECT_EQ(clock.waits, std::vector<milliseconds>{milliseconds(15)});
}

// Whatever the sound libraries print (they report a missing audio device on
// the terminal) while `action` runs.
template <typename Action>
std::string TerminalOutputOf(Action action) {
  const TempFolder folder;
  const fs::path file = folder.Path() / "printed";
  std::fflush(stderr);
  std::fflush(stdout);
  const int saved_out = ::dup(1);
  const int saved_err = ::dup(2);
  std::FILE* capture = std::fopen(file.c_str(), "w");
  ::dup2(::fileno(capture), 1);
  ::dup2(::fileno(capture), 2);
  action();
  std::fflush(stderr);
  std::fflush(stdout);
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(saved_out);
  ::close(saved_err);
  std::fclose(capture);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The device is handed 0.2 s of samples; Play waits for them and then for
// the silence, measured from its start, whether or not a device opened.
TEST(WindowTone, LastsTheToneAndTheSilenceAndPrintsNothingWithOrWithoutAudio) {
  const std::vector<int16_t> samples = ToneSamples();
  EXPECT_EQ(samples.size() * 1000 / kToneSampleRate, 200u) << "milliseconds of samples";

  RecordingClock clock;
  WindowBackend backend(clock);
  const std::string printed = TerminalOutputOf([&] {
    for (int i = 0; i < 2; ++i) {
      clock.waits.clear();
      backend.PlayAlertTone();
      EXPECT_EQ(clock.waits, (std::vector<milliseconds>{milliseconds(200), milliseconds(250)}));
    }
  });
  EXPECT_EQ(printed, "");
}

TEST(WindowRequests, TitleIconAndEndReachTheWindowThreadOnce) {
  WindowBackend backend;
  backend.SetWindowTitle("First");
  backend.SetWindowTitle("Sudoku Qorv");
  backend.SetWindowIcon();
  WindowRequests requests = backend.TakeRequests(0);
  EXPECT_EQ(requests.title, "Sudoku Qorv");
  EXPECT_TRUE(requests.icon);
  EXPECT_FALSE(requests.end);
  requests = backend.TakeRequests(0);
  EXPECT_FALSE(requests.title.has_value());
  EXPECT_FALSE(requests.icon);
  backend.RequestEnd();
  EXPECT_TRUE(backend.TakeRequests(0).end);
}

// Key events as the window delivers them with detectable auto-repeat: a held
// key repeats as presses without releases, and goes on repeating while other
// keys go down and up, as the character Shift makes of it.
TEST(WindowKeys, RepeatsOfAHeldKeyAreDroppedOnlyWhileIgnored) {
  // Ids of keyboard keys, as the window would give them.
  constexpr uint32_t k0 = 19, k1 = 10, k2 = 11, k5 = 14, k6 = 15, kShift = 50;
  struct Event {
    int at_ms;
    bool down;
    uint32_t id;
    const char* key = "";  // what the program is given for a key going down
  };
  struct RepeatCase {
    const char* name;
    bool ignore;
    std::vector<Event> events;
    std::string queued;
  };
  const std::vector<RepeatCase> cases = {
      {"held, repeats ignored", true, {{0, true, k0, "0"}, {660, true, k0, "0"}, {700, true, k0, "0"}, {740, false, k0}}, "0"},
      {"held, repeats kept", false, {{0, true, k0, "0"}, {660, true, k0, "0"}, {700, true, k0, "0"}, {740, false, k0}}, "000"},
      {"typed again fast", true,
       {{0, true, k0, "0"}, {5, false, k0}, {20, true, k0, "0"}, {25, false, k0}, {40, true, k0, "0"}}, "000"},
      {"rolled over", true,
       {{0, true, k1, "1"}, {10, true, k2, "2"}, {15, false, k1}, {20, true, k1, "1"}, {30, false, k1}}, "121"},
      {"another key held after the first", true, {{0, true, k1, "1"}, {10, true, k2, "2"}, {670, true, k2, "2"}, {710, true, k2, "2"}}, "12"},
      {"release missed, pressed much later", true, {{0, true, k5, "5"}, {3000, true, k5, "5"}}, "55"},
      {"keys the program never sees", true, {{0, true, kShift}, {10, true, kShift}, {20, true, k5, "5"}}, "5"},
      // The held key goes on repeating when a key pressed before it is let go.
      {"5 held, 0 pressed, 5 let go, 0 held", true,
       {{0, true, k5, "5"}, {660, true, k5, "5"}, {700, true, k0, "0"}, {750, false, k5}, {1360, true, k0, "0"},
        {1400, true, k0, "0"}, {1450, false, k0}}, "50"},
      {"rolled 5 then 6, 6 held", true,
       {{0, true, k5, "5"}, {30, true, k6, "6"}, {60, false, k5}, {690, true, k6, "6"}, {730, true, k6, "6"},
        {770, false, k6}}, "56"},
      // Shift tapped while 0 is held: 0 repeats as ")" meanwhile, and as 0 again after.
      {"0 held, Shift tapped, 0 let go", true,
       {{0, true, k0, "0"}, {660, true, k0, "0"}, {700, true, kShift}, {720, true, k0, ")"}, {760, true, k0, ")"},
        {800, false, kShift}, {820, true, k0, "0"}, {860, true, k0, "0"}, {880, false, k0}}, "0"},
      // Let go as "%" under Shift, 5's hold still ends: 5 typed again is a key.
      {"5 let go under Shift, typed again", true,
       {{0, true, k5, "5"}, {660, true, k5, "5"}, {700, true, kShift}, {720, true, k5, "%"}, {750, false, k5},
        {800, false, kShift}, {900, true, k5, "5"}}, "55"},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowBackend backend;
    backend.IgnoreKeyRepeat(c.ignore);
    const Clock::time_point start = Clock::now();
    for (const Event& event : c.events) {
      if (event.down) {
        backend.KeyDown(event.key, event.id, start + milliseconds(event.at_ms));
      } else {
        backend.KeyUp(event.id);
      }
    }
    std::string queued;
    for (std::string key = backend.PollKey(); !key.empty(); key = backend.PollKey()) queued += key;
    EXPECT_EQ(queued, c.queued);
  }
}

// Without a display to ask (as here), a key's id still covers both cases of
// a letter, and keeps characters, special keys and Shift apart.
TEST(WindowKeys, KeyIdsWithoutADisplay) {
  EXPECT_EQ(KeyIdOfCharacter('a'), KeyIdOfCharacter('A'));
  const std::vector<uint32_t> ids = {KeyIdOfCharacter('a'), KeyIdOfCharacter('5'), KeyIdOfCharacter('%'),
                                     KeyIdOfCharacter(0),   KeyIdOfSpecial(GLUT_KEY_UP), KeyIdOfSpecial(GLUT_KEY_SHIFT_L),
                                     KeyIdOfSpecial(GLUT_KEY_DELETE)};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(ids[i], 0u) << i;
    for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
  }
}

// Runs AskToContinue on its own thread, as the logic thread would, and
// answers it with `keys` once the box is up.
struct AskResult {
  bool answer = false;
  std::optional<Overlay> box;
  bool box_gone_after = false;
};
AskResult Ask(const std::string& message, const std::vector<std::string>& keys) {
  WindowBackend backend;
  AskResult result;
  std::thread logic([&] { result.answer = backend.AskToContinue(message); });
  uint64_t seen = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(30);   // only a hang is this slow
  while (!result.box && Clock::now() < deadline) {
    WindowRequests requests = backend.TakeRequests(seen);
    seen = requests.overlay_version;
    result.box = requests.overlay;
    std::this_thread::sleep_for(milliseconds(5));
  }
  for (const std::string& key : keys) backend.QueueKey(key);
  logic.join();
  WindowRequests after = backend.TakeRequests(seen);
  result.box_gone_after = after.overlay_version != seen && !after.overlay.has_value();
  return result;
}

TEST(WindowQuestionBox, WaitsForYOrNAndIgnoresOtherKeys) {
  const struct {
    std::vector<std::string> keys;
    bool answer;
  } cases[] = {
      {{"y"}, true}, {{"Y"}, true}, {{"n"}, false}, {{"N"}, false},
      {{"a", "\r", kUp, "\x1b", "Y"}, true}, {{"q", kDelete, "n"}, false},
  };
  for (const auto& c : cases) {
    const AskResult result = Ask("Error 5: Illegal function call.\nContinue?", c.keys);
    ASSERT_TRUE(result.box.has_value());
    EXPECT_EQ(result.answer, c.answer);
    EXPECT_TRUE(result.box_gone_after) << "the screen is restored after the answer";
  }
}

TEST(WindowQuestionBox, LongMessagesStayInsideTheScreen) {
  const AskResult result = Ask(std::string(300, 'x') + " " + std::string(40, 'w') + " and more", {"y"});
  ASSERT_TRUE(result.box.has_value());
  const Overlay& box = *result.box;
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_LE(box.x + box.width, kScreenWidth);
  EXPECT_LE(box.y + box.height, kScreenHeight);
  EXPECT_EQ(box.pixels.size(), static_cast<size_t>(box.width) * box.height);
}

// A fake viewer in a private PATH that records its arguments and the file
// it was given.
class WindowViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "bin");
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    ::setenv("PATH", (folder_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    RemoveViewerCopies();
    ::setenv("PATH", saved_path_.c_str(), 1);
  }
  // A viewer first on the path. It writes what `record` prints (the file it
  // was given is "$last") to folder_/record in one step, then runs `then`.
  void AddViewer(const std::string& name, const std::string& record = R"(printf '%s\n' "$0" "$@"; /bin/cat "$last")",
                 const std::string& then = "") {
    const fs::path script = folder_ / "bin" / name;
    std::ofstream(script) << "#!/bin/sh\nfor last; do :; done\n{ " << record << "; } > '"
                          << (folder_ / "record.tmp").string() << "'\n/bin/mv '" << (folder_ / "record.tmp").string()
                          << "' '" << (folder_ / "record").string() << "'\n"
                          << then << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  std::string WaitForRecord() {
    const auto deadline = Clock::now() + std::chrono::seconds(30);   // only a hang is this slow
    while (!fs::exists(folder_ / "record") && Clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    std::ifstream in(folder_ / "record");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A listing as the caller writes it, deleted right after the viewer starts.
  void ShowAndDelete(const std::string& name, const std::string& text) {
    const fs::path listing = folder_ / name;
    std::ofstream(listing) << text;
    WindowBackend backend;
    backend.ShowInViewer(listing.string());
    fs::remove(listing);
  }

  TempFolder private_folder_;
  const fs::path folder_ = private_folder_.Path();
  std::string saved_path_;
};

TEST_F(WindowViewer, ShowsAPrivateCopyWithoutAShell) {
  AddViewer("xmessage");
  // Shell syntax in the name must stay part of the name.
  ShowAndDelete("list; touch pwned $(id).txt", "a.sud\nb.sud\n");
  const std::string record = WaitForRecord();
  std::istringstream lines(record);
  std::string program, option, copy;
  std::getline(lines, program);
  // After the options that make it read UTF-8.
  while (std::getline(lines, option) && option.starts_with("-") && option != "-file") std::getline(lines, option);
  std::getline(lines, copy);
  EXPECT_EQ(fs::path(program).filename(), "xmessage");
  EXPECT_EQ(option, "-file");
  EXPECT_EQ(copy.find(folder_.string()), std::string::npos) << "a copy, not the caller's file";
  EXPECT_NE(record.find("a.sud\nb.sud\n"), std::string::npos) << record;
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(WindowViewer, PrefersTheDesktopsOpener) {
  AddViewer("xmessage");
  AddViewer("xdg-open");
  ShowAndDelete("templist.txt", "only.sud\n");
  const std::string record = WaitForRecord();
  std::istringstream lines(record);
  std::string program, argument;
  std::getline(lines, program);
  std::getline(lines, argument);
  EXPECT_EQ(fs::path(program).filename(), "xdg-open");
  EXPECT_NE(argument, "-file");
  EXPECT_NE(record.find("only.sud\n"), std::string::npos);
}

TEST_F(WindowViewer, DoesNothingWhenNoViewerIsInstalled) {
  EXPECT_EQ(WindowBackend().ViewerName(), "");
  ShowAndDelete("templist.txt", "x.sud\n");
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(fs::exists(folder_ / "record"));
}

TEST_F(WindowViewer, IsNamedAsTheProgramItStarts) {
  AddViewer("xmessage");
  EXPECT_EQ(WindowBackend().ViewerName(), "xmessage");
  AddViewer("gedit");
  EXPECT_EQ(WindowBackend().ViewerName(), "gedit");
  AddViewer("xdg-open");
  EXPECT_EQ(WindowBackend().ViewerName(), "xdg-open");
}

// A viewer that reads its file, as xmessage does, and stays open: the copy's
// private folder goes while the viewer still shows the listing.
TEST_F(WindowViewer, TheCopyGoesOnceTheViewerHasReadIt) {
  AddViewer("xmessage", R"(/bin/cat "$last" >/dev/null; printf '%s\n%s\n' "$last" $$)", "exec /bin/sleep 30");
  ShowAndDelete("templist.txt", "a.sud\n");
  std::istringstream record(WaitForRecord());
  std::string copy;
  pid_t viewer = 0;
  std::getline(record, copy);
  record >> viewer;
  ASSERT_FALSE(copy.empty()) << "the viewer was not started";
  EXPECT_EQ(fs::path(copy).filename(), "templist.txt") << "the copy keeps the listing's name";
  const fs::path private_folder = fs::path(copy).parent_path();
  const auto deadline = Clock::now() + std::chrono::seconds(30);   // only a hang is this slow
  while (fs::exists(private_folder) && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(fs::exists(private_folder)) << "the copy was read long ago, but stays in " << private_folder;
  EXPECT_EQ(::kill(viewer, 0), 0) << "the viewer still runs";
  if (viewer > 0) ::kill(viewer, SIGTERM);
}

// The listing holds the names as the disk does, in UTF-8, and every viewer
// the program may choose is started to read it so: in the user's locale when
// its characters are UTF-8, else with UTF-8 characters (every other part of
// the locale as it was), and the X Toolkit's viewers told to use the
// locale's characters. Without that xmessage shows "café" as "cafÃ©". The
// fake viewer reports the character set it runs in as the system names it.
// The user's characters are those the C library takes: of LC_ALL, else of
// LC_CTYPE, else of LANG, an empty value counting as none; each row below
// fails when one of them is read out of turn or not at all. C.utf8 is a
// UTF-8 locale spelt otherwise than the C.UTF-8 put in, so that a locale
// kept shows apart from one replaced.
TEST_F(WindowViewer, EveryViewerReadsTheListingAsUtf8) {
  const std::string record =
      R"sh(printf '%s\n' "$0" "$@"; printf 'charmap=%s\n' "$(/usr/bin/locale charmap 2>/dev/null)"; )sh"
      R"sh(printf 'LC_ALL=%s\nLC_CTYPE=%s\nLANG=%s\n' "${LC_ALL-unset}" "${LC_CTYPE-unset}" "${LANG-unset}"; )sh"
      R"sh(/bin/cat "$last")sh";
  struct Locale {
    const char* name;
    const char* lc_all;     // nullptr: not set
    const char* lc_ctype;
    const char* lang;
    std::string expected;   // the locale variables the viewer runs with
  };
  const Locale locales[] = {
      {"no locale set", nullptr, nullptr, nullptr, "LC_ALL=unset\nLC_CTYPE=C.UTF-8\nLANG=unset\n"},
      {"LC_ALL=C", "C", nullptr, "C.UTF-8", "LC_ALL=unset\nLC_CTYPE=C.UTF-8\nLANG=C\n"},
      {"a UTF-8 locale already", nullptr, nullptr, "C.UTF-8", "LC_ALL=unset\nLC_CTYPE=unset\nLANG=C.UTF-8\n"},
      {"LC_ALL UTF-8 over LC_CTYPE and LANG", "C.UTF-8", "C", "C", "LC_ALL=C.UTF-8\nLC_CTYPE=C\nLANG=C\n"},
      {"LC_ALL=C over a UTF-8 LC_CTYPE", "C", "C.utf8", "C.utf8", "LC_ALL=unset\nLC_CTYPE=C.UTF-8\nLANG=C\n"},
      {"LC_CTYPE=C over a UTF-8 LANG", nullptr, "C", "C.UTF-8", "LC_ALL=unset\nLC_CTYPE=C.UTF-8\nLANG=C.UTF-8\n"},
      {"LC_CTYPE UTF-8 over LANG=C", nullptr, "C.utf8", "C", "LC_ALL=unset\nLC_CTYPE=C.utf8\nLANG=C\n"},
      {"an empty LC_ALL counts as unset", "", "C.utf8", "C", "LC_ALL=\nLC_CTYPE=C.utf8\nLANG=C\n"},
      {"an empty LC_CTYPE counts as unset", nullptr, "", "C.UTF-8", "LC_ALL=unset\nLC_CTYPE=\nLANG=C.UTF-8\n"},
      {"all three empty count as none set", "", "", "", "LC_ALL=\nLC_CTYPE=C.UTF-8\nLANG=\n"},
  };
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
  }
  for (const Locale& locale : locales) {
    locale.lc_all != nullptr ? ::setenv("LC_ALL", locale.lc_all, 1) : ::unsetenv("LC_ALL");
    locale.lc_ctype != nullptr ? ::setenv("LC_CTYPE", locale.lc_ctype, 1) : ::unsetenv("LC_CTYPE");
    locale.lang != nullptr ? ::setenv("LANG", locale.lang, 1) : ::unsetenv("LANG");
    for (const char* viewer : {"xdg-open", "gnome-text-editor", "gedit", "mousepad", "kate", "xedit", "xmessage"}) {
      SCOPED_TRACE(std::string(viewer) + ", " + locale.name);
      fs::remove_all(folder_ / "bin");
      fs::create_directories(folder_ / "bin");
      fs::remove(folder_ / "record");
      AddViewer(viewer, record);
      ShowAndDelete("templist.txt", "caf\xC3\xA9.sud\n");
      const std::string seen = WaitForRecord();
      const bool athena = std::string(viewer) == "xedit" || std::string(viewer) == "xmessage";
      EXPECT_EQ(seen.find("\n-xrm\n*international: true\n") != std::string::npos, athena) << seen;
      EXPECT_NE(seen.find("charmap=UTF-8\n" + locale.expected), std::string::npos) << seen;
      EXPECT_TRUE(seen.ends_with("\ncaf\xC3\xA9.sud\n")) << seen;
      RemoveViewerCopies();
    }
  }
  for (const Saved& variable : saved) {
    variable.value ? ::setenv(variable.name, variable.value->c_str(), 1) : ::unsetenv(variable.name);
  }
}

// A listing name that is a link is not followed: nothing is shown.
TEST_F(WindowViewer, ALinkIsNotShown) {
  AddViewer("xmessage");
  std::ofstream(folder_ / "secret.txt") << "not for the viewer\n";
  fs::create_symlink(folder_ / "secret.txt", folder_ / "templist.txt");
  WindowBackend().ShowInViewer((folder_ / "templist.txt").string());
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_FALSE(fs::exists(folder_ / "record"));
}

// A copy that its viewer has not read yet goes at the program's end.
TEST_F(WindowViewer, CopiesLeftAtTheEndAreRemoved) {
  AddViewer("xmessage", R"(printf '%s\n' "$last")");
  ShowAndDelete("templist.txt", "a.sud\n");
  std::istringstream record(WaitForRecord());
  std::string copy;
  std::getline(record, copy);
  ASSERT_FALSE(copy.empty()) << "the viewer was not started";
  EXPECT_TRUE(fs::exists(copy)) << "nobody has read it yet";
  RemoveViewerCopies();
  EXPECT_FALSE(fs::exists(fs::path(copy).parent_path()));
}

}  // namespace
}  // namespace qorv::window
