// The program's own description file: both versions fit their pages, and the
// example of every level 0 to 9 shows a real step of that level's method.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "describe/describe.h"
#include "describe_support.h"
#include "model/positions.h"
#include "model/state.h"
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

// Every page prompt of both versions is drawn in the main font, as the other
// prompts of the program are, whatever font the page itself is written in:
// its two pieces on row 43 show, pixel for pixel, what the prompt drawn in
// the main font shows.
TEST_F(RealDescriptionTest, EveryPagePromptIsInTheMainFont) {
  const int width = platform::CellWidthOf(MainFont);
  const int height = platform::CellHeightOf(MainFont);
  // "Options: Example (0-9);  Q to Quit" from column 2, "Press a key..." from column 66.
  const auto prompt_pixels = [width, height] {
    std::vector<uint8_t> pixels;
    for (const auto& [column, length] : {std::pair(2, 34), std::pair(66, 14)}) {
      for (int y = 42 * height; y < 43 * height; ++y) {
        for (int x = (column - 1) * width; x < (column - 1 + length) * width; ++x) pixels.push_back(headless::PixelAt(x, y));
      }
    }
    return pixels;
  };
  std::vector<uint8_t> in_main_font;
  SelectFont(MainFont);
  headless::SetResponder([&] {
    in_main_font = prompt_pixels();
    return std::string(" ");
  });
  ShowInstruction(Instruction::ExampleOrQuit);
  ASSERT_FALSE(in_main_font.empty());

  for (int16_t choice : {1, 2}) {
    SCOPED_TRACE(choice);
    ResetPuzzleState();
    ClearScreen(15);
    KeyPressed = "D";
    int prompts = 0;
    headless::SetResponder([&] {
      ++prompts;
      EXPECT_TRUE(prompt_pixels() == in_main_font) << "prompt " << prompts;
      return std::string(" ");
    });
    ShowProgramDescription(choice);
    EXPECT_GE(prompts, 5);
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
    TrialStore1.Write(ExampleKeyEntry(level)) = key;
    for (int n = 1; n <= 3; ++n) TrialStore1.Write(ExampleCaptionEntry(level, n)) = captions[static_cast<std::size_t>(level)][static_cast<std::size_t>(n - 1)];
    SolveLevel = LevelNumbered(level);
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
    EXPECT_EQ(SolveLevel, Level::NoPuzzle);
    EXPECT_EQ(ExampleMode, "");
  }
}

// What each level's captions say its step does, cell by cell: the digits a
// cell loses ("C1:34") and the digit placed ("A3:2"); and the digits of the
// pattern, whose every cell in the lines the captions name is named too.
struct CaptionedStep {
  std::string_view removed;
  std::string_view placed;
  std::string_view pattern_digits;
};
constexpr CaptionedStep kCaptionedSteps[10] = {
    {"C2:2 C3:2 D3:2 F3:2", "A3:2", "2"},
    {"E2:2", "", "2"},
    {"C1:34", "", "34"},
    {"G3:458 I3:458", "", "36"},
    {"D3:49 E3:9 G3:4", "", "489"},
    {"D4:4 D7:34 D8:59", "", "126"},
    {"H1:2 D7:2 H7:2", "", "2"},
    {"I9:3", "", "3"},
    {"C7:3 C9:3", "", "3"},
    {"C7:9 C8:9", "", ""},
};

std::string CellName(int c, int r) { return std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(r); }

// "C1:34 D3:9" as the set {"C1:3", "C1:4", "D3:9"}.
std::set<std::string> Candidates(std::string_view list) {
  std::set<std::string> set;
  std::istringstream in{std::string(list)};
  for (std::string item; in >> item;) {
    for (std::size_t i = 3; i < item.size(); ++i) set.insert(item.substr(0, 3) + item[i]);
  }
  return set;
}

std::set<std::string> CellsOf(const std::set<std::string>& candidates) {
  std::set<std::string> cells;
  for (const std::string& c : candidates) cells.insert(c.substr(0, 2));
  return cells;
}

// The fields of a position key, in reading order.
std::vector<std::string> KeyFields(const std::string& key) {
  std::vector<std::string> fields;
  std::string field;
  for (char ch : key) {
    if (ch != ',') {
      field += ch;
      continue;
    }
    fields.push_back(field);
    field.clear();
  }
  return fields;
}

// What the loaded grid holds against the rules of its own candidates: a
// placed digit that is still a candidate of a cell in its row, column or box,
// two equal digits in one unit, an open cell without two candidates.
std::string PositionFaults() {
  std::string faults;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = Grid(c, r, kValueLayer);
      if (value == 0) {
        if (Grid(c, r, kCountLayer) < 2) faults += " " + CellName(c, r) + " has fewer than two candidates;";
        continue;
      }
      for (int16_t y = 1; y <= 9; ++y) {
        for (int16_t x = 1; x <= 9; ++x) {
          const bool same_box = BoxStart(x) == BoxStart(c) && BoxStart(y) == BoxStart(r);
          if ((x == c && y == r) || (x != c && y != r && !same_box)) continue;
          if (Grid(x, y, kValueLayer) == value) faults += " " + CellName(x, y) + " repeats " + CellName(c, r) + ";";
          if (Grid(x, y, kValueLayer) == 0 && Grid(x, y, value) == 1) {
            faults += " " + CellName(x, y) + " keeps the " + std::to_string(value) + " of " + CellName(c, r) + ";";
          }
        }
      }
    }
  }
  return faults;
}

// The cells framed on the screen (blue pattern cells and orange cells that
// lose candidates): the colour of the frame's left bar.
std::set<std::string> FramedCells() {
  std::set<std::string> cells;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const int x = GridLeft + CellWidth * (c - 1) + 4;
      const int y = GridTop + CellHeight * (r - 1) + CellHeight / 2;
      const uint8_t colour = headless::PixelAt(x, y);
      if (colour == 1 || colour == 12) cells.insert(CellName(c, r));
    }
  }
  return cells;
}

// The candidates boxed in amber on the screen.
std::set<std::string> AmberBoxed() {
  std::set<std::string> boxed;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      for (int d = 1; d <= 9; ++d) {
        const int x = GridLeft + FontWidth + CellWidth * (c - 1) + 2 + 2 * ((d - 1) % 3) * FontWidth;
        const int y = GridTop + FontHeight + CellHeight * (r - 1) - 7 + (d - 1) / 3 * FontHeight + FontHeight / 2;
        if (headless::PixelAt(x, y) == 6) boxed.insert(CellName(c, r) + ":" + std::to_string(d));
      }
    }
  }
  return boxed;
}

// A line the captions name ("row 3", "column D", "box 8") with its cells.
struct NamedLine {
  std::string name;
  std::vector<std::string> cells;
};

// The lines named in `text`, singly or in lists: "Column A", "Rows 3, 4 and
// 9", "columns D and H", "Box 8". A list whose names do not fit their kind
// ("row C") lands in `faults`.
std::vector<NamedLine> NamedLines(const std::string& text, std::string& faults) {
  static const std::regex list("\\b([Rr]ows?|[Cc]olumns?|[Bb]ox(?:es)?) ((?:[A-I1-9](?:, | and ))*[A-I1-9])\\b");
  std::vector<NamedLine> lines;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), list); it != std::sregex_iterator(); ++it) {
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>((*it)[1].str()[0])));
    const std::string names = (*it)[2].str();
    for (const char id : names) {
      const bool letter = id >= 'A' && id <= 'I';
      const bool digit = id >= '1' && id <= '9';
      if (!letter && !digit) continue;
      if (letter != (kind == 'c')) {
        faults += " \"" + it->str() + "\" names a line that is not there;";
        break;
      }
      NamedLine line;
      line.name = std::string(kind == 'r' ? "row " : kind == 'c' ? "column " : "box ") + id;
      if (std::any_of(lines.begin(), lines.end(), [&](const NamedLine& l) { return l.name == line.name; })) continue;
      for (int k = 0; k < 9; ++k) {
        if (kind == 'r') line.cells.push_back(CellName(k + 1, id - '0'));
        if (kind == 'c') line.cells.push_back(CellName(id - 'A' + 1, k + 1));
        if (kind == 'b') {
          const int box = id - '1';
          line.cells.push_back(CellName(box % 3 * 3 + k % 3 + 1, box / 3 * 3 + k / 3 + 1));
        }
      }
      lines.push_back(line);
    }
  }
  return lines;
}

// Every example loads as a sound position, and the step its method shows is
// the one its captions describe: the cells they name are the framed cells,
// the candidates they say are removed are there before the step and gone
// after it (boxed in amber, as level 9 leaves them at its preview), and
// nothing else changes.
TEST_F(RealDescriptionTest, EveryExampleShowsTheStepItsCaptionsDescribe) {
  headless::Type("q");
  ShowProgramDescription(1);
  std::vector<std::string> keys(10);
  std::vector<std::string> captions(10);
  std::vector<std::vector<std::string>> caption_lines(10);
  for (int level = 0; level <= 9; ++level) {
    const auto l = static_cast<std::size_t>(level);
    keys[l] = TrialStore1(100 + level);
    for (int n = 1; n <= 3; ++n) {
      caption_lines[l].push_back(TrialStore1(10 * level + n));
      captions[l] += TrialStore1(10 * level + n) + " ";
    }
  }

  const std::regex cell_name("\\b[A-I][1-9]\\b");
  for (int16_t level = 0; level <= 9; ++level) {
    SCOPED_TRACE(level);
    const auto l = static_cast<std::size_t>(level);
    const CaptionedStep& step = kCaptionedSteps[l];
    const std::set<std::string> removed = Candidates(step.removed);
    const std::set<std::string> placed = Candidates(step.placed);
    const std::vector<std::string> before = KeyFields(keys[l]);
    ASSERT_EQ(before.size(), 81u);

    // The caption rows run from column 2 to the screen's edge; the last one
    // ends before "Press a key..." at column 66.
    EXPECT_LE(caption_lines[l][0].size(), 80u);
    EXPECT_LE(caption_lines[l][1].size(), 80u);
    EXPECT_LE(caption_lines[l][2].size(), 63u);

    std::set<std::string> named;
    for (auto it = std::sregex_iterator(captions[l].begin(), captions[l].end(), cell_name);
         it != std::sregex_iterator(); ++it) {
      named.insert(it->str());
    }
    // A list of cells is the whole list: no cell of a line the captions name
    // holds a digit of the pattern without being named itself.
    std::string faults;
    for (const NamedLine& line : NamedLines(captions[l], faults)) {
      for (const std::string& cell : line.cells) {
        const std::string& field = before[static_cast<std::size_t>((cell[1] - '1') * 9 + (cell[0] - 'A'))];
        for (const char digit : step.pattern_digits) {
          if (field.find(digit) != std::string::npos && named.count(cell) == 0) {
            faults += " " + cell + " of " + line.name + " holds " + digit + " (" + field + ") but is not named;";
          }
        }
      }
    }
    EXPECT_EQ(faults, "");
    for (const char digit : step.pattern_digits) {
      const std::regex digit_named(std::string("(^|[^A-Z0-9])") + digit + "([^0-9]|$)");
      EXPECT_TRUE(std::regex_search(captions[l], digit_named)) << "the captions never name the pattern's " << digit;
    }

    std::set<std::string> changed_cells = CellsOf(removed);
    for (const std::string& cell : CellsOf(placed)) changed_cells.insert(cell);
    for (const std::string& cell : changed_cells) EXPECT_TRUE(named.count(cell)) << cell << " is not named";
    for (const std::string& candidate : removed) {
      const char digit = candidate.back();
      const std::regex digit_named(std::string("(^|[^A-Z0-9])") + digit + "([^0-9]|$)");
      EXPECT_TRUE(std::regex_search(captions[l], digit_named)) << "the captions never name the digit of " << candidate;
      const auto index = static_cast<std::size_t>((candidate[1] - '1') * 9 + (candidate[0] - 'A'));
      EXPECT_TRUE(before[index].size() > 1 && before[index].find(digit) != std::string::npos)
          << candidate << " is not there before the step";
    }

    ResetPuzzleState();
    TrialStore1.Write(100 + level) = keys[l];
    for (int n = 1; n <= 3; ++n) TrialStore1.Write(10 * level + n) = caption_lines[l][static_cast<std::size_t>(n - 1)];
    SolveLevel = LevelNumbered(level);
    std::set<std::string> framed, boxed, gone, filled;
    headless::SetResponder([&] {
      if (headless::TextAt(39, 6, 21) == "=== EXAMPLE for Level") {
        framed = FramedCells();
        boxed = AmberBoxed();
        for (int r = 1; r <= 9; ++r) {
          for (int c = 1; c <= 9; ++c) {
            const std::string& field = before[static_cast<std::size_t>((r - 1) * 9 + c - 1)];
            const int16_t value = Grid(c, r, kValueLayer);
            if (field.size() == 1) continue;
            if (value > 0) {
              filled.insert(CellName(c, r) + ":" + std::to_string(value));
              continue;
            }
            for (char ch : field) {
              if (Grid(c, r, ch - '0') == 0) gone.insert(CellName(c, r) + ":" + ch);
            }
          }
        }
      }
      return std::string(" ");
    });
    // The position as the example loaded it, before the method's first change.
    ExampleMode = "Y";
    StepMessage = keys[l];
    LoadGridState(GridSource::StepMessage, 1);
    StepMessage = "";
    ExampleMode = "";
    EXPECT_EQ(PositionFaults(), "") << "the record as loaded";

    ShowLevelExample();
    EXPECT_EQ(named, framed) << "the cells the captions name are the framed cells";
    EXPECT_EQ(filled, placed);
    if (level == 9) {
      EXPECT_TRUE(gone.empty()) << "level 9 stops at its preview";
      EXPECT_EQ(boxed, removed);
    } else {
      EXPECT_EQ(gone, removed);
      std::set<std::string> expected_boxes = removed;
      // The level-1 example boxes candidate 2 of E2, E7 and E8 whatever its step.
      if (level == 1) expected_boxes.insert({"E2:2", "E7:2", "E8:2"});
      EXPECT_EQ(boxed, expected_boxes);
    }
  }
}

}  // namespace
}  // namespace qorv
