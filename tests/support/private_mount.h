// A file system of a child process's own (RunInChild's `prepare`), for the
// errors that only a real one gives: a full disk, a read-only file system, a
// quota. It is mounted in a private mount namespace, so nobody else ever
// sees it and it goes with the child however the child ends; nothing is
// left to unmount. Root mounts it directly; another user inside a user
// namespace of its own, where the system allows one.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace qorv::child_test {

struct PrivateTmpfs {
  std::string where;     // an existing folder, covered by the new file system
  std::string options;   // as for mount -o, e.g. "size=16k"
  // Run on the new file system before it is made read-only or handed over.
  std::function<void()> fill;
  bool read_only = false;
};

namespace detail {

inline std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

}  // namespace detail

// "" once `tmpfs` is mounted, else why it cannot be here.
inline std::string MountPrivateTmpfs(const PrivateTmpfs& tmpfs) {
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return detail::Why("no mount namespace of its own");
  } else {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return detail::Why("not root, and no user namespace to mount a tmpfs in");
    }
    if (!detail::WriteProcFile("/proc/self/setgroups", "deny") ||
        !detail::WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !detail::WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return detail::Why("the user namespace could not be set up");
    }
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return detail::Why("the mounts could not be made private");
  }
  if (::mount("qorv-test", tmpfs.where.c_str(), "tmpfs", 0, tmpfs.options.c_str()) != 0) {
    return detail::Why("this system refuses a tmpfs with \"" + tmpfs.options + "\"");
  }
  if (tmpfs.fill) tmpfs.fill();
  if (tmpfs.read_only &&
      ::mount(nullptr, tmpfs.where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    return detail::Why("the tmpfs could not be made read-only");
  }
  return "";
}

}  // namespace qorv::child_test
