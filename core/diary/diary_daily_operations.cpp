// The daily diary operations: get_diary_work and submit_diary_entry.
#include "core/diary/diary_operation_parts.h"
#include "core/diary/diary_operations.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/instant.h"
#include "core/engine/ledger/store.h"

namespace pendrel::DiaryOperations {
namespace {

constexpr std::string_view fetchAgain = "Fetch the work date and copy the returned through and revision.";

DiaryRoutine routineOf(Database& db, const std::string& project) {
  auto routine = DiaryStore::routine(db, project);
  if (!routine) throw EngineError::notFound("Save a project routine in Quillfen first.");
  return std::move(*routine);
}

// {"name", "client", "kind", "folders", "github_repository"}
JSON projectJSON(Database& db, const std::string& name) {
  const Row row = Store::project(db, name);
  JSON::Array folders;
  for (const auto& folder : db.query("SELECT path FROM folders WHERE project = ? ORDER BY path", {name})) {
    folders.push_back(folder["path"].json());
  }
  const auto repository = db.first("SELECT repo FROM github_projects WHERE project = ?", {name});
  return JSON::object({{"name", name},
                       {"client", row["client"].json()},
                       {"kind", row["kind"].json()},
                       {"folders", JSON(std::move(folders))},
                       {"github_repository", repository ? (*repository)["repo"].json() : JSON()}});
}

// The daily work document; its date-times in the window's zone, else UTC.
JSON workJSON(const DiaryStore::Work& work) {
  const TimeZone zone = TimeZone::named(work.window.timezone).value_or(TimeZone::utc());
  JSON draft;
  if (work.draft) {
    draft = JSON::object({{"entry", work.draft->content.json()},
                          {"user_edits", DiaryEditsJSON::json(work.draft->edits)},
                          {"through", work.draft->through},
                          {"early", work.draft->early()}});
  }
  return JSON::object({{"work_date", work.day.iso()},
                       {"window", work.window.json()},
                       {"start_inclusive", Values::instantText(work.window.start, zone)},
                       {"end_exclusive", Values::instantText(work.window.end, zone)},
                       {"evidence_before", Values::instantText(work.through, zone, true)},
                       {"through", work.through},
                       {"revision", work.draft ? work.draft->revision : 0},
                       {"early", work.through < work.window.end},
                       {"draft", std::move(draft)}});
}

}  // namespace

JSON work(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const std::string name = project(db, params);
  const DiaryRoutine routine = routineOf(db, name);
  const auto dayText = params.string("work_date");
  const std::optional<Day> day = dayText ? std::optional(Day::parse(*dayText)) : std::nullopt;
  const std::int64_t instant = now();
  const auto work = DiaryStore::work(db, name, routine, day, instant);
  JSON latest;
  if (!work && !day) latest = DiaryStore::latestDay(db, instant).iso();
  return JSON::object({{"project", projectJSON(db, name)},
                       {"brief", routine.brief},
                       {"work", work ? workJSON(*work) : JSON()},
                       {"latest_work_date", std::move(latest)}});
}

JSON submitEntry(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const std::string name = project(db, params);
  const DiaryRoutine routine = routineOf(db, name);
  const Day day = Day::parse(params.required("work_date"));
  const auto work = DiaryStore::work(db, name, routine, day, now());
  if (!work) throw EngineError::invalid(std::string(fetchAgain));
  const auto through = params.integer("through");
  const auto revision = params.integer("revision");
  if (!through || !revision) throw EngineError::invalid(std::string(fetchAgain));
  if (payload<DiaryWindow>(params, "window") != work->window) {
    throw EngineError::conflict("The workday window changed. Fetch the work date again.");
  }
  const auto content = payload<DiaryContent>(params, "entry");
  const bool changed = DiaryStore::submit(db, name, *work, *through, *revision, content);
  const DiaryEntry stored = DiaryStore::entry(db, name, day.iso()).value();
  return JSON::object({{"project", name},
                       {"work_date", day.iso()},
                       {"changed", changed},
                       {"early", stored.early()},
                       {"revision", stored.revision}});
}

}  // namespace pendrel::DiaryOperations
