// Start-up palette and fonts: every fallback path, pointed at font files that
// exist or not.
#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/state.h"
#include "platform/fonts.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "support/temp_folder.h"

namespace qorv {
namespace {

// These are real font files that the five names are pointed at. kMissing is a path that does not
// exist, so a lookup through it fails.
const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";
const std::string kMissing = "/nonexistent/font.ttf";
// A font folder of a fixed length, so that the reports keep their rows.
const std::string kFontFolder = "/opt/qorv/fonts/";

// Each flag decides whether the name in its comment resolves to a real file. All are true by
// default, so {} loads every font.
struct FontFiles {
  bool preferred = true;        // LTYPEB.TTF
  bool first_alternative = true;   // cour.ttf
  bool second_alternative = true;  // consolab.ttf
  bool description = true;      // timesbd.ttf
  bool description_alternative = true;  // arialbd.ttf
};

// Sets the folder that the reports print, then maps each of the five names to a single candidate
// path.
void PointFontsAt(const FontFiles& files) {
  platform::SetFontFolder(kFontFolder);
  auto entry = [](const char* name, bool present, const std::string& file) {
    return platform::FontLocation{name, {present ? kLiberation + file : kMissing}};
  };
  platform::SetFontLocations({
      entry("LTYPEB.TTF", files.preferred, "LiberationMono-Bold.ttf"),
      entry("cour.ttf", files.first_alternative, "LiberationMono-Regular.ttf"),
      entry("consolab.ttf", files.second_alternative, "LiberationMono-Bold.ttf"),
      entry("timesbd.ttf", files.description, "LiberationSerif-Bold.ttf"),
      entry("arialbd.ttf", files.description_alternative, "LiberationSans-Bold.ttf"),
  });
}

// The title and version drawn at the top of a report need FirstMenuPending and VersionText; row 2
// is checked for "SUDOKU QORV".
class PaletteAndFontsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    FirstMenuPending = 1;
    VersionText = "v 5.0.0";
  }
  // Runs the set-up with `keys` supplied; a wait nobody answers throws.
  void Run(const std::string& keys = "") {
    headless::Type(keys);
    SetUpPaletteAndFonts();
    // Every queued key must be consumed, so the number of keys given equals the number of waits
    // the set-up made.
    EXPECT_EQ(headless::PendingKeys(), 0u) << "fewer waits for a key than expected";
  }
  // Both preferred fonts loaded, and the screen left blank: no report.
  static void ExpectBothFontsWithoutAWord() {
    EXPECT_GT(MainFont, 0);
    EXPECT_GT(DescriptionFont, 0);
    // A state of 1 means the preferred description font loaded. The tests below show 2 for the
    // alternative and 0 for neither.
    EXPECT_EQ(DescriptionFontState, 1);
    for (int row = 1; row <= kTextRows; ++row) {
      EXPECT_EQ(headless::RowText(row).find_first_not_of(' '), std::string::npos) << "row " << row;
    }
  }
  static bool RowHas(int row, const std::string& text) {
    return headless::RowText(row).find(text) != std::string::npos;
  }
};

TEST_F(PaletteAndFontsTest, BothPreferredFontsLoadSilently) {
  PointFontsAt({});
  Run();
  ExpectBothFontsWithoutAWord();
  EXPECT_EQ(FilesFolder, "Sud_Data");
  EXPECT_EQ(LevelNames.substr(0, 5), "Prep.");
  EXPECT_EQ(LevelNames.size(), 60u);
  // Eight-character slots start with level eleven at 0, so level fourteen's slot starts at 8 * 14
  // - 88 = 24.
  EXPECT_EQ(TrialLevelNames.substr(8 * 14 - 88, 8), "Fourteen");
}

// The real search table, pointed at a folder of known files laid out as the
// font packages and the fonts/ folder lay them out: whichever stand-in or
// dropped file is there, the start-up finds it without a message or a wait.
TEST_F(PaletteAndFontsTest, PackagedFontsStartWithoutMessageOrWait) {
  namespace fs = std::filesystem;
  const TempFolder folder;
  const fs::path root = folder.Path() / "layout";
  struct Layout {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;   // path below root, Liberation file
    std::string main_font;          // what LTYPEB.TTF resolves to, below root
    std::string description_font;   // what timesbd.ttf resolves to, below root
  };
  const Layout layouts[] = {
      {"the first stand-ins",
       {{"packaged/dejavu/DejaVuSansMono-Bold.ttf", "LiberationMono-Bold.ttf"},
        {"packaged/liberation/LiberationSerif-Bold.ttf", "LiberationSerif-Bold.ttf"}},
       "packaged/dejavu/DejaVuSansMono-Bold.ttf", "packaged/liberation/LiberationSerif-Bold.ttf"},
      {"only the later stand-ins",
       {{"packaged/liberation2/LiberationMono-Bold.ttf", "LiberationMono-Bold.ttf"},
        {"packaged/liberation2/LiberationSerif-Bold.ttf", "LiberationSerif-Bold.ttf"}},
       "packaged/liberation2/LiberationMono-Bold.ttf", "packaged/liberation2/LiberationSerif-Bold.ttf"},
      {"files dropped into fonts/, named in any case",
       {{"packaged/dejavu/DejaVuSansMono-Bold.ttf", "LiberationMono-Bold.ttf"},
        {"packaged/liberation/LiberationSerif-Bold.ttf", "LiberationSerif-Bold.ttf"},
        {"fonts/ltypeb.ttf", "LiberationMono-Regular.ttf"},
        {"fonts/TIMESBD.TTF", "LiberationSerif-Bold.ttf"}},
       "fonts/ltypeb.ttf", "fonts/TIMESBD.TTF"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // Each layout starts from an empty root, so files from the previous layout cannot be found.
    fs::remove_all(root);
    for (const auto& [path, liberation] : layout.files) {
      fs::create_directories((root / path).parent_path());
      fs::copy_file(kLiberation + liberation, root / path);
    }
    // SetUp runs again because all layouts share one test, and the globals from the previous pass
    // must be reset.
    SetUp();
    // The search table is built from this root's fonts/ and packaged/ folders. The third layout
    // shows a file in fonts/ chosen over a packaged one.
    platform::SetFontLocations(platform::FontLocationsIn(root / "fonts", root / "packaged"));
    EXPECT_EQ(platform::ResolveFontPath(FontFolder() + "LTYPEB.TTF"), (root / layout.main_font).string());
    EXPECT_EQ(platform::ResolveFontPath(FontFolder() + "timesbd.ttf"), (root / layout.description_font).string());
    Run();
    ExpectBothFontsWithoutAWord();
  }
}

TEST_F(PaletteAndFontsTest, FirstAlternativeMainFontIsReportedWithOneWait) {
  PointFontsAt({.preferred = false});
  Run("a");
  EXPECT_GT(MainFont, 0);
  EXPECT_EQ(DescriptionFontState, 1);
  EXPECT_TRUE(RowHas(2, "SUDOKU QORV"));
  // The path starts at column 43, because the text before it is 42 characters long. The
  // fixed-length kFontFolder keeps the rest of the report on its rows.
  EXPECT_EQ(headless::TextAt(4, 1, 84),
            " The preferred font file for the program  /opt/qorv/fonts/LTYPEB.TTF  was not found.");
  EXPECT_EQ(headless::CellAt(4, 43).foreground, 3);
  EXPECT_EQ(headless::CellAt(4, 2).foreground, 0);
  EXPECT_EQ(headless::TextAt(5, 1, 41), "  Trying the first alternative:  cour.ttf");
  EXPECT_EQ(headless::TextAt(7, 1, 14), "  Font loaded.");
  // Colour 3 marks the path, 0 the surrounding text and 2 the success line.
  EXPECT_EQ(headless::CellAt(7, 3).foreground, 2);
  // The main font is in use afterwards.
  EXPECT_NE(FontCellWidth(), 8);
}

TEST_F(PaletteAndFontsTest, SecondAlternativeIsCalledNarrower) {
  PointFontsAt({.preferred = false, .first_alternative = false});
  Run("a");
  EXPECT_GT(MainFont, 0);
  EXPECT_TRUE(RowHas(7, " First alternative font file  cour.ttf  was not found."));
  EXPECT_TRUE(RowHas(8, "  Trying the second alternative, consolab.ttf"));
  EXPECT_TRUE(RowHas(10, "  Font loaded.  This font is narrower than the preferred font."));
}

TEST_F(PaletteAndFontsTest, NoMainFontFallsBackToTheBuiltInFont) {
  PointFontsAt({.preferred = false, .first_alternative = false, .second_alternative = false});
  Run("a");
  EXPECT_LE(MainFont, 0);
  EXPECT_TRUE(RowHas(4, "LTYPEB.TTF  was not found."));
  EXPECT_TRUE(RowHas(7, "cour.ttf  was not found."));
  EXPECT_TRUE(RowHas(10, " The second alternative font file  consolab.ttf  was not found."));
  // The notice: one line of its own in colour 2 after an empty line.
  EXPECT_EQ(headless::RowText(11).find_first_not_of(' '), std::string::npos);
  EXPECT_TRUE(RowHas(12, "built-in"));
  EXPECT_EQ(headless::CellAt(12, 3).foreground, 2);
  EXPECT_EQ(headless::RowText(13).find_first_not_of(' '), std::string::npos);
  // With no main font the built-in font gives 8 by 16 cells.
  EXPECT_EQ(FontCellWidth(), 8);
  EXPECT_EQ(FontCellHeight(), 16);
}

// The reports name the folder where the font files are really looked for
// first: the fonts/ folder beside the executable.
TEST_F(PaletteAndFontsTest, ReportsNameTheRealFontFolder) {
  PointFontsAt({.preferred = false, .description = false});
  // An empty folder makes FontFolder fall back to fonts/ beside the executable, which is also the
  // first candidate in the default table.
  platform::SetFontFolder("");
  const std::string folder = (platform::ExecutableFolder() / "fonts").string() + "/";
  EXPECT_EQ(FontFolder(), folder);
  EXPECT_EQ(platform::DefaultFontLocations()[0].candidates[0], folder + "LTYPEB.TTF");
  // Read while the report waits for its key, in the font it is printed in;
  // whole rows run on into each other, as a long path does on the screen.
  std::string report;
  headless::SetResponder([&report] {
    // Rows are joined without separators, so a path that wraps onto the next row still matches as
    // one string.
    for (int row = 1; row <= kTextRows; ++row) report += headless::RowText(row);
    return std::string("a");
  });
  SetUpPaletteAndFonts();
  EXPECT_NE(report.find(folder + "LTYPEB.TTF"), std::string::npos) << report;
  EXPECT_NE(report.find(folder + "timesbd.ttf"), std::string::npos) << report;
  EXPECT_EQ(report.find('\\'), std::string::npos) << report;
  // The folder is global, so it is set back for the tests that follow.
  platform::SetFontFolder(kFontFolder);
}

TEST_F(PaletteAndFontsTest, DescriptionAlternativeGivesStateTwo) {
  PointFontsAt({.description = false});
  Run("a");
  EXPECT_GT(MainFont, 0);
  EXPECT_GT(DescriptionFont, 0);
  EXPECT_EQ(DescriptionFontState, 2);
  EXPECT_TRUE(RowHas(2, "SUDOKU QORV"));
  std::string report;
  // Rows are joined with "|" so that "|  Font loaded." proves that line begins a row.
  for (int row = 4; row <= 12; ++row) report += headless::RowText(row) + "|";
  EXPECT_NE(report.find("/opt/qorv/fonts/timesbd.ttf"), std::string::npos);
  EXPECT_NE(report.find("descriptions of solving methods was not found."), std::string::npos);
  EXPECT_NE(report.find(" Trying the alternative, arialbd.ttf"), std::string::npos);
  const bool loaded = report.find("|  Font loaded.") != std::string::npos;
  EXPECT_TRUE(loaded);
}

TEST_F(PaletteAndFontsTest, NoDescriptionFontWithdrawsTheOption) {
  PointFontsAt({.description = false, .description_alternative = false});
  Run("a");
  EXPECT_LE(DescriptionFont, 0);
  EXPECT_EQ(DescriptionFontState, 0);
  bool withdrawn = false;
  for (int row = 4; row <= kTextRows; ++row) {
    withdrawn = withdrawn ||
                RowHas(row, " The 'Program Description' option will not be available in the menu.");
  }
  EXPECT_TRUE(withdrawn);
}

// The positional form sets all five flags false. The single key "a" means only one wait happens.
TEST_F(PaletteAndFontsTest, NoFontsAtAllWaitOnlyOnce) {
  PointFontsAt({false, false, false, false, false});
  Run("a");
  EXPECT_LE(MainFont, 0);
  EXPECT_EQ(DescriptionFontState, 0);
  EXPECT_EQ(FontCellWidth(), 8);
}

TEST_F(PaletteAndFontsTest, MissingMainFontWithoutDescriptionFontWaitsAfterBothReports) {
  PointFontsAt({.preferred = false, .description = false});
  headless::SetResponder([] {
    // By the only wait both reports are on the screen.
    bool withdrawn_seen = false;
    for (int row = 4; row <= kTextRows; ++row) {
      withdrawn_seen = withdrawn_seen || headless::RowText(row).find("arialbd.ttf") != std::string::npos;
    }
    EXPECT_TRUE(withdrawn_seen);
    return std::string("a");
  });
  SetUpPaletteAndFonts();
  // The alternative description font still loads here, giving state 2.
  EXPECT_EQ(DescriptionFontState, 2);
}

// Uses libpng's simplified reader to get three bytes per pixel, row after row. It returns an empty
// vector if either step fails and reports the width through the reference.
std::vector<uint8_t> ReadPngRgb(const std::string& path, int& width) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  return pixels;
}

TEST_F(PaletteAndFontsTest, PaletteHoldsTheSixteenColours) {
  PointFontsAt({});
  Run();
  constexpr std::array<std::array<int, 3>, 16> kExpected{{
      {0, 0, 0}, {0, 0, 210}, {0, 110, 0}, {40, 120, 200},
      {200, 0, 0}, {150, 0, 150}, {230, 140, 0}, {200, 200, 200},
      {120, 120, 120}, {220, 220, 255}, {20, 240, 20}, {0, 255, 255},
      {255, 100, 0}, {255, 0, 255}, {255, 255, 235}, {240, 240, 240},
  }};
  for (int16_t index = 0; index < 16; ++index) {
    // Colour index i fills a 10 by 10 box starting at x = 10i, y = 0.
    FillBox(static_cast<int16_t>(index * 10), 0, static_cast<int16_t>(index * 10 + 9), 9, index);
  }
  const TempFolder folder;
  const std::string path = (folder.Path() / "palette.png").string();
  headless::WritePng(path);
  int width = 0;
  const std::vector<uint8_t> rgb = ReadPngRgb(path, width);
  ASSERT_FALSE(rgb.empty());
  for (std::size_t index = 0; index < kExpected.size(); ++index) {
    // Samples each box's centre at x = 10i + 5, y = 5. For index 3 the offset is (5 * width + 35)
    // * 3.
    const std::size_t at = (5u * static_cast<std::size_t>(width) + index * 10 + 5) * 3;
    EXPECT_EQ((std::array<int, 3>{rgb[at], rgb[at + 1], rgb[at + 2]}), kExpected[index]) << "colour " << index;
  }
}

}  // namespace
}  // namespace qorv
