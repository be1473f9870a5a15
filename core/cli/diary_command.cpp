// DiaryCLI::run: list, guide, work and submit over the diary's operations and guide.
#include "core/cli/diary_command.h"

#include <optional>

#include "core/diary/diary_guide.h"
#include "core/diary/diary_list.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"
#include "core/platform/unicode.h"
#include "core/platform/uuid.h"

namespace pendrel::DiaryCLI {
namespace {

std::string printed(const JSON& value) { return value.pythonText(2, false); }

std::string guide(const std::string& database, const std::string& cli, const UUID& routine) {
  Database db = Database::readOnly(database);
  const std::string project = DiaryStore::project(db, routine);
  const auto saved = DiaryStore::routine(db, project);
  if (!saved) throw EngineError::notFound("Save the project's diary in Quillfen first.");
  const auto client = Store::project(db, project)["client"].stringValue();
  const DiaryClock clock = DiaryStore::clock(db);
  return DiaryGuide::text(project, client, saved->brief,
                          DiaryGuide::CommandLine{DiaryGuide::command(cli, database), routine}, clock);
}

JSON submission(const std::string& bytes, const UUID& routine) {
  JSON value = JSON::parse(unicode::decodeLossy(bytes));
  if (!value.pairs()) throw EngineError::invalid("Pipe the submission as a JSON object.");
  value.set("routine_id", routine.text());
  return value;
}

}  // namespace

Outcome run(const std::vector<std::string>& words, const std::string& database, const std::string& cli,
            const std::function<std::string()>& input, const OperationTable& table,
            bool (*post)(Notify::Notification)) {
  const Outcome usageError{2, std::string(usage)};
  try {
    if (words.size() == 1 && words[0] == "list") {
      Database db = Database::readOnly(database);
      return {0, printed(list(db))};
    }
    const auto routine = words.size() >= 2 ? UUID::parse(words[1]) : std::nullopt;
    if (!routine) return usageError;
    const OperationContext context{database, OperationContext::Actor::agent, std::nullopt};
    const std::string& command = words[0];
    if (command == "guide") {
      if (words.size() != 2) return usageError;
      return {0, guide(database, cli, *routine)};
    }
    if (command == "work") {
      const bool dated = words.size() == 4 && words[2] == "--date";
      if (words.size() != 2 && !dated) return usageError;
      JSON params = JSON::object({{"routine_id", routine->text()}});
      if (dated) params.set("work_date", words[3]);
      return {0, printed(Engine::call(table, "get_diary_work", params, context))};
    }
    if (command == "submit") {
      if (words.size() != 2) return usageError;
      const JSON result = Engine::call(table, "submit_diary_entry", submission(input(), *routine), context);
      if (result["changed"].boolValue().value_or(false)) post(Notify::Notification::diaryChanged);
      return {0, printed(result)};
    }
    return usageError;
  } catch (const std::exception& error) {
    return {1, "pendrel: " + std::string(error.what())};
  }
}

}  // namespace pendrel::DiaryCLI
