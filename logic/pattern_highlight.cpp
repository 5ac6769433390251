// Frames and captions of the trio and line-pattern steps.
#include <string>

#include "logic/logic.h"
#include "logic/method_steps.h"
#include "model/state.h"
#include "model/text.h"
#include "screen/screen.h"

namespace qorv {
namespace {

// Turns a skyscraper direction letter into its caption word; any other letter gives an empty word,
// so the caption then starts with a space.
std::string DirectionWord(char letter) {
  switch (letter) {
    case 'U':
      return "Up";
    case 'D':
      return "Down";
    case 'L':
      return "Left";
    case 'R':
      return "Right";
    default:
      return "";
  }
}

}  // namespace

void HighlightPattern(HighlightMode mode, char pattern_kind) {
  // The cells are read from BoxWork as the method left it.
  SettleWorkTables();
  const Frame code = mode == HighlightMode::Frame ? Frame::Blue : Frame::EraseInVariable;
  // BoxWork(0, 0, item) gives the column and BoxWork(0, 1, item) the row of pattern cell item.
  auto frame_cell = [code](int item) { DrawFrame(BoxWork(0, 0, item), BoxWork(0, 1, item), code); };
  for (int item = 4; item <= 6; ++item) frame_cell(item);
  // Items 4 to 6 are framed for every pattern; trios stop there, X-Wing and Skyscraper add item 7,
  // and Swordfish adds items 7 to 9.
  if (pattern_kind != 'T') {
    if (IterateLevel == Method::XWing || IterateLevel == Method::Skyscraper) frame_cell(7);
    if (IterateLevel == Method::Swordfish) {
      for (int item = 7; item <= 9; ++item) frame_cell(item);
    }
  }
  if (mode != HighlightMode::Frame) return;

  std::string numbers;
  if (pattern_kind == 'T') {
    numbers = logic::Number(BoxWork(0, 0, 1)) + "," + logic::Number(BoxWork(0, 0, 2)) + "," +
              logic::Number(BoxWork(0, 0, 3));
  } else {
    // Line patterns caption the digit held in BoxWork item 12, trimmed, followed by ",Row" or
    // ",Col.".
    numbers = TrimLeadingSpaces(FormatInteger(BoxWork(0, 0, 12))) + (pattern_kind == 'R' ? ",Row" : ",Col.");
  }
  // For "5,Row" the first two characters "5," go to digit_and_comma and "Row" goes to line_word.
  std::string line_word = numbers.size() > 2 ? numbers.substr(2) : "";
  if (line_word == "Col.") line_word = "Column";
  const std::string digit_and_comma = numbers.substr(0, 2);

  switch (IterateLevel) {
    case Method::ExposedTrio:
      StepMessage = "Exposed Trio - " + numbers + ", in " + UnitName;
      break;
    case Method::HiddenTrio:
      StepMessage = "Hidden Trio - " + numbers + ", in " + UnitName;
      break;
    case Method::XWing:
      StepMessage = "X-Wing - digit " + digit_and_comma + " by " + line_word;
      break;
    case Method::Skyscraper: {
      // The first letter of SkyscraperDirection serves row patterns and the second serves columns;
      // a missing letter becomes a space, which DirectionWord turns into an empty word.
      const std::size_t letter = pattern_kind == 'R' ? 0 : 1;
      const char direction = SkyscraperDirection.size() > letter ? SkyscraperDirection[letter] : ' ';
      StepMessage = DirectionWord(direction) + " Skyscraper - digit " + digit_and_comma + " by " + line_word;
      break;
    }
    case Method::Swordfish:
      StepMessage = "Swordfish - digit " + digit_and_comma + " by " + line_word;
      break;
    default:
      break;
  }
}

}  // namespace qorv
