// The unit scan of levels 2 to 5: each row, column and box in turn. A method
// matches what a unit held when the scan came to it, even after a find has
// changed the grid: a scan ends with the unit of its first change, and until
// then the grid is as it was when the scan began, so the unit is read from
// the grid (the counts once per scan) and its candidates are copied only
// before a change.
#pragma once

#include <array>
#include <cstdint>

#include "model/grid_table.h"
#include "model/unit_work.h"

namespace qorv::logic {

class UnitScan {
 public:
  // The grid's counts and open cells as the scan begins.
  void Begin();
  // The unit the scan comes to.
  void Copy(UnitKind kind, int16_t unit);

  UnitKind kind() const { return kind_; }
  CellRef Cell(int place) const { return (*cells_)[static_cast<std::size_t>(place)]; }
  Mask open() const { return open_; }
  // By place: the count of an open cell, 0 for a filled one (UnitWork field
  // 0), and its candidates, 0 for a filled one; by digit, its open places:
  // all as the unit held them.
  using ByPlace = std::array<int16_t, 10>;
  using Masks = std::array<Mask, 10>;
  void Cells(ByPlace& counts, Masks& candidates) const;
  void Places(Masks& places) const;

  // Before a find changes the grid: the unit's candidates are kept as they are.
  void KeepCandidates();
  // Leaves the unit in the work tables as method `method` (2 to 5) had
  // written them.
  void Leave(int16_t method) const;

  Mask marked = 0;    // cells of identical groups (UnitWork field 3), kept over a kind's nine units
  Mask blanked = 0;   // group members no longer matched (UnitPatterns "---------")
  Mask flipped = 0;   // set entries a match has used

 private:
  std::array<std::array<int16_t, 10>, 10> counts_{};   // [col][row]
  std::array<std::array<Mask, 10>, 3> opens_{};        // [kind][unit]
  UnitKind kind_ = UnitKind::Row;
  int16_t unit_ = 1;
  const std::array<CellRef, 10>* cells_ = nullptr;
  Mask open_ = 0;
  std::array<Mask, 10> kept_{};   // by place, once kept
  bool candidates_kept_ = false;
};

void FindIdenticalGroups(UnitScan& scan);
void FindHiddenGroups(UnitScan& scan);
void FindTrioInUnit(UnitScan& scan, int16_t method);

}  // namespace qorv::logic
