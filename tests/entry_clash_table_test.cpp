// A digit that already stands in the row, the column or the box of the cell
// it is entered in is refused on every path that enters givens: keying in,
// modifying and loading. The tables hold every pair of places of every unit:
// each cell with each of its twenty peers, once as the place of the digit
// already there and once as the place it is entered in (keying in and
// loading go in reading order, so there the digit already there is the
// earlier of the two). The message names the row when the two share one,
// else the column, else the box.
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/positions.h"
#include "model/text.h"
#include "support/entry_sandbox.h"
#include "support/fixture.h"
#include "support/grid_text.h"

namespace qorv {
namespace {

struct Place {
  int16_t col = 0;
  int16_t row = 0;
  int Box() const { return (row - 1) / 3 * 3 + (col - 1) / 3; }
  int Index() const { return (row - 1) * 9 + (col - 1); }  // reading order
  std::string Name() const { return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row); }
};

struct Clash {
  Place there;     // where the digit already stands
  Place entered;   // where it is entered again
  int16_t digit = 0;
  int16_t status = 0;   // kStatusRowClash, kStatusColumnClash or kStatusBoxClash
  std::string message;
  std::string Name() const { return std::to_string(digit) + " in " + there.Name() + ", then in " + entered.Name(); }
};

// Every cell with every peer in its row, column or box; with
// `earlier_first`, only the pairs whose digit already there stands earlier
// in reading order. The digit goes round 1 to 9 over the table.
std::vector<Clash> ClashTable(bool earlier_first) {
  std::vector<Clash> table;
  for (int16_t er = 1; er <= 9; ++er) {
    for (int16_t ec = 1; ec <= 9; ++ec) {
      const Place entered{ec, er};
      for (int16_t tr = 1; tr <= 9; ++tr) {
        for (int16_t tc = 1; tc <= 9; ++tc) {
          const Place there{tc, tr};
          if (there.Index() == entered.Index()) continue;
          if (earlier_first && there.Index() > entered.Index()) continue;
          const char* unit = nullptr;
          int16_t status = 0;
          if (there.row == entered.row) {
            unit = "Row", status = kStatusRowClash;
          } else if (there.col == entered.col) {
            unit = "Column", status = kStatusColumnClash;
          } else if (there.Box() == entered.Box()) {
            unit = "Box", status = kStatusBoxClash;
          } else {
            continue;
          }
          const auto digit = static_cast<int16_t>(table.size() % 9 + 1);
          table.push_back({there, entered, digit, status,
                           " Digit " + std::to_string(digit) + " already appears in this " + unit + "."});
        }
      }
    }
  }
  return table;
}

// Another digit, which nothing in these grids holds twice.
int16_t OtherDigit(int16_t digit) { return static_cast<int16_t>(digit % 9 + 1); }

// The message on status row 39, from column 2, as the user reads it.
std::string StatusMessage() { return TrimTrailingSpaces(headless::RowText(39).substr(1)); }

// The colour of a cell's frame, read from the top bar the frame paints.
int FrameColour(const Place& p) {
  return headless::PixelAt(GridLeft + CellWidth * (p.col - 1) + CellWidth / 2, GridTop + CellHeight * (p.row - 1) + 4);
}

// What went wrong on a path, a line per check, counted by clashes.
class Findings {
 public:
  void Check(const Clash& c, bool ok, const std::string& what) {
    if (ok) return;
    if (c.Name() != last_wrong_) ++clashes_;
    last_wrong_ = c.Name();
    if (lines_.size() < 4000) lines_ += c.Name() + ": " + what + "\n";
  }
  std::string Report() const {
    return clashes_ == 0 ? "" : std::to_string(clashes_) + " clashes handled wrong:\n" + lines_;
  }

 private:
  std::string lines_;
  std::string last_wrong_;
  int clashes_ = 0;
};

// Runs a path; one that waits for more keys than a case gives (the
// responder gives up) is a finding, not a test that hangs.
template <typename Path>
void RunPath(Findings& findings, const Clash& c, Path path) {
  try {
    path();
  } catch (const headless::ScriptExhausted&) {
    findings.Check(c, false, "waits on for keys");
  }
}
constexpr int kMostWaits = 6;

class ClashTableTest : public HeadlessTest {
 protected:
  void SetUp() override { entry_test::StartProgramForEntry(); }
  entry_test::TempWorkingFolder folder_;
};

// Keying in: the refused digit is reported with the tone, the cell stays
// empty and is asked for again, and the digit keyed next goes into it.
TEST_F(ClashTableTest, KeyingInRefusesTheDigitAtEveryPlace) {
  Findings findings;
  for (const Clash& c : ClashTable(true)) {
    entry_test::StartProgramForEntry();
    std::string keys;
    for (int i = 0; i <= c.entered.Index(); ++i) {
      keys += i == c.there.Index() || i == c.entered.Index() ? static_cast<char>('0' + c.digit) : ' ';
    }
    headless::Type(keys);
    const int16_t next = OtherDigit(c.digit);
    std::vector<std::string> messages;
    int waits = 0;
    headless::SetResponder([&] {
      ++waits;
      if (waits == 1) {
        messages.push_back(StatusMessage());
        return std::string("\r");
      }
      if (waits > kMostWaits) return std::string();
      return std::string(waits == 2 ? std::to_string(next) : "F");
    });
    RunPath(findings, c, KeyInPuzzle);
    findings.Check(c, messages == std::vector<std::string>{c.message},
                   "shown " + (messages.empty() ? std::string("nothing") : "\"" + messages[0] + "\""));
    findings.Check(c, headless::ToneCount() == 1, "tones " + std::to_string(headless::ToneCount()));
    // After I9 the key-in ends without F.
    findings.Check(c, waits == (c.entered.Index() == 80 ? 2 : 3), "waits " + std::to_string(waits));
    findings.Check(c, StatusCode == 0, "status " + std::to_string(StatusCode));
    findings.Check(c, Grid(c.there.col, c.there.row, kValueLayer) == c.digit, "the first digit is gone");
    findings.Check(c, Grid(c.entered.col, c.entered.row, kValueLayer) == next,
                   "the cell holds " + std::to_string(Grid(c.entered.col, c.entered.row, kValueLayer)) +
                       " after the next digit was keyed");
    findings.Check(c, FilledCount == 2, "filled " + std::to_string(FilledCount));
  }
  EXPECT_EQ(findings.Report(), "");
}

// Modifying: the cursor is moved to the cell and the digit typed; the
// refused digit is reported with the tone and the cell keeps what it held.
TEST_F(ClashTableTest, ModifyingRefusesTheDigitAtEveryPlace) {
  Findings findings;
  for (const Clash& c : ClashTable(false)) {
    entry_test::StartProgramForEntry();
    const int16_t held = OtherDigit(c.digit);
    LastPuzzle.Write(c.there.col, c.there.row) = c.digit;
    LastPuzzle.Write(c.entered.col, c.entered.row) = held;
    LoadGridState(GridSource::LastPuzzle, 1);
    const std::string before = entry_test::LastPuzzleText();
    // The editor's cursor starts on E5.
    for (int16_t col = 5; col < c.entered.col; ++col) headless::PushKey(headless::kRight);
    for (int16_t col = 5; col > c.entered.col; --col) headless::PushKey(headless::kLeft);
    for (int16_t row = 5; row < c.entered.row; ++row) headless::PushKey(headless::kDown);
    for (int16_t row = 5; row > c.entered.row; --row) headless::PushKey(headless::kUp);
    headless::Type(std::to_string(c.digit));
    std::vector<std::string> messages;
    int waits = 0;
    headless::SetResponder([&] {
      if (++waits == 1) {
        messages.push_back(StatusMessage());
        return std::string("\r");
      }
      if (waits > kMostWaits) return std::string();
      // N: the save question of a digit taken although it clashes.
      return std::string(waits == 2 ? "F" : "N");
    });
    RunPath(findings, c, ModifyPuzzle);
    findings.Check(c, messages == std::vector<std::string>{c.message},
                   "shown " + (messages.empty() ? std::string("nothing") : "\"" + messages[0] + "\""));
    findings.Check(c, headless::ToneCount() == 1, "tones " + std::to_string(headless::ToneCount()));
    findings.Check(c, waits == 2, "waits " + std::to_string(waits));
    findings.Check(c, StatusCode == 0 && KeyPressed == "F",
                   "status " + std::to_string(StatusCode) + ", key " + KeyPressed);
    findings.Check(c, Grid(c.entered.col, c.entered.row, kValueLayer) == held,
                   "the cell holds " + std::to_string(Grid(c.entered.col, c.entered.row, kValueLayer)));
    findings.Check(c, Grid(c.there.col, c.there.row, kValueLayer) == c.digit, "the digit already there is gone");
    findings.Check(c, entry_test::LastPuzzleText() == before, "the last puzzle changed");
  }
  EXPECT_EQ(findings.Report(), "");
}

// Loading: the file holds the digit twice (and another digit after the
// second); the load stops there with the message, the digit drawn in its
// cell in a red frame, nothing after it read and nothing stored.
TEST_F(ClashTableTest, LoadingStopsAtTheDigitAtEveryPlace) {
  Findings findings;
  for (const Clash& c : ClashTable(true)) {
    entry_test::StartProgramForEntry();
    std::filesystem::create_directories("Sud_Data");
    std::string cells(81, ' ');
    cells[static_cast<std::size_t>(c.there.Index())] = static_cast<char>('0' + c.digit);
    cells[static_cast<std::size_t>(c.entered.Index())] = static_cast<char>('0' + c.digit);
    const int after = c.entered.Index() + 1;
    if (after < 81) cells[static_cast<std::size_t>(after)] = static_cast<char>('0' + OtherDigit(c.digit));
    std::string text;
    for (int i = 0; i < 81; ++i) {
      text += std::string(1, cells[static_cast<std::size_t>(i)]) + (i % 9 == 8 ? "\r\n" : ",");
    }
    entry_test::WriteBytes("Sud_Data/clash.sud", text);
    LastPuzzle.Write(1, 1) = 7;
    const std::string before = entry_test::LastPuzzleText();
    PuzzleFileName = "before.sud";
    headless::Type("clash\r");
    std::vector<std::string> messages;
    headless::SetResponder([&] {
      messages.push_back(StatusMessage());
      return std::string(messages.size() > kMostWaits ? "" : "\r");
    });
    RunPath(findings, c, LoadPuzzleFile);
    findings.Check(c, StatusCode == c.status, "status " + std::to_string(StatusCode));
    findings.Check(c, messages == std::vector<std::string>{c.message},
                   "shown " + (messages.empty() ? std::string("nothing") : "\"" + messages[0] + "\""));
    findings.Check(c, headless::ToneCount() == 1, "tones " + std::to_string(headless::ToneCount()));
    findings.Check(c, Grid(c.entered.col, c.entered.row, kValueLayer) == c.digit, "the digit is not in its cell");
    findings.Check(c, FrameColour(c.entered) == palette::kRed, "no red frame round the cell");
    findings.Check(c, after == 81 || Grid(after % 9 + 1, after / 9 + 1, kValueLayer) == 0, "read on after the clash");
    findings.Check(c, entry_test::LastPuzzleText() == before, "the last puzzle changed");
    findings.Check(c, PuzzleFileName == "before.sud", "named " + PuzzleFileName);
  }
  EXPECT_EQ(findings.Report(), "");
}

}  // namespace
}  // namespace qorv
