// qorv-grade: a developer's harness that grades puzzles in bulk through the
// program's own solve sequence, on the headless back end with the screen
// drawn, as if the pause interval 4 had been chosen before solving.
//
//   qorv-grade [--pause N] [--screen-hashes OUT] [--puzzle-times OUT]
//              [--draw-at-once figures|all] [FILE...]
//                             (standard input when no file is named)
//
// Puzzles come one a line, 81 characters in reading order: 1-9 a given, '.'
// or '0' an empty cell. Every key wait is answered with T, and with Q where T
// is not offered, so trials go on and nothing is saved. One tab-separated
// line a puzzle: the puzzle as read, StatusCode at the result, SolveLevel,
// SolutionCount, TrialSearchState, status row 39 trimmed, and the solutions
// as 81-digit strings joined by commas ('-' when none). A line that is not a
// puzzle gets 'bad-input' as its second field. The count, the seconds and
// the puzzles per second go to standard error at the end.
//
// --pause N solves as if the pause interval N (0 to 5) had been chosen,
// instead of 4. --screen-hashes OUT writes, for every puzzle, a line "# "
// and the puzzle, then one line for every key the program took: the key and
// the hash of the screen at that moment (see headless::RecordScreenHashes),
// so that what the user would have seen can be compared before and after a
// change. --puzzle-times OUT writes one line a puzzle: the processor seconds
// its solve took, a tab and the puzzle (for finding the slowest ones).
// --draw-at-once draws fills and figures (figures), or text as well (all),
// into the pixels at once instead of leaving them waiting for a look, to
// measure what the waiting saves (bench/screen_waiting.sh).
#include <chrono>
#include <ctime>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace qorv {
namespace {

Pause chosen_pause = Pause::AtSolution;
std::ofstream screen_hashes;
std::ofstream puzzle_times;

// What the screen and the shared data say while the program waits at the
// result line; the solve sequence resets some of it after the wait.
struct ResultState {
  int16_t status = 0;
  int16_t solve_level = 0;
  int16_t solution_count = 0;
  int16_t search_state = 0;
  std::string status_row;
  std::string grid;
};

ResultState Capture() {
  ResultState state;
  state.status = StatusCode;
  state.solve_level = NumberOf(SolveLevel);
  state.solution_count = SolutionCount;
  state.search_state = NumberOf(TrialSearchState);
  const std::string row = headless::RowText(39);
  const auto first = row.find_first_not_of(' ');
  if (first != std::string::npos) state.status_row = row.substr(first, row.find_last_not_of(' ') - first + 1);
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) state.grid += static_cast<char>('0' + Grid(c, r, kValueLayer));
  }
  return state;
}

// Every wait of the program starts by dropping earlier keys, so a wait that
// is still running after T (the flush count unchanged) did not take T: it
// gets Q. A third answer in the same wait is refused, which ends the puzzle
// rather than spinning.
class Responder {
 public:
  void Reset() {
    last_flush_ = -1;
    answers_in_wait_ = 0;
    captured_ = false;
  }

  std::string Answer() {
    const int flushes = headless::FlushCount();
    if (flushes != last_flush_) {
      last_flush_ = flushes;
      answers_in_wait_ = 0;
    }
    // The last wait of a solve is its result line.
    state_ = Capture();
    captured_ = true;
    ++answers_in_wait_;
    if (answers_in_wait_ == 1) return "T";
    if (answers_in_wait_ == 2) return "Q";
    return "";
  }

  bool captured() const { return captured_; }
  const ResultState& state() const { return state_; }

 private:
  int last_flush_ = -1;
  int answers_in_wait_ = 0;
  bool captured_ = false;
  ResultState state_;
};

Responder responder;

void HarnessErrorRoutine() {
  StatusCode = LastErrorCode();
  ShowStatusMessage();
  if (StatusCode == kStatusGeneralError) AbandonRunningRoutines();
}

bool IsPuzzleLine(std::string_view line) {
  if (line.size() != 81) return false;
  for (const char ch : line) {
    if (ch != '.' && (ch < '0' || ch > '9')) return false;
  }
  return true;
}

// The givens go in as the loader enters them; a clash is shown as the
// loader shows it, and ends the puzzle there.
bool EnterPuzzle(std::string_view line) {
  for (int i = 0; i < 81; ++i) {
    const char ch = line[static_cast<std::size_t>(i)];
    if (ch < '1' || ch > '9') continue;
    EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1), static_cast<int16_t>(ch - '0'));
    if (StatusCode != 0) {
      KeyPressed = std::string(1, ch);
      ShowStatusMessage();
      return false;
    }
  }
  FixAllPlacedValues();
  PuzzleFileName = "";
  StoreGridState(StoreMode::LastPuzzle);
  return StatusCode == 0;
}

std::string SolutionsText(const ResultState& state) {
  if (state.solution_count > 0) {
    std::string text;
    for (int16_t k = 1; k <= state.solution_count; ++k) {
      if (k > 1) text += ',';
      text += SolutionStore(k).substr(0, 81);
    }
    return text;
  }
  // A solve finished by logic or by level 9 leaves its solution in the grid.
  if (state.status >= 101 && state.status <= 113) return state.grid;
  return "-";
}

void GradePuzzle(const std::string& line) {
  const std::clock_t start = std::clock();
  // As one pass of the main menu loop: status and pause first, then the reset.
  StatusCode = 0;
  PauseSetting = Pause::WithinLevel;
  ResetPuzzleState();
  ClearScreen(kStatusGround);
  responder.Reset();
  if (screen_hashes.is_open()) screen_hashes << "# " << line << '\n';

  std::string failure;
  try {
    if (EnterPuzzle(line)) {
      // The puzzle prompt, answered with T (solve): its key is the one the
      // first key tests of the solve see.
      DrawGrid(1, 1, GridDraw::ValuesOnly);
      ShowInstruction(Instruction::ModifyQuitOrSolve);
      ShowInstruction(Instruction::PressKeyToContinue);
      ClearMessage(Clear::Row39);
      PauseSetting = chosen_pause;
      RunSolveSequence();
    }
  } catch (const ReturnToMainMenu&) {
    CloseTextFile();
  } catch (const headless::ScriptExhausted&) {
    failure = "no-answer";
  }

  const ResultState state = responder.captured() ? responder.state() : Capture();
  std::cout << line << '\t';
  if (failure.empty()) {
    std::cout << state.status;
  } else {
    std::cout << failure;
  }
  std::cout << '\t' << state.solve_level << '\t' << state.solution_count << '\t' << state.search_state << '\t'
            << state.status_row << '\t' << SolutionsText(state) << '\n';
  if (puzzle_times.is_open()) {
    puzzle_times << static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC << '\t' << line << '\n';
  }
}

int GradeStream(std::istream& in) {
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsPuzzleLine(line)) {
      GradePuzzle(line);
    } else {
      std::cout << line << "\tbad-input\n";
    }
    ++count;
  }
  return count;
}

void StartProgram() {
  ConnectLayers();
  headless::Start();
  CreateSharedData();
  headless::SetResponder([] { return responder.Answer(); });
  InstallErrorRoutine(HarnessErrorRoutine);
  VersionText = "v 5.0.0";
  CreateScreen(kScreenWidth, kScreenHeight, palette::kColours);
  ClearScreen(kStatusGround);
  SetUpPaletteAndFonts();
  FirstMenuPending = 1;
  SolveLevel = Level::NoPuzzle;
}

int Usage() {
  std::cerr << "usage: qorv-grade [--pause N] [--screen-hashes OUT] [--puzzle-times OUT] "
               "[--draw-at-once figures|all] [FILE...]\n";
  return 2;
}

int Run(int argc, char** argv) {
  std::vector<std::string> files;
  headless::DrawingAtOnce at_once = headless::DrawingAtOnce::Never;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--draw-at-once" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (value == "figures") {
        at_once = headless::DrawingAtOnce::FillsAndFigures;
      } else if (value == "all") {
        at_once = headless::DrawingAtOnce::Everything;
      } else {
        return Usage();
      }
    } else if (arg == "--pause" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (value.size() != 1 || value[0] < '0' || value[0] > '9') return Usage();
      chosen_pause = PauseNumbered(static_cast<int16_t>(value[0] - '0'));
      if (!IsPauseChoice(chosen_pause)) return Usage();
    } else if (arg == "--screen-hashes" && i + 1 < argc) {
      screen_hashes.open(argv[++i], std::ios::binary);
      if (!screen_hashes) {
        std::cerr << "qorv-grade: cannot write " << argv[i] << '\n';
        return 1;
      }
    } else if (arg == "--puzzle-times" && i + 1 < argc) {
      puzzle_times.open(argv[++i]);
      if (!puzzle_times) {
        std::cerr << "qorv-grade: cannot write " << argv[i] << '\n';
        return 1;
      }
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      files.emplace_back(arg);
    }
  }
  StartProgram();
  headless::DrawAtOnce(at_once);
  if (screen_hashes.is_open()) {
    headless::RecordScreenHashes([](const std::string& key, uint64_t hash) {
      screen_hashes << headless::PrintableKey(key) << '\t' << std::hex << hash << std::dec << '\n';
    });
  }
  const auto start = std::chrono::steady_clock::now();
  int count = 0;
  if (files.empty()) {
    count = GradeStream(std::cin);
  } else {
    for (const std::string& name : files) {
      std::ifstream file(name);
      if (!file) {
        std::cerr << "qorv-grade: cannot read " << name << '\n';
        continue;
      }
      count += GradeStream(file);
    }
  }
  std::cout.flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cerr << "puzzles " << count << "\tseconds " << seconds << "\tpuzzles/s "
            << (seconds > 0 ? count / seconds : 0.0) << '\n';
  return 0;
}

}  // namespace
}  // namespace qorv

int main(int argc, char** argv) { return qorv::Run(argc, argv); }
