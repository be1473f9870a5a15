// The retrospective diary operations: get_diary_retro_work and submit_diary_retro.
#include "core/diary/diary_operation_parts.h"
#include "core/diary/diary_operations.h"
#include "core/diary/diary_store.h"

namespace pendrel::DiaryOperations {
namespace {

// The retrospective work document of a started period.
JSON retroWorkJSON(Database& db, const DiaryRetroStore::Scope& scope, const DiaryPeriod& period,
                   const DiaryClock& clock, std::int64_t instant) {
  const auto saved = DiaryRetroStore::retro(db, scope, period);
  JSON draft;
  if (saved) {
    draft = JSON::object({{"entry", saved->content.json()}, {"user_edits", DiaryEditsJSON::json(saved->edits)}});
  }
  return JSON::object({{"period", period.key()},
                       {"kind", DiaryPeriod::rawValue(period.kind)},
                       {"label", period.label()},
                       {"from", period.first().iso()},
                       {"to_exclusive", period.end().iso()},
                       {"in_progress", !DiaryRetroStore::ended(period, clock, instant)},
                       {"revision", saved ? saved->revision : 0},
                       {"draft", std::move(draft)},
                       {"stats", DiaryRetroStore::stats(db, scope, period)},
                       {"inputs", DiaryRetroStore::inputs(db, scope, period)}});
}

}  // namespace

JSON retroWork(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const auto scope = retroScope(db, params);
  const DiaryClock clock = DiaryStore::clock(db);
  const std::int64_t instant = now();
  const Day today = clock.workday(instant);
  const auto key = params.string("period");
  const auto period = key ? std::optional(DiaryPeriod::parse(*key)) : DiaryRetroStore::nextWork(db, scope, instant);
  JSON work;
  JSON current;
  if (!period) {
    JSON::Array keys;
    for (const auto kind : DiaryPeriod::allKinds) keys.emplace_back(DiaryPeriod::containing(kind, today).key());
    current = JSON(std::move(keys));
  } else {
    if (period->first() > today) throw EngineError::invalid("This period has not started yet.");
    work = retroWorkJSON(db, scope, *period, clock, instant);
  }
  return JSON::object({{"scope", scopeJSON(db, scope)},
                       {"brief", DiaryRetroStore::brief(db, scope)},
                       {"work", std::move(work)},
                       {"current_periods", std::move(current)}});
}

JSON submitRetro(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const auto scope = retroScope(db, params);
  const DiaryPeriod period = DiaryPeriod::parse(params.required("period"));
  const auto revision = params.integer("revision");
  if (!revision) throw EngineError::invalid("Copy the revision returned by get_diary_retro_work.");
  const auto content = payload<DiaryRetroContent>(params, "entry");
  const bool changed = DiaryRetroStore::submit(db, scope, period, *revision, content, now());
  const DiaryRetro saved = DiaryRetroStore::retro(db, scope, period).value();
  return JSON::object({{"scope", scopeJSON(db, scope)},
                       {"period", period.key()},
                       {"changed", changed},
                       {"in_progress", !saved.complete},
                       {"revision", saved.revision}});
}

}  // namespace pendrel::DiaryOperations
