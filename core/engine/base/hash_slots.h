// HashSlots: positions of items kept elsewhere, found by their hash with open addressing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pendrel {

// For look-ups on a hot path, where a map of nodes costs an allocation per
// item and a chain of pointers per look-up. The items stay in the caller's
// array; a slot holds an item's full hash and position, so most other items
// are told apart without reading them. At most half the slots are used.
class HashSlots {
 public:
  // The position of the item of this hash for which `matches(position)`
  // holds, or nothing.
  template <class Matches>
  std::optional<std::uint32_t> find(std::size_t hash, const Matches& matches) const {
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.position == 0) return std::nullopt;
      if (slot.hash == hash && matches(slot.position - 1)) return slot.position - 1;
    }
  }
  // Adds an item the slots do not hold yet.
  void insert(std::size_t hash, std::uint32_t position);
  // Room for this many items without growing, for a count known ahead:
  // growing step by step allocates twice the final slots, all of it fresh.
  void reserve(std::size_t items);

 private:
  struct Slot {
    std::size_t hash = 0;
    // One past the item's position; 0 for an empty slot.
    std::uint32_t position = 0;
  };
  void place(Slot slot);
  void resize(std::size_t slots);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace pendrel
