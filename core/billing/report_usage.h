// The time-and-usage summary of a group of entries: human hours, agents with tokens and runtime, expenses and value.
#pragma once

#include <vector>

#include "core/billing/report_prices.h"
#include "core/engine/base/json.h"
#include "core/billing/quotes.h"
#include "core/engine/ledger/entry.h"

namespace pendrel::Reports {

// The summary of the entries, in one pass and in their order, keys in this order:
// - "human_hours": four-decimal hours of the human entries;
// - "human_by_activity": label ("null" for none) → hours, in code-point order;
// - "agents": provider ("null" for none) → {"tokens", "runtime_millis" (only
//   while the last runtime label is absent or empty), "runtime_kind" (that
//   label), "models" (model, "unknown" for none, → tokens), "runtime_hours"
//   (only with a non-empty label, else null), "api_equivalent_usd" (null
//   without any catalogue quote), "model_api_equivalent_usd"}, first seen first;
// - "task_ids": the distinct non-empty tasks, in code-point order;
// - "provider_expenses": money text of the expenses' cents;
// - "estimated_token_value": money text of the tokens at manual prices, half up
//   (looked up by the entry's own provider and model, absent kept absent);
// - "tokens_without_price": tokens of usage entries without a manual price;
// - "api_equivalent_usd": dollars of the catalogue quotes, null when the
//   quoted entries hold no tokens;
// - "tokens_without_api_price": tokens of usage entries the catalogue cannot quote.
JSON timeAndUsage(const std::vector<const Entry*>& entries, const Prices& prices, Quotes& quotes);
// The same of a list held whole.
JSON timeAndUsage(const std::vector<Entry>& entries, const Prices& prices, Quotes& quotes);

}  // namespace pendrel::Reports
