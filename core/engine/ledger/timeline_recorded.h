// Recorded blocks as timeline rows: the blocks overlapping a range with their rule match, context and main details.
#pragma once

#include <cstdint>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::Focus {

// One row object per recorded block overlapping [since, until), clipped to
// the range, in no particular order, with the keys id, app_id, app_name,
// started_at, ended_at, closed, project, ignored, keyword, tag, client,
// github_repo, github_pr, slack_workspace_id, slack_workspace,
// chrome_profile_id, main_title, main_address and time_source "automatic".
JSON::Array recordedTimelineRows(Database& db, std::int64_t since, std::int64_t until);

}  // namespace pendrel::Focus
