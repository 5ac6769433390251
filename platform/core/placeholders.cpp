// Platform operations not built yet.
#include "platform/backend.h"
#include "platform/core/internal.h"
#include "platform/platform.h"

namespace qorv {

void OpenTextFile(std::string_view, FileMode) {}
// Clears `target`, so a caller gets an empty string rather than whatever it held before;
// ReadTextLine below does the same.
void ReadTextField(std::string& target) { target.clear(); }
void ReadTextLine(std::string& target) { target.clear(); }
void WriteTextLine(std::string_view) {}
// Gives -1 on every call, whatever was opened or read before.
int16_t AtEndOfFile() { return -1; }
void CloseTextFile() {}
// Gives 0 for every path, as PathIsFolder below does.
int16_t PathIsFile(std::string_view) { return 0; }
int16_t PathIsFolder(std::string_view) { return 0; }
void CreateFolder(std::string_view) {}
void RunCommandLine(const CommandLine&) {}

}  // namespace qorv

namespace qorv::platform::internal {
void ResetFiles() {}
}  // namespace qorv::platform::internal
