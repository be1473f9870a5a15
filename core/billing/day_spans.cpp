// Day billing spans: grouping a day's billable spans into blocks, pricing them and packing them into lanes.
#include "core/billing/day_spans.h"

#include <numeric>

#include "core/billing/spans.h"
#include "core/billing/usage.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"

namespace pendrel::Billing {
namespace {

// The day's spans of one billable project.
struct ProjectSpans {
  // Of the last entry seen, an absent client included.
  std::optional<std::string> client;
  std::vector<Span> human;
  Ordered<std::string, std::vector<Span>> threads;
};

std::optional<std::string> amountOf(std::int64_t millis, const std::optional<std::int64_t>& cents) {
  if (!cents) return std::nullopt;
  return PyDecimal::centsText(hourly(millis, *cents));
}

JSON list(const std::vector<Block>& blocks) {
  JSON items = JSON::array();
  for (const Block& block : blocks) items.append(block.json());
  return items;
}

}  // namespace

JSON Block::json() const {
  JSON object = JSON::object({{"project", project},
                              {"client", JSON::optional(client)},
                              {"started_at", startedAt},
                              {"ended_at", endedAt},
                              {"billed_millis", billedMillis}});
  if (threads) object.set("threads", *threads);
  if (agentMode) object.set("agent_mode", *agentMode);
  object.set("amount", JSON::optional(amount));
  object.set("lane", lane);
  return object;
}

std::vector<Block> packed(std::vector<Block> blocks) {
  std::vector<std::size_t> order(blocks.size());
  std::iota(order.begin(), order.end(), 0);
  order = stableSorted(order, [&](std::size_t a, std::size_t b) {
    return blocks[a].startedAt != blocks[b].startedAt ? blocks[a].startedAt < blocks[b].startedAt
                                                      : pyLess(blocks[a].project, blocks[b].project);
  });
  std::vector<std::int64_t> laneEnds;
  for (std::size_t index : order) {
    Block& block = blocks[index];
    std::size_t lane = 0;
    while (lane < laneEnds.size() && block.startedAt < laneEnds[lane] + laneClearance) ++lane;
    if (lane == laneEnds.size()) laneEnds.push_back(0);
    laneEnds[lane] = block.endedAt;
    block.lane = static_cast<std::int64_t>(lane);
  }
  return blocks;
}

JSON daySpans(Database& db, const std::vector<Entry>& entries) {
  const StoredTerms stored = storedTerms(db);
  Ordered<std::string, ProjectSpans> projects;
  for (const Entry& entry : entries) {
    if (entry.projectKind != "billable" || !nonEmpty(entry.project)) continue;
    ProjectSpans& spans = projects[*entry.project];
    spans.client = entry.client;
    if (entry.kind == "human") {
      spans.human.push_back({entry.at, entry.end()});
    } else if (entry.kind == "runtime" && nonEmpty(entry.provider) && entry.millis.value_or(0) != 0) {
      spans.threads.append(Span{entry.at, entry.end()}, threadKey(entry));
    }
  }

  std::vector<Block> you;
  for (const std::string& project : projects.keys()) {
    const ProjectSpans& spans = *projects.find(project);
    if (spans.human.empty()) continue;
    const std::vector<Span> merged = unionOf(spans.human);
    const Effective terms = effective(stored, spans.client, project);
    for (const Span& group : grouped(spans.human, humanSpanGap)) {
      const std::int64_t billed = length(clip(merged, group.start, group.end));
      you.push_back({project, spans.client, group.start, group.end, billed, std::nullopt, std::nullopt,
                     amountOf(billed, terms.humanCents), 0});
    }
  }

  std::vector<Block> ai;
  for (const std::string& project : projects.keys()) {
    const ProjectSpans& spans = *projects.find(project);
    if (spans.threads.isEmpty()) continue;
    const Effective terms = effective(stored, spans.client, project);
    if (terms.agentMode == "none") continue;
    std::vector<std::vector<Span>> threads;
    std::vector<Span> all;
    for (const std::string& thread : spans.threads.keys()) {
      threads.push_back(unionOf(*spans.threads.find(thread)));
      all.insert(all.end(), threads.back().begin(), threads.back().end());
    }
    const bool priced = isTimeMode(terms.agentMode);
    for (const Span& group : grouped(all, agentSpanGap)) {
      std::int64_t billed = 0;
      std::int64_t active = 0;
      for (const auto& thread : threads) {
        const std::vector<Span> clipped = clip(thread, group.start, group.end);
        billed += length(clipped);
        if (!clipped.empty()) ++active;
      }
      ai.push_back({project, spans.client, group.start, group.end, billed, active, terms.agentMode,
                    priced ? amountOf(billed, terms.agentCents) : std::nullopt, 0});
    }
  }
  return JSON::object({{"you", list(packed(std::move(you)))}, {"ai", list(packed(std::move(ai)))}});
}

}  // namespace pendrel::Billing
