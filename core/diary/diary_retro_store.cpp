// DiaryRetroStore: reading and listing retrospectives, the person's edits and requests, and the brief.
#include "core/diary/diary_retro_store.h"

#include <algorithm>

#include "core/diary/diary_codec.h"
#include "core/diary/diary_retro_rows.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/engine/ledger/settings.h"

namespace pendrel::DiaryRetroStore {

const std::string_view briefTemplate =
    "Retrospective. Look back over this period using the diary entries, the shorter retrospectives and the stats "
    "provided. Lead the headline with the one or two outcomes that defined the period. In the summary, tell how the "
    "period unfolded in three to five sentences: where it started, what changed, and where it ended."
    "\n\n"
    "Highlights: up to six outcomes, each with why it mattered. Shipped: what was released or merged, linked to the "
    "sources the entries cite. Still open: work that carried over, and what or whom it waits on. Looking ahead: up "
    "to three priorities for the next period, each grounded in the evidence."
    "\n\n"
    "Use only the material provided and the sources it cites. When a stretch has no entries, say so rather than "
    "guessing. For all projects combined, group the story by project or client where that helps, and keep each "
    "project short.";

const std::string_view retroGone = "This retrospective no longer exists. Reload the Diary and edit it again.";

DiaryRetro retroOf(const Row& row) {
  return {row["project"].stringValue(),
          DiaryPeriod::parse(row["period"].stringValue().value_or("")),
          row["revision"].intValue().value_or(0),
          DiaryStore::stored<DiaryRetroContent>(row, "diary_retros.content"),
          DiaryStore::stored<DiaryEdits>(row, "diary_retros.edits"),
          row["written_at"].intValue().value_or(0),
          row["complete"].kind() == SQLValue::Kind::integer && row["complete"].intValue() == 1};
}

std::string brief(Database& db, const Scope& project) {
  std::optional<std::string> own;
  if (!project) {
    own = Store::setting(db, "diary_retro_brief");
  } else if (auto routine = DiaryStore::routine(db, *project)) {
    own = routine->retroBrief;
  }
  if (!own || pythonBlank(*own)) return std::string(briefTemplate);
  return *own;
}

std::optional<DiaryRetro> retro(Database& db, const Scope& project, const DiaryPeriod& period) {
  const auto row = db.first("SELECT * FROM diary_retros WHERE project IS ? AND period = ?", {project, period.key()});
  if (!row) return std::nullopt;
  return retroOf(*row);
}

std::vector<DiaryRetro> retros(Database& db, DiaryPeriod::Kind kind, const Scope& project, bool combined) {
  std::vector<Row> rows;
  if (project) {
    rows = db.query("SELECT * FROM diary_retros WHERE project = ?", {*project});
  } else if (combined) {
    rows = db.query("SELECT * FROM diary_retros WHERE project IS NULL");
  } else {
    rows = db.query("SELECT * FROM diary_retros WHERE project IS NOT NULL");
  }
  std::vector<DiaryRetro> list;
  for (const auto& row : rows) {
    DiaryRetro retro = retroOf(row);
    if (retro.period.kind == kind) list.push_back(std::move(retro));
  }
  std::stable_sort(list.begin(), list.end(), [](const DiaryRetro& a, const DiaryRetro& b) { return b.period < a.period; });
  return list;
}

void saveEdits(Database& db, const DiaryRetro& retro, const DiaryEdits& edits) {
  const auto changed = db.execute("UPDATE diary_retros SET edits = ? WHERE project IS ? AND period = ?",
                                  {DiaryStore::encode(edits), retro.project, retro.period.key()});
  // A retrospective gone since it was read would lose the edits unseen.
  if (changed == 0) throw EngineError::notFound(std::string(retroGone));
}

void request(Database& db, const Scope& project, const DiaryPeriod& period, std::int64_t now) {
  db.execute("DELETE FROM diary_requests WHERE project IS ? AND target = ?", {project, period.key()});
  db.execute("INSERT INTO diary_requests (project, target, requested_at) VALUES (?, ?, ?)",
             {project, period.key(), now});
}

std::vector<DiaryPeriod> requests(Database& db, const Scope& project) {
  std::vector<DiaryPeriod> list;
  for (const auto& row : db.query("SELECT target FROM diary_requests WHERE project IS ? ORDER BY requested_at, target",
                                  {project})) {
    const auto target = row["target"].stringValue();
    if (!target) continue;
    try {
      list.push_back(DiaryPeriod::parse(*target));
    } catch (const EngineError&) {
      // A request the person can no longer have meant is dropped from the list.
    }
  }
  return list;
}

}  // namespace pendrel::DiaryRetroStore
