// Quotes: the catalogue's price of each entry of one read, asked of the catalogue once per entry.
#pragma once

#include <optional>
#include <unordered_map>

#include "core/engine/base/decimal.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Reports {

// A document that sums one entry into several summaries (its group, its
// project, the totals) prices it once. Entries are known by address: the
// list they belong to must outlive the quotes and stay unchanged.
class Quotes {
 public:
  explicit Quotes(const Catalog& catalog) : catalog_(catalog) {}
  // Catalog::quote of the entry.
  const std::optional<PyDecimal>& of(const Entry& entry);

 private:
  const Catalog& catalog_;
  std::unordered_map<const Entry*, std::optional<PyDecimal>> known_;
};

}  // namespace pendrel::Reports
