// A test that runs the program's routines on the headless back end, from the
// shared data and platform state of a freshly started program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <cctype>
#include <string>
#include <string_view>

#include "model/state.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace qorv {

// With QORV_SCREEN_HASHES set to a folder, each test writes there, as
// <suite>.<test>.hashes, one line for every key the program took: the key and
// the hash of the screen at that moment. bench/screen_hashes.sh compares
// these before and after a change that must not alter what the user sees.
class ScreenHashListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override {
    const char* folder = std::getenv("QORV_SCREEN_HASHES");
    if (folder == nullptr || *folder == '\0') return;
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    out_.open(std::string(folder) + "/" + name + ".hashes", std::ios::binary | std::ios::trunc);
    headless::RecordScreenHashes([this](const std::string& key, uint64_t hash) {
      out_ << headless::PrintableKey(key) << '\t' << std::hex << hash << std::dec << '\n';
    });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    headless::RecordScreenHashes({});
    if (out_.is_open()) out_.close();
  }

 private:
  std::ofstream out_;
};

inline const bool kScreenHashListenerAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenHashListener);
  return true;
}();

// Every test runs with the layers connected as the program connects them.
inline const bool kLayersConnected = [] {
  ConnectLayers();
  return true;
}();

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start();
    CreateSharedData();
  }
};

// A table case's name as a test name: its letters and digits.
inline std::string TestNameOf(std::string_view name) {
  std::string kept;
  for (const char ch : name) {
    if (std::isalnum(static_cast<unsigned char>(ch))) kept += ch;
  }
  return kept;
}

// Names each test of a parameterised suite after its case's `name`.
struct ByCaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return TestNameOf(info.param.name);
  }
};

// Debian's Liberation fonts stand in for the fonts the program asks for, so
// that a whole solve is drawn in real TrueType faces wherever it runs.
inline void UseLiberationFonts() {
  const std::string liberation = "/usr/share/fonts/truetype/liberation/";
  platform::SetFontLocations({
      {"LTYPEB.TTF", {liberation + "LiberationMono-Bold.ttf"}},
      {"cour.ttf", {liberation + "LiberationMono-Regular.ttf"}},
      {"consolab.ttf", {liberation + "LiberationMono-Bold.ttf"}},
      {"timesbd.ttf", {liberation + "LiberationSerif-Bold.ttf"}},
      {"arialbd.ttf", {liberation + "LiberationSans-Bold.ttf"}},
  });
}

// Runs `program` (the main program) until it ends the way the real one ends,
// with exit code 0; returning instead is a fault.
template <class Program>
void ExpectEndsWithExitCodeZero(Program program) {
  try {
    program();
    ADD_FAILURE() << "the program returned instead of ending";
  } catch (const headless::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 0);
  }
}

// The text of the whole screen, a line a row.
inline std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) text += headless::RowText(row) + "\n";
  return text;
}

// The program's screen on its background colour, with the built-in font.
inline void OpenScreen() {
  CreateScreen(kScreenWidth, kScreenHeight, 16);
  ClearScreen(15);
  SelectFont(kBuiltInFont);
}

}  // namespace qorv
