// The one text-file slot. A file opened for reading is read whole into memory
// (puzzle and description files are small); a file too big for that is read
// up to kMaxReadBytes, so a wrong choice of file can never exhaust memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/internal.h"
#include "platform/core/paths.h"
#include "platform/core/file_seams.h"
#include "platform/core/place_file.h"
#include "platform/core/write_file.h"
#include "platform/platform.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxReadBytes = std::size_t{32} << 20;
constexpr char kEndOfFileByte = 26;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

using platform::internal::NewFile;

struct Slot {
  bool open = false;
  FileMode mode = FileMode::Read;
  std::string data;        // read mode: the file up to its end (byte 26 or the last byte)
  std::size_t position = 0;
  bool after_comma = false;  // the last field ended at a comma
  // Replace mode: the new file being written, and the file it is to replace.
  NewFile new_file;
  fs::path target;
  // Replace mode: the number of the write that failed; the new file is gone.
  int16_t failed = 0;
};

Slot g_slot;

int16_t ReadErrorNumber(int error, const fs::path& path) {
  switch (error) {
    case ENOENT: {
      std::error_code ignored;
      const fs::path folder = path.parent_path();
      const bool folder_there = folder.empty() || fs::is_directory(folder, ignored);
      return folder_there ? kErrorFileNotFound : kErrorPathNotFound;
    }
    case EINVAL:
    case EILSEQ: return kErrorBadFileName;
    case ENODEV:
    case ENXIO:
    case EIO: return kErrorDeviceUnavailable;
    default: return platform::internal::WriteErrorNumber(error);
  }
}

// Something other than a plain file at `path` (a folder, a pipe, a device,
// or a link to one): never opened, so nothing can keep the program waiting
// on it, and never replaced.
bool NotAPlainFile(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// The file whole into memory, up to kMaxReadBytes. Only a regular file is
// read: a pipe or a device could keep the program waiting for ever. The
// caller has looked before the open; what was opened, without waiting, is
// looked at again.
int16_t ReadWholeFile(const fs::path& path, std::string& data) {
  errno = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ReadErrorNumber(errno, path);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return kErrorAccess;
  }
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
  if (!file) {
    ::close(fd);
    return kErrorAccess;
  }
  std::array<char, 65536> buffer{};
  while (data.size() < kMaxReadBytes) {
    const std::size_t want = std::min(buffer.size(), kMaxReadBytes - data.size());
    const std::size_t got = std::fread(buffer.data(), 1, want, file.get());
    data.append(buffer.data(), got);
    if (got < want) break;
  }
  return std::ferror(file.get()) ? kErrorAccess : 0;
}

// Removes the new file of a Replace that will not be put in place.
void DropNewFile() {
  platform::internal::DiscardNewFile(g_slot.new_file);
  g_slot.new_file = {};
}

// Drops the slot's file; a new file that was not put in place goes with it.
void EmptySlot() {
  DropNewFile();
  g_slot.failed = 0;
  g_slot.target.clear();
  g_slot.data.clear();
  g_slot.data.shrink_to_fit();
  g_slot.position = 0;
  g_slot.after_comma = false;
  g_slot.open = false;
}

// 0 when the slot may be read from, else the error to raise.
int16_t ReadCheck() {
  if (!g_slot.open) return kErrorBadFileNumber;
  if (g_slot.mode != FileMode::Read) return kErrorBadFileMode;
  return 0;
}

bool AtEnd() { return g_slot.position >= g_slot.data.size(); }

char Peek() { return g_slot.data[g_slot.position]; }

bool AtLineEnd() { return !AtEnd() && (Peek() == '\r' || Peek() == '\n'); }

// CR LF, LF CR, CR and LF each end one line.
void SkipLineEnd() {
  if (!AtLineEnd()) return;
  const char first = Peek();
  ++g_slot.position;
  const char pair = first == '\r' ? '\n' : '\r';
  if (!AtEnd() && Peek() == pair) ++g_slot.position;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

void OpenTextFile(std::string_view path_text, FileMode mode) {
  if (g_slot.open) {
    RaiseError(kErrorFileAlreadyOpen);
    return;
  }
  if (path_text.empty() || path_text.find('\0') != std::string_view::npos) {
    RaiseError(kErrorBadFileName);
    return;
  }
  const fs::path path = platform::internal::HostPath(path_text);
  if (NotAPlainFile(path)) {
    RaiseError(kErrorAccess);
    return;
  }
  if (mode == FileMode::Read) {
    std::string data;
    if (const int16_t failure = ReadWholeFile(path, data)) {
      RaiseError(failure);
      return;
    }
    // Editors that save in UTF-8 may put a byte-order mark first; it is no
    // part of the text.
    if (data.starts_with(kUtf8ByteOrderMark)) data.erase(0, kUtf8ByteOrderMark.size());
    const std::size_t stop = data.find(kEndOfFileByte);
    if (stop != std::string::npos) data.resize(stop);
    g_slot.data = std::move(data);
  } else {
    NewFile file = platform::internal::CreateFileBeside(path);
    if (file.error != 0) {
      RaiseError(file.error);
      return;
    }
    g_slot.new_file = std::move(file);
    g_slot.target = path;
  }
  g_slot.open = true;
  g_slot.mode = mode;
  g_slot.position = 0;
  g_slot.after_comma = false;
}

void ReadTextField(std::string& target) {
  if (const int16_t error = ReadCheck()) {
    RaiseError(error);
    return;
  }
  while (!AtEnd() && IsBlank(Peek())) ++g_slot.position;
  if (AtEnd()) {
    target.clear();
    // A line that ended with "," at the very end of the file still has its empty field.
    if (g_slot.after_comma) {
      g_slot.after_comma = false;
      return;
    }
    RaiseError(kErrorPastEndOfFile);
    return;
  }
  std::string field;
  if (Peek() == '"') {
    ++g_slot.position;
    while (!AtEnd() && Peek() != '"') field.push_back(g_slot.data[g_slot.position++]);
    if (!AtEnd()) ++g_slot.position;   // the closing quote
    while (!AtEnd() && Peek() != ',' && !AtLineEnd()) ++g_slot.position;
  } else {
    while (!AtEnd() && Peek() != ',' && !AtLineEnd()) field.push_back(g_slot.data[g_slot.position++]);
    while (!field.empty() && IsBlank(field.back())) field.pop_back();
  }
  g_slot.after_comma = !AtEnd() && Peek() == ',';
  if (g_slot.after_comma) {
    ++g_slot.position;
  } else {
    SkipLineEnd();
  }
  target = std::move(field);
}

void ReadTextLine(std::string& target) {
  if (const int16_t error = ReadCheck()) {
    RaiseError(error);
    return;
  }
  g_slot.after_comma = false;
  if (AtEnd()) {
    target.clear();
    RaiseError(kErrorPastEndOfFile);
    return;
  }
  const std::size_t start = g_slot.position;
  while (!AtEnd() && !AtLineEnd()) ++g_slot.position;
  target.assign(g_slot.data, start, g_slot.position - start);
  SkipLineEnd();
}

void WriteTextLine(std::string_view text) {
  if (!g_slot.open) {
    RaiseError(kErrorBadFileNumber);
    return;
  }
  if (g_slot.mode == FileMode::Read) {
    RaiseError(kErrorBadFileMode);
    return;
  }
  if (g_slot.failed != 0) {
    RaiseError(g_slot.failed);
    return;
  }
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  bool written = platform::internal::WriteAll(g_slot.new_file.fd, line);
  int error = written ? 0 : errno;
  if (const int failure = platform::internal::TakeFailureOfNextWrite(); failure != 0) {
    written = false;
    error = failure;
  }
  if (!written) {
    // A new file that cannot be completed goes before the error is reported:
    // it would otherwise hold its disk space while the message waits, or for
    // good if the program ends there.
    const int16_t number = platform::internal::WriteErrorNumber(error);
    DropNewFile();
    g_slot.failed = number;
    RaiseError(number);
  }
}

CommitResult CommitTextFile(ExistingFile existing) {
  if (!g_slot.open) {
    RaiseError(kErrorBadFileNumber);
    return CommitResult::Failed;
  }
  if (g_slot.mode != FileMode::Replace) {
    RaiseError(kErrorBadFileMode);
    return CommitResult::Failed;
  }
  // The new file's bytes are on the disk before it takes the old one's place,
  // so that a crash cannot leave a short file under the old name, and a disk
  // that fails to take them is said while the old file is still whole.
  int16_t failure = g_slot.failed;
  if (failure == 0) failure = platform::internal::SyncNewFile(g_slot.new_file);
  if (failure == 0) {
    const platform::internal::Placement placement =
        platform::internal::PutInPlace(g_slot.new_file, g_slot.target, existing);
    if (placement.placed == platform::internal::Placed::TargetTaken) return CommitResult::FileAppeared;
    failure = placement.error;
  }
  EmptySlot();
  if (failure != 0) {
    RaiseError(failure);
    return CommitResult::Failed;
  }
  return CommitResult::Done;
}

int16_t AtEndOfFile() {
  if (g_slot.open && g_slot.mode == FileMode::Read && !AtEnd()) return 0;
  return -1;
}

void CloseTextFile() { EmptySlot(); }

}  // namespace qorv

namespace qorv::platform::internal {

void ResetFiles() {
  CloseTextFile();
  ResetFileSeams();
}

}  // namespace qorv::platform::internal
