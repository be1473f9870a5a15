// Focus rule storage: saved-rule objects, saving a rule with its conflict checks, and the Chrome and Slack client mappings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

// Every function runs on the caller's connection inside the caller's
// transaction and opens none; the first failing check throws EngineError
// before anything is written. Database errors pass through.
namespace pendrel::Focus {

// A focus_rules row as the configuration shows it: its columns in table
// order, then "ignore": true for a rule without a project, and for a rule
// limited to a Chrome profile by id, "chrome_profile" null with the id in a
// trailing "chrome_profile_id".
JSON ruleObject(const Row& row);

// A rule to save, as a caller received it. The condition values are raw JSON
// (a missing value as null) and are checked by ruleValues.
struct RuleDraft {
  // Absent for an ignore rule, whose tag is then dropped.
  std::optional<std::string> project;
  JSON field, keyword, appScope, tag;
  // Present to edit that rule.
  std::optional<std::string> id;
  // An extension label, for website rules.
  std::optional<std::string> chromeProfile;
  // A Chrome profile id, for website rules and app rules with an app id.
  std::optional<std::string> chromeProfileID;
  std::optional<std::string> appID;
};

struct SavedRule {
  std::string id;
  bool created = false;
};

// Creates or edits a rule. A rule with the same condition as another (same
// field, app id, Chrome profile, and keyword and app scope compared without
// regard to case or diacritics, or exactly for website rules) but another
// project or tag is a conflict; an identical one is a conflict for an edit,
// and for a create the existing rule's id comes back with created false.
SavedRule saveRule(Database& db, const RuleDraft& draft);

// Sets (or, without a client, removes) the client of future activity in a
// Chrome profile, given by its bare id ("Default", "Profile 2").
void setChromeProfileClient(Database& db, std::string_view profileID, const std::optional<std::string>& client);

// Creates or edits (with an id) a Slack workspace mapping to a client, by
// workspace id or address and/or by desktop workspace name; an id without a
// client removes that mapping.
void setSlackWorkspaceClient(Database& db, const std::optional<std::string>& id,
                             const std::optional<std::string>& workspace,
                             const std::optional<std::string>& desktopName, const std::optional<std::string>& client);

}  // namespace pendrel::Focus
