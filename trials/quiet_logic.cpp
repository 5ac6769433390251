// The logic levels run quietly behind a try of level 9 or of the trials.
#include "trials/quiet_logic.h"

#include "logic/logic.h"
#include "model/state.h"

namespace qorv {

void RunLogicLevelsQuietly() {
  SavedPause = PauseSetting;
  PauseSetting = Pause::Quiet;
  RunLogicLevels();
  PauseSetting = SavedPause;
}

}  // namespace qorv
