// Store: writing, assigning and removing entries, and the identifiers read from branch and harness names.
#include <algorithm>
#include <set>

#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel::Store {
namespace {

// The entry columns that take 0 rather than NULL when a writer leaves them out.
bool zeroByDefault(std::string_view column) {
  static constexpr std::string_view zeroed[] = {"millis", "input", "cached", "cache_write", "output",
                                                "reimbursable", "cache_write_1h", "reasoning", "web_searches",
                                                "replica"};
  return std::find(std::begin(zeroed), std::end(zeroed), column) != std::end(zeroed);
}

// The insert of all columns, keeping an existing row or refreshing every
// column of it but its id and its (possibly hand-assigned) project.
std::string insertEntry(bool refresh) {
  std::string names;
  std::string marks;
  std::string updates;
  for (std::string_view column : Schema::entryFields) {
    const std::string separator = names.empty() ? "" : ", ";
    names += separator + std::string(column);
    marks += separator + "?";
    if (column == "id" || column == "project") continue;
    updates += (updates.empty() ? "" : ", ") + std::string(column) + "=excluded." + std::string(column);
  }
  return "INSERT INTO entries (" + names + ") VALUES (" + marks + ") ON CONFLICT(id) " +
         (refresh ? "DO UPDATE SET " + updates : "DO NOTHING");
}

}  // namespace

SQLValue entryDefault(std::string_view column) { return zeroByDefault(column) ? SQLValue(0) : SQLValue(); }

void addEntry(Database& db, const EntryFields& fields, bool refresh) {
  SQLParameters values;
  for (std::string_view column : Schema::entryFields) {
    const auto given = fields.find(column);
    values.push_back(given != fields.end() ? given->second : entryDefault(column));
  }
  addEntryValues(db, values, refresh);
}

const std::string& insertEntrySQL(bool refresh) {
  static const std::string keep = insertEntry(false);
  static const std::string replace = insertEntry(true);
  return refresh ? replace : keep;
}

void addEntryValues(Database& db, const SQLParameters& values, bool refresh) {
  db.execute(insertEntrySQL(refresh), values);
}

void assign(Database& db, std::string_view entryID, const std::optional<std::string>& project) {
  if (project) Store::project(db, *project);
  const std::string id = Values::required(std::string(entryID), "Entry ID");
  if (db.execute("UPDATE entries SET project = ? WHERE id = ? AND provider IS NOT NULL", {project, id}) == 0) {
    throw EngineError::notFound("Unknown imported entry: " + id);
  }
}

void removeManual(Database& db, std::string_view entryID) {
  if (db.execute("DELETE FROM entries WHERE id = ? AND kind IN ('human', 'expense')", {entryID}) == 0) {
    throw EngineError::notFound("No manual entry with that ID");
  }
}

std::optional<std::string> taskFromBranch(const std::optional<std::string>& branch) {
  if (!branch || branch->empty()) return std::nullopt;
  static const auto ticket = unicode::Regex::fixed("(?<![A-Z0-9])[A-Z][A-Z0-9]{1,15}-[0-9]+(?![0-9])");
  const std::string upper = unicode::uppercased(*branch);
  std::set<std::string> keys;
  for (const auto& match : ticket.allMatches(upper)) keys.insert(upper.substr(match.begin, match.end - match.begin));
  if (keys.size() != 1) return std::nullopt;
  return *keys.begin();
}

std::string harnessID(std::string_view text) {
  static const auto harness = unicode::Regex::fixed("^[a-z][a-z0-9-]{0,63}$");
  std::string id = Values::required(std::string(text), "Harness");
  if (!harness.search(id)) throw EngineError::invalid("Use a harness ID such as opencode or my-agent");
  return id;
}

}  // namespace pendrel::Store
