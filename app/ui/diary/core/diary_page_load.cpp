// DiaryPageLoad: the Diary page's reload and presence reads over their own ledger connections.
#include "app/ui/diary/core/diary_page_load.h"

#include "app/model/core/ledger.h"
#include "app/ui/diary/core/diary_ledger.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/database.h"

namespace pendrel::DiaryPageLoad {

namespace {

AgentPresence::Status statusOrNever(Database& db, const std::optional<std::string>& project, std::int64_t now) {
  try {
    return AgentPresence::status(db, project, now);
  } catch (const std::exception&) {
    return AgentPresence::Status::never();
  }
}

void readRetros(Database& db, const Request& request, Loaded& loaded) {
  loaded.retros = DiaryRetroStore::retros(db, *request.kind, request.project, !request.client);
  DiaryRetroList::EntryDays days;
  for (const auto& row : db.query("SELECT project, work_date FROM diary_entries")) {
    const auto project = row["project"].stringValue();
    const auto day = row["work_date"].stringValue();
    if (project && day) days[*project].insert(*day);
  }
  loaded.entryDays = std::move(days);
  std::map<std::string, JSON> stats;
  for (const auto& retro : *loaded.retros) {
    stats.insert_or_assign(retro.id(), DiaryRetroStore::stats(db, retro.project, retro.period));
  }
  loaded.retroStats = std::move(stats);
}

}  // namespace

Loaded load(const Request& request) {
  Loaded loaded;
  try {
    Database db = DiaryLedger::open(request.database);
    loaded.clock = DiaryStore::clock(db);
    const Day today = loaded.clock->workday(request.now);
    loaded.currentDay = today.iso();
    const auto days = DiaryStore::days(db);
    loaded.oldest = days.empty() ? std::nullopt : std::optional<std::string>(days.back());
    loaded.entries = DiaryStore::entries(db, today.adding(1 - request.span).iso(), today.iso());
    if (request.kind) {
      loadRetros(db, request, loaded);
    } else {
      loaded.shown = DiaryPageData(*loaded.entries, request.client, request.project).entries;
      loaded.rows = rows(*loaded.shown, today, request.span);
    }
    loaded.presence = statusOrNever(db, request.project, request.now);
  } catch (...) {
    loaded.error = "Couldn\u2019t load the diary. " + Ledger::failureDescription(std::current_exception());
  }
  return loaded;
}

std::vector<DiaryTimeline::Row> rows(const std::vector<DiaryEntry>& shown, const Day& last, int span) {
  return DiaryTimeline::rows(shown, last.adding(1 - span), last);
}

void loadRetros(Database& db, const Request& request, Loaded& loaded) {
  // One read transaction: the statistics queries of hundreds of periods share one lock of the file.
  db.transaction(false, [&] { readRetros(db, request, loaded); });
}

std::optional<AgentPresence::Status> presence(const std::string& database, const std::optional<std::string>& project,
                                              std::int64_t now) {
  std::optional<Database> db;
  try {
    db.emplace(Database::readOnly(database, 2));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return statusOrNever(*db, project, now);
}

}  // namespace pendrel::DiaryPageLoad
