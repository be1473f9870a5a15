// Quotes: the catalogue's price of each entry of one read, asked of the catalogue once per entry.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/engine/base/decimal.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Reports {

// A document that sums one entry into several summaries (its group, its
// project, the totals, the bill) prices it once. Only the entries of the list
// given are remembered, by their place in it: that list must outlive the
// quotes and stay unchanged. An entry of any other list (a month read for a
// cap, since freed) is priced afresh at every call, so no address is ever
// taken for another entry's.
class Quotes {
 public:
  Quotes(const Catalog& catalog, const std::vector<Entry>& entries);
  // Catalog::quote of the entry. For an entry outside the list the answer
  // lasts until the next call.
  const std::optional<PyDecimal>& of(const Entry& entry);

 private:
  const Catalog& catalog_;
  const std::vector<Entry>& entries_;
  // Per place in the list: absent until asked.
  std::vector<std::optional<std::optional<PyDecimal>>> known_;
  std::optional<PyDecimal> other_;
};

}  // namespace pendrel::Reports
