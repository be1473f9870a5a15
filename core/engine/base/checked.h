// Checked: sums of stored counts, times and amounts that fail instead of wrapping.
#pragma once

#include <cstdint>

#include "core/engine/base/error.h"

namespace pendrel::Checked {

// The message of a sum past the 64-bit range.
inline constexpr const char* tooLarge =
    "A total is too large to add up: the ledger holds a damaged value (a time, amount or token count out of range).";

// a + b. Real data stays far inside the range; a damaged or hand-edited
// ledger need not, and a wrapped total would be printed as if it were true.
// Throws EngineError (invalid) past the 64-bit range.
inline std::int64_t add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw EngineError::invalid(tooLarge);
  return sum;
}

}  // namespace pendrel::Checked
