// SQLCursor: the current row of a running statement, read in place without copying it first.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/engine/ledger/sql_value.h"

struct sqlite3_stmt;

namespace pendrel {

// Valid only while the row it was handed for is current. Each value reads as
// the same value of a Row would: a text up to its first NUL byte.
class SQLCursor {
 public:
  explicit SQLCursor(sqlite3_stmt* statement) : statement_(statement) {}

  int columns() const;
  std::string_view name(int column) const;
  SQLValue::Kind kind(int column) const;
  // The integer of an integer value; anything else as SQLValue::intValue reads it.
  std::optional<std::int64_t> intValue(int column) const;
  // The text of a text value, until the next step; nothing for every other case.
  std::optional<std::string_view> text(int column) const;
  SQLValue value(int column) const;
  // The same reads of a column whose kind the caller has just read: a text
  // value's text, an integer value's integer.
  std::string_view textOfText(int column) const;
  std::int64_t integerOfInteger(int column) const;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace pendrel
