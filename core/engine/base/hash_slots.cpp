// HashSlots: insertion and growth.
#include "core/engine/base/hash_slots.h"

namespace pendrel {

void HashSlots::insert(std::size_t hash, std::uint32_t position) {
  if ((used_ + 1) * 2 > slots_.size()) resize(slots_.empty() ? 64 : slots_.size() * 2);
  place({hash, position + 1});
  ++used_;
}

void HashSlots::reserve(std::size_t items) {
  std::size_t slots = 64;
  while (slots < items * 2) slots *= 2;
  if (slots > slots_.size()) resize(slots);
}

void HashSlots::resize(std::size_t slots) {
  std::vector<Slot> old(slots);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.position != 0) place(slot);
  }
}

void HashSlots::place(Slot slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = slot.hash & mask;
  while (slots_[at].position != 0) at = (at + 1) & mask;
  slots_[at] = slot;
}

}  // namespace pendrel
