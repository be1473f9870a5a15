// get_diary_tasks, the work due across every diary, and the diary list it ends with.
#include <algorithm>

#include "core/diary/diary_list.h"
#include "core/diary/diary_operation_parts.h"
#include "core/diary/diary_operations.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/store.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace DiaryOperations {

JSON tasks(const JSON&, Database& db, const OperationContext&) {
  const std::int64_t instant = now();
  const auto routines = db.query("SELECT project, id FROM diary_routines ORDER BY project COLLATE NOCASE, project");
  JSON::Array list;
  std::vector<DiaryRetroStore::Scope> scopes;
  for (const auto& row : routines) {
    const std::string project = row["project"].stringValue().value_or("");
    scopes.emplace_back(project);
    const auto routine = DiaryStore::routine(db, project);
    if (!routine) continue;
    if (const auto work = DiaryStore::work(db, project, *routine, std::nullopt, instant)) {
      list.push_back(JSON::object({{"type", "daily"},
                                   {"routine_id", unicode::lowercased(row["id"].stringValue().value_or(""))},
                                   {"project", project},
                                   {"work_date", work->day.iso()}}));
    }
  }
  scopes.emplace_back(std::nullopt);
  for (const auto& scope : scopes) {
    const auto requested = DiaryRetroStore::requests(db, scope);
    auto periods = requested;
    for (const auto& period : DiaryRetroStore::due(db, scope, instant)) {
      if (std::find(requested.begin(), requested.end(), period) == requested.end()) periods.push_back(period);
    }
    for (std::size_t i = 0; i < periods.size(); ++i) {
      list.push_back(JSON::object({{"type", "retro"},
                                   {"project", JSON::optional(scope)},
                                   {"period", periods[i].key()},
                                   {"requested", i < requested.size()}}));
    }
  }
  return JSON::object({{"tasks", JSON(std::move(list))}, {"diaries", DiaryCLI::list(db)}});
}

}  // namespace DiaryOperations

namespace DiaryCLI {

JSON list(Database& db) {
  JSON::Array diaries;
  for (const auto& row : db.query("SELECT project, id FROM diary_routines ORDER BY project")) {
    const std::string project = row["project"].stringValue().value_or("");
    JSON client;
    try {
      client = Store::project(db, project)["client"].json();
    } catch (const EngineError&) {
      // A routine whose project row is gone lists no client.
    }
    JSON::Array folders;
    for (const auto& folder :
         db.query("SELECT path FROM folders WHERE project = ? AND path IS NOT NULL ORDER BY path", {project})) {
      folders.push_back(folder["path"].json());
    }
    diaries.push_back(JSON::object({{"project", project},
                                    {"client", std::move(client)},
                                    {"routine_id", unicode::lowercased(row["id"].stringValue().value_or(""))},
                                    {"folders", JSON(std::move(folders))}}));
  }
  return JSON(std::move(diaries));
}

}  // namespace DiaryCLI
}  // namespace pendrel
