// A developer's look at the solver's working data: the grid or a work table
// printed as columns of small numbers in the free strip right of the grid.
// Nothing calls it in normal use; it changes no shared data.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "trials/trials.h"

namespace qorv {
namespace {

constexpr int16_t kPanelColumn = 79;

std::string Num(int64_t value) { return TrimLeadingSpaces(FormatInteger(value)); }

void PutAt(int16_t row, int16_t column, std::string_view text, bool line_end = false) {
  MoveTextCursor(row, column);
  PutText(text, line_end);
}

void Colour(int16_t foreground) { SetTextColours(foreground); }

// Three numbers separated by single blanks.
std::string Triple(int64_t a, int64_t b, int64_t c) { return Num(a) + " " + Num(b) + " " + Num(c); }

// One layer of a 9 x 9 table, three text rows per grid row.
template <typename Layer>
void ShowLayer(int16_t item, Layer value) {
  Colour(palette::kGrey);
  PutAt(1, kPanelColumn, "El." + Num(item));
  PutAt(2, kPanelColumn, "-----");
  int16_t text_row = 3;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t first = 1; first <= 7; first = static_cast<int16_t>(first + 3)) {
      PutAt(text_row++, kPanelColumn, Triple(value(first, r), value(first + 1, r), value(first + 2, r)));
    }
    PutAt(text_row++, kPanelColumn, "-----");
  }
  Colour(palette::kBlack);
}

// Layers 0..last of one cell, one a row from row 9.
template <typename Layer>
void ShowCellLayers(int16_t col, int16_t row, int last, Layer value) {
  Colour(palette::kLightBlue);
  PutAt(7, kPanelColumn, "Cell");
  PutAt(8, kPanelColumn, Num(col) + ", " + Num(row), true);
  Colour(palette::kBlack);
  for (int k = 0; k <= last; ++k) {
    PutAt(static_cast<int16_t>(k + 9), kPanelColumn, Num(k));
    if (k <= 9) {
      PutText(", ");
    } else {
      Colour(palette::kBlack);
      PutText(",");
    }
    PutText(Num(value(k)), true);
  }
}

// The panel's columns are those of the built-in 8x16 font, in which the
// strip right of the grid starts at column 78; a wider main font would run
// its rows past the screen's edge, to wrap over the row labels below. So the
// panel is printed in that font alone, and the main font is back for the key
// wait and for whatever is printed after the panel.
class PanelFont {
 public:
  PanelFont() { SelectFont(kBuiltInFont); }
  ~PanelFont() { SelectMainFont(); }
  PanelFont(const PanelFont&) = delete;
  PanelFont& operator=(const PanelFont&) = delete;

  static void SelectMainFont() { SelectFont(MainFont > 0 ? MainFont : kBuiltInFont); }
};

void WaitForKey() {
  PanelFont::SelectMainFont();
  ShowInstruction(Instruction::PressKeyTesting);
  SelectFont(kBuiltInFont);
}

void EraseRows(int16_t first, int16_t last, int16_t column, std::string_view blanks) {
  for (int16_t row = first; row <= last; ++row) PutAt(row, column, blanks);
}

// SetTable or UnitWork: entries in groups of three, one
// row per slot.
template <typename Entry>
void ShowEntryTable(int16_t col, int16_t item, bool field_labels, Entry value) {
  const bool columns = col != 1;
  Colour(palette::kBlack);
  if (columns) {
    PutAt(7, kPanelColumn, "Cols.", true);
  } else {
    PutAt(7, kPanelColumn, "Rows");
  }
  Colour(palette::kGreen);
  PutAt(8, kPanelColumn, "Dig." + Num(item));
  Colour(palette::kBlack);
  PutAt(9, kPanelColumn, "-----");
  Colour(palette::kGreen);
  PutAt(10, kPanelColumn, columns ? "A-B-C" : "1-2-3");
  Colour(palette::kBlack);

  static constexpr std::string_view kFieldLabels[] = {"0", "x", "y", "d"};
  int16_t text_row = 11;
  for (int group = 0; group < 3; ++group) {
    const int first = 3 * group + 1;
    if (field_labels) {
      Colour(palette::kPurple);
      for (int16_t slot = 0; slot <= 3; ++slot) PutAt(static_cast<int16_t>(text_row + slot), 78, kFieldLabels[slot]);
      Colour(palette::kBlack);
    }
    for (int slot = 0; slot <= 3; ++slot) {
      Colour(slot == 0 ? palette::kRed : palette::kBlack);
      PutAt(static_cast<int16_t>(text_row + slot), kPanelColumn,
            Triple(value(first, slot), value(first + 1, slot), value(first + 2, slot)));
    }
    Colour(palette::kBlack);
    PutAt(static_cast<int16_t>(text_row + 4), kPanelColumn, "-----");
    const auto label_row = static_cast<int16_t>(text_row + 5);
    Colour(palette::kGreen);
    if (group == 0) {
      PutAt(label_row, kPanelColumn, columns ? "D-E-F" : "4-5-6");
    } else if (group == 1) {
      if (columns) {
        PutAt(label_row, kPanelColumn, "G-H-I", true);
      } else {
        PutAt(label_row, kPanelColumn, "7-8-9");
      }
    }
    Colour(palette::kBlack);
    text_row = static_cast<int16_t>(text_row + 6);
  }
}

}  // namespace

void ShowDebugPanel(int16_t col, int16_t row, int16_t item, PanelMode mode) {
  constexpr std::array<PanelMode, 9> kModes{PanelMode::GridLayer,   PanelMode::GridCell,  PanelMode::ForcedCell,
                                            PanelMode::ForcedLayer, PanelMode::SetTable,  PanelMode::UnitWork,
                                            PanelMode::TestCandidates, PanelMode::ChangeList, PanelMode::Erase};
  if (std::find(kModes.begin(), kModes.end(), mode) == kModes.end()) return;
  const PanelFont panel_font;
  switch (mode) {
    case PanelMode::GridLayer:
      ShowLayer(item, [row](int c, int r) { return Grid(c, r, row); });
      break;
    case PanelMode::ForcedLayer:
      ShowLayer(item, [row](int c, int r) { return ForcedChanges(c, r, row); });
      break;
    case PanelMode::GridCell:
      ShowCellLayers(col, row, 12, [col, row](int k) { return Grid(col, row, k); });
      WaitForKey();
      EraseRows(6, 30, kPanelColumn, "     ");
      break;
    case PanelMode::ForcedCell:
      ShowCellLayers(col, row, 9, [col, row](int k) { return ForcedChanges(col, row, k); });
      Colour(palette::kLightBlue);
      PutAt(19, kPanelColumn, "Trial");
      PutAt(20, kPanelColumn, Num(TestCol) + ", " + Num(TestRow), true);
      Colour(palette::kBlack);
      WaitForKey();
      EraseRows(6, 30, kPanelColumn, "     ");
      break;
    case PanelMode::SetTable:
      // The tables as the methods left them, written out first.
      SettleWorkTables();
      ShowEntryTable(col, item, false, [](int e, int s) { return SetTable(e, s); });
      break;
    case PanelMode::UnitWork:
      SettleWorkTables();
      ShowEntryTable(col, item, true, [](int e, int s) { return UnitWork(e, s); });
      break;
    case PanelMode::TestCandidates:
      Colour(palette::kPurple);
      PutAt(6, kPanelColumn, "tries");
      PutAt(7, kPanelColumn, "(0/1)");
      Colour(palette::kBlack);
      for (int16_t k = 0; k <= 9; ++k) {
        PutAt(static_cast<int16_t>(k + 8), 80, Num(TestCandidates(k, 0)) + "," + Num(TestCandidates(k, 1)));
      }
      break;
    case PanelMode::ChangeList: {
      Colour(palette::kPurple);
      PutAt(6, kPanelColumn, "FxLst");
      PutAt(7, kPanelColumn, "0/1/2");
      Colour(palette::kBlack);
      const int last = std::min(item + 25, 50);
      for (int k = item; k <= last; ++k) {
        PutAt(static_cast<int16_t>(k + 8), kPanelColumn,
              Num(ChangeList(k, 0)) + "," + Num(ChangeList(k, 1)) + "," + Num(ChangeList(k, 2)));
      }
      break;
    }
    case PanelMode::Erase:
      WaitForKey();
      EraseRows(1, 30, 78, "      ");
      break;
    default:
      break;
  }
}

}  // namespace qorv
