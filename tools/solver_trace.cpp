// solver-trace: the solving methods' working state after every call, so that
// two commits of the methods can be compared call by call, work tables
// included (qorv-grade compares only results).
//
//   solver-trace [--pause N] [--full] [--tries] FILE...
//
// Each puzzle (81 characters a line, 1-9 or '.'/'0') is entered as the key-in
// enters it, then methods 0 to 8 run as the level driver runs them at level 8
// (back to method 0 after every change) until method 8 finds nothing, the
// grid is full or a status is raised. A shown step's key wait is answered
// with a blank. After every call one line: the method, StatusCode,
// PassChanged, StageCount, FilledCount, CandidateTotal, UnitName,
// SkyscraperDirection, StepMessage's length, the step cells, and a hash of
// the grid and of each work table (with --full the tables themselves).
// Pause N (default 10, quiet) is the setting the methods run at.
//
// With --tries, a puzzle that logic leaves open goes on as the trial levels
// go on: every candidate of a few test cells is tried from the snapshot, the
// follow-up fixes the singles and the methods run again, each call traced,
// on positions that are often contradictory; the failed candidates then go
// from the test cell, as the trials do. A few of the positions the tries
// leave open are loaded back from a trial store and tried in their turn, and
// a few of those that leave open once more.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "trials/trials.h"

namespace qorv {
namespace {

Pause pause_setting = Pause::Quiet;
bool full = false;
bool tries = false;

// How far the tries go: test cells tried in a position the logic left open
// (every one, as the trials do), open positions kept from those tries, and
// test cells tried in each of them.
constexpr int kTestCells = 81;
constexpr std::size_t kKeptPositions = 12;
constexpr int kTestCellsLater = 4;

// FNV-1a over the numbers read.
class Hash {
 public:
  void Add(int64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash_ ^= static_cast<uint64_t>(value >> (8 * byte)) & 0xFFu;
      hash_ *= 1099511628211u;
    }
  }
  void Add(std::string_view text) {
    Add(static_cast<int64_t>(text.size()));
    for (const char ch : text) Add(ch);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037u;
};

// Reads a table entry by entry in subscript order, into a hash and, with
// --full, into the text.
template <typename Read>
std::string Table(const char* name, int first_upper, int second_upper, int third_upper, Read read) {
  Hash hash;
  std::string text;
  for (int a = 0; a <= first_upper; ++a) {
    for (int b = 0; b <= second_upper; ++b) {
      for (int c = 0; c <= third_upper; ++c) {
        const auto value = read(a, b, c);
        hash.Add(value);
        if (full) {
          if constexpr (std::is_same_v<decltype(value), const std::string>) {
            text += " " + value;
          } else {
            text += " " + std::to_string(value);
          }
        }
      }
    }
  }
  return std::string("\t") + name + "=" + std::to_string(hash.value()) + (full ? text : "");
}

// The element of a table to write. bench/solver_trace.sh builds this tracer
// into earlier commits too, whose tables wrote through any subscript.
template <typename Tables, typename... Index>
auto& Written(Tables& table, Index... index) {
  if constexpr (requires { table.Write(index...); }) {
    return table.Write(index...);
  } else {
    return table(index...);
  }
}

void Trace(Method method) {
  // The work tables as the methods left them.
  SettleWorkTables();
  std::cout << NumberOf(method) << '\t' << StatusCode << '\t' << PassChanged << '\t' << StageCount << '\t' << FilledCount
            << '\t' << CandidateTotal << '\t' << UnitName << '\t' << SkyscraperDirection << '\t'
            << StepMessage.size() << "\tsteps";
  for (int16_t k = 0; k <= StepCells(0, 0) && k <= 50; ++k) std::cout << ' ' << StepCells(k, 1) << ',' << StepCells(k, 2);
  const auto& grid = std::as_const(Grid);
  std::cout << Table("grid", 9, 9, 12, [&grid](int c, int r, int layer) { return grid(c, r, layer); })
            << Table("UnitWork", 9, 3, 0, [](int e, int s, int) { return UnitWork(e, s); })
            << Table("SetTable", 9, 3, 0, [](int e, int s, int) { return SetTable(e, s); })
            << Table("BoxWork", 3, 3, 14, [](int x, int y, int item) { return BoxWork(x, y, item); })
            << Table("UnitPatterns", 9, 0, 0, [](int slot, int, int) { return UnitPatterns(slot); }) << '\n';
}

void TraceRunMethod(Method method) {
  IterateLevel = method;
  PassChanged = 0;
  StepChanged = 0;
  PauseSetting = pause_setting;
  switch (method) {
    case Method::DigitsAppearingOnce:
      FindDigitsAppearingOnce();
      break;
    case Method::LockedDigits:
      FindLockedDigits();
      break;
    case Method::IdenticalGroups:
    case Method::HiddenGroups:
    case Method::ExposedTrio:
    case Method::HiddenTrio:
      ScanUnitsForGroups(method);
      break;
    default:
      ScanLinesForPatterns(method);
      break;
  }
}

// How a run of the methods ended.
enum class RunEnd { Dry, Full, Status, Abandoned };

// Methods 0 to 8 as the driver runs them from level 8 on, each call traced:
// back to method 0 after a change, done when method 8 finds nothing, the
// grid is full or a status is raised. The first method runs whatever the
// status left before it, as in the trials.
RunEnd TraceMethodRun() {
  Method method = kFirstMethod;
  for (int calls = 0; calls < 5000; ++calls) {
    try {
      TraceRunMethod(method);
    } catch (const ReturnToMainMenu&) {
      std::cout << "abandoned\n";
      return RunEnd::Abandoned;
    }
    Trace(method);
    if (FilledCount == 81) return RunEnd::Full;
    if (StatusCode > 0) return RunEnd::Status;
    if (PassChanged == 1) {
      method = kFirstMethod;
    } else if (method == kTopMethod) {
      return RunEnd::Dry;
    } else {
      method = NextMethod(method);
    }
  }
  return RunEnd::Dry;
}

// Tries every candidate of up to `test_cells` test cells of the grid's
// position at trial level `level`, as RunTrialsOnPosition does; the keys of
// the positions that tries leave open go to `open_positions`. False when a
// run was abandoned.
bool TraceTries(Level level, int test_cells, std::vector<std::string>& open_positions) {
  SolveLevel = level;
  StoreGridState(StoreMode::FreshSnapshot);
  for (int tested = 0; tested < test_cells; ++tested) {
    ChooseTestCell();
    if (StatusCode == kStatusNoProgress) {
      StatusCode = kStatusCarryOn;
      return true;
    }
    std::cout << "# level " << NumberOf(level) << " test cell " << TestCol << ',' << TestRow << '\n';
    TestCandidateIndex = 0;
    for (;;) {
      FixNextTestCandidate();
      if (TestDigit == 0) break;
      FixCellsWithOneDigitLeft(0);
      const RunEnd end = TraceMethodRun();
      if (end == RunEnd::Abandoned) return false;
      Grid.SetOrigin(TestCol, TestRow, kOriginPlaced);
      if (FilledCount == 81) {
        SetTryOutcome(TryOutcome::Solved);
      } else if (StatusCode == kStatusDeadCell) {
        SetTryOutcome(TryOutcome::Impossible);
      } else {
        SetTryOutcome(TryOutcome::Open);
        if (open_positions.size() < kKeptPositions) open_positions.push_back(ComposePositionKey());
      }
      StatusCode = kStatusCarryOn;
      LoadGridState(GridSource::Snapshot, 0);
    }
    // The candidates that failed go from the test cell, and the methods run
    // on what that leaves.
    PassChanged = 0;
    for (int16_t k = 1; k <= TestCandidates(0, 0); ++k) {
      const int16_t digit = TestCandidates(k, 1);
      if (TryOutcomeOf(k) != TryOutcome::Impossible || !Grid.HasCandidate(TestCol, TestRow, digit)) continue;
      EliminateCandidate(TestCol, TestRow, digit, EliminateMode::Marked);
      PassChanged = 1;
    }
    if (PassChanged == 1) {
      std::cout << "# failed candidates removed\n";
      FixCellsWithOneDigitLeft(0);
      const RunEnd end = TraceMethodRun();
      if (end == RunEnd::Abandoned) return false;
      if (end != RunEnd::Dry) return true;
      StoreGridState(StoreMode::Snapshot);
    }
  }
  return true;
}

void TracePuzzle(const std::string& puzzle) {
  std::cout << "# " << puzzle << '\n';
  StatusCode = 0;
  PauseSetting = Pause::WithinLevel;
  ResetPuzzleState();
  ClearScreen(kStatusGround);
  for (int i = 0; i < 81; ++i) {
    const char ch = puzzle[static_cast<std::size_t>(i)];
    if (ch < '1' || ch > '9') continue;
    EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1), static_cast<int16_t>(ch - '0'));
    if (StatusCode != 0) return;
  }
  FixAllPlacedValues();
  SolveLevel = LevelOf(kTopMethod);
  KeyPressed.clear();
  if (TraceMethodRun() != RunEnd::Dry || !tries) return;

  // Level 10 tries the position the logic left; levels 11 and 12 replay a
  // few of the positions the level before them left open.
  std::vector<std::string> positions;
  if (!TraceTries(kFirstTrialLevel, kTestCells, positions)) return;
  for (Level level = Level::Eleven; level <= Level::Twelve; level = NextLevel(level)) {
    std::vector<std::string> next;
    for (const std::string& key : positions) {
      Written(TrialStore2, 1) = key;
      LoadGridState(GridSource::TrialStore2, 1);
      if (!TraceTries(level, kTestCellsLater, next)) return;
    }
    positions = std::move(next);
  }
}

int Usage() {
  std::cerr << "usage: solver-trace [--pause N] [--full] [--tries] FILE...\n"
               "  N: a pause setting of the menu, 0 to 5, or 10, the quiet re-run (the default)\n";
  return 2;
}

// The setting a --pause value names: a choice of the pause menu, or the
// quiet setting; nothing for any other number, or for text that is not a
// number.
std::optional<Pause> PauseOfArgument(std::string_view text) {
  int16_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  const Pause pause = PauseNumbered(number);
  if (!IsPauseChoice(pause) && pause != Pause::Quiet) return std::nullopt;
  return pause;
}

int Run(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pause") {
      const std::optional<Pause> pause = i + 1 < argc ? PauseOfArgument(argv[++i]) : std::nullopt;
      if (!pause) return Usage();
      pause_setting = *pause;
    } else if (arg == "--full") {
      full = true;
    } else if (arg == "--tries") {
      tries = true;
    } else {
      files.emplace_back(arg);
    }
  }
  ConnectLayers();
  headless::Start();
  CreateSharedData();
  headless::SetResponder([] { return std::string(" "); });
  CreateScreen(kScreenWidth, kScreenHeight, palette::kColours);
  ClearScreen(kStatusGround);
  SetUpPaletteAndFonts();
  for (const std::string& name : files) {
    std::ifstream in(name);
    for (std::string line; std::getline(in, line);) {
      if (line.size() >= 81) TracePuzzle(line.substr(0, 81));
    }
  }
  return 0;
}

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::Run(argc, argv); }
