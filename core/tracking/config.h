// Focus configuration: the tracking configuration document the recorder reads, and the rules-changed notification name.
#pragma once

#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// The notification that tells a running application that tracking rules
// changed and its configuration must be read again.
inline constexpr std::string_view rulesChanged = "com.velmorrow.pendrel.rules-changed";

// {"enabled", "rules", "auto_rules", "auto_rules_off", "github_routes",
// "chrome_profile_clients", "slack_workspace_clients", "keep_details"}, read
// afresh from the ledger. The first database error is thrown; no partial
// document is returned.
JSON config(Database& db);

}  // namespace pendrel::Focus
