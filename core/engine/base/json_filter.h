// JSONFilter: parsing only the members a reader uses, checking the rest as the whole parse would.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// Whether the `size` bytes at a and at b are the same. Keys are short: they
// are compared a word at a time in place, the last word overlapping the one
// before, with no call to memcmp; a size known where this is inlined leaves
// only the comparisons.
__attribute__((always_inline)) inline bool sameKeyBytes(const char* a, const char* b, std::size_t size) {
  const auto same = [a, b]<typename Word>(Word, std::size_t at) {
    Word left;
    Word right;
    std::memcpy(&left, a + at, sizeof left);
    std::memcpy(&right, b + at, sizeof right);
    return left == right;
  };
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      if (!same(std::uint64_t{}, at)) return false;
    }
    return same(std::uint64_t{}, size - 8);
  }
  if (size >= 4) return same(std::uint32_t{}, 0) && same(std::uint32_t{}, size - 4);
  for (std::size_t at = 0; at < size; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

// The members of an object worth building, each with the filter of its value
// (nullptr: the value whole). It applies to every element of an array alike.
struct JSONFilter {
  using Member = std::pair<std::string_view, const JSONFilter*>;

  JSONFilter(std::vector<Member> named, bool texts = false);

  const std::vector<Member> members;
  // A string here (the value itself, or an element of an array here) is built
  // empty: only its kind counts, and a long text costs no copy.
  bool emptyTexts = false;

  // The named member, or nullptr. Every key of a record is looked up here,
  // so it is inlined into the parser: most are settled by their slot alone,
  // and only keys whose slot several members share are searched.
  const Member* find(std::string_view key) const {
    const std::uint8_t slot = slots_[slotOf(key)];
    if (slot == noMember) return nullptr;
    if (slot != shared) {
      const Member& member = members[slot - 1];
      return sameKey(member.first, key) ? &member : nullptr;
    }
    for (const Member& member : members) {
      if (sameKey(member.first, key)) return &member;
    }
    return nullptr;
  }

 private:
  // Keys are told apart by their length and first byte before their bytes are compared.
  static std::size_t slotOf(std::string_view key) {
    const std::size_t first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    return (key.size() * 7 + first) & 63;
  }
  static bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameKeyBytes(a.data(), b.data(), a.size());
  }

  static constexpr std::uint8_t noMember = 0;
  static constexpr std::uint8_t shared = 0xFF;
  // Per hash of a key's length and first byte: the one member with that hash
  // (its index + 1), noMember, or shared when several have it.
  std::array<std::uint8_t, 64> slots_{};
};

// The value as a tape parsed through the filter reads it (see JSONView::json).
JSON filtered(const JSON& value, const JSONFilter& filter);

}  // namespace pendrel
