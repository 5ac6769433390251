// Making a new file, naming it, and putting it in place, with the fallbacks
// of file systems that lack a way each step takes first.
#include "platform/core/place_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/core/file_seams.h"
#include "platform/core/leftover_files.h"
#include "platform/core/write_file.h"

namespace qorv::platform::internal {

namespace {

namespace fs = std::filesystem;

// First names tried before a new file is given up.
constexpr int kCreateAttempts = 100;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kNewFileMode = 0666;   // less the umask

void NoteUnfinished(const std::string& path) {
  UpdateUnfinishedFile([&path](std::string& unfinished) { unfinished = path; });
}

void ForgetUnfinished(const std::string& path) {
  UpdateUnfinishedFile([&path](std::string& unfinished) {
    if (unfinished == path) unfinished.clear();
  });
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the file open as `fd` the owner and group of `old` where this
// program may set them, the group alone where it may set only that; true
// when the file has the group of `old` now.
bool TakeOverOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The permission bits of `mode` with the group's no wider than the
// others': what a file may have while its group is not the one it had, so
// that no member of another group reads or writes it who could not before.
mode_t ForAnyGroup(mode_t mode) {
  const mode_t bits = mode & kPermissionBits;
  return (bits & ~S_IRWXG) | (bits & S_IRWXG & ((bits & S_IRWXO) << 3));
}

// The permission bits of `old`, and its owner and group as TakeOverOwner
// sets them (neither where the file system keeps none). Where the file
// cannot have the group of `old`, and so has the user's, that group gets
// no more than the others.
void TakeOverPermissions(int fd, const struct stat& old) {
  const bool group_kept = TakeOverOwner(fd, old);
  // Set after the owner, whose change may clear bits.
  ::fchmod(fd, group_kept ? old.st_mode & kPermissionBits : ForAnyGroup(old.st_mode));
}

// Errors of an unnamed open that only say the file system cannot make one.
bool UnnamedFilesRefused(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Errors of a rename that may not replace which only say it cannot be asked
// here: the file system has no such rename (EINVAL), the kernel has none
// (ENOSYS), or a sandbox's filter refuses it (EPERM). A real lack of
// permission is met again by what is tried instead.
bool NoReplaceRefused(int error) { return error == EINVAL || error == ENOSYS || error == EPERM; }

// Errors of a hard link that only say the file system has none.
bool HardLinksRefused(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// The error number of what is at `target`, found as `old`, when a new file
// may not replace it: a rename would replace the link itself, or a file
// that a direct write would have been refused, or a pipe, a device or a
// folder of the user's. 0 when it may, and when it has gone since the look.
int16_t RefusalToReplace(const fs::path& target, const struct stat& old) {
  if (S_ISLNK(old.st_mode)) return kErrorPermissionDenied;
  if (!S_ISREG(old.st_mode)) return kErrorAccess;
  if (const FileSystemSeams seams = CurrentSeams(); seams.before_access_check) seams.before_access_check();
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return 0;
  return WriteErrorNumber(errno);
}

// Removes the name `from` of the file open as `fd`, just linked as `to`: 0
// once the file is at `to` alone. Where `from` cannot be removed, the link
// is taken back rather than leave the user's file with a second, hidden
// name, and the error is given; should that fail too, the file is in place
// all the same (0).
int DropHiddenName(int fd, const std::string& from, const std::string& to) {
  if (RemoveHiddenName(from) == 0 || errno == ENOENT) return 0;
  const int error = errno;
  // Another file in the place already: this one is still at `from` alone.
  if (!NamesOpenFile(AT_FDCWD, to.c_str(), fd)) return EEXIST;
  return ::unlink(to.c_str()) == 0 ? error : 0;
}

// Gives the file open as `fd`, named `from`, the name `to`, never over
// something that is there already: 0, or the error (EEXIST when the name is
// taken). Where the file system cannot promise that in one rename, a hard
// link does, when `may_link`; else `to` is looked at just before a plain
// rename.
int MoveWithoutReplacing(int fd, const std::string& from, const std::string& to, bool may_link) {
  if (RenameNoReplace(from, to) == 0) return 0;
  if (!NoReplaceRefused(errno)) return errno;
  if (may_link) {
    if (HardLink(from, to) == 0) return DropHiddenName(fd, from, to);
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
  if (NamesOpenFile(AT_FDCWD, first.c_str(), fd)) ::unlink(first.c_str());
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
    if (LockFile(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      GiveUpFirstName(fd, first);
      continue;
    }
    struct stat status {};
    int result = ::fstat(fd, &status) == 0 ? EEXIST : errno;
    std::string path;
    // Only a file of the user's can hold a name after this file's inode (a
    // leftover of that name would hold the inode itself), so looking just
    // before the rename is enough where the rename cannot refuse to replace.
    for (int tried = 0; tried < kInodeNameAttempts && result == EEXIST; ++tried) {
      path = (folder / InodeName(status.st_ino, tried)).string();
      result = MoveWithoutReplacing(fd, first, path, false);
    }
    if (result == 0) {
      NoteUnfinished(path);
      file.fd = fd;
      file.path = path;
      return file;
    }
    GiveUpFirstName(fd, first);
    if (result == ENOENT) continue;   // taken for a leftover after all
    file.error = result == EEXIST ? kErrorAccess : WriteErrorNumber(result);
    return file;
  }
  file.error = kErrorAccess;
  return file;
}

// Gives the unnamed file its name after its inode; false where it cannot
// have one here (no /proc, and linking by descriptor refused).
bool NameUnnamedFile(NewFile& file) {
  if (CurrentSeams().unnamed_files_unnameable) return false;
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return false;
  const std::string from = "/proc/self/fd/" + std::to_string(file.fd);
  for (int attempt = 0; attempt < kInodeNameAttempts; ++attempt) {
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
  NewFile named = CreateNamedFile(file.folder, ForAnyGroup(status.st_mode));
  if (named.error != 0) return named.error;
  TakeOverPermissions(named.fd, status);
  const int error = CopyAll(file.fd, named.fd);
  const int16_t failure = error != 0 ? WriteErrorNumber(error) : SyncNewFile(named);
  if (failure != 0) {
    DiscardNewFile(named);
    return failure;
  }
  ::close(file.fd);
  file = std::move(named);
  return 0;
}

}  // namespace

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
  // the new one is never readable by more users than the old one was. It
  // is made in a group that may not be the old one's, until that is set.
  struct stat old {};
  const bool replacing = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = replacing ? ForAnyGroup(old.st_mode) : kNewFileMode;
  if (!CurrentSeams().named_new_files) {
    file.fd = ::open(file.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (file.fd >= 0) {
      LockFile(file.fd, LOCK_EX | LOCK_NB);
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
  int error = TakeFailureOfNextSync();
  if (error == 0 && ::fsync(file.fd) != 0) error = errno;
  if (error != 0) return WriteErrorNumber(error);
  file.synced = true;
  return 0;
}

void DiscardNewFile(NewFile& file) {
  UpdateUnfinishedFile([&file](std::string& unfinished) {
    if (!file.path.empty()) ::unlink(file.path.c_str());
    if (unfinished == file.path) unfinished.clear();
  });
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
    error = RefusalToReplace(target, old);
    if (error == 0) TakeOverPermissions(file.fd, old);
  }
  if (error == 0 && file.path.empty() && !NameUnnamedFile(file)) {
    // Where an unnamed file cannot be named, its bytes go to a named one.
    error = MoveToNamedFile(file);
  }
  if (error != 0) {
    DiscardNewFile(file);
    return {Placed::No, error};
  }
  bool waits = false;
  UpdateUnfinishedFile([&](std::string& unfinished) {
    int result = 0;
    if (existing == ExistingFile::Replace) {
      result = std::rename(file.path.c_str(), target.c_str()) == 0 ? 0 : errno;
    } else {
      result = MoveWithoutReplacing(file.fd, file.path, target, true);
      // Named now, and still locked: it waits for the user's answer.
      if (result == EEXIST) {
        waits = true;
        return;
      }
    }
    if (result != 0) {
      error = WriteErrorNumber(result);
      ::unlink(file.path.c_str());
    }
    unfinished.clear();
    file.path.clear();
  });
  if (waits) return {Placed::TargetTaken};
  ::close(file.fd);
  file.fd = -1;
  if (error != 0) return {Placed::No, error};
  SyncFolder(file.folder);
  return {Placed::Yes};
}

}  // namespace qorv::platform::internal
