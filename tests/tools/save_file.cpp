// save-file: one save through the program's text-file slot and nothing
// else, for the tests that watch what a save asks of the system (under
// strace): LINEs go to a new file that takes the place of PATH.
//
//   save-file [--named | --unnameable] [--new] [--as UID:GID[:GROUP,...]] PATH [LINE...]
//
// --named: new files have a name from the start; --unnameable: an unnamed
// new file cannot be named at the end (its bytes are copied to a named
// one), as on the file systems and machines that lack those. --new: a file
// at PATH is kept, as for a name the user was not asked about. --as: the
// save runs as that user, with that group and those supplementary groups
// (the caller must be root). Ends with 0 when the file is in place; else
// the error numbers raised go to standard error and it ends with 1.
#include <grp.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file_seams.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

std::vector<int16_t> g_errors;

bool ReadNumber(std::string_view text, uint32_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The pieces of `text` between `separator`s.
std::vector<std::string_view> Fields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
    fields.push_back(text.substr(0, end));
  }
  fields.push_back(text);
  return fields;
}

// "UID:GID[:GROUP,...]": the user is taken on, or false.
bool BecomeUser(std::string_view user) {
  const std::vector<std::string_view> fields = Fields(user, ':');
  uint32_t uid = 0;
  uint32_t gid = 0;
  if (fields.size() < 2 || fields.size() > 3 || !ReadNumber(fields[0], uid) || !ReadNumber(fields[1], gid)) return false;
  std::vector<gid_t> groups;
  if (fields.size() == 3) {
    for (const std::string_view field : Fields(fields[2], ',')) {
      uint32_t group = 0;
      if (!ReadNumber(field, group)) return false;
      groups.push_back(group);
    }
  }
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

int Usage() {
  std::cerr << "usage: save-file [--named | --unnameable] [--new] [--as UID:GID[:GROUP,...]] PATH [LINE...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qorv::headless::Start();
  qorv::platform::internal::FileSystemSeams seams;
  qorv::ExistingFile existing = qorv::ExistingFile::Replace;
  int at = 1;
  for (; at < argc && std::string_view(argv[at]).starts_with("--"); ++at) {
    const std::string_view option = argv[at];
    if (option == "--named") {
      seams.named_new_files = true;
    } else if (option == "--unnameable") {
      seams.unnamed_files_unnameable = true;
    } else if (option == "--new") {
      existing = qorv::ExistingFile::Keep;
    } else if (option == "--as" && at + 1 < argc) {
      if (!BecomeUser(argv[++at])) {
        std::cerr << "save-file: cannot become " << argv[at] << "\n";
        return 2;
      }
    } else {
      return Usage();
    }
  }
  if (at >= argc) return Usage();
  qorv::platform::internal::SetFileSystemSeams(seams);
  qorv::InstallErrorRoutine([] { g_errors.push_back(qorv::LastErrorCode()); });
  qorv::OpenTextFile(argv[at], qorv::FileMode::Replace);
  for (int line = at + 1; line < argc; ++line) qorv::WriteTextLine(argv[line]);
  const qorv::CommitResult result = qorv::CommitTextFile(existing);
  qorv::CloseTextFile();
  for (const int16_t error : g_errors) std::cerr << error << "\n";
  return result == qorv::CommitResult::Done && g_errors.empty() ? 0 : 1;
}
