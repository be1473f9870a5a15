// The OpenRouter account summary: the cached account activity within a range of days.
#pragma once

#include <string_view>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Reports {

// The cached "openrouter_account_activity" within the days [start, end),
// clamped to the cached window by text: {"fetched_at" as stored, "start",
// "end_exclusive" (both null without overlap), "totals": {"requests",
// "tokens", "spend_usd"}, "models": per model, by spend, largest first, then
// by name}. JSON null without the setting. Records with missing or mistyped
// fields count as empty day, zero counts, zero spend and empty model. Stored
// text that is not JSON throws EngineError::invalid naming the setting
// before the parser's message.
JSON openRouterSummary(Database& db, std::string_view start, std::string_view end);

}  // namespace pendrel::Reports
