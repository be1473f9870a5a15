// Focus automatic rules: window-title rules derived from project and client names, and their per-project switch.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// The inclusive bounds, in Unicode scalars, of a name key that yields a rule.
inline constexpr std::size_t autoMinLength = 3;
inline constexpr std::size_t autoMaxLength = 150;

// The automatic rules for the projects as they are now, in key order: each
// {"id", "field", "keyword", "app_scope", "tag", "project", "chrome_profile",
// "automatic"}. A name key (trimmed, lower-cased) names one project's rule
// when the key is 3 to 150 scalars long and means only that project; a
// project's own name wins over a client with one project; the self client
// never yields one; switched-off projects get none. Database errors pass through.
JSON autoRules(Database& db);

// The projects whose automatic rules are off. A setting that is missing or
// unreadable gives the empty set, so a damaged setting never breaks the
// configuration.
std::set<std::string> autoRulesOff(Database& db);

// Switches a project's automatic rules on or off by rewriting the setting
// "auto_rules_off". An unknown project fails with EngineError::invalid
// "Unknown project: " + the name.
void setAutoRules(Database& db, std::string_view project, bool enabled);

}  // namespace pendrel::Focus
