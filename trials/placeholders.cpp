// Routines not built yet: each does the least that keeps its callers honest.
// Level 9 and the trials find nothing, so an unfinished puzzle reaches the
// outcome with no solution rather than looping.
#include "trials/trials.h"

namespace qorv {

void ShowSolveOutcome() {}

}  // namespace qorv
