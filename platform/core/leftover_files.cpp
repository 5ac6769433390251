#include "platform/core/leftover_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>

#include "platform/backend.h"
#include "platform/core/file_seams.h"
#include "platform/core/write_file.h"

namespace qorv::platform::internal {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHiddenPrefix = ".qorv-";
constexpr std::string_view kFirstNamePrefix = ".qorv-new-";
constexpr std::string_view kFirstNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kFirstNameLength = 8;

// The inode number that a name of InodeName's form carries.
std::optional<uint64_t> InodeInName(std::string_view name) {
  if (!name.starts_with(kHiddenPrefix)) return std::nullopt;
  name.remove_prefix(kHiddenPrefix.size());
  const std::size_t dash = name.find('-');
  const std::string_view number = name.substr(0, dash);
  if (dash != std::string_view::npos) {
    const std::string_view attempt = name.substr(dash + 1);
    if (attempt.size() != 1 || attempt[0] < '1' || attempt[0] > '9') return std::nullopt;
  }
  if (number.empty() || (number.size() > 1 && number[0] == '0')) return std::nullopt;
  uint64_t inode = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), inode);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return inode;
}

bool IsFirstName(std::string_view name) {
  if (!name.starts_with(kFirstNamePrefix)) return false;
  name.remove_prefix(kFirstNamePrefix.size());
  return name.size() == kFirstNameLength &&
         std::all_of(name.begin(), name.end(), [](char ch) { return kFirstNameCharacters.find(ch) != std::string_view::npos; });
}

// Removes `name` from the folder `dir` when it is a plain file with one
// name that no running program holds locked and `is_leftover` says it is
// one, and the name still names that same file. A writer holds its new
// file locked exclusively; a shared lock is enough to tell that none does,
// and unlike an exclusive one it is granted on NFS to a file open only for
// reading.
template <typename IsLeftover>
void RemoveIfLeftover(int dir, const std::string& name, IsLeftover is_leftover) {
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && is_leftover(opened) &&
      LockFile(fd, LOCK_SH | LOCK_NB) == 0 && NamesOpenFile(dir, name.c_str(), fd)) {
    ::unlinkat(dir, name.c_str(), 0);
  }
  ::close(fd);
}

struct Unfinished {
  std::mutex mutex;
  std::string path;
};
Unfinished& UnfinishedFile() {
  static Unfinished unfinished;
  return unfinished;
}

}  // namespace

std::string InodeName(ino_t inode, int attempt) {
  std::string name = std::string(kHiddenPrefix) + std::to_string(inode);
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name;
}

std::string FirstName() {
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kFirstNameCharacters.size() - 1);
  std::string name(kFirstNamePrefix);
  for (std::size_t i = 0; i < kFirstNameLength; ++i) name += kFirstNameCharacters[pick(random)];
  return name;
}

void SweepLeftovers(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    if (IsFirstName(name)) {
      RemoveIfLeftover(dir, name, [](const struct stat& file) { return file.st_size == 0; });
    } else if (const std::optional<uint64_t> inode = InodeInName(name)) {
      RemoveIfLeftover(dir, name, [inode](const struct stat& file) { return file.st_ino == *inode; });
    }
  }
  ::close(dir);
}

void UpdateUnfinishedFile(const std::function<void(std::string& path)>& update) {
  Unfinished& unfinished = UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  update(unfinished.path);
}

}  // namespace qorv::platform::internal

namespace qorv::platform {

void RemoveUnfinishedFile() {
  internal::UpdateUnfinishedFile([](std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
    path.clear();
  });
}

}  // namespace qorv::platform
