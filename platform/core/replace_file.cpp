// Replacing a file by a complete new one in a single step.
#include "platform/core/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <string_view>

#include "platform/backend.h"

#include "platform/core/error_numbers.h"

namespace qorv::platform::internal {

namespace {

namespace fs = std::filesystem;

// ".qorv-" and six letters or digits: 12 characters, far below any limit.
std::string HiddenName() {
  static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
  std::string name = ".qorv-";
  for (int i = 0; i < 6; ++i) name += kCharacters[pick(random)];
  return name;
}

constexpr std::string_view kHiddenPrefix = ".qorv-";
constexpr std::size_t kHiddenLength = 12;

bool IsHiddenName(std::string_view name) {
  if (name.size() != kHiddenLength || !name.starts_with(kHiddenPrefix)) return false;
  for (const char ch : name.substr(kHiddenPrefix.size())) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return false;
  }
  return true;
}

// The new file not yet put in place, for a program that ends at once. The
// end may come from another thread than the one writing.
struct Unfinished {
  std::mutex mutex;
  std::string path;
};
Unfinished& UnfinishedFile() {
  static Unfinished unfinished;
  return unfinished;
}

void NoteUnfinished(const std::string& path) {
  Unfinished& unfinished = UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  unfinished.path = path;
}

// New files that no running program holds: a save killed before its rename
// left them, complete or not. They are removed, never put in anyone's place.
void SweepLeftovers(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!IsHiddenName(name)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(entry.path().c_str());
    }
    ::close(fd);
  }
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int16_t WriteErrorNumber(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case ENAMETOOLONG: return kBadFileName;
    case ENOENT:
    case ENOTDIR: return kPathNotFound;
    default: return kAccessError;
  }
}

NewFile CreateFileBeside(const fs::path& target) {
  NewFile file;
  const fs::path folder = FolderOf(target);
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit > 0 && target.filename().native().size() > static_cast<std::size_t>(limit)) {
    file.error = kBadFileName;
    return file;
  }
  SweepLeftovers(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    file.path = (folder / HiddenName()).string();
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd < 0) {
      if (errno != EEXIST) break;
      continue;
    }
    // Locked before another program's sweep may take it; a sweep that came
    // first has unlinked it, and another name is tried.
    struct stat status {};
    if (::flock(file.fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(file.fd, &status) == 0 && status.st_nlink > 0) {
      NoteUnfinished(file.path);
      return file;
    }
    ::close(file.fd);
    errno = EEXIST;
  }
  file.fd = -1;
  file.error = WriteErrorNumber(errno);
  file.path.clear();
  return file;
}

void DiscardNewFile(const std::string& new_path) {
  Unfinished& unfinished = UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  ::unlink(new_path.c_str());
  if (unfinished.path == new_path) unfinished.path.clear();
}

int16_t PutInPlace(const std::string& new_path, const fs::path& target) {
  int16_t error = 0;
  struct stat old_file {};
  if (::lstat(target.c_str(), &old_file) == 0) {
    // A rename would replace the link itself, or a file that a direct write
    // would have been refused.
    if (S_ISLNK(old_file.st_mode)) error = kPermissionDenied;
    if (S_ISREG(old_file.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      error = kPermissionDenied;
    }
  }
  if (error != 0) {
    DiscardNewFile(new_path);
    return error;
  }
  {
    Unfinished& unfinished = UnfinishedFile();
    const std::lock_guard lock(unfinished.mutex);
    if (std::rename(new_path.c_str(), target.c_str()) != 0) {
      error = WriteErrorNumber(errno);
      ::unlink(new_path.c_str());
    }
    unfinished.path.clear();
  }
  if (error != 0) return error;
  SyncFolder(FolderOf(target));
  return 0;
}

}  // namespace qorv::platform::internal

namespace qorv::platform {

void RemoveUnfinishedFile() {
  internal::Unfinished& unfinished = internal::UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  if (!unfinished.path.empty()) ::unlink(unfinished.path.c_str());
  unfinished.path.clear();
}

}  // namespace qorv::platform
