// The usage report as text for a person, and the two text helpers it writes with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"

namespace pendrel::Reports {

// The usage report document as lines joined by "\n", without a final line
// feed: the period, the subscriptions, the OpenRouter account, each
// provider's usage, then one block per project (each after an empty line)
// and the "Total" block. Never fails: missing or mistyped values read as
// empty text, zero or nothing.
std::string render(const JSON& document);

// The text with each run of White_Space scalars (tabs, line and paragraph
// separators, no-break spaces ...) made one blank, and none at either end.
std::string clean(std::string_view text);

// The decimal digits with "," between groups of three from the right and a
// leading "-" when negative: 1234567 gives 1,234,567, -1234 gives -1,234.
std::string grouped(std::int64_t number);

}  // namespace pendrel::Reports
