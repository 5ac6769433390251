// The program's shared data: every routine talks through these variables.
// They are created once when the program starts and live until it ends; only
// the logic thread touches them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/grid_table.h"
#include "model/levels.h"
#include "model/pause.h"
#include "platform/platform.h"

namespace qorv {

// A table with fixed bounds, every subscript running from 0 to its upper
// bound. A subscript outside the bounds is error 9: a read gives 0 or "",
// and a write goes to a scratch element, so that nothing outside the table
// is ever touched.
//
// A read never changes the table: (index...) is const. Every change goes
// through Write(index...), which gives the element to change.
template <typename T, int... Upper>
class Table {
 public:
  static constexpr std::size_t kSize = ((static_cast<std::size_t>(Upper) + 1) * ...);

  template <typename... Index>
    requires(sizeof...(Index) == sizeof...(Upper))
  const T& operator()(Index... index) const {
    std::size_t offset = 0;
    if (!Locate(offset, static_cast<int>(index)...)) return empty_;
    return cells_[offset];
  }

  template <typename... Index>
    requires(sizeof...(Index) == sizeof...(Upper))
  T& Write(Index... index) {
    touched_ = true;
    std::size_t offset = 0;
    if (!Locate(offset, static_cast<int>(index)...)) {
      scratch_ = T{};
      return scratch_;
    }
    return cells_[offset];
  }

  // Every element back to 0 or "", bounds kept. A table not written since
  // it was last erased is left as it is: the methods erase their work
  // tables far more often than they write them.
  void Erase() {
    if (!touched_) return;
    cells_.fill(T{});
    touched_ = false;
  }

 private:
  template <typename... Index>
  static bool Locate(std::size_t& offset, Index... index) {
    bool inside = true;
    // The common case is one unsigned compare; CheckIndex raises error 9.
    ((inside = inside && (static_cast<unsigned>(index) <= static_cast<unsigned>(Upper) ||
                          CheckIndex(index, Upper)),
      offset = offset * (static_cast<std::size_t>(Upper) + 1) + (inside ? static_cast<std::size_t>(index) : 0)),
     ...);
    return inside;
  }

  std::array<T, kSize> cells_{};
  bool touched_ = false;   // written since the last erase
  T scratch_{};
  static inline const T empty_{};
};

// The work tables of the solving methods are filled only when something is
// to read them: the methods leave what belongs in them in a short form
// (model/unit_work.h), and SettleWorkTables writes it out. A reader (the
// work-table panel, the step highlight, the solver trace, a test) settles
// first; a write or an erase settles by itself, so that what waited is not
// written over it later.
inline bool WorkTablesPending = false;
void SettleWorkTables();

// The Debug build checks that no work table is read while something waits
// to be written into the tables.
#ifdef NDEBUG
inline constexpr bool kCheckWorkTableReads = false;
#else
inline constexpr bool kCheckWorkTableReads = true;
#endif

[[noreturn]] void UnsettledWorkTableReadAbort();

template <typename T, int... Upper>
class WorkTable : public Table<T, Upper...> {
  using Base = Table<T, Upper...>;

 public:
  template <typename... Index>
  const T& operator()(Index... index) const {
    if constexpr (kCheckWorkTableReads) {
      if (WorkTablesPending) UnsettledWorkTableReadAbort();
    }
    return Base::operator()(index...);
  }
  template <typename... Index>
  T& Write(Index... index) {
    Settle();
    return Base::Write(index...);
  }
  void Erase() {
    Settle();
    Base::Erase();
  }

 private:
  static void Settle() {
    if (WorkTablesPending) SettleWorkTables();
  }
};

// ---- The grid and its stores --------------------------------------------

// Layers of a Grid cell.
inline constexpr int kValueLayer = 0;      // 0 empty, 1..9
inline constexpr int kCountLayer = 10;     // candidates left
inline constexpr int kOriginLayer = 11;    // 0 open, 1 given, 2 placed, 3 being tried
inline constexpr int kTestedLayer = 12;    // 1: may not be chosen as test cell

inline constexpr int16_t kOriginOpen = 0;
inline constexpr int16_t kOriginGiven = 1;
inline constexpr int16_t kOriginPlaced = 2;
inline constexpr int16_t kOriginTried = 3;

inline LayeredGrid<12> Grid;                       // (column, row, layer)
inline LayeredGrid<10> GridSnapshot;               // copy of Grid layers 0..10
inline Table<int16_t, 9, 9> LastPuzzle;            // givens of the last puzzle
inline Table<int16_t, 9, 9, 9> ForcedChanges;      // changes common to surviving branches
inline Table<std::string, 50> SolutionStore;       // SolutionStrings, entries 1..50
inline Table<std::string, 500> TrialStore1;        // PositionKeys for trial level 11; examples
inline Table<std::string, 3000> TrialStore2;       // ... for trial level 12
inline Table<std::string, 2000> TrialStore3;       // ... for trial level 13
inline Table<std::string, 1000> TrialStore4;       // ... for trial level 14
inline Table<int16_t, 50, 2> StepCells;            // (0,0) count; (k,1..2) column, row
inline Table<int16_t, 50, 2> ChangeList;           // (0,0) count; (k,0) ChangeCode, (k,1..2) column, row
inline Table<int16_t, 9, 1> TestCandidates;        // the test cell's candidates and outcomes
inline WorkTable<int16_t, 9, 3> SetTable;          // member sets of subsets and line patterns
inline WorkTable<int16_t, 9, 3> UnitWork;          // the unit being scanned
inline WorkTable<int16_t, 3, 3, 14> BoxWork;       // one box and the triple matcher's results
inline WorkTable<std::string, 9> UnitPatterns;     // candidate patterns of the unit

// ---- Screen geometry and fonts ------------------------------------------

inline int16_t FontWidth = 0;
inline int16_t FontHeight = 0;
inline int16_t CellWidth = 0;     // 8 x FontWidth
inline int16_t CellHeight = 0;    // 4 x FontHeight
inline int16_t GridLeft = 0;      // whole part of 4.5 x FontWidth
inline int16_t GridTop = 0;       // whole part of FontHeight / 2 + 14
inline int32_t MainFont = 0;      // 0 or less: the built-in 8x16 font
inline int32_t DescriptionFont = 0;
inline int16_t DescriptionFontState = 0;  // 0 none, 1 preferred, 2 alternative

// ---- Counters of the grid and the snapshot ------------------------------

inline int16_t FilledCount = 0;
inline int16_t CandidateTotal = 0;
inline int16_t SnapshotFilledCount = 0;
inline int16_t SnapshotCandidateTotal = 0;
inline int16_t DeadCellCol = 0;
inline int16_t DeadCellRow = 0;

// ---- Levels, methods and pause ------------------------------------------

inline Level SolveLevel = Level::Zero;         // Level::NoPuzzle until a puzzle is held
inline Method IterateLevel = Method::DigitsAppearingOnce;
inline int16_t StageCount = 0;
inline Pause PauseSetting = Pause::InIteration;
inline Pause SavedPause = Pause::WithinLevel;   // the user's setting while PauseSetting is Pause::Quiet
inline int16_t FinishPauseChosen = 0;
inline int16_t FirstMenuPending = 0;
// 1 while the screen is a text screen (a menu, a dialog, the description),
// which has no prompt bar under the instruction rows: ShowTitle starts one,
// the empty grid with its bar ends it.
inline int16_t TextScreenShown = 0;
// (column, row) 1 while the cell wears the red frame that DrawGrid gives a
// cell without candidates: no other frame painted over it since, nor the
// grid drawn anew. DrawGrid takes that frame away again when it finds the
// cell with a candidate or a value.
inline Table<int16_t, 9, 9> DeadCellFrames;

// Whether the setting in force frames, marks, lists and waits for each step.
inline bool StepsShown() { return StepsShownAt(PauseSetting); }

// ---- The test cell and the trials ---------------------------------------

inline int16_t TestCol = 0;
inline int16_t TestRow = 0;
inline int16_t TestDigit = 0;
inline int16_t TestCandidateIndex = 0;
inline int32_t TrialCount = 0;
inline SearchState TrialSearchState = SearchState::AllTried;
inline int16_t FullStoreNumber = 0;
inline int16_t SolutionCount = 0;
inline int16_t TrialStore1Count = 0;
inline int16_t TrialStore2Count = 0;
inline int16_t TrialStore3Count = 0;
inline int16_t TrialStore4Count = 0;

// ---- Change flags (0 or 1) ----------------------------------------------

inline int16_t EliminationMade = 0;
inline int16_t PlacementChanged = 0;
inline int16_t FollowUpChanged = 0;
inline int16_t StepChanged = 0;
inline int16_t BoxLineChanged = 0;
inline int16_t PassChanged = 0;
inline int16_t PuzzleModified = 0;

// ---- Status, keys and texts ---------------------------------------------

inline int16_t StatusCode = 0;
inline std::string KeyPressed;
inline std::string ExampleMode;        // "Y" while a level example runs
inline std::string StepMessage;
inline std::string UnitName;           // "Row", "Column" or "Box"
inline std::string TestCellName;       // column letter and row digit, e.g. "E5"
inline std::string SkyscraperDirection;  // "RD" or "LU"
inline std::string PuzzleFileName;
inline std::string FilesFolder;
inline std::string VersionText;
inline std::string LevelNames;
inline std::string TrialLevelNames;

// Status codes with a meaning of their own.
inline constexpr int16_t kStatusCarryOn = 0;
inline constexpr int16_t kStatusDialogStopped = 1;
inline constexpr int16_t kStatusFileWithoutDigits = 88;   // a puzzle file read to its 81st cell gave no digit
inline constexpr int16_t kStatusNoDigits = 89;
inline constexpr int16_t kStatusRowClash = 90;
inline constexpr int16_t kStatusColumnClash = 91;
inline constexpr int16_t kStatusBoxClash = 92;
inline constexpr int16_t kStatusFiftySolutions = 93;
inline constexpr int16_t kStatusStoreFull = 94;
inline constexpr int16_t kStatusTrialsStopped = 95;   // the user quit the trials before any solution
inline constexpr int16_t kStatusTrialsFailed = 96;
inline constexpr int16_t kStatusDeadCell = 97;
inline constexpr int16_t kStatusNotASolution = 98;
inline constexpr int16_t kStatusQuit = 99;
inline constexpr int16_t kStatusNoProgress = 100;
inline constexpr int16_t kStatusGeneralError = kErrorGeneral;

// Every variable and table back to its start-up value: numbers 0, texts "",
// tables zeroed (SavedPause Pause::WithinLevel). The program's start and every
// test begin here.
void CreateSharedData();

// Prepares the shared data for a new puzzle after a main-menu choice.
void ResetPuzzleState();

// A new number for every puzzle begun: CreateSharedData, ResetPuzzleState
// and each level example start one (NewPuzzleBegins). What the solving
// methods keep from call to call (logic/solve_memory.h) is dropped when it
// changes.
inline uint32_t PuzzleSerial = 0;
inline void NewPuzzleBegins() { ++PuzzleSerial; }

// The box of (c, r) starts at these column and row.
constexpr int16_t BoxStart(int16_t line) { return static_cast<int16_t>(line - (line - 1) % 3); }

}  // namespace qorv
