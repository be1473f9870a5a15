// hashFields: one hash of several fields, for the compound keys of grouping maps.
#pragma once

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

}  // namespace pendrel::Billing
