/*
 * Tests ShowDebugPanel, which writes a text panel of puzzle tables into the headless screen from
 * column 78, chosen by a column, row, item and PanelMode. Each test writes values into tables such
 * as Grid, ForcedChanges, SetTable, UnitWork, TestCandidates and ChangeList, draws one mode, and
 * reads the result back through Panel and the cell colours. Tests that draw several modes call
 * ClearScreen(15) between them so earlier output cannot satisfy later checks. The cell views block
 * on a key, so their contents are captured in a headless responder before they are erased.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/fixture.h"
#include "trials/trials.h"

namespace qorv {
namespace {

class DebugPanel : public HeadlessTest {
 protected:
  // Base set-up runs first, and the screen is opened before the panel draws; the reset supplies
  // the baseline values the expected rows rely on, such as the 9 in open cells.
  void SetUp() override {
    HeadlessTest::SetUp();
    OpenScreen();
    ResetPuzzleState();
  }

  // The panel's text from column 78 on, trailing blanks dropped.
  static std::string Panel(int row) {
    // Reads 14 columns from column 78. On an all-blank row find_last_not_of gives npos, and npos +
    // 1 wraps to 0, so Panel returns "".
    std::string text = headless::TextAt(row, 78, 14);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(DebugPanel, GridLayerInThreeRowsPerGridRow) {
  Grid.SetCount(1, 1, 9);
  Grid.SetCount(3, 1, 2);
  Grid.SetCount(9, 9, 7);
  ShowDebugPanel(0, 10, 4, PanelMode::GridLayer);
  EXPECT_EQ(Panel(1), " El.4");
  EXPECT_EQ(Panel(2), " -----");
  EXPECT_EQ(Panel(3), " 9 9 2") << "after the reset every open cell counts 9";
  EXPECT_EQ(Panel(4), " 9 9 9");
  EXPECT_EQ(Panel(6), " -----");
  // As the rows show, each grid row takes three panel rows of three values plus a separator, so
  // grid row 9 starts at 3 + 8 * 4 = 35 and its columns 7 to 9 land on row 37.
  EXPECT_EQ(Panel(37), " 9 9 7");
  EXPECT_EQ(Panel(38), " -----");
  EXPECT_EQ(headless::CellAt(3, 79).foreground, 8);

  // Cell 2 of the first grid row holds -1, which widens that panel row beyond the five-character
  // rows of positive digits.
  ForcedChanges.Write(2, 1, 3) = -1;
  ShowDebugPanel(0, 3, 0, PanelMode::ForcedLayer);
  EXPECT_EQ(Panel(3), " 0 -1 0") << "negative values make the row longer";
}

TEST_F(DebugPanel, SetTableAndUnitWorkInGroupsOfThree) {
  SetTable.Write(1, 0) = 2;
  SetTable.Write(1, 1) = 4;
  SetTable.Write(1, 2) = 7;
  SetTable.Write(5, 0) = -2;
  // Each header covers three first-index values side by side, and the three rows below hold
  // entries 0, 1 and 2: SetTable(1, 0..2) fills the first column of rows 11 to 13, and SetTable(5,
  // 0) is the middle value under D-E-F.
  ShowDebugPanel(2, 0, 6, PanelMode::SetTable);
  EXPECT_EQ(Panel(7), " Cols.");
  EXPECT_EQ(Panel(8), " Dig.6");
  EXPECT_EQ(Panel(10), " A-B-C");
  EXPECT_EQ(Panel(11), " 2 0 0");
  EXPECT_EQ(Panel(12), " 4 0 0");
  EXPECT_EQ(Panel(13), " 7 0 0");
  EXPECT_EQ(Panel(15), " -----");
  EXPECT_EQ(Panel(16), " D-E-F");
  EXPECT_EQ(Panel(17), " 0 -2 0");
  EXPECT_EQ(Panel(22), " G-H-I");
  EXPECT_EQ(Panel(27), " -----");
  EXPECT_EQ(headless::CellAt(11, 79).foreground, 4);
  EXPECT_EQ(headless::CellAt(12, 79).foreground, 0);
  EXPECT_EQ(headless::CellAt(16, 79).foreground, 2);

  // Clears the SetTable output so rows the UnitWork view leaves blank are really blank.
  ClearScreen(15);
  UnitWork.Write(4, 1) = 3;
  ShowDebugPanel(1, 0, 0, PanelMode::UnitWork);
  EXPECT_EQ(Panel(7), " Rows");
  EXPECT_EQ(Panel(10), " 1-2-3");
  // Column 78 holds a per-row label here instead of a blank; UnitWork(4, 1) = 3 is the first value
  // of the second row under 4-5-6.
  EXPECT_EQ(Panel(17), "00 0 0");
  EXPECT_EQ(Panel(18), "x3 0 0");
  EXPECT_EQ(Panel(20), "d0 0 0");
  EXPECT_EQ(Panel(22), " 7-8-9");
  EXPECT_EQ(headless::CellAt(18, 78).foreground, 5);
}

TEST_F(DebugPanel, TrialListsFromTheirEntries) {
  TestCandidates.Write(0, 0) = 3;
  TestCandidates.Write(0, 1) = 1;
  TestCandidates.Write(9, 0) = 8;
  ShowDebugPanel(0, 0, 0, PanelMode::TestCandidates);
  EXPECT_EQ(Panel(6), " tries");
  EXPECT_EQ(Panel(7), " (0/1)");
  // Entry n of TestCandidates appears on row 8 + n, its two fields joined by a comma.
  EXPECT_EQ(Panel(8), "  3,1");
  EXPECT_EQ(Panel(17), "  8,0");

  ClearScreen(15);
  ChangeList.Write(10, 0) = 4;
  ChangeList.Write(10, 1) = 6;
  ChangeList.Write(10, 2) = 13;
  ChangeList.Write(35, 0) = 1;
  // Entry 36 is set too, so a panel showing one entry past the last row checked would be caught.
  ChangeList.Write(36, 0) = 1;
  ShowDebugPanel(0, 0, 10, PanelMode::ChangeList);
  EXPECT_EQ(Panel(6), " FxLst");
  EXPECT_EQ(Panel(7), " 0/1/2");
  EXPECT_EQ(Panel(18), " 4,6,13");
  EXPECT_EQ(Panel(43), " 1,0,0") << "entry Item + 25 is the last one shown";
}

// The cell views and the erasing wait for a key, then erase what they showed.
TEST_F(DebugPanel, CellViewsWaitAndErase) {
  Grid.SetValue(4, 6, 5);
  Grid.SetOrigin(4, 6, 1);
  std::vector<std::string> seen;
  // The view erases itself once the key is read, so its rows are captured here; the returned " "
  // is the key.
  headless::SetResponder([&seen] {
    for (int row = 7; row <= 21; ++row) seen.push_back(Panel(row));
    return std::string(" ");
  });
  ShowDebugPanel(4, 6, 0, PanelMode::GridCell);
  // If the view never waits, seen stays empty and only the erase checks below run.
  if (!seen.empty()) {
    EXPECT_EQ(seen[0], " Cell");
    EXPECT_EQ(seen[1], " 4, 6");
    EXPECT_EQ(seen[2], " 0, 5");
    EXPECT_EQ(seen[3], " 1, 1");
    EXPECT_EQ(seen[13], " 11,1");
    EXPECT_EQ(seen[14], " 12,0");
  }
  for (int row = 6; row <= 30; ++row) EXPECT_EQ(Panel(row), "") << row;

  seen.clear();
  // The ForcedCell view shows these under "Trial".
  TestCol = 2;
  TestRow = 8;
  ForcedChanges.Write(4, 6, 9) = -1;
  ShowDebugPanel(4, 6, 0, PanelMode::ForcedCell);
  if (!seen.empty()) {
    EXPECT_EQ(seen[11], " 9, -1");
    EXPECT_EQ(seen[12], " Trial");
    EXPECT_EQ(seen[13], " 2, 8");
  }
  for (int row = 6; row <= 30; ++row) EXPECT_EQ(Panel(row), "") << row;

  ShowDebugPanel(0, 0, 0, PanelMode::GridLayer);
  ShowDebugPanel(0, 0, 0, PanelMode::Erase);
  for (int row = 1; row <= 30; ++row) EXPECT_EQ(Panel(row), "") << row;
}

// In the main font, ten pixels wide, the panel keeps the columns it has in
// the built-in font: no row runs past the screen's edge onto the row labels
// of the next, and the main font is back for the key wait and afterwards.
TEST_F(DebugPanel, FitsTheScreenInTheMainFont) {
  SetUpPaletteAndFonts();
  ASSERT_GT(MainFont, 0);
  SelectFont(MainFont);
  ASSERT_EQ(FontCellWidth(), 10);
  ResetPuzzleState();
  ForcedChanges.Write(2, 1, 3) = -1;
  SetTable.Write(5, 0) = -2;
  int16_t width_at_wait = 0;
  headless::SetResponder([&] {
    width_at_wait = FontCellWidth();
    return std::string(" ");
  });

  struct Case {
    int16_t col, row, item;
    PanelMode mode;
    int text_row;
    const char* text;
  };
  const Case cases[] = {
      {0, 10, 4, PanelMode::GridLayer, 3, " 9 9 9"},   {0, 3, 0, PanelMode::ForcedLayer, 3, " 0 -1 0"},
      {2, 0, 6, PanelMode::SetTable, 17, " 0 -2 0"},   {1, 0, 0, PanelMode::UnitWork, 18, "x0 0 0"},
      {0, 0, 0, PanelMode::TestCandidates, 8, "  0,0"}, {0, 0, 10, PanelMode::ChangeList, 18, " 0,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ClearScreen(15);
    ShowDebugPanel(c.col, c.row, c.item, c.mode);
    EXPECT_EQ(Panel(c.text_row), c.text);
    // Text running past the screen's right edge would wrap onto columns 1 to 8 of the next row.
    for (int row = 1; row <= 43; ++row) {
      EXPECT_EQ(headless::TextAt(row, 1, 8), std::string(8, ' ')) << "row " << row << " wrapped";
    }
    EXPECT_EQ(FontCellWidth(), 10) << "the main font is back";
  }

  for (const PanelMode mode : {PanelMode::GridCell, PanelMode::ForcedCell, PanelMode::Erase}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ClearScreen(15);
    // Reset so a view that never reaches the key wait fails the width check.
    width_at_wait = 0;
    ShowDebugPanel(4, 6, 0, mode);
    EXPECT_EQ(width_at_wait, 10) << "the key wait is shown in the main font";
    for (int row = 1; row <= 30; ++row) EXPECT_EQ(Panel(row), "") << row;
    EXPECT_EQ(FontCellWidth(), 10);
  }
}

TEST_F(DebugPanel, OtherModesShowNothing) {
  // Each of these values is cast to PanelMode and must draw nothing.
  for (int16_t mode : {-1, 8, 10}) ShowDebugPanel(1, 1, 1, static_cast<PanelMode>(mode));
  for (int row = 1; row <= 43; ++row) EXPECT_EQ(Panel(row), "") << row;
}

}  // namespace
}  // namespace qorv
