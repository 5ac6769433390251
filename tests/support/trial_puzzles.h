// Puzzles whose trials can be worked out by hand, all made from one
// solution, and a player for the solve sequence that records every wait.
//
// A deadly rectangle left open (two rows, two columns, two boxes, the two
// digits crossed) has two solutions that no logic can choose between: level
// 9 finds nothing and trial level 10 finds both. Two such rectangles in rows,
// columns and boxes of their own have four solutions: every try at level 10
// settles one rectangle and leaves the other open, so level 11 finds them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "shell/shell.h"
#include "support/solving.h"

namespace qorv::trial_puzzles {

constexpr std::string_view kSolution =
    "158476293746392851293518746824763519579841362631259478987625134365184927412937685";

// Rectangle 1: D2 3, E2 9, D9 9, E9 3. Rectangle 2: A6 6, B6 3, A8 3, B8 6.
inline const std::initializer_list<const char*> kRectangle1{"D2", "E2", "D9", "E9"};
inline const std::initializer_list<const char*> kRectangle2{"A6", "B6", "A8", "B8"};

inline std::size_t IndexOf(std::string_view cell) {
  return static_cast<std::size_t>((cell[1] - '1') * 9 + (cell[0] - 'A'));
}

// The solution with the cells named left empty ('.').
inline std::string WithOpenCells(std::initializer_list<std::initializer_list<const char*>> groups) {
  std::string puzzle(kSolution);
  for (const auto& group : groups) {
    for (const char* cell : group) puzzle[IndexOf(cell)] = '.';
  }
  return puzzle;
}

inline std::string TwoSolutionPuzzle() { return WithOpenCells({kRectangle1}); }
inline std::string FourSolutionPuzzle() { return WithOpenCells({kRectangle1, kRectangle2}); }

// The solution with the digits of a rectangle crossed the other way.
inline std::string Crossed(std::string grid, std::initializer_list<const char*> rectangle) {
  const std::vector<const char*> cells(rectangle);
  std::swap(grid[IndexOf(cells[0])], grid[IndexOf(cells[1])]);
  std::swap(grid[IndexOf(cells[2])], grid[IndexOf(cells[3])]);
  return grid;
}

// Distinct solutions in stores 1 to `count`, standing for those found earlier
// in a search: the solution with its digits renamed.
inline void StoreEarlierSolutions(int16_t count) {
  std::string names = "123456789";
  for (int16_t k = 1; k <= count; ++k) {
    std::next_permutation(names.begin(), names.end());
    std::string grid(kSolution);
    for (char& ch : grid) ch = names[static_cast<std::size_t>(ch - '1')];
    SolutionStore.Write(k) = grid + "00";
  }
  SolutionCount = count;
}

// The givens go in as the key-in enters them and become the last puzzle.
inline void EnterAsLastPuzzle(std::string_view puzzle) {
  solving_test::EnterGivens(puzzle);
  StoreGridState(StoreMode::LastPuzzle);
}

// A main-menu pass up to the solve: kStatusCarryOn, the pause, the reset, the puzzle.
inline void StartPuzzle(std::string_view puzzle, Pause pause) {
  StatusCode = 0;
  PauseSetting = pause;
  ResetPuzzleState();
  EnterAsLastPuzzle(puzzle);
}

// What the screen asked at one wait of a solve.
struct Wait {
  std::string row39;
  std::string row40;
  std::string options;  // rows 42 and 43
  int16_t status = 0;
  std::string row39_foreground;  // the colour of each text cell of row 39, as a hex digit
  int tones = 0;                 // alert tones sounded so far
};

inline std::string ForegroundOfRow(int row) {
  std::string colours;
  for (int column = 1; column <= 81; ++column) colours += "0123456789abcdef"[headless::CellAt(row, column).foreground & 15];
  return colours;
}

inline bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The waits of the result step as the main program runs it.
inline std::vector<Wait> RecordWaits(const std::function<void()>& run, std::string at_trial_question = "T",
                                     std::string at_level_nine_offer = "T") {
  std::vector<Wait> waits;
  headless::SetResponder([&waits, at_trial_question, at_level_nine_offer]() -> std::string {
    Wait wait{headless::RowText(39), headless::RowText(40), headless::RowText(42) + headless::RowText(43), StatusCode,
              ForegroundOfRow(39), headless::ToneCount()};
    waits.push_back(wait);
    if (waits.size() > 500) return "";  // a solve that never ends fails here
    if (Has(wait.row39, "No solution found in Level 9 tests")) return at_level_nine_offer;
    if (Has(wait.options, "for the next trial level")) {
      const auto plus = at_trial_question.find('+');
      if (plus == std::string::npos) return at_trial_question;
      // The answer goes into the queue first; the key returned here follows it.
      headless::Type(at_trial_question.substr(0, plus));
      return at_trial_question.substr(plus + 1);
    }
    if (Has(wait.options, "Show Next or Quit") || Has(wait.options, "Save results")) return "Q";
    return " ";
  });
  run();
  headless::SetResponder({});
  return waits;
}

// Plays a solve from the puzzle prompt to the result line: `at_level_nine_offer`
// at the offer of the trials, `at_trial_question` at the question between
// trial levels (a key after "+" is typed too, for the search to find at its
// next look at the keyboard), Q at the list of solutions and at the result
// line, any key elsewhere. Every wait is recorded.
inline std::vector<Wait> PlaySolve(std::string at_trial_question = "T", std::string at_level_nine_offer = "T") {
  return RecordWaits(
      [] {
        KeyPressed = " ";  // the key that started the solve at the puzzle prompt
        RunSolveSequence();
      },
      std::move(at_trial_question), std::move(at_level_nine_offer));
}

}  // namespace qorv::trial_puzzles
