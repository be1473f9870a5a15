// DiaryRetroStore: the documents an agent reads to write a retrospective, inputs and statistics.
#include <algorithm>
#include <cmath>

#include "core/diary/diary_retro_rows.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"

namespace pendrel::DiaryRetroStore {
namespace {

JSON titled(const std::vector<DiarySection>& sections) {
  JSON::Array list;
  for (const auto& section : sections) list.push_back(JSON::object({{"title", section.title}, {"text", section.text}}));
  return JSON(std::move(list));
}

// The first four keys for every entry; "details" and "sources" only for the
// top-level entries of a project's month.
JSON entryJSON(const DiaryEntry& entry, bool full) {
  JSON value = JSON::object({{"work_date", entry.day},
                             {"project", entry.project},
                             {"headline", entry.headline()},
                             {"summary", entry.summary()}});
  if (full) {
    value.set("details", titled(entry.details()));
    value.set("sources", DiaryText::array(entry.content.allSources()));
  }
  return value;
}

JSON entriesJSON(Database& db, const Scope& project, const DiaryPeriod& period, bool full) {
  JSON::Array list;
  for (const auto& entry : entries(db, project, period)) list.push_back(entryJSON(entry, full));
  return JSON(std::move(list));
}

// The scope's retrospective of a part, or what it would have been written from.
JSON partJSON(Database& db, const Scope& project, const DiaryPeriod& period) {
  if (const auto stored = retro(db, project, period)) return retroJSON(*stored);
  JSON value = JSON::object({{"period", period.key()}, {"label", period.label()}, {"retro", nullptr}});
  if (period.kind == DiaryPeriod::Kind::month) {
    value.set("entries", entriesJSON(db, project, period, false));
  } else {
    JSON::Array parts;
    for (const auto& part : period.parts()) parts.push_back(partJSON(db, project, part));
    value.set("parts", JSON(std::move(parts)));
  }
  return value;
}

// Hours to one decimal, halves away from zero, always a double.
double hours(std::int64_t millis) { return std::round(static_cast<double>(millis) / 3600000.0 * 10.0) / 10.0; }

// Appends the four totals of the scope between the period's days (entries)
// and its calendar midnights (focus and agent time).
void addTotals(JSON& value, Database& db, const Scope& project, const DiaryPeriod& period, std::int64_t start,
               std::int64_t stop) {
  const std::string scope = project ? " AND project = ?" : "";
  auto bound = [&](SQLParameters parameters) {
    if (project) parameters.emplace_back(*project);
    return parameters;
  };
  const auto counts =
      db.first("SELECT COUNT(DISTINCT work_date), COUNT(*) FROM diary_entries WHERE work_date BETWEEN ? AND ?" + scope,
               bound({period.first().iso(), period.end().adding(-1).iso()}));
  const auto focus = db.first(
      "SELECT COALESCE(SUM(MIN(ended_at, ?) - MAX(started_at, ?)), 0) FROM focus_blocks\n"
      "WHERE ignored = 0 AND project IS NOT NULL AND started_at < ? AND ended_at > ?" + scope,
      bound({stop, start, stop, start}));
  const auto agents = db.first(
      "SELECT COALESCE(SUM(millis), 0) FROM entries WHERE kind = 'runtime' AND project IS NOT NULL AND at >= ? AND at < ?" +
          scope,
      bound({start, stop}));
  auto number = [](const std::optional<Row>& row, std::size_t column) {
    return row ? (*row)[column].intValue().value_or(0) : 0;
  };
  value.set("active_days", number(counts, 0));
  value.set("entries", number(counts, 1));
  value.set("your_hours", hours(number(focus, 0)));
  value.set("agent_hours", hours(number(agents, 0)));
}

}  // namespace

std::vector<DiaryEntry> entries(Database& db, const Scope& project, const DiaryPeriod& period) {
  auto list = DiaryStore::entries(db, period.first().iso(), period.end().adding(-1).iso());
  if (project) std::erase_if(list, [&](const DiaryEntry& entry) { return entry.project != *project; });
  std::reverse(list.begin(), list.end());
  return list;
}

JSON retroJSON(const DiaryRetro& retro) {
  return JSON::object({{"project", JSON::optional(retro.project)},
                       {"period", retro.period.key()},
                       {"label", retro.period.label()},
                       {"in_progress", !retro.complete},
                       {"headline", retro.headline()},
                       {"summary", retro.summary()},
                       {"details", titled(retro.details())},
                       {"sources", DiaryText::array(retro.content.allSources())}});
}

JSON inputs(Database& db, const Scope& project, const DiaryPeriod& period) {
  JSON value = JSON::object();
  if (period.kind == DiaryPeriod::Kind::month) {
    value.set("entries", entriesJSON(db, project, period, project.has_value()));
  } else {
    JSON::Array parts;
    for (const auto& part : period.parts()) parts.push_back(partJSON(db, project, part));
    value.set("parts", JSON(std::move(parts)));
  }
  if (!project) {
    JSON::Array retros;
    for (const auto& row : db.query("SELECT * FROM diary_retros WHERE project IS NOT NULL AND period = ? ORDER BY project",
                                    {period.key()})) {
      retros.push_back(retroJSON(retroOf(row)));
    }
    value.set("project_retros", JSON(std::move(retros)));
  }
  return value;
}

JSON stats(Database& db, const Scope& project, const DiaryPeriod& period) {
  const DiaryClock clock = DiaryStore::clock(db);
  // Calendar midnights, not workday cutoffs: time is counted by the clock on the wall.
  const std::int64_t start = period.first().midnight(clock.zone);
  const std::int64_t stop = period.end().midnight(clock.zone);
  JSON value = JSON::object({{"from", period.first().iso()}, {"to_exclusive", period.end().iso()}});
  addTotals(value, db, project, period, start, stop);
  if (project) return value;
  JSON::Array byProject;
  for (const auto& row : db.query("SELECT DISTINCT project FROM diary_entries WHERE work_date BETWEEN ? AND ? ORDER BY project",
                                  {period.first().iso(), period.end().adding(-1).iso()})) {
    const auto name = row["project"].stringValue();
    if (!name) continue;
    std::optional<std::string> client;
    try {
      client = Store::project(db, *name)["client"].stringValue();
    } catch (const EngineError&) {
      // An entry of a project the ledger no longer knows still counts, without a client.
    }
    JSON item = JSON::object({{"project", *name}, {"client", JSON::optional(client)}});
    addTotals(item, db, name, period, start, stop);
    byProject.push_back(std::move(item));
  }
  value.set("by_project", JSON(std::move(byProject)));
  return value;
}

}  // namespace pendrel::DiaryRetroStore
