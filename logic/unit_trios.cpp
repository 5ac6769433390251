// Levels 4 and 5: trios inside one unit. An exposed trio is three cells whose
// candidates together are three digits; a hidden trio is three digits whose
// places together are three cells. The triple matcher finds both.
#include <array>

#include "logic/logic.h"
#include "logic/method_steps.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "screen/screen.h"

namespace qorv {
namespace {

bool Contains(const std::array<int16_t, 3>& values, int16_t value) {
  return values[0] == value || values[1] == value || values[2] == value;
}

}  // namespace

void FindTrioInUnit(int16_t method) {
  logic::ClearStepFlags();
  SetTable.Erase();
  if (method == 4) {
    ListCellDigitsInUnit();
  } else {
    ListDigitPlacesInUnit();
  }

  for (int16_t base = 1; base <= 7; ++base) {
    StepCells.Erase();
    int16_t found = 0;
    std::array<int16_t, 3> members{};
    std::array<int16_t, 3> entries{};
    // Entries used by an earlier match have a negative count.
    if (SetTable(base, 0) > 0) {
      FindTripleCombination(base);
      found = BoxWork(0, 0, 0);
      for (int k = 0; k < 3; ++k) {
        members[static_cast<std::size_t>(k)] = BoxWork(0, 0, 1 + k);
        entries[static_cast<std::size_t>(k)] = BoxWork(0, 0, 4 + k);
      }
    }
    if (found != 1) continue;

    // Exposed: entries are cells, members digits. Hidden: the other way round.
    const std::array<int16_t, 3>& positions = method == 4 ? entries : members;
    const std::array<int16_t, 3>& digits = method == 4 ? members : entries;

    if (method == 5) {
      for (int16_t digit = 1; digit <= 9; ++digit) {
        if (Contains(digits, digit)) continue;
        for (int16_t position : positions) EliminateCandidate(UnitWork(position, 1), UnitWork(position, 2), digit, 0);
      }
    } else {
      for (int16_t position = 1; position <= 9; ++position) {
        if (Contains(positions, position)) continue;
        const int16_t col = UnitWork(position, 1);
        const int16_t row = UnitWork(position, 2);
        if (Grid(col, row, kValueLayer) != 0) continue;
        for (int16_t digit : digits) EliminateCandidate(col, row, digit, 0);
      }
    }
    if (!logic::TakeRemoval()) continue;

    if (StepsShown()) {
      for (int k = 0; k < 3; ++k) {
        const int16_t position = positions[static_cast<std::size_t>(k)];
        BoxWork(0, 0, 1 + k) = digits[static_cast<std::size_t>(k)];
        BoxWork(0, 0, 4 + k) = UnitWork(position, 1);
        BoxWork(0, 1, 4 + k) = UnitWork(position, 2);
      }
      HighlightPattern(1, 'T');
      // A hidden trio loses candidates only in its own, already framed cells.
      if (IterateLevel == 5) StepCells.Erase();
      ShowStep(5);
      if (logic::StopAtExampleStep()) return;
      HighlightPattern(0, 'T');
      if (StatusCode == kStatusQuit) return;
      ShowStep(9);
    }
    StepCells.Erase();
    logic::FollowUpStep();
    if (StatusCode > 0) return;
  }
}

}  // namespace qorv
