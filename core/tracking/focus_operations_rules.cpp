// FocusOperations rule rows: save_rule, the tracking-rule tools with their merge, delete_rule and set_auto_rules.
#include <optional>
#include <string>

#include "core/engine/ledger/existing_project.h"
#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/tracking/auto_rules.h"
#include "core/tracking/config.h"
#include "core/tracking/focus_operations_rows.h"
#include "core/tracking/rules.h"

namespace pendrel::FocusOperations {
namespace {

// The project a rule sends activity to; none for an ignore rule.
std::optional<std::string> destination(const Params& params) {
  if (!params.boolean("ignore")) return params.required("project");
  if (params.string("project")) throw EngineError::invalid("Choose a project or ignore matching activity.");
  return std::nullopt;
}

Focus::RuleDraft draft(const Params& params, std::optional<std::string> project, std::optional<std::string> id) {
  return {std::move(project),
          params.value("field"),
          params.value("keyword"),
          params.value("app_scope"),
          params.value("tag"),
          std::move(id),
          params.string("chrome_profile"),
          params.string("chrome_profile_id"),
          params.string("app_id")};
}

// Saves a rule for a project named in any letter case, under its stored name.
Focus::SavedRule writeRule(Database& db, const Params& params, std::optional<std::string> id) {
  std::optional<std::string> project = destination(params);
  if (project) project = AgentOperations::existingProject(db, project).name;
  return Focus::saveRule(db, draft(params, std::move(project), std::move(id)));
}

// The object of a stored rule.
JSON rule(Database& db, const std::string& id) {
  const auto row = db.first("SELECT * FROM focus_rules WHERE id = ?", {id});
  if (!row) throw EngineError::notFound("This rule no longer exists");
  return Focus::ruleObject(*row);
}

bool isWebsite(const std::optional<std::string>& field) { return field == "domain" || field == "url"; }

// The stored rule with the parameters applied. Switching between an app or
// window condition and a website condition drops what only the other kind
// uses; giving a project makes an ignore rule a project rule.
JSON merged(const JSON& stored, const Params& params) {
  JSON merge = stored;
  if (params.has("chrome_profile") || params.has("chrome_profile_id")) {
    merge.set("chrome_profile", nullptr);
    merge.set("chrome_profile_id", nullptr);
  }
  const auto field = params.string("field");
  const auto storedField = stored["field"].stringValue();
  if (field && field != storedField) {
    merge.set("app_id", nullptr);
    if (isWebsite(field) && !isWebsite(storedField)) merge.set("app_scope", nullptr);
    if (!isWebsite(field)) {
      merge.set("chrome_profile", nullptr);
      merge.set("chrome_profile_id", nullptr);
      if (isWebsite(storedField)) merge.set("app_scope", nullptr);
    }
  }
  for (const char* key : {"project", "ignore", "field", "keyword", "app_id", "app_scope", "tag", "chrome_profile",
                          "chrome_profile_id"}) {
    if (!params.has(key)) continue;
    const JSON& value = params.value(key);
    merge.set(key, value.string() && value.string()->empty() ? JSON() : value);
  }
  if (params.has("ignore") && params.boolean("ignore") && !params.has("project")) {
    merge.set("project", nullptr);
  } else if (params.has("project") && !params.has("ignore")) {
    merge.set("ignore", false);
  }
  return merge;
}

JSON saveRule(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  Focus::saveRule(db, draft(params, destination(params), params.string("id")));
  return Focus::config(db);
}

JSON createTrackingRule(const JSON& json, Database& db, const OperationContext&) {
  const Focus::SavedRule saved = writeRule(db, Params{json}, std::nullopt);
  return JSON::object({{"rule", rule(db, saved.id)}, {"created", saved.created}});
}

JSON updateTrackingRule(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const std::string id = params.required("id");
  const JSON before = rule(db, id);
  writeRule(db, Params{merged(before, params)}, id);
  JSON after = rule(db, id);
  const bool updated = !(after == before);
  return JSON::object({{"rule", std::move(after)}, {"updated", updated}});
}

JSON deleteRule(const JSON& json, Database& db, const OperationContext&) {
  db.execute("DELETE FROM focus_rules WHERE id = ?", {Params{json}.required("id")});
  return Focus::config(db);
}

JSON deleteTrackingRule(const JSON& json, Database& db, const OperationContext&) {
  const std::string id = Params{json}.required("id");
  if (id.starts_with("auto:")) {
    throw EngineError::invalid("Automatic name rules can't be deleted. Turn them off for the project instead.");
  }
  JSON deleted = rule(db, id);
  db.execute("DELETE FROM focus_rules WHERE id = ?", {id});
  return JSON::object({{"deleted", std::move(deleted)}});
}

JSON setAutoRules(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  Focus::setAutoRules(db, params.required("project"), params.boolean("enabled"));
  return Focus::config(db);
}

}  // namespace

std::vector<EngineOperation> ruleOperations() {
  return {
      {"save_rule", "Assign or ignore future app, window, domain or URL activity.", Effect::config, saveRule},
      {"create_tracking_rule", "Create a tracking rule without replacing existing rules.", Effect::config,
       createTrackingRule},
      {"update_tracking_rule", "Edit an existing tracking rule by ID.", Effect::config, updateTrackingRule},
      {"delete_rule", "Delete a tracking rule.", Effect::guarded, deleteRule},
      {"delete_tracking_rule", "Delete a saved tracking rule by ID and return it.", Effect::guarded,
       deleteTrackingRule},
      {"set_auto_rules", "Turn a project's automatic name rules on or off.", Effect::config, setAutoRules},
  };
}

}  // namespace pendrel::FocusOperations
