// StoredSignatures: texts in blocks, rows by number, and a linear-probing index of row numbers.
#include "core/agents/stored_signatures.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace pendrel::Sync {
namespace {

constexpr std::size_t blockSize = std::size_t{256} << 10;

}  // namespace

void StoredSignatures::add(std::string_view key, std::string_view signature) {
  if ((rows_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t slot = slotOf(key, std::hash<std::string_view>()(key));
  if (slots_[slot] != none) return;
  if (rows_.size() >= none) throw std::length_error("too many stored signatures");
  const std::string_view keptKey = keep(key);
  rows_.push_back({keptKey, keep(signature)});
  slots_[slot] = static_cast<std::uint32_t>(rows_.size() - 1);
}

std::optional<std::string_view> StoredSignatures::find(std::string_view key) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint32_t row = slots_[slotOf(key, std::hash<std::string_view>()(key))];
  if (row == none) return std::nullopt;
  return rows_[row].signature;
}

std::string_view StoredSignatures::keep(std::string_view text) {
  if (text.size() > room_) {
    // A text longer than a block gets a block of its own.
    const std::size_t size = std::max(blockSize, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    room_ = size;
  }
  if (!text.empty()) std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  room_ -= text.size();
  return kept;
}

std::size_t StoredSignatures::slotOf(std::string_view key, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == none || rows_[slots_[slot]].key == key) return slot;
  }
}

void StoredSignatures::grow() {
  slots_.assign(std::max<std::size_t>(slots_.size() * 2, 1024), none);
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::string_view key = rows_[row].key;
    slots_[slotOf(key, std::hash<std::string_view>()(key))] = static_cast<std::uint32_t>(row);
  }
}

}  // namespace pendrel::Sync
