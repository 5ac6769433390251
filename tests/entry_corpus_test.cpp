// The puzzle-file reader on the regression corpus of odd files, and on files
// too big to keep in it: every one loads, or is refused, without a crash or a
// hang. A corpus file's name starts with the status its load ends with.
#include <filesystem>
#include <string>
#include <vector>

#include "support/entry_sandbox.h"
#include "support/fixture.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class CorpusTest : public HeadlessTest {
 protected:
  void SetUp() override { entry_test::StartProgramForEntry(); }
  entry_test::TempWorkingFolder folder_;
};

void ExpectSoundLoad(bool returned, int16_t expected_status) {
  EXPECT_TRUE(returned) << "the load went back to the main menu";
  EXPECT_EQ(StatusCode, expected_status);
  if (StatusCode == 0) {
    EXPECT_EQ(entry_test::GridFault(), "");
  }
}

TEST_F(CorpusTest, EveryCorpusFileLoadsWithTheStatusItsNameGives) {
  const fs::path corpus = fs::path(QORV_SOURCE_DIR) / "tests" / "corpus";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto expected = static_cast<int16_t>(std::stoi(name.substr(0, name.find('-'))));
    const bool returned = entry_test::LoadBytesThroughDialog(entry_test::ReadBytes(entry.path()));
    ExpectSoundLoad(returned, expected);
    ++files;
  }
  EXPECT_GE(files, 10);
}

TEST_F(CorpusTest, HugeFilesAreReadToTheirEndWithoutTrouble) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t status;
  };
  const std::vector<Case> cases = {
      {"a 4 MB line without a line end", std::string(4 << 20, '7'), 62},
      {"4 MB of NUL bytes", std::string(4 << 20, '\0'), 62},
      {"a million commas", std::string(1'000'000, ','), kStatusFileWithoutDigits},
      {"a million empty lines", std::string(1'000'000, '\n'), kStatusFileWithoutDigits},
      {"an unterminated quote over 4 MB", "\"" + std::string(4 << 20, ','), 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSoundLoad(entry_test::LoadBytesThroughDialog(c.bytes), c.status);
  }
}

}  // namespace
}  // namespace qorv
