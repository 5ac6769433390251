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

void ListFolder(const CommandLine& command) {
  std::vector<std::string> names;
  if (PatternIsAName(command.pattern)) {
    std::error_code error;
    fs::directory_iterator entries(platform::internal::HostPath(command.folder), error);
    if (!error) {
      for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) continue;
        const std::string name = entry.path().filename().string();
        if (NameMatches(command.pattern, name)) names.push_back(name);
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
  const fs::path path = platform::internal::HostPath(name);
  std::error_code error;
  if (!name.empty() && fs::exists(fs::symlink_status(path, error))) {
    RaiseError(75);
    return;
  }
  if (name.empty() || !fs::create_directory(path, error) || error) RaiseError(76);
}

std::string FileNameIgnoringCase(std::string_view folder, std::string_view name) {
  std::string first;
  std::error_code error;
  fs::directory_iterator entries(platform::internal::HostPath(folder), error);
  if (error) return first;
  for (const fs::directory_entry& entry : entries) {
    std::error_code ignored;
    const fs::file_status status = entry.status(ignored);
    if (!fs::exists(status) || fs::is_directory(status)) continue;
    std::string found = entry.path().filename().string();
    if (SameIgnoringCase(found, name) && (first.empty() || found < first)) first = std::move(found);
  }
  return first;
}

int16_t LongestFileName(std::string_view folder) {
  const long limit = ::pathconf(platform::internal::HostPath(folder).c_str(), _PC_NAME_MAX);
  return static_cast<int16_t>(limit > 0 ? std::min<long>(limit, INT16_MAX) : 255);
}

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
