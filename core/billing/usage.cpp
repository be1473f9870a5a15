// Billable usage of entries: thread keys, usage groups, charges, month bounds and cap factors.
#include "core/billing/usage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <unordered_set>

#include "core/billing/hash_fields.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/day.h"
#include "core/engine/base/hash_slots.h"
#include "core/engine/base/text.h"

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

bool billable(const Entry& entry) {
  return entry.projectKind == "billable" && entry.project && !entry.project->empty();
}

std::string_view threadNameView(const Entry& entry) {
  if (entry.session && !entry.session->empty()) return *entry.session;
  if (entry.folder && !entry.folder->empty()) return *entry.folder;
  return entry.id;
}

std::string threadKey(const Entry& entry) {
  std::string key = entry.provider.value_or("");
  key.push_back('\0');
  return key.append(threadNameView(entry));
}

std::size_t KeyHash::operator()(const UsageKey& key) const { return hashFields(key.client, key.project, key.month); }

std::size_t KeyHash::operator()(const CapKey& key) const { return hashFields(key.client, key.month); }

std::int64_t Usage::humanMillis() const { return length(unionOf(human)); }

std::int64_t Usage::agentMillis() const {
  std::int64_t total = 0;
  for (const std::string& thread : threads.keys()) total = Checked::add(total, length(unionOf(*threads.find(thread))));
  return total;
}

bool isTimeMode(std::string_view mode) { return contains(timeModes, mode); }
bool isUsageMode(std::string_view mode) { return contains(usageModes, mode); }

namespace {

// The months of instants in one zone, asking the zone only near a month's
// edge. No zone is 26 hours off UTC (the database's farthest are under 16),
// so an instant whose UTC date and time lie that far inside a month's days
// falls in that month whatever the offset.
class Months {
 public:
  explicit Months(const TimeZone& zone) : zone_(zone) {}

  const std::string& of(std::int64_t millis) {
    const std::int64_t seconds = floorDiv(millis, 1000);
    if (month_.empty() || seconds < from_ || seconds >= until_) {
      month_ = Day::monthOf(millis, zone_);
      const Day first = Day::local(millis, zone_).firstOfMonth();
      from_ = unixSeconds(first) + margin;
      until_ = unixSeconds(first.firstOfNextMonth()) - margin;
    }
    return month_;
  }

 private:
  static constexpr std::int64_t margin = 26 * 3600;
  static std::int64_t unixSeconds(const Day& day) { return (day.ordinal() - Day{1970, 1, 1}.ordinal()) * 86400; }

  const TimeZone& zone_;
  std::string month_;
  std::int64_t from_ = 0;
  std::int64_t until_ = 0;
};

// The usage groups of one month met so far, by the identities of their
// client's and project's texts: the entries of one read share their texts,
// so each group is looked up by its key's texts once per text rather than
// once per entry. A year has hundreds of thousands of entries in a few
// groups a month.
class GroupsOfMonth {
 public:
  explicit GroupsOfMonth(Usages& usages) : usages_(usages) {}

  Usage& of(const Entry& entry, const std::string& month) {
    if (month != month_) {
      month_ = month;
      known_.clear();
      slots_ = HashSlots();
    }
    const TextIdentities<2> texts{entry.client.identity(), entry.project.identity()};
    const std::size_t hash = TextIdentitiesHash()(texts) * 0x9e3779b97f4a7c15U >> 16;
    auto found = slots_.find(hash, [&](std::uint32_t at) { return known_[at].first == texts; });
    if (!found) {
      found = static_cast<std::uint32_t>(known_.size());
      known_.emplace_back(texts, &usages_[{entry.client, *entry.project, month}]);
      slots_.insert(hash, *found);
    }
    return *known_[*found].second;
  }

 private:
  Usages& usages_;
  std::string month_;
  // The map keeps its values where they are as it grows.
  std::vector<std::pair<TextIdentities<2>, Usage*>> known_;
  HashSlots slots_;
};

}  // namespace

Usages collect(const std::vector<Entry>& entries, const Catalog& catalog, const TimeZone& zone,
               Reports::Quotes* quotes) {
  Usages usages;
  Months months(zone);
  GroupsOfMonth groups(usages);
  for (const Entry& entry : entries) {
    if (!billable(entry)) continue;
    Usage& usage = groups.of(entry, months.of(entry.at));
    const Span span{entry.at, entry.end()};
    const bool hasProvider = nonEmpty(entry.provider).has_value();
    if (entry.kind == "human") {
      usage.human.push_back(span);
    } else if (entry.kind == "runtime" && hasProvider) {
      usage.threads.append(span, threadKey(entry));
    } else if (entry.kind == "usage" && hasProvider) {
      const std::optional<PyDecimal> fresh = quotes ? std::nullopt : catalog.quote(entry);
      if (const std::optional<PyDecimal>& price = quotes ? quotes->of(entry) : fresh) {
        usage.apiUSD += *price;
      } else {
        usage.unpricedTokens = Checked::add(usage.unpricedTokens, entry.tokenTotal());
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

namespace {

// A month's groups in the order its read first meets them.
using MonthGroups = std::vector<std::pair<UsageKey, const Usage*>>;

MonthGroups groupsOf(const Usages& usages) {
  MonthGroups groups;
  for (const UsageKey& key : usages.keys()) groups.emplace_back(key, usages.find(key));
  return groups;
}

// The groups of a month inside a period read whole, as the month's own read
// would give them. That read holds the same ledger rows, so the same agent
// work; it differs only by the blocks and Toggl time crossing the month's
// start, which it clips to start there and sorts among the entries of that
// instant by id and source. Those bring human time only, never capped, but
// may be what first meets a group, and the order of the sum is the read's.
MonthGroups insideGroups(const Usages& usages, const std::vector<Entry>& entries, const Span& bounds,
                         std::string_view month, std::int64_t longestClipped) {
  const auto at = [](const Entry& entry, std::int64_t instant) { return entry.at < instant; };
  const auto reach = std::lower_bound(entries.begin(), entries.end(), bounds.start - longestClipped, at);
  const auto first = std::lower_bound(reach, entries.end(), bounds.start, at);
  std::vector<const Entry*> opening;
  for (auto entry = reach; entry != first; ++entry) {
    if (entry->source != Entry::Source::record && entry->end() > bounds.start) {
      opening.push_back(&*entry);
    }
  }
  for (auto entry = first; entry != entries.end() && entry->at == bounds.start; ++entry) opening.push_back(&*entry);
  std::stable_sort(opening.begin(), opening.end(), [](const Entry* a, const Entry* b) {
    if (a->id != b->id) return pyLess(a->id, b->id);
    return a->source < b->source;
  });

  static const Usage none;
  MonthGroups groups;
  std::unordered_set<UsageKey, KeyHash> seen;
  const auto meet = [&](const UsageKey& key) {
    if (!seen.insert(key).second) return;
    const Usage* usage = usages.find(key);
    groups.emplace_back(key, usage ? usage : &none);
  };
  for (const Entry* entry : opening) {
    if (billable(*entry)) meet({entry->client, *entry->project, std::string(month)});
  }
  for (const UsageKey& key : usages.keys()) {
    if (key.month == month) meet(key);
  }
  return groups;
}

}  // namespace

CapFactors capFactors(Database& db, const Usages& usages, const StoredTerms& stored,
                      const std::optional<PyDecimal>& rate, const Catalog& catalog, const TimeZone& zone,
                      const EntryStore::RepoLookup& worktreeRepos, const std::optional<PeriodEntries>& whole) {
  CapFactors factors;
  std::unordered_set<CapKey, KeyHash> seen;
  // One read per month serves every capped client of it: the month's groups
  // do not depend on the client asking.
  std::map<std::string, Usages, std::less<>> read;
  std::map<std::string, MonthGroups, std::less<>> months;
  std::optional<std::int64_t> longestClipped;
  for (const UsageKey& key : usages.keys()) {
    const CapKey capKey{key.client, key.month};
    if (!seen.insert(capKey).second || !key.client) continue;
    const auto terms = stored.clients.find(*key.client);
    if (terms == stored.clients.end() || !terms->second.capCents) continue;
    auto month = months.find(key.month);
    if (month == months.end()) {
      const Span bounds = monthBounds(key.month, zone);
      MonthGroups groups;
      if (whole && whole->span.start <= bounds.start && bounds.end <= whole->span.end) {
        if (!longestClipped) {
          longestClipped = 0;
          for (const Entry& entry : *whole->entries) {
            if (entry.source != Entry::Source::record) {
              longestClipped = std::max(*longestClipped, entry.millis.value_or(0));
            }
          }
        }
        groups = insideGroups(usages, *whole->entries, bounds, key.month, *longestClipped);
      } else {
        groups = groupsOf(read.emplace(key.month, collect(EntryStore::entries(db, bounds.start, bounds.end, worktreeRepos),
                                                          catalog, zone))
                              .first->second);
      }
      month = months.emplace(key.month, std::move(groups)).first;
    }
    PyDecimal total = PyDecimal::zero();
    for (const auto& [monthKey, usage] : month->second) {
      if (monthKey.client != key.client) continue;
      const Charges charged = charges(*usage, effective(stored, key.client, monthKey.project), rate);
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
