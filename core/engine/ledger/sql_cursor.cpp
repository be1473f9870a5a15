// SQLCursor: typed reads of the current row's columns.
#include "core/engine/ledger/sql_cursor.h"

#include <sqlite3.h>

namespace pendrel {

int SQLCursor::columns() const { return sqlite3_column_count(statement_); }

std::string_view SQLCursor::name(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? name : "";
}

SQLValue::Kind SQLCursor::kind(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER: return SQLValue::Kind::integer;
    case SQLITE_FLOAT: return SQLValue::Kind::real;
    case SQLITE_TEXT: return SQLValue::Kind::text;
    case SQLITE_BLOB: return SQLValue::Kind::blob;
    default: return SQLValue::Kind::null;
  }
}

std::optional<std::int64_t> SQLCursor::intValue(int column) const {
  switch (kind(column)) {
    case SQLValue::Kind::integer: return integerOfInteger(column);
    case SQLValue::Kind::real: return value(column).intValue();
    default: return std::nullopt;
  }
}

std::optional<std::string_view> SQLCursor::text(int column) const {
  if (kind(column) != SQLValue::Kind::text) return std::nullopt;
  return textOfText(column);
}

std::string_view SQLCursor::textOfText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? text : "";
}

std::int64_t SQLCursor::integerOfInteger(int column) const { return sqlite3_column_int64(statement_, column); }

SQLValue SQLCursor::value(int column) const {
  switch (kind(column)) {
    case SQLValue::Kind::integer: return SQLValue(integerOfInteger(column));
    case SQLValue::Kind::real: return SQLValue(sqlite3_column_double(statement_, column));
    case SQLValue::Kind::text: return SQLValue(*text(column));
    case SQLValue::Kind::blob: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
      const int size = sqlite3_column_bytes(statement_, column);
      return SQLValue(bytes ? SQLValue::Blob(bytes, bytes + size) : SQLValue::Blob());
    }
    case SQLValue::Kind::null: break;
  }
  return SQLValue();
}

}  // namespace pendrel
