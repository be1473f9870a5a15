// Row lookups and its JSON object form.
#include "core/engine/ledger/sql_row.h"

namespace pendrel {

const SQLValue& Row::operator[](std::string_view name) const {
  static const SQLValue null;
  for (std::size_t i = 0; i < columns->size() && i < values.size(); ++i) {
    if ((*columns)[i] == name) return values[i];
  }
  return null;
}

JSON Row::object() const {
  JSON::Object pairs;
  pairs.reserve(values.size());
  for (std::size_t i = 0; i < columns->size() && i < values.size(); ++i) {
    pairs.emplace_back((*columns)[i], values[i].json());
  }
  return JSON(std::move(pairs));
}

}  // namespace pendrel
