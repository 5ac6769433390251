// Replacing a file by a complete new one in a single step.
#include "platform/core/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "platform/backend.h"
#include "platform/core/error_numbers.h"
#include "platform/platform.h"

namespace qorv::platform::internal {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHiddenPrefix = ".qorv-";
// Names tried after ".qorv-<inode>" when a file of the user's holds it.
constexpr int kNameAttempts = 10;

struct Seams {
  std::mutex mutex;
  bool named_new_files = false;
  int next_write_error = 0;
};
Seams& FileSeams() {
  static Seams seams;
  return seams;
}

bool NamedNewFilesOnly() {
  Seams& seams = FileSeams();
  const std::lock_guard lock(seams.mutex);
  return seams.named_new_files;
}

// ".qorv-" and the inode number of the file it names, then "-1" to "-9" when
// that name was taken.
std::string InodeName(ino_t inode, int attempt) {
  std::string name = std::string(kHiddenPrefix) + std::to_string(inode);
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name;
}

// The inode number that a name of the form above carries.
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

// A name for a new file of the fallback until it can carry its inode number;
// never of the form above, so no sweep takes it for a leftover.
std::string FirstName() {
  static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
  std::string name = std::string(kHiddenPrefix) + "new-";
  for (int i = 0; i < 8; ++i) name += kCharacters[pick(random)];
  return name;
}

// The named new file not yet put in place, for a program that ends at once.
// The end may come from another thread than the one writing.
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

// New files that no running program holds: a save killed between naming its
// new file and putting it in place left them. Only a plain file with one
// name, unlocked, whose name carries its own inode number goes; a file of
// the user's that merely looks like one stays.
void SweepLeftovers(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    const std::optional<uint64_t> inode = InodeInName(name);
    if (!inode) continue;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && opened.st_ino == *inode &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlinkat(dir, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::close(dir);
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Errors of an unnamed open that only say the file system cannot make one.
bool UnnamedFilesRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Gives the unnamed file `fd` the name that carries its inode number.
int16_t NameUnnamedFile(NewFile& file, int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return WriteErrorNumber(errno);
  const std::string from = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = (file.folder / InodeName(status.st_ino, attempt)).string();
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
      file.path = path;
      NoteUnfinished(path);
      return 0;
    }
    if (errno != EEXIST) return WriteErrorNumber(errno);
  }
  return kAccessError;
}

// The fallback: a named file from the start, renamed at once to the name
// that carries its inode number (where the file system can say so without
// ever replacing a file).
NewFile CreateNamedFile(NewFile file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string first = (file.folder / FirstName()).string();
    file.fd = ::open(first.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd < 0) {
      if (errno == EEXIST) continue;
      file.error = WriteErrorNumber(errno);
      return file;
    }
    struct stat status {};
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(file.fd, &status) != 0) {
      ::unlink(first.c_str());
      ::close(file.fd);
      file.fd = -1;
      file.error = kAccessError;
      return file;
    }
    file.path = first;
    for (int tried = 0; tried < kNameAttempts; ++tried) {
      const std::string path = (file.folder / InodeName(status.st_ino, tried)).string();
      if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        file.path = path;
        break;
      }
      if (errno != EEXIST) break;
    }
    NoteUnfinished(file.path);
    return file;
  }
  file.error = kAccessError;
  return file;
}

}  // namespace

int16_t WriteErrorNumber(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY: return kPermissionDenied;
    case EROFS: return kErrorReadOnlyDisk;
    case ENOSPC: return kDiskFull;
    case EDQUOT: return kErrorQuotaExceeded;
    case EFBIG: return kErrorFileTooLarge;
    case ENAMETOOLONG: return kErrorNameTooLong;
    case ENOENT:
    case ENOTDIR: return kPathNotFound;
    default: return kAccessError;
  }
}

NewFile CreateFileBeside(const fs::path& target) {
  NewFile file;
  file.folder = FolderOf(target);
  const long limit = ::pathconf(file.folder.c_str(), _PC_NAME_MAX);
  if (limit > 0 && target.filename().native().size() > static_cast<std::size_t>(limit)) {
    file.error = kErrorNameTooLong;
    return file;
  }
  SweepLeftovers(file.folder);
  if (!NamedNewFilesOnly()) {
    file.fd = ::open(file.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file.fd >= 0) {
      ::flock(file.fd, LOCK_EX | LOCK_NB);
      return file;
    }
    if (!UnnamedFilesRefused(errno)) {
      file.error = WriteErrorNumber(errno);
      return file;
    }
  }
  return CreateNamedFile(std::move(file));
}

void DiscardNewFile(NewFile& file) {
  Unfinished& unfinished = UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  if (!file.path.empty()) ::unlink(file.path.c_str());
  if (unfinished.path == file.path) unfinished.path.clear();
  file.path.clear();
}

int16_t PutInPlace(NewFile& file, int fd, const fs::path& target) {
  int16_t error = 0;
  struct stat old_file {};
  if (::lstat(target.c_str(), &old_file) == 0) {
    // A rename would replace the link itself, or a file that a direct write
    // would have been refused, or a pipe, a device or a folder of the user's.
    if (S_ISLNK(old_file.st_mode)) {
      error = kPermissionDenied;
    } else if (!S_ISREG(old_file.st_mode)) {
      error = kAccessError;
    } else if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      error = kPermissionDenied;
    }
  }
  if (error == 0 && file.path.empty()) error = NameUnnamedFile(file, fd);
  if (error != 0) {
    DiscardNewFile(file);
    return error;
  }
  {
    Unfinished& unfinished = UnfinishedFile();
    const std::lock_guard lock(unfinished.mutex);
    if (std::rename(file.path.c_str(), target.c_str()) != 0) {
      error = WriteErrorNumber(errno);
      ::unlink(file.path.c_str());
    }
    unfinished.path.clear();
    file.path.clear();
  }
  if (error != 0) return error;
  SyncFolder(file.folder);
  return 0;
}

void UseNamedNewFiles(bool named) {
  Seams& seams = FileSeams();
  const std::lock_guard lock(seams.mutex);
  seams.named_new_files = named;
}

void FailNextWrite(int error) {
  Seams& seams = FileSeams();
  const std::lock_guard lock(seams.mutex);
  seams.next_write_error = error;
}

int TakeFailureOfNextWrite() {
  Seams& seams = FileSeams();
  const std::lock_guard lock(seams.mutex);
  return std::exchange(seams.next_write_error, 0);
}

void ResetFileSeams() {
  UseNamedNewFiles(false);
  FailNextWrite(0);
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
