// Keys on the headless back end: the typed-line editor, and how a wait for a
// key that nobody supplies ends a test instead of hanging it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace qorv {
namespace {

class KeysTest : public HeadlessTest {};

struct TypedCase {
  const char* name;
  std::vector<std::string> keys;
  std::string result;
  std::string echo;   // row 5 from column 3 afterwards
};

// Each case starts from a cursor at row 5, column 3, queues its keys, and then checks the returned
// text, the five echoed cells, the cursor after Enter and an empty queue.
TEST_F(KeysTest, ReadTypedLineEditsEchoesAndFiltersKeys) {
  using namespace headless;
  const TypedCase cases[] = {
      {"plain", {"a", "B", "1", kEnter}, "aB1", "aB1  "},
      {"backspace edits the echo", {"a", "b", kBackspace, "c", kEnter}, "ac", "ac   "},
      {"backspace on nothing", {kBackspace, kBackspace, "x", kEnter}, "x", "x    "},
      {"comma refused", {"a", ",", "b", kEnter}, "ab", "ab   "},
      {"comma after a quote", {"\"", "a", ",", "b", kEnter}, "\"a,b", "\"a,b "},
      {"quote erased, comma refused again", {"\"", kBackspace, ",", "z", kEnter}, "z", "z    "},
      {"esc and two-byte keys ignored", {kEscape, kUp, "q", kDelete, kLeft, kEnter}, "q", "q    "},
      {"empty line", {kEnter}, "", "     "},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Start clears the queued keys and counts, so no key from an earlier case is still waiting.
    Start();
    MoveTextCursor(5, 3);
    for (const std::string& key : c.keys) PushKey(key);
    // Starting from "old" shows that ReadTypedLine replaces the target rather than appending to
    // it; the empty-line case must end with "".
    std::string target = "old";
    ReadTypedLine(target);
    EXPECT_EQ(target, c.result);
    // Erased characters must leave blanks in the echo: "a", "b", Backspace, "c" leaves "ac"
    // followed by three spaces.
    EXPECT_EQ(TextAt(5, 3, 5), c.echo);
    EXPECT_EQ(CursorRow(), 6);   // Enter ends the screen line
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(PendingKeys(), 0u);
  }
}

TEST_F(KeysTest, BackspaceFollowsAnEchoThatWrapped) {
  // Starting one column before the last leaves room for exactly "ab" on row 7.
  const int last = kScreenWidth / FontCellWidth();
  MoveTextCursor(7, static_cast<int16_t>(last - 1));
  headless::Type("ab");   // fills the row
  headless::Type("c");    // wraps to row 8
  // The first Backspace erases "c" at row 8, column 1, and the second erases "b" back on row 7's
  // last column, so "x" lands where "b" stood.
  headless::PushKey(headless::kBackspace);
  headless::PushKey(headless::kBackspace);
  headless::Type("x\r");
  std::string target;
  ReadTypedLine(target);
  EXPECT_EQ(target, "ax");
  EXPECT_EQ(headless::TextAt(7, last - 1, 2), "ax");
  EXPECT_EQ(headless::TextAt(8, 1, 1), " ");
}

// The queued "ab" is read and echoed, then the editor waits for a key that nobody supplies.
TEST_F(KeysTest, AWaitWithoutKeysThrowsScriptExhausted) {
  headless::Type("ab");
  PutText("Name? ");
  std::string target;
  try {
    ReadTypedLine(target);
    FAIL() << "no exception";
  } catch (const headless::ScriptExhausted& e) {
    // The exception text carries what the screen shows, here the prompt followed by the echo so
    // far.
    EXPECT_NE(std::string(e.what()).find("Name? ab"), std::string::npos) << e.what();
  }
}

TEST_F(KeysTest, TheResponderSuppliesKeysOnlyWhenTheProgramWaits) {
  std::vector<std::string> answers = {"x", "\r"};
  int asked = 0;
  // The responder hands out the answers in order, then "" once they run out; asked counts every
  // call.
  headless::SetResponder([&]() -> std::string {
    return asked < static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(asked++)] : "";
  });
  // Polling without pacing is not a wait: nothing is asked.
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(asked, 0);
  headless::Type("a");
  std::string target;
  ReadTypedLine(target);
  EXPECT_EQ(target, "ax");
  // "a" comes from the queue, and the two waits that follow are answered with "x" and then "\r".
  EXPECT_EQ(asked, 2);
  // An empty answer is no answer.
  EXPECT_THROW(ReadTypedLine(target), headless::ScriptExhausted);
}

TEST_F(KeysTest, TheResponderMayQueueKeysItselfBeforeItsAnswer) {
  int asked = 0;
  // On the first call the keys the responder queues are read before its own answer, giving "a",
  // "b", "c". On the second call it queues Enter and returns "", and the queued key still ends the
  // line without a throw.
  headless::SetResponder([&]() -> std::string {
    ++asked;
    if (asked == 1) {
      headless::Type("a");
      headless::TypeAhead("b");
      return "c";
    }
    if (asked == 2) {
      headless::Type("\r");   // queued only, no answer of its own
      return "";
    }
    return "";
  });
  std::string target;
  ReadTypedLine(target);
  EXPECT_EQ(target, "abc");
  EXPECT_EQ(asked, 2);
}

// What each flush leaves of a script that mixes keys typed ahead of a prompt
// with keys typed at it.
TEST_F(KeysTest, FlushDropsKeysTypedAheadAndKeepsKeysTypedAtAPrompt) {
  using namespace headless;
  // One scripted key, and whether it is queued ahead of the prompt or at it.
  struct Step {
    std::string key;
    bool ahead;
  };
  struct FlushCase {
    const char* name;
    std::vector<Step> script;
    std::vector<std::string> left_after_flush;
  };
  // A flush drops ahead keys only up to the first key typed at the prompt. That key and every key
  // after it stay queued, whichever kind they are.
  const FlushCase cases[] = {
      {"typed at the prompt", {{"a", false}, {"b", false}, {kDown, false}}, {"a", "b", kDown}},
      {"typed ahead", {{"a", true}, {kDown, true}}, {}},
      {"ahead, then at the prompt, then ahead of the next one",
       {{"a", true}, {"b", true}, {"c", false}, {"d", true}},
       {"c", "d"}},
      {"a key at the prompt shields the keys typed after it", {{"c", false}, {"d", true}}, {"c", "d"}},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // The flag picks between PushKeyAhead and PushKey for each key.
    for (const Step& step : c.script) step.ahead ? PushKeyAhead(step.key) : PushKey(step.key);
    FlushKeys();
    EXPECT_EQ(FlushCount(), 1);
    std::vector<std::string> left;
    // PollKey returns "" once the queue is empty, which ends the drain.
    for (std::string key = PollKey(); !key.empty(); key = PollKey()) left.push_back(key);
    EXPECT_EQ(left, c.left_after_flush);
  }
}

TEST_F(KeysTest, KeysTypedAheadAreReadInOrderWhenNothingFlushes) {
  headless::TypeAhead("ab");
  headless::Type("c");
  headless::TypeAhead("d\r");
  std::string target;
  ReadTypedLine(target);
  EXPECT_EQ(target, "abcd");
  // The next prompt's flush finds nothing left to drop.
  FlushKeys();
  // ReadTypedLine consumed every key, including Enter, so the flush has nothing to remove.
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(KeysTest, StartResetsKeysCountsAndTitle) {
  PlayAlertTone();
  PlayAlertTone();
  EXPECT_EQ(headless::ToneCount(), 2);
  SetWindowTitle("Sudoku Qorv");
  EXPECT_EQ(headless::WindowTitle(), "Sudoku Qorv");
  // The flush makes FlushCount nonzero, so that Start's reset of it can be seen.
  FlushKeys();
  headless::Type("zz");
  headless::TypeAhead("y");
  headless::Start();
  EXPECT_EQ(headless::PendingKeys(), 0u);
  EXPECT_EQ(headless::ToneCount(), 0);
  EXPECT_EQ(headless::FlushCount(), 0);
  EXPECT_EQ(headless::WindowTitle(), "");
}

// EndProgram must leave by throwing ProgramEnded with exit code 0; returning normally reaches the
// FAIL after the catch.
TEST_F(KeysTest, EndProgramThrowsProgramEnded) {
  try {
    EndProgram();
  } catch (const headless::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 0);
    return;
  }
  FAIL();
}

}  // namespace
}  // namespace qorv
