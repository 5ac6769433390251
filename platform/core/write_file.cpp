/*
 * Turns errno values into the program's error numbers and keeps a file-size limit from ending the
 * program by ignoring SIGXFSZ. WriteAll and CopyAll loop until every byte is written, retrying
 * after EINTR; NamesOpenFile matches device and inode.
 */
#include "platform/core/write_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/platform.h"

namespace qorv::platform::internal {

int16_t WriteErrorNumber(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY: return kErrorPermissionDenied;
    case EROFS: return kErrorReadOnlyDisk;
    case ENOSPC: return kErrorDiskFull;
    case EDQUOT: return kErrorQuotaExceeded;
    case EFBIG: return kErrorFileTooLarge;
    case ENAMETOOLONG: return kErrorNameTooLong;
    case EIO: return kErrorDiskWrite;
    case ENOENT:
    case ENOTDIR: return kErrorPathNotFound;
    default: return kErrorAccess;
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
    // A write that takes no bytes would loop forever, so it fails as EIO.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

int CopyAll(int from, int to) {
  std::array<char, 65536> buffer{};
  // pread leaves the source's own offset untouched, so the copy starts at byte 0 whatever was read
  // before.
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    // Zero bytes read is end of file: success.
    if (got == 0) return 0;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return errno;
    at += got;
  }
}

bool NamesOpenFile(int dir, const char* name, int fd) {
  struct stat opened {};
  struct stat named {};
  // AT_SYMLINK_NOFOLLOW stats a link itself, so its inode never matches the file it points to.
  return ::fstat(fd, &opened) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace qorv::platform::internal
