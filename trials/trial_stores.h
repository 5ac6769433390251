// The four trial stores of position keys as one table, each with an index of
// the keys it holds so that a new key is looked up without reading the store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/levels.h"

namespace qorv {

// The stores are numbered 1 to 4. Each trial level replays the store the
// level before it filled and fills the next; the last one keeps nothing.
inline constexpr int16_t kFirstTrialStore = 1;
inline constexpr int16_t kLastTrialStore = 4;
inline constexpr int16_t kNoTrialStore = 0;

struct TrialLevelStores {
  Level level;
  int16_t replays;
  int16_t fills;
};
inline constexpr std::array<TrialLevelStores, 5> kTrialLevelStores{{
    {Level::Ten, kNoTrialStore, 1},
    {Level::Eleven, 1, 2},
    {Level::Twelve, 2, 3},
    {Level::Thirteen, 3, 4},
    {Level::Fourteen, 4, kNoTrialStore},
}};

constexpr TrialLevelStores StoresOfLevel(Level level) {
  for (const TrialLevelStores& stores : kTrialLevelStores) {
    if (stores.level == level) return stores;
  }
  return {level, kNoTrialStore, kNoTrialStore};
}
constexpr int16_t StoreFilledAtLevel(Level level) { return StoresOfLevel(level).fills; }
constexpr int16_t StoreReplayedAtLevel(Level level) { return StoresOfLevel(level).replays; }

// Store 1..4 (a number outside that range is store 4): its entries
// 1..capacity and the count of those in use, kept in the shared data.
struct TrialStore {
  int16_t& count;
  int16_t capacity;
  const std::string& (*entry)(int16_t index);
  std::string& (*write_entry)(int16_t index);
  void (*erase_entries)();
};
const TrialStore& TrialStoreNumber(int16_t store);

// A key with its hash, worked out once for all the stores it is looked up in.
struct HashedKey {
  std::string_view text;
  std::size_t hash;
};
HashedKey HashKey(std::string_view key);

// Whether entries 1..count of the store hold the key. The index only points
// at entries; every entry it points at is compared with the key as text.
// Entries are written through AddToTrialStore only; a changed count (a new
// search, an erase) rebuilds the index from the entries.
bool TrialStoreHolds(int16_t store, const HashedKey& key);

// Makes the key entry count + 1 of the store; the caller has checked the room.
void AddToTrialStore(int16_t store, const HashedKey& key);

// Every entry back to "" and the count to 0.
void EraseTrialStore(int16_t store);

}  // namespace qorv
