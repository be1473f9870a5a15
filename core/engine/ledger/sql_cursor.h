// SQLCursor: the current row of a running statement, read in place without copying it first.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/engine/ledger/sql_value.h"

struct sqlite3_stmt;
struct sqlite3_value;

namespace pendrel {

// One column of the current row. Reading it takes no lock: a connection is
// used by one caller at a time, so nothing changes the row meanwhile, and a
// row of many columns is read with one lock per column rather than two.
class SQLCell {
 public:
  explicit SQLCell(sqlite3_value* value) : value_(value) {}

  SQLValue::Kind kind() const;
  // The integer of an integer value; anything else as SQLValue::intValue reads it.
  std::optional<std::int64_t> intValue() const;
  // The text of a text value, until the next step; nothing for every other case.
  std::optional<std::string_view> text() const;
  SQLValue value() const;
  // The same reads of a cell whose kind the caller has just read: a text
  // value's text, an integer value's integer.
  std::string_view textOfText() const;
  std::int64_t integerOfInteger() const;
  // A blob's bytes, NULs and all, until the next step; nothing for every other case.
  std::optional<std::string_view> blob() const;

 private:
  sqlite3_value* value_;
};

// Valid only while the row it was handed for is current. Each value reads as
// the same value of a Row would: a text up to its first NUL byte.
class SQLCursor {
 public:
  explicit SQLCursor(sqlite3_stmt* statement) : statement_(statement) {}

  int columns() const;
  std::string_view name(int column) const;
  SQLCell cell(int column) const;
  SQLValue::Kind kind(int column) const { return cell(column).kind(); }
  std::optional<std::int64_t> intValue(int column) const { return cell(column).intValue(); }
  std::optional<std::string_view> text(int column) const { return cell(column).text(); }
  SQLValue value(int column) const { return cell(column).value(); }
  std::optional<std::string_view> blob(int column) const { return cell(column).blob(); }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace pendrel
