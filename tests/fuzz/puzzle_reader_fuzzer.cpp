// libFuzzer entry point: any bytes as a puzzle file, loaded through the whole
// load dialog. A crash, a hang, a sanitizer report, or a load that ends in a
// status the loader never gives or a grid that breaks the rules, is a find.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/shell.h"
#include "support/entry_sandbox.h"

// The layers connected as the program connects them at start-up: a load draws
// each given through the screen's cell display.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  qorv::ConnectLayers();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qorv;
  static entry_test::TempWorkingFolder folder;
  const bool returned =
      entry_test::LoadBytesThroughDialog(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!returned) __builtin_trap();
  switch (StatusCode) {
    case 0:
      if (!entry_test::GridFault().empty()) __builtin_trap();
      break;
    case 62:                  // fewer than 81 cells
    case kStatusFileWithoutDigits:
    case kStatusRowClash:
    case kStatusColumnClash:
    case kStatusBoxClash:
      break;
    default:
      __builtin_trap();
  }
  return 0;
}
