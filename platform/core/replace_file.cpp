// Replacing a file by a complete new one in a single step.
#include "platform/core/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>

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
  for (int attempt = 0; attempt < 100; ++attempt) {
    file.path = (folder / HiddenName()).string();
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd >= 0) return file;
    if (errno != EEXIST) break;
  }
  file.error = WriteErrorNumber(errno);
  file.path.clear();
  return file;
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
  if (error == 0 && std::rename(new_path.c_str(), target.c_str()) != 0) error = WriteErrorNumber(errno);
  if (error != 0) {
    ::unlink(new_path.c_str());
    return error;
  }
  SyncFolder(FolderOf(target));
  return 0;
}

}  // namespace qorv::platform::internal
