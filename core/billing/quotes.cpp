// Quotes: one catalogue quote per entry of the list.
#include "core/billing/quotes.h"

#include <functional>

namespace pendrel::Reports {

Quotes::Quotes(const Catalog& catalog, const std::vector<Entry>& entries)
    : catalog_(catalog), entries_(entries), known_(entries.size()) {}

const std::optional<PyDecimal>& Quotes::of(const Entry& entry) {
  // Pointers into other lists are not ordered against this one's, except by std::less.
  const std::less<const Entry*> before;
  const Entry* const first = entries_.data();
  if (entries_.empty() || before(&entry, first) || !before(&entry, first + entries_.size())) {
    return other_ = catalog_.quote(entry);
  }
  auto& known = known_[static_cast<std::size_t>(&entry - first)];
  if (!known) known.emplace(catalog_.quote(entry));
  return *known;
}

}  // namespace pendrel::Reports
