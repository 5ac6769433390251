// Path tests, folder creation, the working folder, and the three commands the
// program asks for (list a folder into a file, show that file, delete it),
// carried out directly: no shell ever sees a name the user typed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/core/paths.h"
#include "platform/core/write_file.h"
#include "platform/platform.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// "*" stands for any run of characters; everything else, "?" included, is
// itself. Letters match either case, as file names do on the desktop the
// program comes from.
bool NameMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && Lower(pattern[p]) == Lower(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// A pattern is only ever a name inside the folder listed (whose entries
// never include "." or ".."), so it holds no folder separator.
bool PatternIsAName(std::string_view pattern) {
  return !pattern.empty() && pattern.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The listing file this program made, held open from its making to its
// removal so that no other file can take its identity on the disk: only
// that file is shown and removed, whatever else may come to stand under its
// name.
class MadeListing {
 public:
  MadeListing(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~MadeListing() { ::close(fd_); }
  MadeListing(const MadeListing&) = delete;
  MadeListing& operator=(const MadeListing&) = delete;

  // True when `path` is, right now, this file.
  bool IsAt(const fs::path& path) const {
    return path == path_ && platform::internal::NamesOpenFile(AT_FDCWD, path.c_str(), fd_);
  }

 private:
  fs::path path_;
  int fd_;
};
std::optional<MadeListing> g_listing;

bool IsTheMadeListing(const fs::path& path) { return g_listing && g_listing->IsAt(path); }

// The listing is for a viewer, so in UTF-8 like the names on the disk; a
// name that is not valid UTF-8 is listed with a replacement character. It
// goes only into a new file of the program's own: never through a link, and
// never over a file that is already there.
CommandResult ListFolder(const CommandLine& command) {
  std::vector<std::string> names;
  if (PatternIsAName(command.pattern)) {
    const std::string pattern = platform::internal::HostName(command.pattern);
    std::error_code error;
    fs::directory_iterator entries(platform::internal::HostPath(command.folder), error);
    if (!error) {
      for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) continue;
        const std::string name = entry.path().filename().string();
        if (NameMatches(pattern, name)) names.push_back(platform::internal::ShowableName(name));
      }
    }
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + '\n';

  const fs::path output = platform::internal::HostPath(command.output);
  g_listing.reset();
  platform::internal::KeepRunningPastFileSizeLimits();
  const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? CommandResult::NameTaken : CommandResult::Failed;
  g_listing.emplace(output, fd);
  // Complete on the disk before a viewer reads it.
  if (!platform::internal::WriteAll(fd, text) || ::fsync(fd) != 0) {
    if (IsTheMadeListing(output)) ::unlink(output.c_str());
    g_listing.reset();
    return CommandResult::Failed;
  }
  return CommandResult::Done;
}

}  // namespace

int16_t PathIsFile(std::string_view path) {
  if (path.empty()) return 0;
  std::error_code error;
  const fs::file_status status = fs::status(platform::internal::HostPath(path), error);
  return fs::exists(status) && !fs::is_directory(status) ? -1 : 0;
}

int16_t PathIsPlainFile(std::string_view path) {
  if (path.empty()) return 0;
  std::error_code error;
  return fs::is_regular_file(platform::internal::HostPath(path), error) ? -1 : 0;
}

int16_t PathIsFolder(std::string_view path) {
  if (path.empty()) return 0;
  std::error_code error;
  return fs::is_directory(platform::internal::HostPath(path), error) ? -1 : 0;
}

int16_t PathIsDenied(std::string_view path) {
  if (path.empty()) return 0;
  struct stat there {};
  return ::lstat(platform::internal::HostPath(path).c_str(), &there) != 0 && errno == EACCES ? -1 : 0;
}

void CreateFolder(std::string_view name) {
  if (name.empty()) {
    RaiseError(kErrorPathNotFound);
    return;
  }
  const fs::path path = platform::internal::HostPath(name);
  std::error_code error;
  const fs::file_status there = fs::symlink_status(path, error);
  if (fs::is_directory(there)) {
    RaiseError(kErrorAccess);
    return;
  }
  // A file, or a link even to nowhere, already holds the name.
  if (fs::exists(there) || fs::is_symlink(there)) {
    RaiseError(kErrorFolderNameTaken);
    return;
  }
  if (fs::create_directory(path, error) && !error) return;
  switch (error.value()) {
    case EACCES:
    case EPERM: RaiseError(kErrorFolderDenied); break;
    case EROFS: RaiseError(kErrorReadOnlyDisk); break;
    case EEXIST: RaiseError(kErrorFolderNameTaken); break;
    case ENOENT:
    case ENOTDIR: RaiseError(kErrorPathNotFound); break;
    default: RaiseError(kErrorFolderNotCreated); break;
  }
}

int16_t PathIsLink(std::string_view path) {
  if (path.empty()) return 0;
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(platform::internal::HostPath(path), error)) ? -1 : 0;
}

std::string FileNameIgnoringCase(std::string_view folder, std::string_view name) {
  const std::string wanted = platform::internal::HostName(name);
  std::string first;
  std::error_code error;
  fs::directory_iterator entries(platform::internal::HostPath(folder), error);
  if (error) return first;
  for (const fs::directory_entry& entry : entries) {
    std::error_code ignored;
    const fs::file_status status = entry.status(ignored);
    if (!fs::exists(status) || fs::is_directory(status)) continue;
    std::string found = entry.path().filename().string();
    if (SameIgnoringCase(found, wanted) && (first.empty() || found < first)) first = std::move(found);
  }
  // Equal but for ASCII letters, the name is valid UTF-8 like the one wanted.
  return platform::internal::ProgramName(first).value_or(std::string());
}

int16_t LongestFileName(std::string_view folder) {
  const long limit = ::pathconf(platform::internal::HostPath(folder).c_str(), _PC_NAME_MAX);
  return static_cast<int16_t>(limit > 0 ? std::min<long>(limit, INT16_MAX) : 255);
}

std::size_t HostNameLength(std::string_view name) { return platform::internal::HostName(name).size(); }

CommandResult RunCommandLine(const CommandLine& command) {
  const fs::path output = platform::internal::HostPath(command.output);
  switch (command.action) {
    case CommandLine::Action::ListFolder:
      return ListFolder(command);
    case CommandLine::Action::ShowInViewer:
      if (!IsTheMadeListing(output)) return CommandResult::Failed;
      platform::CurrentBackend().ShowInViewer(output.string());
      return CommandResult::Done;
    case CommandLine::Action::DeleteFile: {
      const bool ours = IsTheMadeListing(output);
      g_listing.reset();
      if (!ours || ::unlink(output.c_str()) != 0) return CommandResult::Failed;
      return CommandResult::Done;
    }
  }
  return CommandResult::Failed;
}

std::string TextViewerName() { return platform::CurrentBackend().ViewerName(); }

bool UseExecutableFolderAsWorkingFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error || executable.parent_path().empty()) return false;
  fs::current_path(executable.parent_path(), error);
  return !error;
}

}  // namespace qorv
