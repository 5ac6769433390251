// solver-trace: the solving methods' working state after every call, so that
// two commits of the methods can be compared call by call, work tables
// included (qorv-grade compares only results).
//
//   solver-trace [--pause N] [--full] FILE...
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
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace qorv {
namespace {

int16_t pause_setting = 10;
bool full = false;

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

void Trace(int16_t method) {
  std::cout << method << '\t' << StatusCode << '\t' << PassChanged << '\t' << StageCount << '\t' << FilledCount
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

void RunMethod(int16_t method) {
  IterateLevel = method;
  PassChanged = 0;
  StepChanged = 0;
  PauseSetting = pause_setting;
  switch (method) {
    case 0:
      FindDigitsAppearingOnce();
      break;
    case 1:
      FindLockedDigits();
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      ScanUnitsForGroups(method);
      break;
    default:
      ScanLinesForPatterns(method);
      break;
  }
}

void TracePuzzle(const std::string& puzzle) {
  std::cout << "# " << puzzle << '\n';
  StatusCode = 0;
  PauseSetting = 1;
  ResetPuzzleState();
  ClearScreen(15);
  for (int i = 0; i < 81; ++i) {
    const char ch = puzzle[static_cast<std::size_t>(i)];
    if (ch < '1' || ch > '9') continue;
    EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1), static_cast<int16_t>(ch - '0'));
    if (StatusCode != 0) return;
  }
  FixAllPlacedValues();
  SolveLevel = 8;
  KeyPressed.clear();
  int16_t method = 0;
  for (int calls = 0; calls < 5000; ++calls) {
    try {
      RunMethod(method);
    } catch (const ReturnToMainMenu&) {
      std::cout << "abandoned\n";
      return;
    }
    Trace(method);
    if (FilledCount == 81 || StatusCode > 0) return;
    if (PassChanged == 1) {
      method = 0;
    } else if (method == 8) {
      return;
    } else {
      ++method;
    }
  }
}

int Run(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--pause" && i + 1 < argc) {
      pause_setting = static_cast<int16_t>(std::stoi(argv[++i]));
    } else if (arg == "--full") {
      full = true;
    } else {
      files.emplace_back(arg);
    }
  }
  headless::Start();
  CreateSharedData();
  headless::SetResponder([] { return std::string(" "); });
  CreateScreen(820, 700, 16);
  ClearScreen(15);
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
