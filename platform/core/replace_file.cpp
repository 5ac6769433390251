// Replacing a file by a complete new one in a single step.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/paths.h"
#include "platform/platform.h"

namespace qorv {

namespace {

int16_t ErrorNumberFor(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return 70;
    case ENOENT:
    case ENOTDIR:
      return 76;
    default:
      return 75;
  }
}

// The new file's bytes on the disk before it takes the old one's place, so a
// crash or a full disk cannot leave a short file under the old name.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

void SyncFolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void ReplaceFile(std::string_view from, std::string_view to) {
  const std::string source = platform::internal::HostPath(from).string();
  const std::string target = platform::internal::HostPath(to).string();
  if (!SyncFile(source) || std::rename(source.c_str(), target.c_str()) != 0) {
    const int error = errno;
    std::remove(source.c_str());
    RaiseError(ErrorNumberFor(error));
    return;
  }
  SyncFolderOf(target);
}

}  // namespace qorv
