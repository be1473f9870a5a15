// Billable usage of entries: thread keys, usage groups, charges, month bounds and cap factors.
#include "core/billing/usage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <unordered_set>

#include "core/billing/hash_fields.h"
#include "core/engine/base/day.h"

namespace pendrel::Billing {
namespace {

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& modes, std::string_view mode) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

const PyDecimal& hour() {
  static const PyDecimal millis(3600000);
  return millis;
}

PyDecimal hourly(std::int64_t millis, std::int64_t cents) {
  return (PyDecimal(millis) / hour()) * PyDecimal(cents);
}

std::string threadName(const Entry& entry) {
  if (const auto session = nonEmpty(entry.session)) return *session;
  if (const auto folder = nonEmpty(entry.folder)) return *folder;
  return entry.id;
}

std::string threadKey(const Entry& entry) {
  std::string key = entry.provider.value_or("");
  key.push_back('\0');
  return key + threadName(entry);
}

std::size_t KeyHash::operator()(const UsageKey& key) const { return hashFields(key.client, key.project, key.month); }

std::size_t KeyHash::operator()(const CapKey& key) const { return hashFields(key.client, key.month); }

std::int64_t Usage::humanMillis() const { return length(unionOf(human)); }

std::int64_t Usage::agentMillis() const {
  std::int64_t total = 0;
  for (const std::string& thread : threads.keys()) total += length(unionOf(*threads.find(thread)));
  return total;
}

bool isTimeMode(std::string_view mode) { return contains(timeModes, mode); }
bool isUsageMode(std::string_view mode) { return contains(usageModes, mode); }

Usages collect(const std::vector<Entry>& entries, const Catalog& catalog, const TimeZone& zone) {
  Usages usages;
  for (const Entry& entry : entries) {
    if (entry.projectKind != "billable" || !nonEmpty(entry.project)) continue;
    Usage& usage = usages[{entry.client, *entry.project, Day::monthOf(entry.at, zone)}];
    const Span span{entry.at, entry.at + entry.millis.value_or(0)};
    const bool hasProvider = nonEmpty(entry.provider).has_value();
    if (entry.kind == "human") {
      usage.human.push_back(span);
    } else if (entry.kind == "runtime" && hasProvider) {
      usage.threads.append(span, threadKey(entry));
    } else if (entry.kind == "usage" && hasProvider) {
      if (const auto price = catalog.quote(entry)) {
        usage.apiUSD += *price;
      } else {
        usage.unpricedTokens += entry.tokenTotal();
      }
    }
  }
  return usages;
}

Charges charges(const Usage& usage, const Effective& terms, const std::optional<PyDecimal>& rate) {
  Charges result;
  if (terms.humanCents) result.you = hourly(usage.humanMillis(), *terms.humanCents);
  if (isTimeMode(terms.agentMode) && terms.agentCents) result.time = hourly(usage.agentMillis(), *terms.agentCents);
  if (rate && isUsageMode(terms.agentMode)) result.usage = ((usage.apiUSD * terms.markup) * *rate) * PyDecimal(100);
  return result;
}

PyDecimal orZero(const std::optional<PyDecimal>& amount) {
  return amount && !amount->isZero() ? *amount : PyDecimal::zero();
}

Span monthBounds(std::string_view month, const TimeZone& zone) {
  std::vector<std::int64_t> numbers;
  for (std::size_t start = 0; start <= month.size();) {
    const std::size_t stop = std::min(month.find('-', start), month.size());
    const std::string_view piece = month.substr(start, stop - start);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) numbers.push_back(number);
    start = stop + 1;
  }
  numbers.resize(2, 1);
  const Day first{numbers[0], numbers[1], 1};
  return {first.midnight(zone), first.firstOfNextMonth().midnight(zone)};
}

CapFactors capFactors(Database& db, const Usages& usages, const StoredTerms& stored,
                      const std::optional<PyDecimal>& rate, const Catalog& catalog, const TimeZone& zone,
                      const EntryStore::RepoLookup& worktreeRepos, const std::optional<Span>& whole) {
  CapFactors factors;
  std::unordered_set<CapKey, KeyHash> seen;
  // One read per month serves every capped client of it: the month's groups
  // do not depend on the client asking.
  std::map<std::string, Usages, std::less<>> months;
  for (const UsageKey& key : usages.keys()) {
    const CapKey capKey{key.client, key.month};
    if (!seen.insert(capKey).second || !key.client) continue;
    const auto terms = stored.clients.find(*key.client);
    if (terms == stored.clients.end() || !terms->second.capCents) continue;
    const Span bounds = monthBounds(key.month, zone);
    const Usages* month = &usages;
    if (bounds != whole) {
      auto found = months.find(key.month);
      if (found == months.end()) {
        found = months.emplace(key.month, collect(EntryStore::entries(db, bounds.start, bounds.end, worktreeRepos),
                                                  catalog, zone))
                    .first;
      }
      month = &found->second;
    }
    PyDecimal total = PyDecimal::zero();
    for (const UsageKey& monthKey : month->keys()) {
      if (monthKey.client != key.client) continue;
      const Charges charged = charges(*month->find(monthKey), effective(stored, key.client, monthKey.project), rate);
      total = total + (orZero(charged.time) + orZero(charged.usage));
    }
    const PyDecimal cap(*terms->second.capCents);
    PyDecimal factor = PyDecimal::one();
    if (!total.isZero()) {
      PyDecimal share = cap / total;
      if (share < PyDecimal::one()) factor = std::move(share);
    }
    factors.emplace(capKey, std::move(factor));
  }
  return factors;
}

}  // namespace pendrel::Billing
