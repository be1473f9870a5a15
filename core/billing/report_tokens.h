// Token arrays: the four token counts in a fixed order, and their JSON form.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel::Reports {

// "input", "cached", "cache_write", "output": the order of every token array.
inline constexpr std::array<std::string_view, 4> tokenFields{"input", "cached", "cache_write", "output"};

// An object pairing tokenFields with the counts, in that order; pairs stop at
// the shorter of the two lists.
JSON tokensJSON(std::span<const std::int64_t> tokens);

}  // namespace pendrel::Reports
