// Routines not built yet: each does the least that keeps its callers honest.
#include "describe/describe.h"

namespace qorv {

void ShowProgramDescription(int16_t) {}
void ShowLevelExample() {}

}  // namespace qorv
