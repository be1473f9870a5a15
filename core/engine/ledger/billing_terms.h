// Billing terms: how work for a client or project is charged, the USD exchange rate, merged terms and their listing.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/store.h"

// Terms are stored per client and per project in billing_terms; a project's
// terms override its client's field by field, except the monthly cap, which
// only a client has. Every function works on the caller's connection inside
// the caller's transaction.
namespace pendrel::Billing {

// How agent work is billed: not at all, by running time at the agent rate,
// by API usage (US dollars, with markup and exchange rate), or both.
inline constexpr std::array<std::string_view, 4> modes = {"none", "time", "usage", "hybrid"};
// The modes that bill agent running time, and those that bill API usage.
inline constexpr std::array<std::string_view, 2> timeModes = {"time", "hybrid"};
inline constexpr std::array<std::string_view, 2> usageModes = {"usage", "hybrid"};

// One stored row.
struct Terms {
  std::optional<std::int64_t> humanCents;
  std::optional<std::string> agentMode;
  std::optional<std::int64_t> agentCents;
  std::optional<std::string> usageMarkup;
  std::optional<std::int64_t> capCents;
};

// Every stored row, by scope and name, with the names in the order read.
struct StoredTerms {
  std::map<std::string, Terms, std::less<>> clients;
  std::map<std::string, Terms, std::less<>> projects;
  std::vector<std::string> clientOrder;
  std::vector<std::string> projectOrder;
};

// The terms that apply to a client's project after the project's override.
struct Effective {
  std::optional<std::int64_t> humanCents;
  // Never empty: "none" when neither side sets a mode.
  std::string agentMode = "none";
  std::optional<std::int64_t> agentCents;
  // 1 when no markup is set or the stored text is not a number.
  PyDecimal markup = PyDecimal::one();
  // The client's cap; a project never contributes one.
  std::optional<std::int64_t> capCents;
};

// True when the text is absent or nothing but white space.
using Store::blank;

// The stripped text as a decimal above 0 and at most `limit`; else
// EngineError::invalid "<label> must be a number above 0 and at most <limit>".
PyDecimal decimalValue(std::string_view text, std::string_view label, std::int64_t limit);

// Validates and writes one row, replacing all five values (a value left out
// clears what was stored); all five blank deletes the row. Nothing is written
// when a check fails.
void saveTerms(Database& db, std::string_view scope, const std::optional<std::string>& name,
               const std::optional<std::string>& humanRate, const std::optional<std::string>& agentMode,
               const std::optional<std::string>& agentRate, const std::optional<std::string>& markup,
               const std::optional<std::string>& cap);

// Sets the price of one US dollar in the ledger currency, or clears it for a blank rate.
void setExchangeRate(Database& db, const std::optional<std::string>& rate);
// 1 in a USD ledger; else the stored rate, or nothing when it is unset,
// empty or not a number.
std::optional<PyDecimal> exchangeRate(Database& db);

StoredTerms storedTerms(Database& db);
// {"name", "human_rate", "agent_mode", "agent_rate", "usage_markup", "monthly_cap"}.
JSON displayTerms(std::string_view name, const Terms& terms);
// {"clients": [...], "projects": [...], "usd_exchange_rate"}, names in code-point order.
JSON termsListing(Database& db);
Effective effective(const StoredTerms& stored, const std::optional<std::string>& client,
                    const std::optional<std::string>& project);

}  // namespace pendrel::Billing
