// Whole positions: the last puzzle's givens, the snapshot, position keys and
// stored solutions, and the moves between them and the working grid.
//
// A position key is 81 fields in reading order, each followed by ",": a
// filled cell's digit, or an open cell's candidate digits in ascending order
// (empty when it has none). A stored solution is the 81 values in reading
// order followed by the test cell's column and row digits (83 characters).
#include "model/positions.h"

#include <array>
#include <string>
#include <string_view>

#include "model/cell_display.h"
#include "model/cells.h"
#include "model/state.h"
#include "model/text.h"

namespace qorv {
namespace {

constexpr int16_t DigitOf(char ch) {
  return ch >= '0' && ch <= '9' ? static_cast<int16_t>(ch - '0') : int16_t{0};
}

// The digit of a number 0..9 as one character.
constexpr char CharOf(int16_t digit) {
  return digit >= 0 && digit <= 9 ? static_cast<char>('0' + digit) : '0';
}

// Reads a position key into the grid. Origins are kept except that a filled
// cell which was not a given becomes "placed" (in example mode every filled
// cell becomes a given); nothing is removed from the peers.
void LoadPositionKey(std::string_view key) {
  FilledCount = 0;
  CandidateTotal = 0;
  const bool example = ExampleMode == "Y";
  std::size_t start = 0;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      Grid.SetValue(c, r, 0);
      Grid.SetCandidates(c, r, DigitSet{});
      Grid.SetCount(c, r, 0);
      Grid.SetTested(c, r, 0);

      // A key that has run out of commas leaves the rest open without candidates.
      std::string_view field;
      const std::size_t comma = key.find(',', start);
      if (comma != std::string_view::npos) {
        field = key.substr(start, comma - start);
        start = comma + 1;
      }

      // A one-character field is a filled cell. One that is not a digit 1..9
      // never comes from the program's own writers; it is read as an open
      // cell with the candidates it names (none), so the grid stays sound.
      if (field.size() == 1 && field[0] >= '1' && field[0] <= '9') {
        Grid.SetValue(c, r, DigitOf(field[0]));
        Grid.SetCount(c, r, 0);
        Grid.SetTested(c, r, 1);
        if (example) Grid.SetOrigin(c, r, kOriginGiven);
        if (Grid(c, r, kOriginLayer) != kOriginGiven) Grid.SetOrigin(c, r, kOriginPlaced);
        ++FilledCount;
        continue;
      }
      DigitSet digits;
      for (const char ch : field) {
        if (ch >= '1' && ch <= '9') digits |= DigitSet::Of(ch - '0');
      }
      const auto count = static_cast<int16_t>(digits.Count());
      Grid.SetCandidates(c, r, digits);
      Grid.SetCount(c, r, count);
      Grid.SetOrigin(c, r, kOriginOpen);
      Grid.SetTested(c, r, 0);
      CandidateTotal = static_cast<int16_t>(CandidateTotal + count);
    }
  }
}

void LoadLastPuzzle() {
  StatusCode = 0;
  Display().DrawFrame(1, 1, Frame::EmptyGridWithBar);
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = LastPuzzle(c, r);
      if (value <= 0) continue;
      EnterGivenDigit(c, r, value);
      if (StatusCode > 0) return;
    }
  }
  FixAllPlacedValues();
  PlacementChanged = 0;
  PauseSetting = Pause::WithinLevel;
  SavedPause = Pause::WithinLevel;
}

void LoadSnapshot() {
  Grid.CopyLayers(GridSnapshot, kCountLayer);
  FilledCount = SnapshotFilledCount;
  CandidateTotal = SnapshotCandidateTotal;
}

void LoadSolution(const std::string& text) {
  auto digit_at = [&text](std::size_t n) { return n < text.size() ? DigitOf(text[n]) : int16_t{0}; };
  std::size_t n = 0;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      Grid.SetValue(c, r, digit_at(n++));
      Grid.SetCount(c, r, 0);
    }
  }
  TestCol = digit_at(81);
  TestRow = digit_at(82);
  FilledCount = 81;
  CandidateTotal = 0;
}

}  // namespace

namespace {

// The field of an open cell for each set of candidates (by its index): its
// digits in ascending order and the comma; written once, copied for every key.
struct KeyField {
  std::array<char, 10> text{};
  std::size_t size = 0;
};
constexpr std::array<KeyField, DigitSet::kIndexes> kKeyFields = [] {
  std::array<KeyField, DigitSet::kIndexes> fields{};
  for (std::size_t index = 0; index < fields.size(); ++index) {
    KeyField& field = fields[index];
    for (const int digit : DigitSet::FromIndex(index)) field.text[field.size++] = static_cast<char>('0' + digit);
    field.text[field.size++] = ',';
  }
  return fields;
}();

}  // namespace

void ComposePositionKey(std::string& key) {
  key.clear();
  key.reserve(810);
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      const int16_t value = Grid.Value(c, r);
      if (value > 0) {
        key += CharOf(value);
        key += ',';
      } else {
        const KeyField& field = kKeyFields[Grid.Candidates(c, r).Index()];
        key.append(field.text.data(), field.size);
      }
    }
  }
}

void StoreGridState(StoreMode mode) {
  if (mode == StoreMode::LastPuzzle) {
    int16_t count = 0;
    for (int16_t r = 1; r <= 9; ++r) {
      for (int16_t c = 1; c <= 9; ++c) {
        LastPuzzle.Write(c, r) = Grid(c, r, kValueLayer);
        if (LastPuzzle(c, r) > 0) ++count;
      }
    }
    if (count > 0) {
      SolveLevel = Level::NotSolved;
    } else {
      LastPuzzle.Erase();
      SolveLevel = Level::NoPuzzle;
      StatusCode = kStatusNoDigits;
    }
    return;
  }
  GridSnapshot.CopyLayers(Grid, kCountLayer);
  // Every try starts from the snapshot: it keeps exactly its few-candidate cells.
  GridSnapshot.NarrowFew();
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) {
      if (Grid.Value(c, r) > 0) {
        Grid.SetTested(c, r, 1);
      } else if (mode == StoreMode::FreshSnapshot) {
        Grid.SetTested(c, r, 0);
      }
    }
  }
  SnapshotFilledCount = FilledCount;
  SnapshotCandidateTotal = CandidateTotal;
}

void LoadGridState(GridSource source, int16_t index) {
  switch (source) {
    case GridSource::LastPuzzle: LoadLastPuzzle(); break;
    case GridSource::Snapshot: LoadSnapshot(); break;
    case GridSource::TrialStore1: LoadPositionKey(TrialStore1(index)); break;
    case GridSource::TrialStore2: LoadPositionKey(TrialStore2(index)); break;
    case GridSource::TrialStore3: LoadPositionKey(TrialStore3(index)); break;
    case GridSource::TrialStore4: LoadPositionKey(TrialStore4(index)); break;
    case GridSource::StepMessage:
      Grid.Erase();
      LoadPositionKey(StepMessage);
      break;
    case GridSource::SolutionStore: LoadSolution(SolutionStore(index)); break;
    default: break;
  }
}

void StoreSolution() {
  std::array<char, 81> values{};
  std::size_t n = 0;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) values[n++] = CharOf(Grid(c, r, kValueLayer));
  }
  const std::string_view text(values.data(), values.size());
  bool known = false;
  for (int16_t k = 1; k <= SolutionCount; ++k) {
    if (std::string_view(SolutionStore(k)).substr(0, 81) == text) known = true;
  }
  if (known) return;

  Display().DrawGrid(1, 1, GridDraw::Everything);
  if (SolutionCount <= 49) {
    ++SolutionCount;
    std::string& entry = SolutionStore.Write(SolutionCount);
    entry.assign(text);
    entry += CharOf(TestCol);
    entry += CharOf(TestRow);
  }
  Display().ShowStatusLines(StatusLinesMode::Everything);
  if (SolutionCount == 50) StatusCode = kStatusFiftySolutions;
}

std::string SolutionsFoundText() {
  std::string text = TrimLeadingSpaces(FormatInteger(SolutionCount)) + " solution";
  if (SolutionCount > 1) text += "s";
  text += " found.";
  if (TrialSearchState != SearchState::AllTried) text += " Others are possible.";
  return text;
}

}  // namespace qorv
