// H: the bounds of what agents write in their database columns, and the warnings for values past them.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel::H {

// The most an agent writes in a column of one kind. A value past it is no
// agent's: it is left out of its row, or the row with it, and a warning says
// so, rather than read whole and stored in entries.
struct Bound {
  std::uint64_t limit;
  const char* kind;
};
// A folder is a path, which the system takes only below PATH_MAX.
inline constexpr Bound folderBound{PATH_MAX - 1, "folder"};
// Ids, session ids, model and provider names, and numbers stored as text.
inline constexpr Bound nameBound{std::uint64_t{4} << 10, "name"};

// sizedColumn() with the bound's limit.
std::string boundedColumn(std::string_view table, std::string_view column, const Bound& bound,
                          std::string_view alias = {});
// "<column> of N bytes, more than the L read from one <kind>", L in MiB when whole ones.
std::string pastLimit(std::string_view column, std::uint64_t bytes, std::uint64_t limit, std::string_view kind);
// That warning for a column of the row read through sizedColumn() (or
// boundedColumn()) that is past the bound; nothing when it is within it.
std::optional<std::string> pastBound(const Row& row, std::string_view column, const Bound& bound);
// How a warning names a row: "<table> <id>" when its "id" column (read
// through boundedColumn() with nameBound) is not NULL and within its bound,
// else "<table> at rowid N" from its "rowid" column.
std::string rowName(const Row& row, std::string_view table);
// A column of a query with the bound of what an agent writes there.
struct Bounded {
  std::string column;
  Bound bound;
};
// Whether the row is kept: false, with a warning (warnRow) naming the first
// of `required` past its bound, when one is; else true, with a warning for
// each of `optional` past its bound, which the row holds as NULL.
bool withinBounds(const Row& row, ImportStats& stats, const std::string& path, std::string_view name,
                  const std::vector<Bounded>& required, const std::vector<Bounded>& optional = {});
// Keeps "<database file name>: <row>: <warning>" among the import's source
// errors: a row or a value left out of a database that is read otherwise.
void warnRow(ImportStats& stats, const std::string& path, std::string_view row, const std::string& warning);

}  // namespace pendrel::H
