// Runs a piece of a test in a child process: as another user where the test
// runs as root (root ignores permission bits, so a protected file or folder
// would not be one), or under limits that must not touch the test itself (a
// file-size limit standing for a full disk). The child reports named values
// back; the files it leaves are real. A child that cannot be set up as asked
// on this machine says why, for the test to skip with that reason.
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qorv::child_test {

using Report = std::map<std::string, std::string>;

struct ChildOptions {
  bool as_nobody = false;       // drop to the user nobody when root
  std::vector<gid_t> groups = {};   // nobody's supplementary groups then
  // Bytes any file may hold, as `ulimit -f` sets it in the user's shell:
  // the signal that ends a program writing past it is left as the shell
  // leaves it, so the program must look after that itself.
  long file_size_limit = -1;
  // Run first, as the test's own user: "" when the child is ready, else why
  // it cannot be made ready here; "child" is then "skip: " and the reason.
  std::function<std::string()> prepare = {};
};

inline constexpr uid_t kNobody = 65534;

// Everything that comes through `fd` until its writers close it; closes it.
inline std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

// `body` fills the report; the child ends after it without running anything
// of the test's own teardown. "child" in the report says how the child ended:
// "done", "signal N", "exit N", or why it could not be set up.
inline Report RunInChild(const ChildOptions& options, const std::function<void(Report&)>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return {{"child", "no pipe"}};
  const pid_t pid = ::fork();
  if (pid < 0) return {{"child", "no fork"}};
  if (pid == 0) {
    ::close(channel[0]);
    ::alarm(60);  // a child that hangs ends as "signal 14"
    Report report{{"child", "done"}};
    const std::string unready = options.prepare ? options.prepare() : "";
    if (!unready.empty()) {
      report["child"] = "skip: " + unready;
    } else if (options.as_nobody && ::geteuid() == 0 &&
        (::setgroups(options.groups.size(), options.groups.data()) != 0 || ::setgid(kNobody) != 0 ||
         ::setuid(kNobody) != 0)) {
      report["child"] = "could not become nobody";
    } else {
      if (options.file_size_limit >= 0) {
        // What the test process itself set up does not count.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(options.file_size_limit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      body(report);
    }
    std::string bytes;
    for (const auto& [key, value] : report) bytes += key + '\0' + value + '\0';
    // A pipe is no file: the size limit does not hold for the report.
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::write(channel[1], bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  const std::string bytes = ReadToEnd(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Report report;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t key_end = bytes.find('\0', at);
    const std::size_t value_end = bytes.find('\0', key_end + 1);
    if (key_end == std::string::npos || value_end == std::string::npos) break;
    report[bytes.substr(at, key_end - at)] = bytes.substr(key_end + 1, value_end - key_end - 1);
    at = value_end + 1;
  }
  if (WIFSIGNALED(status)) report["child"] = "signal " + std::to_string(WTERMSIG(status));
  if (report.empty()) report["child"] = "exit " + std::to_string(WEXITSTATUS(status));
  return report;
}

}  // namespace qorv::child_test
