// Token arrays: the four token counts in a fixed order, and their JSON form.
#include "core/billing/report_tokens.h"

#include <algorithm>
#include <string>

namespace pendrel::Reports {

JSON tokensJSON(std::span<const std::int64_t> tokens) {
  JSON object = JSON::object();
  const std::size_t count = std::min(tokens.size(), tokenFields.size());
  for (std::size_t i = 0; i < count; ++i) object.set(tokenFields[i], tokens[i]);
  return object;
}

}  // namespace pendrel::Reports
