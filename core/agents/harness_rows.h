// H: what the database readers share: the layout test, a column's JSON document and a column's folder.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/engine/ledger/sql_value.h"

namespace pendrel::H {

// The table is in the map of sqliteTables() and has every one of the columns.
bool hasColumns(const std::map<std::string, std::set<std::string>>& tables, const std::string& table,
                std::initializer_list<std::string_view> columns);
// The bytes of a text or blob value; nothing for other values.
std::optional<std::string_view> bytesOf(const SQLValue& value);
// The JSON document a text or blob holds; nothing for other values or text
// that does not parse. A text whose parse could pass the read budget throws
// as ReadBudget::checkParse does.
std::optional<JSON> parsedJSON(const SQLValue& value);
// The text of a text value that is not empty, as it is.
std::optional<std::string> nonEmptyText(const SQLValue& value);

}  // namespace pendrel::H
