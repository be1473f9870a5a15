// JSONFilter: parsing only the members a reader uses, checking the rest as the whole parse would.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// The members of an object worth building, each with the filter of its value
// (nullptr: the value whole). It applies to every element of an array alike.
struct JSONFilter {
  using Member = std::pair<std::string_view, const JSONFilter*>;

  JSONFilter(std::vector<Member> named, bool texts = false);

  const std::vector<Member> members;
  // A string here (the value itself, or an element of an array here) is built
  // empty: only its kind counts, and a long text costs no copy.
  bool emptyTexts = false;

  // The named member, or nullptr.
  const Member* find(std::string_view key) const;

 private:
  static constexpr std::uint8_t noMember = 0;
  static constexpr std::uint8_t shared = 0xFF;
  // Per hash of a key's length and first byte: the one member with that hash
  // (its index + 1), noMember, or shared when several have it.
  std::array<std::uint8_t, 64> slots_{};
};

// The value as a tape parsed through the filter reads it (see JSONView::json).
JSON filtered(const JSON& value, const JSONFilter& filter);

}  // namespace pendrel
