// Trial levels 10 to 14: a breadth-first search over positions. Each level
// replays the positions the level before it stored, tries every candidate of
// one test cell after another, and stores what the tries leave for the next.
#include <string>

#include "logic/logic.h"
#include "logic/pause_menu.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "trials/quiet_logic.h"
#include "trials/trial_stores.h"
#include "trials/trials.h"

namespace qorv {
namespace {

void PollForKey() { KeyPressed = ToUpperCase(PollKey()); }

void ShowSolutionsSoFar() { ShowInstruction(SolutionCount != 0 ? Instruction::MayBeMore : Instruction::NoSolutionYet); }

void ShowOptionLine() { ShowInstruction(PauseSetting == Pause::AtFinish ? Instruction::OptionsQuit : Instruction::OptionsPauseOrQuit); }

// The question between levels. False when the user quit.
bool AskToGoOn(Instruction question, Pause& level_pause) {
  ShowInstruction(question);
  ClearMessage(Clear::Row39Right);
  if (KeyPressed == "Q") {
    StatusCode = kStatusQuit;
    PauseSetting = level_pause;
    return false;
  }
  if (KeyPressed == "P") {
    OpenPauseMenu();
    level_pause = PauseSetting;
    FinishPauseChosen = 0;
  }
  ClearMessage(Clear::Rows42And43Left);
  ShowOptionLine();
  return true;
}

// Fifty solutions, a failed solution check or a quit end the whole search;
// all but the quit leave it incomplete. Gives true then, the level's pause
// setting put back.
bool SearchEnded(Pause level_pause) {
  const bool ends = StatusCode == kStatusFiftySolutions || StatusCode == kStatusNotASolution ||
                    StatusCode == kStatusQuit;
  if (!ends) return false;
  if (StatusCode != kStatusQuit) TrialSearchState = SearchState::Incomplete;
  PauseSetting = level_pause;
  return true;
}

}  // namespace

void RunTrialLevels() {
  PauseSetting = Pause::RequestAtSolution;
  OpenPauseMenu();
  Pause level_pause = PauseSetting;

  TrialCount = 0;
  for (int16_t store = kFirstTrialStore; store <= kLastTrialStore; ++store) TrialStoreNumber(store).count = 0;
  StoreGridState(StoreMode::FreshSnapshot);

  SolveLevel = kFirstTrialLevel;
  TrialSearchState = SearchState::Running;
  MoveTextCursor(40, 9);
  SetTextColours(palette::kLightBlue);
  PutText("at Level end");
  SetTextColours(kTextColour);
  ShowInstruction(StopsBetweenTrialLevels(PauseSetting) ? Instruction::OptionsPauseOrQuit : Instruction::OptionsQuit);

  RunTrialsOnPosition();
  ShowStatusLines(StatusLinesMode::Everything);
  if (SearchEnded(level_pause)) return;
  if (TrialStore1Count == 0) {
    TrialSearchState = SearchState::AllTried;
    PauseSetting = level_pause;
    return;
  }
  ShowSolutionsSoFar();
  if (StatusCode == kStatusStoreFull) {
    if (StopsBetweenTrialLevels(PauseSetting)) ShowInstruction(Instruction::StoreLimitReached);
    StatusCode = kStatusCarryOn;
  }
  if (!AskToGoOn(StopsBetweenTrialLevels(PauseSetting) ? Instruction::NextTrialPauseOrQuit : Instruction::NextTrialOrQuit, level_pause)) return;

  for (SolveLevel = NextLevel(kFirstTrialLevel);; SolveLevel = NextLevel(SolveLevel)) {
    const int16_t replayed = StoreReplayedAtLevel(SolveLevel);
    const int16_t positions = TrialStoreNumber(replayed).count;
    for (int16_t index = 1; index <= positions; ++index) {
      StatusCode = kStatusCarryOn;
      ++TrialCount;
      LoadGridState(TrialStoreSource(replayed), index);
      RunTrialsOnPosition();
      ShowStatusLines(StatusLinesMode::TotalAndLevelTenthFull);
      if (SearchEnded(level_pause)) return;
      if (StatusCode == kStatusStoreFull) {
        // The positions not replayed yet are dropped with this level.
        if (StopsBetweenTrialLevels(PauseSetting)) ShowInstruction(Instruction::StoreLimitReached);
        StatusCode = kStatusCarryOn;
        break;
      }
      if (KeyPressed.empty()) PollForKey();
      if (KeyPressed == "P") {
        OpenPauseMenu();
        level_pause = PauseSetting;
      }
      if (FinishPauseChosen == 1) {
        ClearMessage(Clear::Rows42And43Left);
        ShowInstruction(Instruction::OptionsQuit);
        FinishPauseChosen = 0;
      }
    }
    ShowStatusLines(StatusLinesMode::Everything);
    ShowSolutionsSoFar();
    EraseTrialStore(replayed);

    // The last level fills no store; what it left open stays untried.
    const int16_t filled = StoreFilledAtLevel(SolveLevel);
    const int16_t next_count = filled != kNoTrialStore ? TrialStoreNumber(filled).count : 0;
    if (next_count == 0) {
      if (TrialSearchState == SearchState::Running && filled != kNoTrialStore) TrialSearchState = SearchState::AllTried;
      StatusCode = kStatusCarryOn;
      PauseSetting = level_pause;
      return;
    }
    if (StopsBetweenTrialLevels(PauseSetting)) {
      ShowSolutionsSoFar();
      if (!AskToGoOn(Instruction::NextTrialPauseOrQuit, level_pause)) return;
    }
  }
}

void RunTrialsOnPosition() {
  UnitWork.Erase();
  SetTable.Erase();
  BoxWork.Erase();
  TestCandidates.Erase();
  StoreGridState(StoreMode::FreshSnapshot);

  for (;;) {
    ChooseTestCell();
    if (StatusCode == kStatusNoProgress) {
      StatusCode = kStatusCarryOn;
      break;
    }
    TestCandidateIndex = 0;
    for (;;) {
      FixNextTestCandidate();
      if (TestDigit == 0) break;
      ++TrialCount;
      FixCellsWithOneDigitLeft(0);
      // At the settings that jump to the solution, the quiet run below
      // begins by showing these same status lines (nothing in them depends
      // on the pause there), so showing them here as well would leave the
      // screen as it is.
      if (!JumpsToSolution(PauseSetting) || !IsTrialLevel(SolveLevel)) ShowStatusLines(StatusLinesMode::TotalAndLevelTenthFull);
      RunLogicLevelsQuietly();
      Grid.SetOrigin(TestCol, TestRow, kOriginPlaced);
      if (FilledCount == 81) {
        SetTryOutcome(TryOutcome::Solved);
        CheckSolution();
        if (StatusCode > 0) return;
        StoreSolution();
        if (StatusCode == kStatusFiftySolutions) return;
        StatusCode = kStatusCarryOn;
      } else if (StatusCode == kStatusDeadCell) {
        SetTryOutcome(TryOutcome::Impossible);
        StatusCode = kStatusCarryOn;
      } else {
        SetTryOutcome(TryOutcome::Open);
      }
      StoreTrialPosition();
      if (StatusCode == kStatusStoreFull) return;
      LoadGridState(GridSource::Snapshot, 0);
    }

    int16_t open = 0;
    int16_t solved = 0;
    for (int16_t k = 1; k <= TestCandidates(0, 0); ++k) {
      if (TryOutcomeOf(k) == TryOutcome::Open) ++open;
      if (TryOutcomeOf(k) == TryOutcome::Solved) ++solved;
    }
    if (open == 0) {
      // Every try solved or failed: this position needs no further test cell.
      StatusCode = solved > 0 ? kStatusCarryOn : kStatusTrialsFailed;
      break;
    }

    PassChanged = 0;
    for (int16_t k = 1; k <= TestCandidates(0, 0); ++k) {
      const int16_t digit = TestCandidates(k, 1);
      if (TryOutcomeOf(k) != TryOutcome::Impossible || !Grid.HasCandidate(TestCol, TestRow, digit)) continue;
      EliminateCandidate(TestCol, TestRow, digit, EliminateMode::Marked);
      if (!Grid.HasCandidate(TestCol, TestRow, digit)) PassChanged = 1;
    }
    if (PassChanged == 1) {
      FixCellsWithOneDigitLeft(0);
      RunLogicLevelsQuietly();
      StoreGridState(StoreMode::Snapshot);
      if (FilledCount == 81) {
        CheckSolution();
        if (StatusCode == kStatusCarryOn) StoreSolution();
        return;
      }
      if (StatusCode == kStatusDeadCell) {
        StatusCode = kStatusTrialsFailed;
        return;
      }
    }
    PollForKey();
    if (KeyPressed == "Q") {
      StatusCode = kStatusQuit;
      return;
    }
  }
  PollForKey();
  if (KeyPressed == "Q") StatusCode = kStatusQuit;
}

void StoreTrialPosition() {
  const int16_t target = StoreFilledAtLevel(SolveLevel);
  if (target == kNoTrialStore) {
    // The last level keeps no positions: the search cannot be complete.
    TrialSearchState = SearchState::Incomplete;
    return;
  }
  if (StatusCode == kStatusNotASolution) return;

  if (FilledCount == 81) return;  // solutions go to the solution store
  // One buffer for the whole search: a key is built for every try.
  static std::string key;
  ComposePositionKey(key);

  const HashedKey hashed = HashKey(key);
  // The store being replayed and the store being filled.
  const int16_t replayed = StoreReplayedAtLevel(SolveLevel);
  if (replayed != kNoTrialStore && TrialStoreHolds(replayed, hashed)) return;
  if (TrialStoreHolds(target, hashed)) return;

  const TrialStore& store = TrialStoreNumber(target);
  if (store.count >= store.capacity) {
    TrialSearchState = SearchState::Incomplete;
    FullStoreNumber = target;
    StatusCode = kStatusStoreFull;
    return;
  }
  AddToTrialStore(target, hashed);
}

}  // namespace qorv
