// The program's own description file: both versions fit their pages, and the
// example of every level 0 to 9 shows a real step of that level's method.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "describe/describe.h"
#include "describe_support.h"
#include "model/positions.h"
#include "platform/fonts.h"
#include "platform/headless.h"

namespace qorv {
namespace {

using describe_test::DescriptionTest;

const std::filesystem::path kRealFile = std::filesystem::path(QORV_SOURCE_DIR) / "describe" / "Sudoku_Qorv.dsc";

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Where headless pictures go when a developer asks for them.
std::string PictureFolder() {
  const char* folder = std::getenv("QORV_DESCRIBE_PNG_DIR");
  return folder == nullptr ? "" : folder;
}

class RealDescriptionTest : public DescriptionTest {
 protected:
  void SetUp() override {
    DescriptionTest::SetUp();
    std::filesystem::copy_file(kRealFile, "Sudoku_Qorv.dsc");
  }
};

TEST_F(RealDescriptionTest, FileIsPlainTextWithCrLfEndingInAnEmptyLine) {
  const std::string text = ReadWhole(kRealFile);
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "bare line feed at byte " << i;
    }
    EXPECT_NE(text[i], '\x1a');
  }
}

// Every screen line of both versions fits the 820-pixel row in the font it
// is printed in: a line that does not fit would be broken by the screen.
TEST_F(RealDescriptionTest, EveryScreenLineFitsTheWidth) {
  std::istringstream in(ReadWhole(kRealFile));
  std::string line;
  // Version 1 is laid out for the serif font, version 2 for the sans font.
  const int32_t sans = LoadFontFile("C:\\Windows\\Fonts\\arialbd.ttf", 16, "");
  ASSERT_GT(sans, 0);
  int32_t description_font = DescriptionFont;
  int32_t font = MainFont;
  int width = 0;
  int widest = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("\\\\A", 0) == 0) description_font = sans;
    if (line.rfind("\\*", 0) == 0 || line.rfind("\\\\A", 0) == 0) continue;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\') {
        width += platform::Glyph(font, static_cast<unsigned char>(line[i])).width;
        continue;
      }
      const char command = i + 1 < line.size() ? line[++i] : '\0';
      widest = std::max(widest, width);
      EXPECT_LE(width, 820) << line;
      if (command == 'L' || command == 'T' || command == 'F' || command == 'V' || command == 'D' || command == 'Z')
        width = 0;
      if (command == 'T' || command == 'F') font = MainFont;
      if (command == 'V') font = description_font;
      if (command == 'D') font = kBuiltInFont;
    }
    widest = std::max(widest, width);
  }
  EXPECT_GT(widest, 600);   // the text uses the width of the screen
}

// Each page, in both versions, stands between the title block and row 42,
// with nothing scrolled away.
TEST_F(RealDescriptionTest, EveryPageFitsAboveTheMessageRows) {
  for (int16_t choice : {1, 2}) {
    SCOPED_TRACE(choice);
    ResetPuzzleState();
    KeyPressed = "D";
    int pages = 0;
    headless::SetResponder([&] {
      ++pages;
      EXPECT_EQ(headless::TextAt(2, 35, 11), "SUDOKU QORV") << "page " << pages;
      bool ink_in_row_42 = false;
      for (int y = 41 * 16; y < 42 * 16; ++y)
        for (int x = 0; x < 820; ++x) ink_in_row_42 = ink_in_row_42 || headless::PixelAt(x, y) != 15;
      EXPECT_FALSE(ink_in_row_42) << "page " << pages;
      bool ink_below_title = false;
      for (int y = 3 * 16; y < 4 * 16; ++y)
        for (int x = 0; x < 820; ++x) ink_below_title = ink_below_title || headless::PixelAt(x, y) != 15;
      EXPECT_TRUE(ink_below_title) << "page " << pages;
      if (!PictureFolder().empty())
        headless::WritePng(PictureFolder() + "/page" + std::to_string(choice) + "_" + std::to_string(pages) + ".png");
      return std::string(" ");
    });
    ShowProgramDescription(choice);
    EXPECT_GE(pages, 5);
    EXPECT_EQ(StatusCode, 0);
  }
}

TEST_F(RealDescriptionTest, EveryLevelHasAnExampleWhoseMethodMakesARealStep) {
  // The records stand before the first page: Q at its prompt has read them all.
  headless::Type("q");
  ShowProgramDescription(1);
  std::vector<std::string> keys(10);
  std::vector<std::vector<std::string>> captions(10);
  for (int level = 0; level <= 9; ++level) {
    keys[static_cast<std::size_t>(level)] = TrialStore1(ExampleKeyEntry(level));
    for (int n = 1; n <= 3; ++n) captions[static_cast<std::size_t>(level)].push_back(TrialStore1(ExampleCaptionEntry(level, n)));
  }

  for (int16_t level = 0; level <= 9; ++level) {
    SCOPED_TRACE(level);
    const std::string& key = keys[static_cast<std::size_t>(level)];
    ASSERT_FALSE(key.empty());
    EXPECT_FALSE(captions[static_cast<std::size_t>(level)][0].empty());
    ResetPuzzleState();
    TrialStore1(ExampleKeyEntry(level)) = key;
    for (int n = 1; n <= 3; ++n) TrialStore1(ExampleCaptionEntry(level, n)) = captions[static_cast<std::size_t>(level)][static_cast<std::size_t>(n - 1)];
    SolveLevel = level;
    int16_t status = -1;
    std::string after;
    std::string step_text;
    headless::SetResponder([&] {
      if (headless::TextAt(39, 6, 21) == "=== EXAMPLE for Level") {
        status = StatusCode;
        after = ComposePositionKey();
        step_text = headless::TextAt(39, 43, 30);
        EXPECT_EQ(headless::TextAt(41, 2, 20), captions[static_cast<std::size_t>(level)][0].substr(0, 20));
        if (!PictureFolder().empty())
          headless::WritePng(PictureFolder() + "/example" + std::to_string(level) + ".png");
      }
      return std::string(" ");
    });
    ShowLevelExample();
    EXPECT_NE(step_text, std::string(30, ' '));
    if (level == 1) {
      EXPECT_NE(after, key);
      // The fixed marks fit: E7 and E8 keep candidate 2, E2 lost it.
      EXPECT_EQ(Grid(5, 7, 2), 1);
      EXPECT_EQ(Grid(5, 8, 2), 1);
      EXPECT_EQ(Grid(5, 2, 2), 0);
      EXPECT_EQ(Grid(5, 2, 0), 0);
    } else {
      EXPECT_EQ(status, kStatusQuit);
    }
    EXPECT_EQ(SolveLevel, -9);
    EXPECT_EQ(ExampleMode, "");
  }
}

}  // namespace
}  // namespace qorv
