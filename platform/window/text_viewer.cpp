#include "platform/window/text_viewer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace qorv::window {
namespace {

namespace fs = std::filesystem;

// Viewers in order of preference: the desktop's own choice, then common
// editors, then the plain X message box every X installation has.
struct Viewer {
  std::string_view program;
  std::string_view option;  // placed before the file name when not empty
};
constexpr std::array kViewers = {
    Viewer{"xdg-open", ""}, Viewer{"gnome-text-editor", ""}, Viewer{"gedit", ""},
    Viewer{"mousepad", ""}, Viewer{"kate", ""},              Viewer{"xedit", ""},
    Viewer{"xmessage", "-file"},
};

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

// One private folder per run for the copies; the viewer may read its file
// long after it was started, so the copies stay until the system clears them.
std::optional<fs::path> PrivateFolder() {
  static std::once_flag once;
  static std::optional<fs::path> folder;
  std::call_once(once, [] {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "sudoku-qorv-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
  });
  return folder;
}

std::optional<fs::path> PrivateCopy(const std::string& path) {
  static int counter = 0;
  const std::optional<fs::path> folder = PrivateFolder();
  if (!folder) return std::nullopt;
  const fs::path copy = *folder / ("listing-" + std::to_string(++counter) + ".txt");
  std::error_code error;
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
  if (error) return std::nullopt;
  return copy;
}

}  // namespace

void ShowTextInViewer(const std::string& path) {
  const Viewer* chosen = nullptr;
  for (const Viewer& viewer : kViewers) {
    if (IsExecutableInPath(viewer.program)) {
      chosen = &viewer;
      break;
    }
  }
  if (chosen == nullptr) return;
  const std::optional<fs::path> copy = PrivateCopy(path);
  if (!copy) return;

  std::vector<std::string> arguments{std::string(chosen->program)};
  if (!chosen->option.empty()) arguments.emplace_back(chosen->option);
  arguments.push_back(copy->string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
  // Not waited for by the program; this thread only collects its exit status.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace qorv::window
