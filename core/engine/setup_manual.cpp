// SetupOperations: manual time and expense entries.
#include <algorithm>

#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/engine/setup_operations.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"
#include "core/platform/uuid.h"

namespace pendrel::SetupOperations {

JSON logTime(const JSON& params, Database& db, const OperationContext&) {
  static constexpr std::string_view activities[] = {"prompting", "reviewing", "other"};
  const Params p{params};
  const std::string activity = p.string("activity").value_or("other");
  if (std::find(std::begin(activities), std::end(activities), activity) == std::end(activities)) {
    throw EngineError::invalid("Activity must be prompting, reviewing or other");
  }
  const std::string project = p.required("project");
  const auto task = p.string("task");
  const auto at = p.string("at");
  const std::int64_t millis = Values::durationMillis(p.required("minutes"));
  return addManual(db, "time", project, task, at, {{"kind", "human"}, {"millis", millis}, {"label", activity}});
}

JSON addExpense(const JSON& params, Database& db, const OperationContext&) {
  const Params p{params};
  const std::string project = p.required("project");
  const auto task = p.string("task");
  const auto at = p.string("at");
  const std::string description = Values::required(p.string("description"), "Description");
  const std::int64_t cents = Values::cents(p.required("amount"));
  const bool reimbursable = p.boolean("reimbursable");
  return addManual(db, "expense", project, task, at,
                   {{"kind", "expense"}, {"label", description}, {"cents", cents}, {"reimbursable", reimbursable}});
}

JSON addManual(Database& db, std::string_view command, const std::string& project,
               const std::optional<std::string>& task, const std::optional<std::string>& at,
               Store::EntryFields fields) {
  Store::project(db, project);
  std::int64_t instant = Values::nowMillis();
  if (at) {
    const auto parsed = Values::parseAt(*at, Store::timezone(db));
    if (!parsed) throw EngineError::invalid("Use an ISO date or timestamp for --at");
    instant = *parsed;
  }
  std::string uuid = unicode::lowercased(UUID::random().text());
  uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
  const std::string id = std::string(command) + ":" + uuid;
  fields["id"] = id;
  fields["at"] = instant;
  fields["task"] = task;
  fields["project"] = project;
  Store::addEntry(db, fields, false);
  return JSON::object({{"id", id}});
}

}  // namespace pendrel::SetupOperations
