// H: the bounded column SQL, the past-limit warnings and the names they give rows.
#include "core/agents/column_bounds.h"

#include "core/agents/harness_files.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"

namespace pendrel::H {

std::string boundedColumn(std::string_view table, std::string_view column, const Bound& bound,
                          std::string_view alias) {
  return sizedColumn(table, column, bound.limit, alias);
}

std::string pastLimit(std::string_view column, std::uint64_t bytes, std::uint64_t limit, std::string_view kind) {
  constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
  const std::string most =
      limit % mebibyte == 0 ? std::to_string(limit / mebibyte) + " MiB" : std::to_string(limit) + " bytes";
  return std::string(column) + " of " + std::to_string(bytes) + " bytes, more than the " + most + " read from one " +
         std::string(kind);
}

std::optional<std::string> pastBound(const Row& row, std::string_view column, const Bound& bound) {
  const auto bytes = row[bytesColumn(column)].intValue();
  if (!bytes || static_cast<std::uint64_t>(*bytes) <= bound.limit) return std::nullopt;
  return pastLimit(column, static_cast<std::uint64_t>(*bytes), bound.limit, bound.kind);
}

std::string rowName(const Row& row, std::string_view table) {
  if (row["id"].isNull() || pastBound(row, "id", nameBound)) {
    return std::string(table) + " at rowid " + AgentLogs::valueText(row["rowid"]);
  }
  return std::string(table) + " " + AgentLogs::valueText(row["id"]);
}

void warnRow(ImportStats& stats, const std::string& path, std::string_view row, const std::string& warning) {
  stats.sourceErrors.push_back(name(path) + ": " + std::string(row) + ": " + warning);
}


bool withinBounds(const Row& row, ImportStats& stats, const std::string& path, std::string_view name,
                  const std::vector<Bounded>& required, const std::vector<Bounded>& optional) {
  for (const Bounded& column : required) {
    if (const auto past = pastBound(row, column.column, column.bound)) {
      warnRow(stats, path, name, *past);
      return false;
    }
  }
  for (const Bounded& column : optional) {
    if (const auto past = pastBound(row, column.column, column.bound)) warnRow(stats, path, name, *past);
  }
  return true;
}

}  // namespace pendrel::H
