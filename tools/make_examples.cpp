// Finds the example positions of the description file: for each level 0 to 9
// a position in which the levels below have nothing more to do and the
// level's own method makes a real first step. Puzzles come from a labelled
// puzzle list; each is solved quietly, method by method as the level driver
// climbs, and the position just before the wanted method first changes the
// grid is kept. Every candidate is then shown through the real example
// routine, headless, and only those whose method stops after a real step are
// offered. Level 1's example must concern candidate 2 in E2, E7 and E8, so its
// positions are turned (digits relabelled, lines permuted within their bands
// and stacks) until they do.
//
//   make-examples <labelled.tsv> [level ...]
//
// Prints, per level, the grid record and what the method showed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "describe/describe.h"
#include "logic/logic.h"
#include "model/cells.h"
#include "model/positions.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "trials/trials.h"

namespace {

using namespace qorv;

void RunMethodQuietly(Method method) {
  PassChanged = 0;
  StepChanged = 0;
  IterateLevel = method;
  PauseSetting = Pause::Quiet;
  SavedPause = Pause::Quiet;
  KeyPressed = "";
  RunMethod(method);
}

// The position of `key` (read as the level examples read theirs), and one
// quiet run of the method on it.
void RunMethodOnKey(const std::string& key, Method method) {
  ResetPuzzleState();
  StepMessage = key;
  ExampleMode = "";
  LoadGridState(GridSource::StepMessage, 1);
  StepMessage = "";
  RunMethodQuietly(method);
}

bool EnterPuzzle(const std::string& puzzle) {
  ResetPuzzleState();
  PauseSetting = Pause::Quiet;
  for (int i = 0; i < 81; ++i) {
    const char ch = puzzle[static_cast<std::size_t>(i)];
    if (ch >= '1' && ch <= '9') EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1), static_cast<int16_t>(ch - '0'));
    if (StatusCode != 0) return false;
  }
  FixAllPlacedValues();
  // Every single is placed with its digit taken from the peers: a key cannot
  // tell an open cell with one candidate from a placed digit, and a digit
  // placed without clearing its peers would show beside their candidates.
  FixCellsWithOneDigitLeft(0);
  return StatusCode == 0;
}

// True when `key` loads back as the position it was taken from: no open cell
// has fewer than two candidates (one would load as a placed digit), and no
// placed digit is still a candidate of a cell in its row, column or box.
bool KeyIsFaithful(const std::string& key) {
  ResetPuzzleState();
  StepMessage = key;
  ExampleMode = "";
  LoadGridState(GridSource::StepMessage, 1);
  StepMessage = "";
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = Grid(c, r, kValueLayer);
      if (value == 0) {
        if (Grid(c, r, kCountLayer) < 2) return false;
        continue;
      }
      for (int16_t y = 1; y <= 9; ++y) {
        for (int16_t x = 1; x <= 9; ++x) {
          const bool peer = (x == c) != (y == r) || (x != c && y != r && BoxStart(x) == BoxStart(c) && BoxStart(y) == BoxStart(r));
          if (peer && Grid(x, y, kValueLayer) == 0 && Grid(x, y, value) == 1) return false;
        }
      }
    }
  }
  return true;
}

// The position just before `level`'s method first changes the grid (for
// level 9: the position where methods 0 to 8 all stall).
std::optional<std::string> PositionBeforeLevel(Level level) {
  Method method = kFirstMethod;
  for (int guard = 0; guard < 20000; ++guard) {
    if (FilledCount == 81 || StatusCode > 0) return std::nullopt;
    const std::string before = ComposePositionKey();
    RunMethodQuietly(method);
    const bool changed = ComposePositionKey() != before;
    if (changed && LevelOf(method) == level) return before;
    if (changed) {
      method = kFirstMethod;
    } else if (method != kTopMethod) {
      method = NextMethod(method);
    } else {
      if (level == Level::ForcedValues) return before;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct Shown {
  bool real_step = false;
  int waits = 0;
  std::string step_text;
  std::string after;   // the position the method left
  // Levels 6 to 8: every base line of the pattern holds the digit in its
  // framed cells only. A Swordfish frames two places of each line, so a
  // line with a third place would hold a 5 that its caption cannot name.
  bool lines_framed_whole = true;
};

// Whether each base line of the shown line pattern (its framed cells are in
// BoxWork) holds `digit` in no open cell but those framed.
bool PatternLinesFramedWhole(Level level, const std::string& step_text) {
  const Method method = MethodOf(level);
  if (method != Method::XWing && method != Method::Skyscraper && method != Method::Swordfish) return true;
  const bool by_row = step_text.ends_with("by Row");
  SettleWorkTables();
  const int16_t digit = BoxWork(0, 0, 12);
  const int last = method == Method::Swordfish ? 9 : 7;
  for (int k = 4; k <= last; ++k) {
    const int16_t line = by_row ? BoxWork(0, 1, k) : BoxWork(0, 0, k);
    int framed = 0;
    int places = 0;
    for (int16_t p = 1; p <= 9; ++p) {
      const int16_t c = by_row ? p : line;
      const int16_t r = by_row ? line : p;
      if (Grid(c, r, kValueLayer) != 0 || Grid(c, r, digit) != 1) continue;
      ++places;
      for (int j = 4; j <= last; ++j) {
        if (BoxWork(0, 0, j) == c && BoxWork(0, 1, j) == r) {
          ++framed;
          break;
        }
      }
    }
    if (places != framed) return false;
  }
  return true;
}

// The example shown by the program's own routine.
Shown ShowExample(Level level, const std::string& key) {
  ResetPuzzleState();
  ClearScreen(kStatusGround);
  TrialStore1.Write(ExampleKeyEntry(NumberOf(level))) = key;
  SolveLevel = level;
  Shown shown;
  headless::SetResponder([&]() -> std::string {
    if (headless::TextAt(39, 6, 21) == "=== EXAMPLE for Level") {
      shown.real_step = level == Level::One ? ComposePositionKey() != key : StatusCode == kStatusQuit;
      shown.step_text = headless::RowText(39).substr(42);
      while (!shown.step_text.empty() && shown.step_text.back() == ' ') shown.step_text.pop_back();
      shown.after = ComposePositionKey();
      shown.lines_framed_whole = PatternLinesFramedWhole(level, shown.step_text);
    } else {
      ++shown.waits;
    }
    return shown.waits < 100 ? " " : "";
  });
  ShowLevelExample();
  headless::SetResponder(nullptr);
  return shown;
}

std::vector<std::string> Fields(const std::string& key) {
  std::vector<std::string> fields;
  std::string field;
  for (char ch : key) {
    if (ch == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(ch);
    }
  }
  return fields;
}

std::string CellName(int index) { return std::string(1, static_cast<char>('A' + index % 9)) + std::to_string(index / 9 + 1); }

// What changed between two keys: removed candidates and placed digits.
std::string Changes(const std::string& before, const std::string& after) {
  const auto a = Fields(before);
  const auto b = Fields(after);
  std::ostringstream out;
  for (int i = 0; i < 81 && i < static_cast<int>(a.size()) && i < static_cast<int>(b.size()); ++i) {
    if (a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(i)]) continue;
    out << " " << CellName(i) << ":" << a[static_cast<std::size_t>(i)] << "->" << b[static_cast<std::size_t>(i)];
  }
  return out.str();
}

// A position turned: rows and columns permuted within bands and stacks and
// bands and stacks among themselves, optionally transposed, digits relabelled.
std::string Transform(const std::string& key, const std::array<int, 9>& row_of, const std::array<int, 9>& col_of,
                      bool transpose, const std::array<int, 10>& digit_of) {
  const auto fields = Fields(key);
  std::array<std::string, 81> out;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      int nr = row_of[static_cast<std::size_t>(r)];
      int nc = col_of[static_cast<std::size_t>(c)];
      if (transpose) std::swap(nr, nc);
      std::string field = fields[static_cast<std::size_t>(r * 9 + c)];
      for (char& ch : field) ch = static_cast<char>('0' + digit_of[static_cast<std::size_t>(ch - '0')]);
      std::sort(field.begin(), field.end());
      out[static_cast<std::size_t>(nr * 9 + nc)] = field;
    }
  }
  std::string result;
  for (const auto& f : out) result += f + ",";
  return result;
}

std::array<int, 9> RandomLines(std::mt19937& random) {
  std::array<int, 3> groups{0, 1, 2};
  std::shuffle(groups.begin(), groups.end(), random);
  std::array<int, 9> lines{};
  for (int g = 0; g < 3; ++g) {
    std::array<int, 3> inner{0, 1, 2};
    std::shuffle(inner.begin(), inner.end(), random);
    for (int k = 0; k < 3; ++k) lines[static_cast<std::size_t>(g * 3 + k)] = groups[static_cast<std::size_t>(g)] * 3 + inner[static_cast<std::size_t>(k)];
  }
  return lines;
}

// Level 1: the first locked-digit step must be about candidate 2 in E2, E7
// and E8 — E7 and E8 holding box 8's only 2s, which leave E2. E2 is the only
// cell that loses its 2: the marks show the whole step.
bool FitsLevelOneMarks(const std::string& before, const std::string& after) {
  const auto a = Fields(before);
  const auto b = Fields(after);
  auto has2 = [](const std::string& f) { return f.size() > 1 && f.find('2') != std::string::npos; };
  const int e2 = 1 * 9 + 4;
  const int e7 = 6 * 9 + 4;
  const int e8 = 7 * 9 + 4;
  if (!has2(a[e2]) || has2(b[e2])) return false;
  if (!has2(a[e7]) || !has2(a[e8])) return false;
  // Box 8's 2s only in E7 and E8.
  for (int r = 6; r < 9; ++r)
    for (int c = 3; c < 6; ++c) {
      const int i = r * 9 + c;
      if (i != e7 && i != e8 && has2(a[static_cast<std::size_t>(i)])) return false;
    }
  // The only change is E2's 2.
  for (int i = 0; i < 81; ++i) {
    if (a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(i)]) continue;
    if (i != e2) return false;
  }
  return true;
}

// The digit of a locked-digit run whose every removal is that one digit in
// one column, made by the second stage (a box's digit confined to a line);
// 0 when the run was anything else.
int16_t PointingDigit(const std::string& before) {
  RunMethodOnKey(before, Method::LockedDigits);
  if (StageCount != 2) return 0;
  const auto a = Fields(before);
  const auto b = Fields(ComposePositionKey());
  int column = -1;
  char digit = 0;
  for (int i = 0; i < 81; ++i) {
    const auto& x = a[static_cast<std::size_t>(i)];
    const auto& y = b[static_cast<std::size_t>(i)];
    if (x == y) continue;
    if (y.size() + 1 != x.size()) return 0;
    char gone = 0;
    for (char ch : x)
      if (y.find(ch) == std::string::npos) gone = ch;
    if ((digit != 0 && gone != digit) || (column >= 0 && column != i % 9)) return 0;
    digit = gone;
    column = i % 9;
  }
  return static_cast<int16_t>(digit == 0 ? 0 : digit - '0');
}

std::optional<std::string> TurnForLevelOne(const std::string& key, std::mt19937& random) {
  const int16_t digit = PointingDigit(key);
  if (digit == 0) return std::nullopt;
  std::array<int, 10> digits{};
  std::iota(digits.begin(), digits.end(), 0);
  std::swap(digits[static_cast<std::size_t>(digit)], digits[2]);
  for (int attempt = 0; attempt < 6000; ++attempt) {
    const std::string turned = Transform(key, RandomLines(random), RandomLines(random), false, digits);
    RunMethodOnKey(turned, Method::LockedDigits);
    if (StageCount != 2) continue;
    if (FitsLevelOneMarks(turned, ComposePositionKey())) return turned;
  }
  return std::nullopt;
}

// Every position of a solve at which the locked-digit method changed the grid.
std::vector<std::string> LockedDigitPositions() {
  std::vector<std::string> found;
  Method method = kFirstMethod;
  for (int guard = 0; guard < 20000; ++guard) {
    if (FilledCount == 81 || StatusCode > 0) break;
    const std::string before = ComposePositionKey();
    RunMethodQuietly(method);
    const bool changed = ComposePositionKey() != before;
    if (changed && method == Method::LockedDigits) found.push_back(before);
    if (changed) {
      method = kFirstMethod;
    } else if (method != kTopMethod) {
      method = NextMethod(method);
    } else {
      break;
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make-examples <labelled.tsv> [level ...]\n";
    return 2;
  }
  std::vector<std::string> puzzles;
  {
    std::ifstream in(argv[1]);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      const auto tab = line.find('\t');
      const auto third = line.find('\t', line.find('\t', tab + 1) + 1);
      const std::string label = line.substr(line.find('\t', tab + 1) + 1, third - line.find('\t', tab + 1) - 1);
      if (label[0] >= 'a' && label[0] <= 'h') puzzles.push_back(line.substr(0, tab));
    }
  }
  std::vector<Level> levels;
  for (int i = 2; i < argc; ++i) levels.push_back(LevelNumbered(static_cast<int16_t>(std::stoi(argv[i]))));
  if (levels.empty()) {
    for (Level level = Level::Zero; level <= Level::ForcedValues; level = NextLevel(level)) levels.push_back(level);
  }

  ConnectLayers();
  headless::Start();
  CreateSharedData();
  CreateScreen(kScreenWidth, kScreenHeight, palette::kColours);
  ClearScreen(kStatusGround);
  SetUpPaletteAndFonts();
  FirstMenuPending = 0;
  std::mt19937 random(12345);

  for (const Level level : levels) {
    int found = 0;
    for (std::size_t p = 0; p < puzzles.size() && found < 4; ++p) {
      if (!EnterPuzzle(puzzles[p])) continue;
      std::string key;
      if (level == Level::One) {
        // A position is solved on from its copy, so each is taken in turn.
        const auto positions = LockedDigitPositions();
        for (const std::string& position : positions) {
          if (auto turned = TurnForLevelOne(position, random)) {
            key = *turned;
            break;
          }
        }
        if (key.empty()) continue;
      } else {
        auto position = PositionBeforeLevel(level);
        if (!position) continue;
        key = *position;
      }
      if (!KeyIsFaithful(key)) continue;
      const Shown shown = ShowExample(level, key);
      if (!shown.real_step || !shown.lines_framed_whole) continue;
      ++found;
      std::cout << "level " << NumberOf(level) << " puzzle " << p << " waits " << shown.waits << " step: " << shown.step_text
                << "\n  changes:" << Changes(key, shown.after) << "\n\\*#" << NumberOf(level) << " " << key << "#\n";
    }
    if (found == 0) std::cout << "level " << NumberOf(level) << ": nothing found\n";
  }
  return 0;
}
