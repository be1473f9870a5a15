// FocusOperations: the tracking core's engine operations for recording, recovering, classifying and reading activity.
#include "core/tracking/focus_operations.h"

#include <vector>

#include "core/engine/entry_store.h"
#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/engine/base/values.h"
#include "core/tracking/agent_apps.h"
#include "core/tracking/focus_operations_rows.h"
#include "core/tracking/record.h"
#include "core/tracking/recovery.h"
#include "core/tracking/timeline.h"
#include "core/tracking/unassigned.h"

namespace pendrel {
namespace {

constexpr std::size_t maxClassified = 1000;
// How far back agent-app assignment looks by default: 56 days.
constexpr std::int64_t assignmentSpan = 4838400000;
constexpr std::int64_t defaultReviewGroups = 50;

JSON recordActivity(const JSON& params, Database& db, const OperationContext& context) {
  const JSON& blocks = params["blocks"];
  if (blocks.arrayValue()) {
    Focus::record(db, blocks);
  } else {
    Focus::record(db, context.input ? JSON::parse(*context.input) : JSON());
  }
  return nullptr;
}

JSON closeInterruptedActivity(const JSON&, Database& db, const OperationContext&) {
  Focus::closeInterrupted(db);
  return nullptr;
}

JSON classifyActivity(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  std::vector<std::string> ids;
  if (auto listed = params.strings("ids")) {
    ids = std::move(*listed);
  } else {
    ids.push_back(params.required("id"));
    if (auto additional = params.strings("additional_ids")) ids.insert(ids.end(), additional->begin(), additional->end());
  }
  if (ids.empty() || ids.size() > maxClassified) throw EngineError::invalid("Give between 1 and 1,000 block IDs");
  const auto project = params.string("project");
  const bool ignore = params.boolean("ignore");
  for (const std::string& id : ids) Focus::classify(db, id, project, ignore);
  return nullptr;
}

JSON assignAgentApps(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const std::int64_t until = params.integer("until").value_or(Values::nowMillis());
  // Checked before the default start is computed from it, so no value can overflow.
  if (until <= 0 || until > Focus::maxStamp) throw EngineError::invalid("Invalid time range");
  const std::int64_t since = params.integer("since").value_or(until - assignmentSpan);
  if (since < 0 || since >= until) throw EngineError::invalid("Invalid time range");
  return JSON::object({{"assigned", Focus::assignAgentApps(db, since, until)}});
}

JSON unassignedActivity(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const auto start = params.string("start");
  const auto end = params.string("end");
  const std::string period = params.string("period").value_or("week");
  const auto range = EntryStore::dayRange(db, start, end, period);
  const std::int64_t limit = params.integer("limit").value_or(defaultReviewGroups);
  return Focus::unassignedActivity(db, range.since, range.until, {range.first, range.endExclusive}, limit);
}

JSON getWeek(const JSON& json, Database& db, const OperationContext&) {
  return Focus::weekTimeline(db, Params{json}.string("day"));
}

}  // namespace

// The tracking operations, in the order of the engine's table.
const std::vector<EngineOperation>& FocusOperations::all() {
  static const std::vector<EngineOperation> operations = [] {
    std::vector<EngineOperation> rows = {
        {"record_activity", "Store activity blocks from the recorder.", Effect::reversible, recordActivity},
        {"close_interrupted_activity", "Close blocks a stopped recorder left open.", Effect::reversible,
         closeInterruptedActivity},
    };
    const auto append = [&rows](std::vector<EngineOperation> group) {
      rows.insert(rows.end(), group.begin(), group.end());
    };
    append(FocusOperations::settingOperations());
    append(FocusOperations::ruleOperations());
    append({
        {"classify_activity", "Assign, ignore or unassign recorded blocks.", Effect::reversible, classifyActivity},
        {"assign_agent_apps", "Give unassigned Codex and Claude app time the project their agent worked in.",
         Effect::reversible, assignAgentApps},
        {"unassigned_activity", "Recorded app time with no project, grouped by app.", Effect::read,
         unassignedActivity},
        {"get_week", "The Monday-to-Sunday week of recorded blocks and agent runtime.", Effect::read, getWeek},
    });
    append(FocusOperations::repositoryOperations());
    return rows;
  }();
  return operations;
}

}  // namespace pendrel
