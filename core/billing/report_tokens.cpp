// Token arrays: the four token counts in a fixed order, and their JSON form.
#include "core/billing/report_tokens.h"

#include <algorithm>
#include <string>

namespace pendrel::Reports {

// The fields are distinct, so each pair is appended without a look-up.
JSON tokensJSON(std::span<const std::int64_t> tokens) {
  const std::size_t count = std::min(tokens.size(), tokenFields.size());
  JSON::Object pairs;
  pairs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) pairs.emplace_back(std::string(tokenFields[i]), tokens[i]);
  return JSON(std::move(pairs));
}

}  // namespace pendrel::Reports
