// The level being solved (SolveLevel), the method the level driver runs
// (IterateLevel) and the state of the trial search, as types of their own.
// Their numbers are the ones the screen shows and the grades are built on;
// what a range of them means is said once, in the tables below.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qorv {

// ---- Levels -------------------------------------------------------------

enum class Level : int16_t {
  NoPuzzle = -9,       // at the start, and after an entry left no digit
  NotSolved = -1,      // a puzzle is stored and not being solved ("Prep.")
  Zero = 0,            // the logical levels: level n adds method n
  One = 1,
  Two = 2,
  Three = 3,
  Four = 4,
  Five = 5,
  Six = 6,
  Seven = 7,
  Eight = 8,
  ForcedValues = 9,
  Ten = 10,            // the trial levels
  Eleven = 11,
  Twelve = 12,
  Thirteen = 13,
  Fourteen = 14,
};

// The stages of a solve in their order; each level belongs to one.
enum class Stage : uint8_t { NoPuzzle, NotSolved, Logic, ForcedValues, Trials, None };

// Where a level's name is: five characters of LevelNames (levels -1 to 10)
// or eight of TrialLevelNames (11 to 14).
enum class LevelNameList : uint8_t { None, Short, Trial };

struct LevelEntry {
  Level level;
  Stage stage;
  LevelNameList names;
};

inline constexpr std::array<LevelEntry, 17> kLevels{{
    {Level::NoPuzzle, Stage::NoPuzzle, LevelNameList::None},
    {Level::NotSolved, Stage::NotSolved, LevelNameList::Short},
    {Level::Zero, Stage::Logic, LevelNameList::Short},
    {Level::One, Stage::Logic, LevelNameList::Short},
    {Level::Two, Stage::Logic, LevelNameList::Short},
    {Level::Three, Stage::Logic, LevelNameList::Short},
    {Level::Four, Stage::Logic, LevelNameList::Short},
    {Level::Five, Stage::Logic, LevelNameList::Short},
    {Level::Six, Stage::Logic, LevelNameList::Short},
    {Level::Seven, Stage::Logic, LevelNameList::Short},
    {Level::Eight, Stage::Logic, LevelNameList::Short},
    {Level::ForcedValues, Stage::ForcedValues, LevelNameList::Short},
    {Level::Ten, Stage::Trials, LevelNameList::Short},
    {Level::Eleven, Stage::Trials, LevelNameList::Trial},
    {Level::Twelve, Stage::Trials, LevelNameList::Trial},
    {Level::Thirteen, Stage::Trials, LevelNameList::Trial},
    {Level::Fourteen, Stage::Trials, LevelNameList::Trial},
}};

constexpr int16_t NumberOf(Level level) { return static_cast<int16_t>(level); }
// The level of that number; the description file and its prompt name
// example levels by digit.
constexpr Level LevelNumbered(int16_t number) { return static_cast<Level>(number); }

// The table's entry for the level; a number outside the table has no stage
// and no name.
constexpr LevelEntry EntryOf(Level level) {
  // The table runs in the order of the numbers from NotSolved on.
  const int index = NumberOf(level) - NumberOf(Level::NotSolved) + 1;
  if (level == Level::NoPuzzle) return kLevels[0];
  if (index < 1 || index >= static_cast<int>(kLevels.size())) return {level, Stage::None, LevelNameList::None};
  return kLevels[static_cast<std::size_t>(index)];
}

constexpr Stage StageOf(Level level) { return EntryOf(level).stage; }
constexpr bool IsLogicLevel(Level level) { return StageOf(level) == Stage::Logic; }
constexpr bool IsTrialLevel(Level level) { return StageOf(level) == Stage::Trials; }
// No puzzle, a puzzle not being solved, or a logical level: the stages that
// come before the forced values.
constexpr bool IsBeforeForcedValues(Level level) {
  const Stage stage = StageOf(level);
  return stage == Stage::NoPuzzle || stage == Stage::NotSolved || stage == Stage::Logic;
}
// A level of a solve under way: logic, forced values or trials.
constexpr bool IsSolvingLevel(Level level) {
  const Stage stage = StageOf(level);
  return stage == Stage::Logic || stage == Stage::ForcedValues || stage == Stage::Trials;
}

constexpr Level NextLevel(Level level) { return LevelNumbered(static_cast<int16_t>(NumberOf(level) + 1)); }

inline constexpr Level kFirstTrialLevel = Level::Ten;
inline constexpr Level kLastTrialLevel = Level::Fourteen;

// ---- Methods ------------------------------------------------------------

// The method the level driver runs; method n is the one level n adds.
enum class Method : int16_t {
  DigitsAppearingOnce = 0,
  LockedDigits = 1,
  IdenticalGroups = 2,   // twins, triplets, quadruplets
  HiddenGroups = 3,      // hidden twins and triplets
  ExposedTrio = 4,
  HiddenTrio = 5,
  XWing = 6,
  Skyscraper = 7,
  Swordfish = 8,
};

inline constexpr Method kFirstMethod = Method::DigitsAppearingOnce;
inline constexpr Method kTopMethod = Method::Swordfish;

inline constexpr std::array<Method, 9> kMethods{
    Method::DigitsAppearingOnce, Method::LockedDigits, Method::IdenticalGroups,
    Method::HiddenGroups,        Method::ExposedTrio,  Method::HiddenTrio,
    Method::XWing,               Method::Skyscraper,   Method::Swordfish,
};

constexpr int16_t NumberOf(Method method) { return static_cast<int16_t>(method); }
constexpr bool IsMethod(Method method) {
  return NumberOf(method) >= NumberOf(kFirstMethod) && NumberOf(method) <= NumberOf(kTopMethod);
}
// The level that adds the method, and the method a logical level adds.
constexpr Level LevelOf(Method method) { return LevelNumbered(NumberOf(method)); }
constexpr Method MethodOf(Level level) { return static_cast<Method>(NumberOf(level)); }
constexpr Method NextMethod(Method method) { return static_cast<Method>(NumberOf(method) + 1); }

// ---- The trial search ---------------------------------------------------

// TrialSearchState. Any state but AllTried words the result line as a search
// that may have missed solutions.
enum class SearchState : int16_t {
  AllTried = 0,        // every stored position was tried (also after the reset)
  Running = 1,
  Incomplete = 2,      // a quit with solutions, fifty solutions, a full store, level 14
};

constexpr int16_t NumberOf(SearchState state) { return static_cast<int16_t>(state); }

// ---- Grades -------------------------------------------------------------

// The StatusCode a solve ends with, by the highest level it needed (the last
// trial level run); levels 0 and 1 are split further by StageCount. The
// result line names the grade in these words, after "Level ".
struct Grade {
  int16_t status;
  Level level;
  int16_t stage_below;   // the level's grade while StageCount is below this
  std::string_view words;
};

inline constexpr int16_t kAnyStage = INT16_MAX;

inline constexpr std::array<Grade, 18> kGrades{{
    {101, Level::Zero, 5, "0 (Simple)."},
    {102, Level::Zero, 10, "0 (Easy)."},
    {103, Level::Zero, kAnyStage, "0 (Fairly easy)."},
    {104, Level::One, 3, "1 (Moderate)."},
    {105, Level::One, kAnyStage, "1 (A little tricky)."},
    {106, Level::Two, kAnyStage, "2 (Quite tricky)."},
    {107, Level::Three, kAnyStage, "3 (Tricky)."},
    {108, Level::Four, kAnyStage, "4 (Difficult)"},
    {109, Level::Five, kAnyStage, "5 (Hard)."},
    {110, Level::Six, kAnyStage, "6 (Very hard)."},
    {111, Level::Seven, kAnyStage, "7 (Fiendish)."},
    {112, Level::Eight, kAnyStage, "8 (Diabolical)."},
    {113, Level::ForcedValues, kAnyStage, "9 (Extreme)."},
    {114, Level::Ten, kAnyStage, "Trials (Outrageous!)"},
    {115, Level::Eleven, kAnyStage, "Trials (Monstrous!)."},
    {116, Level::Twelve, kAnyStage, "Trials (Mind-blowing!)."},
    {117, Level::Thirteen, kAnyStage, "Trials (Unbelievable!)."},
    {118, Level::Fourteen, kAnyStage, "Trials (Impossible!)."},
}};

// The grade of the status code; nullptr when the code is not a grade.
constexpr const Grade* GradeOfStatus(int16_t status) {
  for (const Grade& grade : kGrades) {
    if (grade.status == status) return &grade;
  }
  return nullptr;
}

// The grade of a solve that ended at `level` with `stage_count`; nullptr for
// a level that is not graded (no puzzle, not solved).
constexpr const Grade* GradeOfSolve(Level level, int16_t stage_count) {
  const Grade* last = nullptr;
  for (const Grade& grade : kGrades) {
    if (grade.level != level) continue;
    if (stage_count < grade.stage_below) return &grade;
    last = &grade;
  }
  return last;
}

}  // namespace qorv
