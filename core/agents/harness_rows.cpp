// H: the layout test, the JSON document and the folder text of agent database rows.
#include "core/agents/harness_rows.h"

#include "core/agents/read_budget.h"
#include "core/engine/base/error.h"

namespace pendrel::H {

bool hasColumns(const std::map<std::string, std::set<std::string>>& tables, const std::string& table,
                std::initializer_list<std::string_view> columns) {
  const auto found = tables.find(table);
  if (found == tables.end()) return false;
  for (const std::string_view column : columns) {
    if (!found->second.contains(std::string(column))) return false;
  }
  return true;
}

std::optional<std::string_view> bytesOf(const SQLValue& value) {
  if (const std::string* text = value.text()) return *text;
  if (const SQLValue::Blob* blob = value.blob()) {
    return std::string_view(reinterpret_cast<const char*>(blob->data()), blob->size());
  }
  return std::nullopt;
}

std::optional<JSON> parsedJSON(const SQLValue& value) {
  const auto bytes = bytesOf(value);
  if (!bytes) return std::nullopt;
  ReadBudget::checkParse(*bytes);
  try {
    return JSON::parse(*bytes);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

std::optional<std::string> nonEmptyText(const SQLValue& value) {
  const std::string* text = value.text();
  if (text == nullptr || text->empty()) return std::nullopt;
  return *text;
}

}  // namespace pendrel::H
