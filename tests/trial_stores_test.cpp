// The trial stores as one table and the index beside each store: a key is
// held exactly when one of the entries in use is that text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state.h"
#include "support/fixture.h"
#include "trials/trial_stores.h"

namespace qorv {
namespace {

class TrialStores : public HeadlessTest {
 protected:
  static bool Holds(int16_t store, const std::string& key) { return TrialStoreHolds(store, HashKey(key)); }
  static void Add(int16_t store, const std::string& key) { AddToTrialStore(store, HashKey(key)); }

  // Distinct keys that differ in a few cells only, as positions a try apart
  // do: n in base 9 as the second candidate of the first four cells.
  static std::string KeyNumber(int n) {
    std::string key;
    for (int cell = 0; cell < 81; ++cell) {
      key += static_cast<char>('1' + cell % 9);
      if (cell < 4) {
        key += static_cast<char>('1' + n % 9);
        n /= 9;
      }
      key += ',';
    }
    return key;
  }
};

TEST_F(TrialStores, TheTableNamesEachStoreItsCountAndRoom) {
  struct Case {
    int16_t store;
    int16_t* count;
    int16_t capacity;
    const std::string* first;
  };
  const Case cases[] = {{1, &TrialStore1Count, 500, &TrialStore1(1)},
                        {2, &TrialStore2Count, 3000, &TrialStore2(1)},
                        {3, &TrialStore3Count, 2000, &TrialStore3(1)},
                        {4, &TrialStore4Count, 1000, &TrialStore4(1)},
                        {0, &TrialStore4Count, 1000, &TrialStore4(1)},
                        {5, &TrialStore4Count, 1000, &TrialStore4(1)}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.store);
    const TrialStore& store = TrialStoreNumber(test.store);
    EXPECT_EQ(&store.count, test.count);
    EXPECT_EQ(store.capacity, test.capacity);
    EXPECT_EQ(&store.entry(1), test.first);
    EXPECT_EQ(&store.write_entry(1), test.first);
  }
}

// A full store of near-identical keys: every key added is held in its own
// store only, a key never added is not held, and the entries are in order.
TEST_F(TrialStores, EveryKeyAddedIsFoundAndNoOther) {
  const TrialStore& store = TrialStoreNumber(2);
  for (int n = 0; n < store.capacity; ++n) {
    ASSERT_FALSE(Holds(2, KeyNumber(n))) << n;
    Add(2, KeyNumber(n));
  }
  ASSERT_EQ(store.count, store.capacity);
  for (int n = 0; n < store.capacity; ++n) {
    ASSERT_TRUE(Holds(2, KeyNumber(n))) << n;
    ASSERT_FALSE(Holds(3, KeyNumber(n))) << n;
  }
  EXPECT_EQ(TrialStore2(1), KeyNumber(0));
  EXPECT_EQ(TrialStore2(3000), KeyNumber(2999));
  EXPECT_FALSE(Holds(2, KeyNumber(3000)));
  EXPECT_FALSE(Holds(2, ""));
}

// The index follows the count the trials keep: set back to 0 at the start of
// a search, erased with its entries after a level, or set by hand.
TEST_F(TrialStores, AChangedCountIsFollowed) {
  for (int n = 0; n < 10; ++n) Add(1, KeyNumber(n));
  TrialStore1Count = 0;
  EXPECT_FALSE(Holds(1, KeyNumber(3)));
  Add(1, KeyNumber(20));
  EXPECT_TRUE(Holds(1, KeyNumber(20)));
  EXPECT_EQ(TrialStore1(1), KeyNumber(20));

  TrialStore1Count = 10;   // entries 2..10 are still the old keys
  EXPECT_TRUE(Holds(1, KeyNumber(5)));
  EXPECT_FALSE(Holds(1, KeyNumber(0)));

  EraseTrialStore(1);
  EXPECT_EQ(TrialStore1Count, 0);
  EXPECT_EQ(TrialStore1(2), "");
  EXPECT_FALSE(Holds(1, KeyNumber(5)));
}

// What the index points at is compared as text: an entry changed behind its
// back (here the start-of-puzzle erase of all stores) is not held any more.
TEST_F(TrialStores, EveryHitIsConfirmedAgainstTheEntry) {
  Add(4, KeyNumber(1));
  Add(4, KeyNumber(2));
  TrialStore4.Erase();
  EXPECT_FALSE(Holds(4, KeyNumber(1)));
  EXPECT_FALSE(Holds(4, KeyNumber(2)));
}

// A count set by hand is followed with the entries it covers; one outside
// the store's room covers none.
TEST_F(TrialStores, ACountSetByHandCoversTheEntriesUpToIt) {
  TrialStore3.Write(7) = KeyNumber(7);
  TrialStore3Count = -1;
  EXPECT_FALSE(Holds(3, KeyNumber(7)));
  TrialStore3Count = 6;
  EXPECT_FALSE(Holds(3, KeyNumber(7)));
  TrialStore3Count = 7;
  EXPECT_TRUE(Holds(3, KeyNumber(7)));
}

}  // namespace
}  // namespace qorv
