// What the solving methods worked out from some content (a unit's cells, a
// digit's places on nine lines), kept by that content: the trials come back
// to the same few thousand contents over and over, so a method looks here
// before it works anything out again. A memo of fixed size, one entry a
// slot: a newer content takes the slot of an older one of the same hash.
// The memos live in the solve's memory (logic/solve_memory.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qorv::logic {

// The hash of a content, a word at a time: start with a seed and fold in
// each word.
constexpr uint64_t HashStep(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x9E3779B97F4A7C15u; }

// Key: the content, with a defaulted == (one written out would leave out a
// field added later, and a memo would then give one content's facts for
// another). Value: what was worked out from it. 2^kBits slots.
template <typename Key, typename Value, int kBits>
class ContentMemo {
 public:
  // What was kept for `key` (whose hash is `hash`), or nullptr.
  const Value* Find(const Key& key, uint64_t hash) const {
    const Entry& entry = entries_[SlotOf(hash)];
    return entry.kept_in == Era() && entry.key == key ? &entry.value : nullptr;
  }
  // Keeps `value` for `key`, in place of what its slot held.
  void Keep(const Key& key, uint64_t hash, const Value& value) { entries_[SlotOf(hash)] = {Era(), key, value}; }

  // Forgets every entry. The entries are not visited: an entry counts only
  // in the era it was kept in, and a new era begins here (once the eras run
  // out, after 65534 clears, every entry is emptied and they start again).
  void Clear() {
    if (++clears_ < kLastEra) return;
    entries_.fill(Entry{});
    clears_ = 0;
  }

 private:
  struct Entry {
    uint16_t kept_in = 0;   // the era it was kept in; 0 never kept
    Key key{};
    Value value{};
  };
  // Eras 1 to kLastEra: a memo starts all zero, with no entry kept.
  static constexpr uint16_t kLastEra = 0xFFFF;
  uint16_t Era() const { return static_cast<uint16_t>(clears_ + 1); }
  static constexpr std::size_t SlotOf(uint64_t hash) { return static_cast<std::size_t>(hash >> (64 - kBits)); }

  std::array<Entry, std::size_t{1} << kBits> entries_{};
  uint16_t clears_ = 0;
};

}  // namespace qorv::logic
