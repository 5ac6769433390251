// Levels 2 and 3: groups inside one unit. Identical groups are n cells with
// the same n candidates; hidden groups are two or three digits confined to
// the same two or three cells. The scanner walks rows, columns and boxes.
#include <array>
#include <string>

#include "logic/logic.h"
#include "logic/method_steps.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/unit_work.h"
#include "screen/screen.h"

namespace qorv {
namespace {

using logic::CellRef;
using logic::Number;

enum class UnitKind { Row, Column, Box };

struct UnitKindInfo {
  UnitKind kind;
  const char* name;
};
constexpr std::array<UnitKindInfo, 3> kUnitKinds{{{UnitKind::Row, "Row"},
                                                  {UnitKind::Column, "Column"},
                                                  {UnitKind::Box, "Box"}}};

// Unit `unit` (1..9) of a kind, position 1..9: boxes in reading order, and
// inside a box row by row, left to right.
CellRef CellOfUnit(UnitKind kind, int16_t unit, int16_t position) {
  switch (kind) {
    case UnitKind::Row:
      return {position, unit};
    case UnitKind::Column:
      return {unit, position};
    case UnitKind::Box:
      break;
  }
  const auto top = static_cast<int16_t>(3 * ((unit - 1) / 3) + 1);
  const auto left = static_cast<int16_t>(3 * ((unit - 1) % 3) + 1);
  return {static_cast<int16_t>(left + (position - 1) % 3), static_cast<int16_t>(top + (position - 1) / 3)};
}

CellRef UnitCell(int16_t position) { return {UnitWork(position, 1), UnitWork(position, 2)}; }

const char* IdenticalGroupTitle(int16_t matches) {
  switch (matches) {
    case 1:
      return "Identical Twins - ";
    case 2:
      return "Identical Triplets - ";
    case 3:
      return "Identical Quadruplets - ";
    default:
      return "Identical - ";
  }
}

std::string CandidateList(CellRef cell) {
  std::string list;
  for (int16_t digit = 1; digit <= 9; ++digit) {
    if (Grid(cell.col, cell.row, digit) != 1) continue;
    if (!list.empty()) list += ',';
    list += Number(digit);
  }
  return list;
}

bool SamePlaces(int16_t digit_a, int16_t digit_b) {
  return SetTable(digit_a, 1) == SetTable(digit_b, 1) && SetTable(digit_a, 2) == SetTable(digit_b, 2) &&
         SetTable(digit_a, 3) == SetTable(digit_b, 3);
}

enum class GroupOutcome { NothingRemoved, Continue, Return };

// Removes every digit but the group's from the group's cells (located by the
// first digit's places), then shows and follows up the step.

template <std::size_t N>
GroupOutcome ClearHiddenGroup(const std::array<int16_t, N>& digits, const char* title) {
  StepCells.Erase();
  for (int16_t digit = 1; digit <= 9; ++digit) {
    bool in_group = false;
    for (int16_t member : digits) in_group = in_group || member == digit;
    if (in_group) continue;
    for (std::size_t k = 1; k <= N; ++k) {
      const CellRef cell = UnitCell(SetTable(digits[0], static_cast<int>(k)));
      EliminateCandidate(cell.col, cell.row, digit, 2);
    }
  }
  if (!logic::TakeRemoval()) return GroupOutcome::NothingRemoved;
  if (StepsShown()) {
    StepMessage = title;
    for (std::size_t k = 0; k < N; ++k) StepMessage += (k > 0 ? "," : "") + Number(digits[k]);
    ShowStep(2);
    if (logic::StopAtExampleStep()) return GroupOutcome::Return;
  } else {
    StepCells.Erase();
  }
  logic::FollowUpStep();
  return StatusCode > 0 ? GroupOutcome::Return : GroupOutcome::Continue;
}

}  // namespace

void ScanUnitsForGroups(int16_t method) {
  for (const UnitKindInfo& kind : kUnitKinds) {
    UnitWork.Erase();
    UnitPatterns.Erase();
    UnitName = kind.name;
    for (int16_t unit = 1; unit <= 9; ++unit) {
      for (int16_t position = 1; position <= 9; ++position) {
        const CellRef cell = CellOfUnit(kind.kind, unit, position);
        CopyCellToUnitWork(cell.col, cell.row, position);
      }
      switch (method) {
        case 2:
          FindIdenticalGroups();
          break;
        case 3:
          FindHiddenGroups();
          break;
        case 4:
        case 5:
          FindTrioInUnit(method);
          break;
        default:
          break;
      }
      if (logic::QuitRaisedOrPauseMenu()) return;
      // The scan ends with the first unit that changed the grid.
      if (logic::TakeStepChange()) return;
    }
  }
}

void FindIdenticalGroups() {
  logic::ClearStepFlags();
  for (int16_t base = 1; base <= 8; ++base) {
    int16_t matches = 0;
    if (UnitWork(base, 0) >= 2) {
      for (int16_t other = static_cast<int16_t>(base + 1); other <= 9; ++other) {
        if (UnitWork(other, 0) == UnitWork(base, 0) && UnitPatterns(other) == UnitPatterns(base)) {
          ++matches;
          UnitWork(base, 3) = 1;
          UnitWork(other, 3) = 1;
        }
      }
    }
    // Exactly as many cells as the pattern has candidates make a group.
    if (matches == 0 || matches != UnitWork(base, 0) - 1) continue;

    StepCells.Erase();
    const std::string pattern = UnitPatterns(base);
    for (int16_t position = 1; position <= 9; ++position) {
      if (UnitPatterns(position) != pattern) {
        UnitWork(position, 3) = 0;
        const std::string& other = UnitPatterns(position);
        for (int16_t digit = 1; digit <= 9; ++digit) {
          const auto place = static_cast<std::size_t>(digit - 1);
          if (pattern[place] == '1' && other.size() > place && other[place] == '1') {
            const CellRef cell = UnitCell(position);
            EliminateCandidate(cell.col, cell.row, digit, 0);
          }
        }
      } else {
        UnitWork(position, 3) = 1;
        // Blanked so that the group is not found again from another member.
        if (position != base) UnitPatterns(position) = "---------";
      }
    }
    if (!logic::TakeRemoval()) continue;

    if (StepsShown()) {
      StepMessage = IdenticalGroupTitle(matches);
      bool first = true;
      for (int16_t position = 1; position <= 9; ++position) {
        if (UnitWork(position, 3) != 1) continue;
        const CellRef cell = UnitCell(position);
        DrawFrame(cell.col, cell.row, 1);
        if (first) StepMessage += CandidateList(cell);
        first = false;
      }
      ShowStep(1);
      if (logic::StopAtExampleStep()) return;
      for (int16_t position = 1; position <= 9; ++position) {
        if (UnitWork(position, 3) != 1) continue;
        const CellRef cell = UnitCell(position);
        DrawFrame(cell.col, cell.row, 24);  // the frame erased
      }
    }
    StepCells.Erase();
    logic::FollowUpStep();
    if (StatusCode > 0) return;
  }
}

void FindHiddenGroups() {
  SetTable.Erase();
  ListDigitPlacesInUnit();
  for (int16_t first = 1; first <= 8; ++first) {
    const int16_t places = SetTable(first, 0);
    if (places != 2 && places != 3) continue;
    for (int16_t second = static_cast<int16_t>(first + 1); second <= 9; ++second) {
      if (SetTable(second, 0) != places || !SamePlaces(first, second)) continue;
      if (places == 3) {
        for (int16_t third = static_cast<int16_t>(second + 1); third <= 9; ++third) {
          if (SetTable(third, 0) != 3 || !SamePlaces(first, third)) continue;
          const std::array<int16_t, 3> digits{first, second, third};
          if (ClearHiddenGroup(digits, "Hidden Triplets - ") == GroupOutcome::Return) return;
        }
      } else {
        const std::array<int16_t, 2> digits{first, second};
        if (ClearHiddenGroup(digits, "Hidden Twins - ") == GroupOutcome::Return) return;
      }
    }
  }
}

}  // namespace qorv
