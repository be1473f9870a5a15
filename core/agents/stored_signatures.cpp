// StoredSignatures: texts in blocks, rows by number, and an index of row numbers by hash.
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
  const std::size_t hash = std::hash<std::string_view>()(key);
  if (rowOf(key, hash)) return;
  if (rows_.size() >= UINT32_MAX) throw std::length_error("too many stored signatures");
  const std::string_view keptKey = keep(key);
  rows_.push_back({keptKey, keep(signature)});
  slots_.insert(hash, static_cast<std::uint32_t>(rows_.size() - 1));
}

std::optional<std::string_view> StoredSignatures::find(std::string_view key) const {
  const auto row = rowOf(key, std::hash<std::string_view>()(key));
  if (!row) return std::nullopt;
  return rows_[*row].signature;
}

std::optional<std::uint32_t> StoredSignatures::rowOf(std::string_view key, std::size_t hash) const {
  return slots_.find(hash, [&](std::uint32_t row) { return rows_[row].key == key; });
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

}  // namespace pendrel::Sync
