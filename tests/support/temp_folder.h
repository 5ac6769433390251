// Private temporary folders for tests. The system's temporary folder is
// shared by every user and every run: a fixed name there (or one made of a
// process id) may already be taken by another user's file, left by an
// earlier run, that this user may neither replace nor remove. A folder made
// by mkdtemp is new, and only its owner may go into it (0700).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace qorv {

// A new, empty folder of the test's own in the system's temporary folder,
// removed with all it holds afterwards, whatever permissions the test left
// on what is inside.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qorv-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A folder the test made read-only keeps its files from anyone but root.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto entry = fs::recursive_directory_iterator(path_, ignored); entry != fs::recursive_directory_iterator();
         entry.increment(ignored)) {
      if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
        fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A private temporary folder as the working folder while a test runs, so
// that the files folder, the description file and any file a test writes
// start from nothing. Goes back and removes it afterwards.
class TempWorkingFolder {
 public:
  TempWorkingFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.Path()); }
  ~TempWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  TempWorkingFolder(const TempWorkingFolder&) = delete;
  TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  std::filesystem::path previous_;
  TempFolder folder_;
};

// The lines of a file the program wrote, without their carriage returns.
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qorv
