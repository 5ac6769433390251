// The trial stores and their key indexes. A store holds up to 3000 keys and
// every try of the trials looks its key up in two stores, so the lookup goes
// through a hash index instead of comparing the key with every entry.
#include "trials/trial_stores.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <type_traits>
#include <vector>

#include "model/state.h"

namespace qorv {
namespace {

template <auto& Store>
const std::string& EntryOf(int16_t index) {
  return Store(index);
}
template <auto& Store>
std::string& EntryToWrite(int16_t index) {
  return Store.Write(index);
}

// Every entry emptied where it is: the next search writes keys of the same
// length into them without asking for memory again.
template <auto& Store>
void EraseEntries() {
  constexpr auto kLast = static_cast<int16_t>(std::remove_reference_t<decltype(Store)>::kSize - 1);
  for (int16_t index = 0; index <= kLast; ++index) Store.Write(index).clear();
}

const std::array<TrialStore, 4> kTrialStores{{
    {TrialStore1Count, 500, EntryOf<TrialStore1>, EntryToWrite<TrialStore1>, EraseEntries<TrialStore1>},
    {TrialStore2Count, 3000, EntryOf<TrialStore2>, EntryToWrite<TrialStore2>, EraseEntries<TrialStore2>},
    {TrialStore3Count, 2000, EntryOf<TrialStore3>, EntryToWrite<TrialStore3>, EraseEntries<TrialStore3>},
    {TrialStore4Count, 1000, EntryOf<TrialStore4>, EntryToWrite<TrialStore4>, EraseEntries<TrialStore4>},
}};

std::size_t Position(int16_t store) { return store >= 1 && store <= 3 ? static_cast<std::size_t>(store - 1) : 3; }

// Open addressing over a power of two at least twice the store's room: a slot
// holds an entry number (0: free) and the hash of that entry's key.
class KeyIndex {
 public:
  bool Holds(const TrialStore& store, const HashedKey& key) {
    if (!Follow(store)) {
      // A count the index cannot cover is read entry by entry.
      for (int16_t index = 1; index <= store.count; ++index) {
        if (store.entry(index) == key.text) return true;
      }
      return false;
    }
    for (std::size_t slot = key.hash & mask_; entries_[slot] != 0; slot = (slot + 1) & mask_) {
      if (hashes_[slot] == key.hash && store.entry(entries_[slot]) == key.text) return true;
    }
    return false;
  }

  void Add(const TrialStore& store, const HashedKey& key) {
    const bool indexed = Follow(store);
    ++store.count;
    store.write_entry(store.count) = key.text;
    if (indexed && store.count <= store.capacity) {
      Insert(store.count, key.hash);
      indexed_ = store.count;
    }
  }

 private:
  // Brings the index up to entries 1..count; false when the count is outside
  // the store's room.
  bool Follow(const TrialStore& store) {
    if (store.count < 0 || store.count > store.capacity) return false;
    if (entries_.empty()) {
      const std::size_t size = std::bit_ceil(2 * static_cast<std::size_t>(store.capacity));
      entries_.assign(size, 0);
      hashes_.assign(size, 0);
      mask_ = size - 1;
      indexed_ = 0;
    }
    if (indexed_ == store.count) return true;
    std::fill(entries_.begin(), entries_.end(), int16_t{0});
    for (int16_t index = 1; index <= store.count; ++index) Insert(index, HashKey(store.entry(index)).hash);
    indexed_ = store.count;
    return true;
  }

  void Insert(int16_t index, std::size_t hash) {
    std::size_t slot = hash & mask_;
    while (entries_[slot] != 0) slot = (slot + 1) & mask_;
    entries_[slot] = index;
    hashes_[slot] = hash;
  }

  std::vector<int16_t> entries_;
  std::vector<std::size_t> hashes_;
  std::size_t mask_ = 0;
  int16_t indexed_ = 0;   // entries 1..indexed_ are in the index
};

std::array<KeyIndex, 4> indexes;

}  // namespace

const TrialStore& TrialStoreNumber(int16_t store) { return kTrialStores[Position(store)]; }

HashedKey HashKey(std::string_view key) { return {key, std::hash<std::string_view>{}(key)}; }

bool TrialStoreHolds(int16_t store, const HashedKey& key) {
  return indexes[Position(store)].Holds(TrialStoreNumber(store), key);
}

void AddToTrialStore(int16_t store, const HashedKey& key) {
  indexes[Position(store)].Add(TrialStoreNumber(store), key);
}

void EraseTrialStore(int16_t store) {
  const TrialStore& entries = TrialStoreNumber(store);
  entries.erase_entries();
  entries.count = 0;
}

}  // namespace qorv
