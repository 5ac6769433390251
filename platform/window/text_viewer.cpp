#include "platform/window/text_viewer.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/write_file.h"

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
  // A program of the X Toolkit's Athena widgets, which reads text in the
  // locale's characters only when told to.
  bool athena = false;
};
constexpr std::array kViewers = {
    Viewer{"xdg-open", "", true},  Viewer{"gnome-text-editor", ""},       Viewer{"gedit", ""},
    Viewer{"mousepad", ""},        Viewer{"kate", ""},                    Viewer{"xedit", "", false, true},
    Viewer{"xmessage", "-file", false, true},
};

// The listing is UTF-8 (the names as the file system holds them). Every
// viewer reads it in the characters of its locale, so it is started in one
// whose characters are UTF-8: the user's own when it is one, else the same
// locale with UTF-8 characters.
bool IsUtf8Locale(const std::string& name) {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), locale_t{});
  if (locale == locale_t{}) return false;
  const char* codeset = ::nl_langinfo_l(CODESET, locale);
  const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  ::freelocale(locale);
  return utf8;
}

std::string_view VariableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::string ValueOf(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    if (VariableName(entry) == name && entry.size() > name.size()) return entry.substr(name.size() + 1);
  }
  return "";
}

void SetVariable(std::vector<std::string>& environment, std::string_view name, const std::string& value) {
  std::erase_if(environment, [name](const std::string& entry) { return VariableName(entry) == name; });
  environment.push_back(std::string(name) + "=" + value);
}

std::vector<std::string> ViewerEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // The locale of the characters as the C library chooses it.
  std::string all = ValueOf(environment, "LC_ALL");
  std::string characters = !all.empty() ? all : ValueOf(environment, "LC_CTYPE");
  if (characters.empty()) characters = ValueOf(environment, "LANG");
  if (characters.empty()) characters = "C";
  if (IsUtf8Locale(characters)) return environment;
  std::string utf8;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (IsUtf8Locale(name)) {
      utf8 = name;
      break;
    }
  }
  if (utf8.empty()) return environment;
  if (!all.empty()) {
    // LC_ALL would rule the characters too: its value goes on for every
    // other category, as before.
    std::erase_if(environment, [](const std::string& entry) { return VariableName(entry).starts_with("LC_"); });
    SetVariable(environment, "LANG", all);
  }
  SetVariable(environment, "LC_CTYPE", utf8);
  return environment;
}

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

// Copies the plain file `from` (never through a link) to the new file `to`.
bool CopyPlainFile(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat status {};
  const int out = ::fstat(in, &status) == 0 && S_ISREG(status.st_mode)
                      ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : -1;
  bool copied = out >= 0 && qorv::platform::internal::CopyAll(in, out) == 0;
  ::close(in);
  if (out >= 0 && ::close(out) != 0) copied = false;
  return copied;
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
  if (!CopyPlainFile(path, copy)) {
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
  if (chosen->athena) {
    arguments.emplace_back("-xrm");
    arguments.emplace_back("*international: true");
  }
  if (!chosen->option.empty()) arguments.emplace_back(chosen->option);
  arguments.push_back(copy->string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = ViewerEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // The program ignores the file-size signal so that a size limit cannot end
  // it; the viewer starts as the user's own programs do.
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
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
