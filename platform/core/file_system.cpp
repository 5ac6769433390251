// Path tests, folder creation, the working folder, and the three commands the
// program asks for (list a folder, show a file, delete a file), carried out
// directly: no shell ever sees a name the user typed.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/core/paths.h"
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

// The listing is for a viewer, so in UTF-8 like the names on the disk; a
// name that is not valid UTF-8 is listed with a replacement character.
void ListFolder(const CommandLine& command) {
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
  std::ofstream out(platform::internal::HostPath(command.output), std::ios::binary | std::ios::trunc);
  for (const std::string& name : names) out << name << '\n';
}

}  // namespace

int16_t PathIsFile(std::string_view path) {
  if (path.empty()) return 0;
  std::error_code error;
  const fs::file_status status = fs::status(platform::internal::HostPath(path), error);
  return fs::exists(status) && !fs::is_directory(status) ? -1 : 0;
}

int16_t PathIsFolder(std::string_view path) {
  if (path.empty()) return 0;
  std::error_code error;
  return fs::is_directory(platform::internal::HostPath(path), error) ? -1 : 0;
}

void CreateFolder(std::string_view name) {
  if (name.empty()) {
    RaiseError(76);
    return;
  }
  const fs::path path = platform::internal::HostPath(name);
  std::error_code error;
  const fs::file_status there = fs::symlink_status(path, error);
  if (fs::is_directory(there)) {
    RaiseError(75);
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
    case EPERM:
    case EROFS: RaiseError(kErrorFolderDenied); break;
    case EEXIST: RaiseError(kErrorFolderNameTaken); break;
    case ENOENT:
    case ENOTDIR: RaiseError(76); break;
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

void RunCommandLine(const CommandLine& command) {
  switch (command.action) {
    case CommandLine::Action::ListFolder:
      ListFolder(command);
      break;
    case CommandLine::Action::ShowInViewer:
      platform::CurrentBackend().ShowInViewer(platform::internal::HostPath(command.output).string());
      break;
    case CommandLine::Action::DeleteFile: {
      const fs::path path = platform::internal::HostPath(command.output);
      std::error_code error;
      if (fs::is_regular_file(fs::symlink_status(path, error))) fs::remove(path, error);
      break;
    }
  }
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
