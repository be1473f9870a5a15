// Quotes: one catalogue quote per entry.
#include "core/billing/quotes.h"

namespace pendrel::Reports {

const std::optional<PyDecimal>& Quotes::of(const Entry& entry) {
  auto known = known_.find(&entry);
  if (known == known_.end()) known = known_.emplace(&entry, catalog_.quote(entry)).first;
  return known->second;
}

}  // namespace pendrel::Reports
