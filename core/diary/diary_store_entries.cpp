// DiaryStore: reading entries and days, and saving the person's edits.
#include "core/diary/diary_codec.h"
#include "core/diary/diary_store.h"

namespace pendrel::DiaryStore {
namespace {

constexpr std::string_view selectEntries =
    "SELECT e.*, p.client FROM diary_entries e JOIN projects p ON p.name = e.project ";

// The integer of an integer column or an integral real; else 0.
std::int64_t integer(const SQLValue& value) {
  if (const double* real = value.real()) {
    const auto whole = value.intValue();
    return whole && static_cast<double>(*whole) == *real ? *whole : 0;
  }
  return value.intValue().value_or(0);
}

DiaryEntry entryOf(const Row& row) {
  return {row["project"].stringValue().value_or(""),
          row["client"].stringValue(),
          row["work_date"].stringValue().value_or(""),
          stored<DiaryWindow>(row, "diary_entries.window"),
          integer(row["through"]),
          integer(row["revision"]),
          stored<DiaryContent>(row, "diary_entries.content"),
          stored<DiaryEdits>(row, "diary_entries.edits")};
}

}  // namespace

const std::string_view entryGone = "This diary entry no longer exists. Reload the Diary and edit it again.";

void unreadable(std::string_view column, const EngineError& fault) {
  throw EngineError::invalid("Stored " + std::string(column) + " is unreadable: " + fault.message());
}

std::optional<DiaryEntry> entry(Database& db, std::string_view project, std::string_view day) {
  const auto row = db.first(std::string(selectEntries) + "WHERE e.project = ? AND work_date = ?", {project, day});
  if (!row) return std::nullopt;
  return entryOf(*row);
}

std::vector<DiaryEntry> entries(Database& db, std::string_view from, std::string_view through) {
  std::vector<DiaryEntry> list;
  // SQLite's NOCASE folds ASCII letters only; the order is the database's, never re-sorted here.
  db.forEach(std::string(selectEntries) + "WHERE work_date BETWEEN ? AND ? ORDER BY work_date DESC, p.name COLLATE NOCASE, p.name",
             {from, through}, [&](Row&& row) { list.push_back(entryOf(row)); });
  return list;
}

std::vector<std::string> days(Database& db) {
  std::vector<std::string> list;
  for (const auto& row : db.query("SELECT DISTINCT work_date FROM diary_entries ORDER BY work_date DESC")) {
    if (auto day = row["work_date"].stringValue()) list.push_back(std::move(*day));
  }
  return list;
}

void saveEdits(Database& db, const DiaryEntry& entry, const DiaryEdits& edits) {
  const auto changed = db.execute("UPDATE diary_entries SET edits = ? WHERE project = ? AND work_date = ?",
                                  {encode(edits), entry.project, entry.day});
  // An entry renamed or deleted since it was read would lose the edits unseen.
  if (changed == 0) throw EngineError::notFound(std::string(entryGone));
}

}  // namespace pendrel::DiaryStore
