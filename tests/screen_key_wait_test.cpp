// The one key wait: what it makes of a polled key, that it drops the keys
// its caller does not take and goes on waiting, and that it takes keys typed
// ahead in their order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/headless.h"
#include "screen/key_wait.h"
#include "support/fixture.h"

namespace qorv {
namespace {

class KeyWaitTest : public HeadlessTest {};

struct PolledCase {
  const char* name;
  std::string polled;
  std::string upper_cased;
  std::optional<char> character;
  std::optional<char> scan;
};

TEST(PolledKeyTest, OneCharacterOrAScanCode) {
  const PolledCase cases[] = {
      {"nothing waiting", "", "", std::nullopt, std::nullopt},
      {"a lower-case letter", "q", "Q", 'Q', std::nullopt},
      {"a digit", "7", "7", '7', std::nullopt},
      {"Esc", headless::kEscape, headless::kEscape, '\x1b', std::nullopt},
      {"an arrow", headless::kUp, headless::kUp, std::nullopt, kScanUp},
      {"Delete", headless::kDelete, headless::kDelete, std::nullopt, kScanDelete},
  };
  for (const PolledCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PolledKey key(c.polled);
    EXPECT_EQ(key.None(), c.polled.empty());
    EXPECT_EQ(key.UpperCased(), c.upper_cased);
    EXPECT_EQ(key.Character(), c.character);
    EXPECT_EQ(key.Scan(), c.scan);
  }
}

struct WaitCase {
  const char* name;
  std::string offered;            // "" : any key
  std::vector<std::string> keys;  // typed, in order
  std::string taken;
  std::size_t left;               // keys still queued afterwards
};

TEST_F(KeyWaitTest, TakesTheFirstOfferedKeyAndDropsTheOnesBefore) {
  using namespace headless;
  const WaitCase cases[] = {
      {"offered, either case", "YN", {"x", kUp, "n", "y"}, "N", 1},
      {"a two-byte key is never offered", "HK", {kUp, kLeft, "k"}, "K", 0},
      {"any key: an arrow keeps both bytes", "", {kDown, "a"}, kDown, 1},
      {"any key: a letter upper-cased", "", {"b"}, "B", 0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    for (const std::string& key : c.keys) PushKey(key);
    if (c.offered.empty()) {
      WaitForAnyKey();
    } else {
      WaitForOfferedKey(c.offered);
    }
    EXPECT_EQ(KeyPressed, c.taken);
    EXPECT_EQ(PendingKeys(), c.left);
  }
}

// With nothing typed the routine waits: the headless back end, asked for a
// key nobody supplies, ends the test there instead of letting it return.
TEST_F(KeyWaitTest, WaitsWhileNoKeyIsTaken) {
  headless::Type("zz");
  EXPECT_THROW(WaitForOfferedKey("Y"), headless::ScriptExhausted);
  EXPECT_EQ(headless::PendingKeys(), 0u) << "the keys not offered were dropped";
}

TEST_F(KeyWaitTest, TheCallerSaysWhatAKeyStandsFor) {
  headless::PushKey(headless::kRight);
  headless::PushKey("r");
  const std::vector<std::string> taken = [] {
    std::vector<std::string> keys;
    for (int i = 0; i < 2; ++i) {
      WaitForKey([](const PolledKey& key) -> std::optional<std::string> {
        if (key.Scan() == kScanRight) return "right arrow";
        if (key.Character()) return std::string("typed ") + *key.Character();
        return std::nullopt;
      });
      keys.push_back(KeyPressed);
    }
    return keys;
  }();
  EXPECT_EQ(taken, (std::vector<std::string>{"right arrow", "typed R"}));
}

}  // namespace
}  // namespace qorv
