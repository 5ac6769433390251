// Writing files of the program's own: every byte or the reason why not, a
// size limit that is an error rather than the end of the program, the
// numbers those reasons raise, and whether a name still stands for a file
// the program holds open.
#pragma once

#include <cstdint>
#include <string_view>

namespace qorv::platform::internal {

// The error number of a failed create, write, sync or rename: permission
// denied, read-only file system, disk full, quota exceeded, file-size limit,
// name too long, a write the disk failed, folder missing, or a path/file
// access error for the rest.
int16_t WriteErrorNumber(int error);

// A size limit set for the program (ulimit -f) makes a write that would
// pass it fail with its own error instead of ending the program, which is
// what the system does by default. Called as the program starts, before
// the libraries it starts write caches of their own (Mesa's shader cache),
// and again before anything is written, where the start may not have run.
void KeepRunningPastFileSizeLimits();

// All of `bytes` to `fd`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes);

// The whole of the file open as `from`, from its first byte whatever its
// offset, written to `to` at its offset: 0, or the error of the read or
// write that failed.
int CopyAll(int from, int to);

// True when `name`, in the folder open as `dir` (or from the working folder
// with AT_FDCWD), is right now a name of the file open as `fd`. A link is
// never followed: a link to the file is not the file.
bool NamesOpenFile(int dir, const char* name, int fd);

}  // namespace qorv::platform::internal
