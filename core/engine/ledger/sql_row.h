// Row: one result row of a statement, with its column names.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/ledger/sql_value.h"

namespace pendrel {

// All rows of one result share one list of column names.
struct Row {
  std::shared_ptr<const std::vector<std::string>> columns;
  std::vector<SQLValue> values;

  // The value of the first column with exactly this name; null when none has it.
  const SQLValue& operator[](std::string_view name) const;
  // The value at a position, which must lie within the row.
  const SQLValue& operator[](std::size_t position) const { return values.at(position); }
  // One pair per column in result order (duplicate names give duplicate pairs).
  JSON object() const;
};

}  // namespace pendrel
