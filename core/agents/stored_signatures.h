// StoredSignatures: the signatures the sources table held when an import began, for look-ups by key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/engine/base/hash_slots.h"

namespace pendrel::Sync {

// Sources key -> signature. A no-change import looks up every listed file
// here: the texts are kept in a few large blocks and the index holds row
// numbers, so loading ten thousand rows costs a few allocations, not three
// per row. The first signature added for a key stays.
class StoredSignatures {
 public:
  void add(std::string_view key, std::string_view signature);
  std::optional<std::string_view> find(std::string_view key) const;
  std::size_t size() const { return rows_.size(); }

 private:
  struct Row {
    std::string_view key;
    std::string_view signature;
  };

  std::string_view keep(std::string_view text);
  std::optional<std::uint32_t> rowOf(std::string_view key, std::size_t hash) const;

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
  std::vector<Row> rows_;
  HashSlots slots_;
};

}  // namespace pendrel::Sync
