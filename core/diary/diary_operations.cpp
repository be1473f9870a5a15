// DiaryOperations: the operation table, the clock, and the readers the operations share.
#include "core/diary/diary_operations.h"

#include <atomic>

#include "core/diary/diary_operation_parts.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/store.h"

namespace pendrel::DiaryOperations {
namespace {

std::atomic<std::int64_t (*)()> replacedClock = nullptr;

}  // namespace

const std::vector<EngineOperation>& all() {
  static const std::vector<EngineOperation> operations = {
      {"get_diary_work", "Get the diary brief and workday window.", Effect::read, work},
      {"submit_diary_entry", "Save a draft for this diary project and date.", Effect::reversible, submitEntry},
      {"get_diary_retro_work", "Get the next Diary retrospective to write.", Effect::read, retroWork},
      {"submit_diary_retro", "Save a Diary retrospective.", Effect::reversible, submitRetro},
      {"get_diary_tasks", "List the Diary work that is due for every project.", Effect::read, tasks},
  };
  return operations;
}

std::int64_t now() {
  const auto clock = replacedClock.load();
  return clock ? clock() : Values::nowMillis();
}

void setClock(std::int64_t (*clock)()) { replacedClock = clock; }

std::string project(Database& db, const Params& params) {
  const auto routine = UUID::parse(params.required("routine_id"));
  if (!routine) throw EngineError::invalid("A valid Diary routine ID is required.");
  return DiaryStore::project(db, *routine);
}

DiaryRetroStore::Scope retroScope(Database& db, const Params& params) {
  if (params.has("routine_id") && !params.value("routine_id").isNull()) return project(db, params);
  const auto name = params.string("project");
  if (!name) return std::nullopt;
  if (!db.first("SELECT 1 FROM projects WHERE name = ?", {*name})) {
    throw EngineError::notFound("No project named " + *name + ".");
  }
  return name;
}

JSON scopeJSON(Database& db, const DiaryRetroStore::Scope& scope) {
  if (!scope) return JSON::object({{"project", nullptr}, {"name", "All projects"}});
  return JSON::object({{"project", *scope}, {"name", *scope}, {"client", Store::project(db, *scope)["client"].json()}});
}

}  // namespace pendrel::DiaryOperations
