// hashFields: one hash of several fields, for the compound keys of grouping maps; and keys of shared texts by identity.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace pendrel::Billing {

// Combines the standard hashes of the fields in order; optional texts hash too.
template <typename... Fields>
std::size_t hashFields(const Fields&... fields) {
  std::size_t seed = 0;
  ((seed = seed * 1000003 ^ std::hash<Fields>()(fields)), ...);
  return seed;
}

// The shared texts of some of an entry's fields, by identity: entries of one
// read share their texts, so a grouping map can find each distinct
// combination by content once and the rest of its entries by these.
template <std::size_t N>
using TextIdentities = std::array<const void*, N>;

struct TextIdentitiesHash {
  template <std::size_t N>
  std::size_t operator()(const TextIdentities<N>& texts) const {
    std::size_t seed = 0;
    for (const void* text : texts) seed = seed * 1000003 ^ std::hash<const void*>()(text);
    return seed;
  }
};

}  // namespace pendrel::Billing
