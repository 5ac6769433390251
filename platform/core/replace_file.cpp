// Replacing a file by a complete new one in a single step.
//
// A new file is made without a name where the file system allows (O_TMPFILE)
// and named only when it is complete; elsewhere it is made under a first
// name and at once renamed after its own inode number. Either way it is
// locked from its making until it is in place. The names a killed program
// can leave behind are therefore only these two, and the next save removes
// them by what they are, not by their names alone:
// - ".qorv-<inode>": a plain file, one name, unlocked, whose name carries
//   its own inode number;
// - ".qorv-new-<8 letters or digits>": a plain file, one name, unlocked and
//   empty (nothing is written into a new file before it carries its inode
//   number), so that even a file of the user's named so would lose nothing.
#include "platform/core/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "platform/backend.h"
#include "platform/platform.h"

namespace qorv::platform::internal {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHiddenPrefix = ".qorv-";
constexpr std::string_view kFirstNamePrefix = ".qorv-new-";
constexpr std::string_view kFirstNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kFirstNameLength = 8;
// Names tried after ".qorv-<inode>" when a file of the user's holds it.
constexpr int kNameAttempts = 10;
// First names tried before a new file is given up.
constexpr int kCreateAttempts = 100;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kNewFileMode = 0666;   // less the umask

// ---- Seams --------------------------------------------------------------

struct SeamState {
  std::mutex mutex;
  FileSystemSeams seams;
};
SeamState& Seams() {
  static SeamState state;
  return state;
}

FileSystemSeams CurrentSeams() {
  SeamState& state = Seams();
  const std::lock_guard lock(state.mutex);
  return state.seams;
}

int TakeSeamError(int FileSystemSeams::*error) {
  SeamState& state = Seams();
  const std::lock_guard lock(state.mutex);
  return std::exchange(state.seams.*error, 0);
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (CurrentSeams().no_replace_refused) {
    errno = EINVAL;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int HardLink(const std::string& from, const std::string& to) {
  if (CurrentSeams().hard_links_refused) {
    errno = EPERM;
    return -1;
  }
  return ::link(from.c_str(), to.c_str());
}

// ---- Names --------------------------------------------------------------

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

std::string FirstName() {
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kFirstNameCharacters.size() - 1);
  std::string name(kFirstNamePrefix);
  for (std::size_t i = 0; i < kFirstNameLength; ++i) name += kFirstNameCharacters[pick(random)];
  return name;
}

bool IsFirstName(std::string_view name) {
  if (!name.starts_with(kFirstNamePrefix)) return false;
  name.remove_prefix(kFirstNamePrefix.size());
  return name.size() == kFirstNameLength &&
         std::all_of(name.begin(), name.end(), [](char ch) { return kFirstNameCharacters.find(ch) != std::string_view::npos; });
}

// ---- The file of a program that ends at once ----------------------------

// The named new file not yet put in place. The end may come from another
// thread than the one writing.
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

void ForgetUnfinished(const std::string& path) {
  Unfinished& unfinished = UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  if (unfinished.path == path) unfinished.path.clear();
}

// ---- Leftovers ----------------------------------------------------------

// Removes `name` from the folder `dir` when it is a plain file with one
// name that no running program holds locked and `is_leftover` says it is
// one, and the name still names that same file.
template <typename IsLeftover>
void RemoveIfLeftover(int dir, const std::string& name, IsLeftover is_leftover) {
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && is_leftover(opened) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    ::unlinkat(dir, name.c_str(), 0);
  }
  ::close(fd);
}

// New files that no running program holds: a save killed between naming its
// new file and putting it in place left them.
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

// ---- Making, naming and placing -----------------------------------------

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The permission bits of `old`, and its owner and group where this program
// may set them (the group alone where it may set only that; neither where
// the file system keeps none).
void TakeOverPermissions(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
  }
  // Set after the owner, whose change may clear bits.
  if (::fchmod(fd, old.st_mode & kPermissionBits) != 0) {
  }
}

// Errors of an unnamed open that only say the file system cannot make one.
bool UnnamedFilesRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Errors of a hard link that only say the file system has none.
bool HardLinksRefused(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// Gives the file `from` the name `to`, never over something that is there
// already: 0, or the error (EEXIST when the name is taken). Where the file
// system cannot promise that in one rename, a hard link does, when
// `may_link`; else `to` is looked at just before a plain rename.
int MoveWithoutReplacing(const std::string& from, const std::string& to, bool may_link) {
  if (RenameNoReplace(from, to) == 0) return 0;
  if (errno != EINVAL) return errno;
  if (may_link) {
    if (HardLink(from, to) == 0) {
      ::unlink(from.c_str());
      return 0;
    }
    if (!HardLinksRefused(errno)) return errno;
  }
  struct stat there {};
  if (::lstat(to.c_str(), &there) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Closes a file made under the first name `first` and removes that name
// while it is still the file's.
void GiveUpFirstName(int fd, const std::string& first) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && ::lstat(first.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino) {
    ::unlink(first.c_str());
  }
  ForgetUnfinished(first);
  ::close(fd);
}

// A new, empty file named from the start, renamed at once after its inode.
NewFile CreateNamedFile(const fs::path& folder, mode_t mode) {
  NewFile file;
  file.folder = folder;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string first = (folder / FirstName()).string();
    const int fd = ::open(first.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      file.error = WriteErrorNumber(errno);
      return file;
    }
    NoteUnfinished(first);
    // Until it is locked, another program's save may take the empty file for
    // a leftover: it then holds the lock, or has removed the name, and the
    // file is made again under another name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      GiveUpFirstName(fd, first);
      continue;
    }
    struct stat status {};
    int result = ::fstat(fd, &status) == 0 ? EEXIST : errno;
    std::string path;
    // Only a file of the user's can hold a name after this file's inode (a
    // leftover of that name would hold the inode itself), so looking just
    // before the rename is enough where the rename cannot refuse to replace.
    for (int tried = 0; tried < kNameAttempts && result == EEXIST; ++tried) {
      path = (folder / InodeName(status.st_ino, tried)).string();
      result = MoveWithoutReplacing(first, path, false);
    }
    if (result == 0) {
      NoteUnfinished(path);
      file.fd = fd;
      file.path = path;
      return file;
    }
    GiveUpFirstName(fd, first);
    if (result == ENOENT) continue;   // taken for a leftover after all
    file.error = result == EEXIST ? kAccessError : WriteErrorNumber(result);
    return file;
  }
  file.error = kAccessError;
  return file;
}

// Gives the unnamed file its name after its inode; false where it cannot
// have one here (no /proc, and linking by descriptor refused).
bool NameUnnamedFile(NewFile& file) {
  if (CurrentSeams().unnamed_files_unnameable) return false;
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return false;
  const std::string from = "/proc/self/fd/" + std::to_string(file.fd);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string path = (file.folder / InodeName(status.st_ino, attempt)).string();
    int linked = ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno != EEXIST) linked = ::linkat(file.fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      file.path = path;
      NoteUnfinished(path);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The unnamed file's bytes, synced, in a new named file that takes its
// place in `file`.
int16_t MoveToNamedFile(NewFile& file) {
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return WriteErrorNumber(errno);
  NewFile named = CreateNamedFile(file.folder, status.st_mode & kPermissionBits);
  if (named.error != 0) return named.error;
  TakeOverPermissions(named.fd, status);
  std::array<char, 65536> buffer{};
  int error = 0;
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(file.fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    if (!WriteAll(named.fd, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      error = errno;
      break;
    }
    at += got;
  }
  int16_t failure = error != 0 ? WriteErrorNumber(error) : SyncNewFile(named);
  if (failure != 0) {
    DiscardNewFile(named);
    return failure;
  }
  ::close(file.fd);
  file = std::move(named);
  return 0;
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
    case EIO: return kErrorDiskWrite;
    case ENOENT:
    case ENOTDIR: return kPathNotFound;
    default: return kAccessError;
  }
}

void KeepRunningPastFileSizeLimits() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

NewFile CreateFileBeside(const fs::path& target) {
  KeepRunningPastFileSizeLimits();
  NewFile file;
  file.folder = FolderOf(target);
  const long limit = ::pathconf(file.folder.c_str(), _PC_NAME_MAX);
  if (limit > 0 && target.filename().native().size() > static_cast<std::size_t>(limit)) {
    file.error = kErrorNameTooLong;
    return file;
  }
  SweepLeftovers(file.folder);
  // A file that is replaced keeps its permissions from the first byte on:
  // the new one is never readable by more users than the old one was.
  struct stat old {};
  const bool replacing = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = replacing ? (old.st_mode & kPermissionBits) : kNewFileMode;
  if (!CurrentSeams().named_new_files) {
    file.fd = ::open(file.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (file.fd >= 0) {
      ::flock(file.fd, LOCK_EX | LOCK_NB);
    } else if (!UnnamedFilesRefused(errno)) {
      file.error = WriteErrorNumber(errno);
      return file;
    }
  }
  if (file.fd < 0) {
    file = CreateNamedFile(file.folder, mode);
    if (file.error != 0) return file;
  }
  if (replacing) TakeOverPermissions(file.fd, old);
  return file;
}

int16_t SyncNewFile(NewFile& file) {
  if (file.synced) return 0;
  int error = TakeSeamError(&FileSystemSeams::next_sync_error);
  if (error == 0 && ::fsync(file.fd) != 0) error = errno;
  if (error != 0) return WriteErrorNumber(error);
  file.synced = true;
  return 0;
}

void DiscardNewFile(NewFile& file) {
  {
    Unfinished& unfinished = UnfinishedFile();
    const std::lock_guard lock(unfinished.mutex);
    if (!file.path.empty()) ::unlink(file.path.c_str());
    if (unfinished.path == file.path) unfinished.path.clear();
  }
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  file.path.clear();
}

Placement PutInPlace(NewFile& file, const fs::path& target, ExistingFile existing) {
  if (const FileSystemSeams seams = CurrentSeams(); seams.before_placing) seams.before_placing();
  int16_t error = 0;
  struct stat old {};
  // With Keep, whatever is at `target` stays: the move below refuses it.
  if (existing == ExistingFile::Replace && ::lstat(target.c_str(), &old) == 0) {
    // A rename would replace the link itself, or a file that a direct write
    // would have been refused, or a pipe, a device or a folder of the user's.
    if (S_ISLNK(old.st_mode)) {
      error = kPermissionDenied;
    } else if (!S_ISREG(old.st_mode)) {
      error = kAccessError;
    } else if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      error = kPermissionDenied;
    } else {
      TakeOverPermissions(file.fd, old);
    }
  }
  if (error == 0 && file.path.empty() && !NameUnnamedFile(file)) {
    // Where an unnamed file cannot be named, its bytes go to a named one.
    error = MoveToNamedFile(file);
  }
  if (error != 0) {
    DiscardNewFile(file);
    return {Placed::No, error};
  }
  {
    Unfinished& unfinished = UnfinishedFile();
    const std::lock_guard lock(unfinished.mutex);
    int result = 0;
    if (existing == ExistingFile::Replace) {
      result = std::rename(file.path.c_str(), target.c_str()) == 0 ? 0 : errno;
    } else {
      result = MoveWithoutReplacing(file.path, target, true);
      // Named now, and still locked: it waits for the user's answer.
      if (result == EEXIST) return {Placed::TargetTaken};
    }
    if (result != 0) {
      error = WriteErrorNumber(result);
      ::unlink(file.path.c_str());
    }
    unfinished.path.clear();
    file.path.clear();
  }
  ::close(file.fd);
  file.fd = -1;
  if (error != 0) return {Placed::No, error};
  SyncFolder(file.folder);
  return {Placed::Yes};
}

void SetFileSystemSeams(const FileSystemSeams& seams) {
  SeamState& state = Seams();
  const std::lock_guard lock(state.mutex);
  state.seams = seams;
}

int TakeFailureOfNextWrite() { return TakeSeamError(&FileSystemSeams::next_write_error); }

void ResetFileSeams() { SetFileSystemSeams({}); }

}  // namespace qorv::platform::internal

namespace qorv::platform {

void RemoveUnfinishedFile() {
  internal::Unfinished& unfinished = internal::UnfinishedFile();
  const std::lock_guard lock(unfinished.mutex);
  if (!unfinished.path.empty()) ::unlink(unfinished.path.c_str());
  unfinished.path.clear();
}

}  // namespace qorv::platform
