// What the solving methods leave besides the grid.
//
// A method leaves more than a changed grid: the work tables (UnitWork,
// UnitPatterns, SetTable, BoxWork) show the unit, box or lines it looked at
// last, with its marks and matches, and the step cells are erased as each
// find starts. Only the work-table panel, the step highlight and the solver
// trace read them. A quiet method often knows its outcome without searching
// (a unit or a digit's lines seen before, a grid where nothing can be found)
// and takes a shortcut; it must then leave what the search would have left.
#pragma once

namespace qorv::logic {

// Whether the quiet methods may take their shortcuts. Off only in tests,
// which run every method both ways and compare what is left: every method
// then searches as if it knew nothing, and remembers nothing of it.
inline bool QuietShortcuts = true;

}  // namespace qorv::logic
