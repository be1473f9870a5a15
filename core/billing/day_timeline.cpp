// Day timeline: the day's bounds, its blocks and entries, and the totals per agent.
#include "core/billing/day_timeline.h"

#include <cstdint>
#include <vector>

#include "core/billing/agent_threads.h"
#include "core/billing/day_spans.h"
#include "core/billing/hash_fields.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/day.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/values.h"
#include "core/engine/entry_store.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/timeline_rows.h"

namespace pendrel::Desktop {
namespace {

// Entries of a project are totalled per project whatever their folder;
// entries without one per folder.
struct AgentKey {
  std::optional<std::string> provider;
  std::optional<std::string> project;
  std::optional<std::string> folder;

  friend bool operator==(const AgentKey&, const AgentKey&) = default;
};

struct AgentKeyHash {
  std::size_t operator()(const AgentKey& key) const {
    return Billing::hashFields(key.provider, key.project, key.folder);
  }
};

struct AgentTotals {
  // Of the entry that created the key; never updated.
  std::optional<std::string> client;
  std::int64_t tokens = 0;
  std::optional<std::int64_t> runtimeMillis{};
  // The label of the latest runtime entry, an absent label included.
  std::optional<std::string> runtimeMethod{};
};

JSON agents(const std::vector<Entry>& entries) {
  Ordered<AgentKey, AgentTotals, AgentKeyHash> totals;
  for (const Entry& entry : entries) {
    const bool runtime = entry.kind == "runtime";
    if (!runtime && entry.kind != "usage") continue;
    const AgentKey key = entry.project ? AgentKey{entry.provider, entry.project, std::nullopt}
                                       : AgentKey{entry.provider, std::nullopt, entry.folder};
    AgentTotals& agent = totals.slot(key, AgentTotals{entry.client});
    if (runtime) {
      agent.runtimeMillis = Checked::add(agent.runtimeMillis.value_or(0), entry.millis.value_or(0));
      agent.runtimeMethod = entry.label;
    } else {
      agent.tokens = Checked::add(agent.tokens, entry.tokenTotal());
    }
  }
  JSON list = JSON::array();
  for (const AgentKey& key : totals.keys()) {
    const AgentTotals& agent = *totals.find(key);
    list.append(JSON::object({{"provider", JSON::optional(key.provider)},
                              {"project", JSON::optional(key.project)},
                              {"folder", JSON::optional(key.folder)},
                              {"client", JSON::optional(agent.client)},
                              {"tokens", agent.tokens},
                              {"runtime_millis", JSON::optional(agent.runtimeMillis)},
                              {"runtime_method", JSON::optional(agent.runtimeMethod)}}));
  }
  return list;
}

}  // namespace

JSON dayTimeline(Database& db, const std::optional<std::string>& dayText, bool includeHumanTime) {
  const std::string zoneName = Store::timezoneName(db);
  const TimeZone zone = Values::zone(zoneName);
  const Day day = dayText ? Day::parse(*dayText) : Day::local(Values::nowMillis(), zone);
  const std::int64_t start = day.midnight(zone);
  const std::int64_t end = day.adding(1).midnight(zone);
  JSON blocks = Focus::timelineBlocks(db, start, end);
  const std::vector<Entry> entries = EntryStore::entries(db, start, end);

  JSON document = JSON::object({{"day", day.iso()},
                                {"timezone", zoneName},
                                {"day_start", start},
                                {"day_end", end},
                                {"blocks", std::move(blocks)},
                                {"agents", agents(entries)},
                                {"agent_threads", agentThreads(entries)},
                                {"billing", Billing::daySpans(db, entries)}});
  if (includeHumanTime) {
    std::int64_t logged = 0;
    for (const Entry& entry : entries) {
      if (entry.kind == "human") logged += entry.millis.value_or(0);
    }
    document.set("logged_human_millis", logged);
  }
  return document;
}

}  // namespace pendrel::Desktop
