// Billable usage of entries: agent threads, usage groups per client, project and month, their charges and the monthly cap factors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/billing/quotes.h"
#include "core/billing/spans.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/time_zones.h"
#include "core/engine/entry_store.h"
#include "core/engine/external/catalog.h"
#include "core/engine/ledger/billing_terms.h"
#include "core/engine/ledger/entry.h"

// Money here is an unrounded PyDecimal of cents in the ledger currency,
// computed in a fixed order of operations so that every bill agrees to the
// digit; it is rounded only where it is written.
namespace pendrel::Billing {

// Milliseconds per hour: hours are always milliseconds divided by it.
const PyDecimal& hour();
// (millis / hour) × cents per hour, in that order.
PyDecimal hourly(std::int64_t millis, std::int64_t cents);

// The provider (empty when absent), U+0000, then the entry's session, else
// its folder, else its id: runtime entries with equal keys are one thread.
std::string threadKey(const Entry& entry);
// Project kind exactly "billable" and a non-empty project: only such
// entries make usage groups and are billed.
bool billable(const Entry& entry);
// The thread key without the provider part, as a view into the entry.
std::string_view threadNameView(const Entry& entry);

// A usage group: the work of one project of one client in one calendar month
// ("YYYY-MM" in the ledger's zone). An absent client is a value of its own.
struct UsageKey {
  std::optional<std::string> client;
  std::string project;
  std::string month;

  friend bool operator==(const UsageKey&, const UsageKey&) = default;
};

// The monthly cap applies per client and calendar month.
struct CapKey {
  std::optional<std::string> client;
  std::string month;

  friend bool operator==(const CapKey&, const CapKey&) = default;
};

struct KeyHash {
  std::size_t operator()(const UsageKey& key) const;
  std::size_t operator()(const CapKey& key) const;
};

// The raw material of one usage group; the billed times are derived on
// every read, so overlaps are settled over the whole group.
struct Usage {
  // Human-time spans, in entry order.
  std::vector<Span> human;
  // Runtime spans per thread key, threads in first-seen order.
  Ordered<std::string, std::vector<Span>> threads;
  // US dollars of the usage entries the catalogue prices.
  PyDecimal apiUSD;
  // Tokens of the usage entries it cannot price.
  std::int64_t unpricedTokens = 0;

  // Overlapping human entries count once.
  std::int64_t humanMillis() const;
  // Overlaps within a thread count once; parallel threads each count in full.
  std::int64_t agentMillis() const;
};

using Usages = Ordered<UsageKey, Usage, KeyHash>;

// The three charges of a group in cents, unrounded; absent where the terms do not bill it.
struct Charges {
  std::optional<PyDecimal> you;
  std::optional<PyDecimal> time;
  std::optional<PyDecimal> usage;
};

using CapFactors = std::unordered_map<CapKey, PyDecimal, KeyHash>;

bool isTimeMode(std::string_view mode);
bool isUsageMode(std::string_view mode);

// The usage groups of the entries of billable projects, in first-seen order.
// Every such entry creates its group, whatever its kind. Usage is priced by
// the catalogue, or through the caller's quotes when given, so that a
// document pricing the same entries elsewhere prices each once.
Usages collect(const std::vector<Entry>& entries, const Catalog& catalog, const TimeZone& zone,
               Reports::Quotes* quotes = nullptr);
// you = (human ms / hour) × human rate; time = (agent ms / hour) × agent rate
// in the time modes; usage = ((USD × markup) × rate) × 100 in the usage modes
// and only with an exchange rate.
Charges charges(const Usage& usage, const Effective& terms, const std::optional<PyDecimal>& rate);
// 0 for an absent or zero amount, else the amount.
PyDecimal orZero(const std::optional<PyDecimal>& amount);
// The midnights that start a "YYYY-MM" month and the month after it, in the zone.
Span monthBounds(std::string_view month, const TimeZone& zone);
// All the entries EntryStore::entries gave for the span, in its order.
struct PeriodEntries {
  Span span;
  const std::vector<Entry>* entries = nullptr;
};

// For each capped client and month among the groups: cap / the agent charges
// of the client's whole calendar month, at most 1 (1 without charges). The
// month's entries are read once per month, however many clients it caps,
// through the caller's repository look-up; when the groups are those of all
// the entries of `whole`, a month inside it is summed from those groups
// instead, in the order a read of the month would give. Throws the ledger's
// errors.
CapFactors capFactors(Database& db, const Usages& usages, const StoredTerms& stored,
                      const std::optional<PyDecimal>& rate, const Catalog& catalog, const TimeZone& zone,
                      const EntryStore::RepoLookup& worktreeRepos = GitHub::worktreeRepos,
                      const std::optional<PeriodEntries>& whole = std::nullopt);

}  // namespace pendrel::Billing
