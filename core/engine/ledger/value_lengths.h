// ValueLengths: the byte length of a stored text or blob, learnt from its row's header without reading the value.
#pragma once

#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"

namespace pendrel {

// While it lives, `value_bytes(table, column, rowid)` on the connection gives
// the length in bytes of the text or blob that the main database's rowid
// table holds at that row and column, and fails for any other value. SQLite's
// own length() reads a whole text to count its characters, as any cast of it
// does; this opens the value as a blob instead, which reads only the row's
// header, so a value of any size costs a page or two. It must end before the
// connection does, and before the transaction it was used in.
class ValueLengths {
 public:
  explicit ValueLengths(Database& db);
  ~ValueLengths();
  ValueLengths(const ValueLengths&) = delete;
  ValueLengths& operator=(const ValueLengths&) = delete;

  // The SQL of the length of `column` of `table` in the current row, its
  // rowid read through `alias` (the table's name in the query, when empty):
  // value_bytes() for a text or blob, the length of any other value's text,
  // NULL for NULL. The names are the caller's own, never outside input.
  static std::string sql(std::string_view table, std::string_view column, std::string_view alias = {});

  struct Blobs;

 private:
  Database& db_;
  Blobs* blobs_;
};

}  // namespace pendrel
