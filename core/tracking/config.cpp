// Focus configuration: assembling the tracking configuration document.
#include "core/tracking/config.h"

#include <set>
#include <string>

#include "core/engine/external/repo_links.h"
#include "core/engine/ledger/settings.h"
#include "core/tracking/auto_rules.h"
#include "core/tracking/details.h"
#include "core/tracking/rule_values.h"
#include "core/tracking/rules.h"

namespace pendrel::Focus {
namespace {

// Tracking is on only for the exact text "1".
bool trackingEnabled(Database& db) { return Store::setting(db, "focus_enabled", "0") == "1"; }

}  // namespace

JSON config(Database& db) {
  JSON::Array rules;
  for (const Row& row : db.query("SELECT * FROM focus_rules ORDER BY field, keyword COLLATE NOCASE, id")) {
    rules.push_back(ruleObject(row));
  }
  JSON chromeClients = JSON::object();
  for (const Row& row : db.query("SELECT profile_id, client FROM chrome_profile_clients ORDER BY profile_id")) {
    if (const auto profile = row[0].stringValue()) chromeClients.set(*profile, row[1].json());
  }
  JSON::Array slackClients;
  for (const Row& row : db.query("SELECT * FROM slack_workspace_clients "
                                 "ORDER BY coalesce(desktop_name, workspace_id) COLLATE NOCASE, id")) {
    slackClients.push_back(row.object());
  }
  const bool enabled = trackingEnabled(db);
  JSON autoRuleObjects = autoRules(db);
  const std::set<std::string> off = autoRulesOff(db);
  JSON routes = GitHub::routesJSON(db);
  const bool keepDetails = keepsDetails(db);

  return JSON::object({{"enabled", enabled},
                       {"rules", JSON(std::move(rules))},
                       {"auto_rules", std::move(autoRuleObjects)},
                       {"auto_rules_off", JSON::strings(pythonSorted({off.begin(), off.end()}))},
                       {"github_routes", std::move(routes)},
                       {"chrome_profile_clients", std::move(chromeClients)},
                       {"slack_workspace_clients", JSON(std::move(slackClients))},
                       {"keep_details", keepDetails}});
}

}  // namespace pendrel::Focus
