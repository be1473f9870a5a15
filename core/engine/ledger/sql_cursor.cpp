// SQLCursor: typed reads of the current row's columns.
#include "core/engine/ledger/sql_cursor.h"

#include <sqlite3.h>

namespace pendrel {

SQLValue::Kind SQLCell::kind() const {
  switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER: return SQLValue::Kind::integer;
    case SQLITE_FLOAT: return SQLValue::Kind::real;
    case SQLITE_TEXT: return SQLValue::Kind::text;
    case SQLITE_BLOB: return SQLValue::Kind::blob;
    default: return SQLValue::Kind::null;
  }
}

std::optional<std::int64_t> SQLCell::intValue() const {
  switch (kind()) {
    case SQLValue::Kind::integer: return integerOfInteger();
    case SQLValue::Kind::real: return value().intValue();
    default: return std::nullopt;
  }
}

std::optional<std::string_view> SQLCell::text() const {
  if (kind() != SQLValue::Kind::text) return std::nullopt;
  return textOfText();
}

std::optional<std::string_view> SQLCell::blob() const {
  if (kind() != SQLValue::Kind::blob) return std::nullopt;
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value_));
  return std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value_)));
}

std::string_view SQLCell::textOfText() const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
  return text ? text : "";
}

std::int64_t SQLCell::integerOfInteger() const { return sqlite3_value_int64(value_); }

SQLValue SQLCell::value() const {
  switch (kind()) {
    case SQLValue::Kind::integer: return SQLValue(integerOfInteger());
    case SQLValue::Kind::real: return SQLValue(sqlite3_value_double(value_));
    case SQLValue::Kind::text: return SQLValue(textOfText());
    case SQLValue::Kind::blob: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_value_blob(value_));
      const int size = sqlite3_value_bytes(value_);
      return SQLValue(bytes ? SQLValue::Blob(bytes, bytes + size) : SQLValue::Blob());
    }
    case SQLValue::Kind::null: break;
  }
  return SQLValue();
}

int SQLCursor::columns() const { return sqlite3_column_count(statement_); }

std::string_view SQLCursor::name(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? name : "";
}

SQLCell SQLCursor::cell(int column) const { return SQLCell(sqlite3_column_value(statement_, column)); }

}  // namespace pendrel
