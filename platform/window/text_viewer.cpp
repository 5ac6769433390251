#include "platform/window/text_viewer.h"

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace qorv::window {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// Viewers in order of preference: the desktop's own choice, then common
// editors, then the plain X message box every X installation has.
struct Viewer {
  std::string_view program;
  std::string_view option;  // placed before the file name when not empty
  // The desktop's opener hands the file to another program and may end
  // before that program has read it.
  bool hands_on = false;
};
constexpr std::array kViewers = {
    Viewer{"xdg-open", "", true},  Viewer{"gnome-text-editor", ""}, Viewer{"gedit", ""},
    Viewer{"mousepad", ""},        Viewer{"kate", ""},              Viewer{"xedit", ""},
    Viewer{"xmessage", "-file"},
};

// How long a copy that has been read must stay untouched before it goes;
// after the desktop's opener the program it started may open the copy later.
constexpr auto kSettle = seconds(2);
constexpr auto kSettleAfterOpener = seconds(10);
// A copy that nobody ever reads goes this long after its viewer ended.
constexpr auto kUnreadLimit = seconds(60);
constexpr int kPollMilliseconds = 100;

bool IsExecutableInPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = (colon == std::string_view::npos) ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    const std::string candidate = std::string(folder) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return true;
  }
  return false;
}

const Viewer* ChosenViewer() {
  for (const Viewer& viewer : kViewers) {
    if (IsExecutableInPath(viewer.program)) return &viewer;
  }
  return nullptr;
}

// The private folders of the copies still waiting to be read.
struct Copies {
  std::mutex mutex;
  std::vector<fs::path> folders;
};
Copies& PendingCopies() {
  static Copies copies;
  return copies;
}

void RemoveCopyFolder(const fs::path& folder) {
  Copies& copies = PendingCopies();
  const std::lock_guard lock(copies.mutex);
  const auto found = std::find(copies.folders.begin(), copies.folders.end(), folder);
  if (found == copies.folders.end()) return;  // already gone at the program's end
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  copies.folders.erase(found);
}

// A private folder of its own for each copy, so that the copy keeps the
// listing's name and the folder can go with it.
std::optional<fs::path> PrivateCopy(const std::string& path) {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "sudoku-qorv-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  const fs::path folder = pattern;
  fs::path name = fs::path(path).filename();
  if (name.empty()) name = "listing.txt";
  const fs::path copy = folder / name;
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
  if (error) {
    fs::remove_all(folder, error);
    return std::nullopt;
  }
  Copies& copies = PendingCopies();
  const std::lock_guard lock(copies.mutex);
  copies.folders.push_back(folder);
  return copy;
}

// Who has the copy open, and when it was last touched.
class CopyWatch {
 public:
  explicit CopyWatch(const fs::path& copy) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0 && ::inotify_add_watch(fd_, copy.c_str(), IN_OPEN | IN_CLOSE) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~CopyWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  CopyWatch(const CopyWatch&) = delete;
  CopyWatch& operator=(const CopyWatch&) = delete;

  bool Works() const { return fd_ >= 0; }
  // Waits a little for events and takes them in.
  void Update() {
    if (fd_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
      return;
    }
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMilliseconds) <= 0) return;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
      if (got <= 0) return;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if ((event->mask & IN_OPEN) != 0) ++open_now_;
        if ((event->mask & IN_CLOSE) != 0) {
          open_now_ = std::max(open_now_ - 1, 0);
          read_ = true;
        }
        last_touched_ = Clock::now();
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }
  bool InUse() const { return open_now_ > 0; }
  bool Read() const { return read_; }
  Clock::time_point LastTouched() const { return last_touched_; }

 private:
  int fd_ = -1;
  int open_now_ = 0;
  bool read_ = false;
  Clock::time_point last_touched_ = Clock::now();
};

// Collects the viewer's exit status and removes the copy's folder once the
// viewer has read the copy and let it be for a while (or, when nothing ever
// reads it, a minute after the viewer ended).
void LookAfterCopy(pid_t pid, fs::path folder, std::shared_ptr<CopyWatch> watch, bool opener) {
  std::optional<Clock::time_point> ended;
  for (;;) {
    watch->Update();
    int status = 0;
    if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) ended = Clock::now();
    const Clock::time_point now = Clock::now();
    if (!watch->InUse()) {
      if (!watch->Works() && ended) break;
      if (watch->Read() && (!opener || ended)) {
        const Clock::time_point since = std::max(watch->LastTouched(), ended.value_or(watch->LastTouched()));
        if (now - since >= (opener ? kSettleAfterOpener : kSettle)) break;
      }
      if (ended && now - *ended >= kUnreadLimit) break;
    }
  }
  RemoveCopyFolder(folder);
  if (!ended) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

std::string ViewerName() {
  const Viewer* viewer = ChosenViewer();
  return viewer != nullptr ? std::string(viewer->program) : std::string();
}

void ShowTextInViewer(const std::string& path) {
  const Viewer* chosen = ChosenViewer();
  if (chosen == nullptr) return;
  const std::optional<fs::path> copy = PrivateCopy(path);
  if (!copy) return;
  const fs::path folder = copy->parent_path();
  // Watched from before the viewer starts, so that its first read is seen.
  auto watch = std::make_shared<CopyWatch>(*copy);

  std::vector<std::string> arguments{std::string(chosen->program)};
  if (!chosen->option.empty()) arguments.emplace_back(chosen->option);
  arguments.push_back(copy->string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    RemoveCopyFolder(folder);
    return;
  }
  // The program does not wait for the viewer; this thread looks after it.
  std::thread(LookAfterCopy, pid, folder, std::move(watch), chosen->hands_on).detach();
}

void RemoveViewerCopies() {
  Copies& copies = PendingCopies();
  const std::lock_guard lock(copies.mutex);
  for (const fs::path& folder : copies.folders) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  copies.folders.clear();
}

}  // namespace qorv::window
