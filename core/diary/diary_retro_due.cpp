// DiaryRetroStore: which periods are due, the input fingerprint, and the agent's save.
#include <algorithm>
#include <map>
#include <set>

#include "core/diary/diary_codec.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/error.h"

namespace pendrel::DiaryRetroStore {
namespace {

constexpr std::string_view conflictMessage = "The retrospective changed. Fetch it again before submitting.";

// "count/sum" of one aggregate row; a missing row or NULL counts as 0.
std::string piece(Database& db, const std::string& sql, const SQLParameters& parameters) {
  const auto row = db.first(sql, parameters);
  auto number = [&](std::size_t column) { return row ? (*row)[column].intValue().value_or(0) : 0; };
  return std::to_string(number(0)) + "/" + std::to_string(number(1));
}

std::optional<Day> dayOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  try {
    return Day::parse(*text);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

}  // namespace

bool ended(const DiaryPeriod& period, const DiaryClock& clock, std::int64_t now) {
  return clock.workday(now) > period.end();
}

std::string fingerprint(Database& db, const Scope& project, const DiaryPeriod& period) {
  std::string entriesSQL =
      "SELECT COUNT(*), COALESCE(SUM(revision), 0) FROM diary_entries WHERE work_date BETWEEN ? AND ?";
  SQLParameters entriesParameters{period.first().iso(), period.end().adding(-1).iso()};
  if (project) {
    entriesSQL += " AND project = ?";
    entriesParameters.emplace_back(*project);
  }
  std::string text = piece(db, entriesSQL, entriesParameters);
  const auto parts = period.parts();
  if (!parts.empty()) {
    std::string sql = "SELECT COUNT(*), COALESCE(SUM(revision), 0) FROM diary_retros WHERE project IS ? AND period IN (";
    SQLParameters parameters{project};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      sql += i == 0 ? "?" : ", ?";
      parameters.emplace_back(parts[i].key());
    }
    text += ' ';
    text += piece(db, sql + ")", parameters);
  }
  if (!project) {
    text += ' ';
    text += piece(db,
                  "SELECT COUNT(*), COALESCE(SUM(revision), 0) FROM diary_retros WHERE project IS NOT NULL AND "
                  "period = ?",
                  {period.key()});
  }
  return text;
}

std::vector<DiaryPeriod> due(Database& db, const Scope& project, std::int64_t now) {
  const DiaryClock clock = DiaryStore::clock(db);
  const Day today = clock.workday(now);
  const auto firstRow = project ? db.first("SELECT MIN(work_date) FROM diary_entries WHERE project = ?", {*project})
                                : db.first("SELECT MIN(work_date) FROM diary_entries");
  const auto firstDay = dayOf(firstRow ? (*firstRow)[0].stringValue() : std::nullopt);
  if (!firstDay) return {};
  const Day start = std::max(*firstDay, Day{today.year - 3, 1, 1});

  std::set<Day> entryDays;
  const auto dayRows = project ? db.query("SELECT DISTINCT work_date FROM diary_entries WHERE work_date >= ? AND project = ?",
                                          {start.iso(), *project})
                               : db.query("SELECT DISTINCT work_date FROM diary_entries WHERE work_date >= ?", {start.iso()});
  for (const auto& row : dayRows) {
    if (const auto day = dayOf(row["work_date"].stringValue())) entryDays.insert(*day);
  }
  std::map<std::string, std::string> complete;
  for (const auto& row : db.query("SELECT period, inputs FROM diary_retros WHERE project IS ? AND complete = 1", {project})) {
    if (auto period = row["period"].stringValue()) complete.emplace(std::move(*period), row["inputs"].stringValue().value_or(""));
  }

  std::vector<DiaryPeriod> list;
  for (const auto kind : DiaryPeriod::allKinds) {
    for (DiaryPeriod period = DiaryPeriod::containing(kind, start); ended(period, clock, now); period = period.next()) {
      const auto day = entryDays.lower_bound(period.first());
      if (day == entryDays.end() || !(*day < period.end())) continue;
      const auto stored = complete.find(period.key());
      if (stored == complete.end() || stored->second != fingerprint(db, project, period)) list.push_back(period);
    }
  }
  std::stable_sort(list.begin(), list.end());
  return list;
}

std::optional<DiaryPeriod> nextWork(Database& db, const Scope& project, std::int64_t now) {
  const auto requested = requests(db, project);
  if (!requested.empty()) return requested.front();
  const auto periods = due(db, project, now);
  if (!periods.empty()) return periods.front();
  return std::nullopt;
}

bool submit(Database& db, const Scope& project, const DiaryPeriod& period, std::int64_t revision,
            const DiaryRetroContent& content, std::int64_t now) {
  content.validate();
  const DiaryClock clock = DiaryStore::clock(db);
  if (period.first() > clock.workday(now)) throw EngineError::invalid("This period has not started yet.");
  const bool complete = ended(period, clock, now);
  const auto existing = retro(db, project, period);
  const std::string inputs = fingerprint(db, project, period);
  // Answering a request clears it, even when nothing changes; a failure
  // below rolls the caller's transaction back and the request with it.
  db.execute("DELETE FROM diary_requests WHERE project IS ? AND target = ?", {project, period.key()});
  const auto storedRow = db.first("SELECT inputs FROM diary_retros WHERE project IS ? AND period = ?", {project, period.key()});
  const auto storedInputs = storedRow ? (*storedRow)["inputs"].stringValue() : std::nullopt;
  if (!existing) {
    if (revision != 0) throw EngineError::conflict(std::string(conflictMessage));
    db.execute(
        "INSERT INTO diary_retros (project, period, revision, content, written_at, complete, inputs)\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {project, period.key(), revision + 1, DiaryStore::encode(content), now, complete, inputs});
    return true;
  }
  if (existing->complete == complete && existing->content == content && storedInputs == inputs) return false;
  if (revision != existing->revision) throw EngineError::conflict(std::string(conflictMessage));
  db.execute(
      "UPDATE diary_retros SET revision = ?, content = ?, written_at = ?, complete = ?, inputs = ?\n"
      "WHERE project IS ? AND period = ?",
      {revision + 1, DiaryStore::encode(content), now, complete, inputs, project, period.key()});
  return true;
}

}  // namespace pendrel::DiaryRetroStore
