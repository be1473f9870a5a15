// RowFeed: rows handed from C++ to one statement while it runs, through a table-valued function.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/sql_value_view.h"

namespace pendrel {

// The rows one run of a statement reads from a feed, one after another.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Moves to the next row (to the first, on the first call); false once
  // there is none. An error thrown here fails the statement, and the run
  // rethrows it.
  virtual bool next() = 0;
  // A cell of the current row by column position; its bytes stay until next().
  virtual const SQLValueView& cell(std::size_t column) const = 0;
};

namespace RowFeed {

// Makes `name(?)` a table with these columns on the connection, whose rows
// come from the source run() binds to that parameter. A statement such as
// "INSERT INTO t SELECT ... FROM name(?) WHERE true" then stores many rows in
// one run: one run per row costs SQLite more than storing most rows does.
// Installing a name again replaces it.
void install(Database& db, const std::string& name, const std::vector<std::string_view>& columns);

// Runs the statement with `source` bound to its parameter `parameter` and
// returns the rows it changed. The error the source threw is rethrown as it
// was; any other failure throws as PreparedStatement::run() does. Texts go in
// up to a first NUL, as Database binds them.
std::int64_t run(PreparedStatement& statement, int parameter, RowSource& source);

}  // namespace RowFeed
}  // namespace pendrel
