// Shared by level 9 and the trials.
#pragma once

namespace qorv {

// Runs the logic levels with nothing shown (Pause::Quiet), the user's pause
// setting kept in SavedPause meanwhile and put back afterwards.
void RunLogicLevelsQuietly();

}  // namespace qorv
