// ReportRows::agentRows and expenseRow: agent work as one line per project, thread and day with its tokens and dollars; expenses as they are.
#include <algorithm>
#include <map>

#include "core/billing/hash_fields.h"
#include "core/billing/report_rows.h"
#include "core/billing/spans.h"
#include "core/billing/usage.h"
#include "core/engine/base/ordered.h"
#include "core/engine/base/text.h"

namespace pendrel::ReportRows {
namespace {

// Views into the grouped entries, which outlive the grouping: a year has
// hundreds of thousands of them. The provider (empty when absent) and the
// thread name together are the thread key, as texts never hold NUL.
struct AgentKey {
  std::optional<std::string_view> project;
  std::string_view provider;
  std::string_view thread;
  Day day;

  friend bool operator==(const AgentKey&, const AgentKey&) = default;
};

struct AgentKeyHash {
  std::size_t operator()(const AgentKey& key) const {
    return Billing::hashFields(key.project, key.provider, key.thread, key.day);
  }
};

struct AgentGroup {
  std::vector<const Entry*> entries;
  // Run pieces with the month (monthKey) of their entry's start.
  std::vector<std::pair<Billing::Span, std::int64_t>> spans;
  // Instants of the usage events.
  std::vector<std::int64_t> stamps;
};

// The most frequent non-empty task, ties to the one seen first.
Text commonTask(const AgentGroup& group) {
  std::vector<std::pair<std::string_view, int>> counts;
  for (const Entry* entry : group.entries) {
    const Text task = nonEmptyView(entry->task);
    if (!task) continue;
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& pair) { return pair.first == *task; });
    if (found == counts.end()) {
      counts.emplace_back(*task, 1);
    } else {
      ++found->second;
    }
  }
  Text best;
  int most = 0;
  for (const auto& [task, count] : counts) {
    if (count > most) {
      best = task;
      most = count;
    }
  }
  return best;
}

// Billed time: per month of the runs' starts, overlaps count once; the months add up.
std::int64_t billedMillis(const AgentGroup& group) {
  std::map<std::int64_t, std::vector<Billing::Span>> months;
  for (const auto& [span, month] : group.spans) months[month].push_back(span);
  std::int64_t billed = 0;
  for (auto& [month, spans] : months) billed += Billing::length(Billing::unionOf(std::move(spans)));
  return billed;
}

WeightedLine agentLine(const AgentKey& key, const AgentGroup& group, const Billing::StoredTerms& stored,
                       const Catalog& catalog) {
  const Entry& first = *group.entries.front();
  Line line(first, "agent", key.day);
  const auto effective = terms(first, stored);
  std::vector<std::string_view> models;
  PyDecimal apiTotal = PyDecimal::zero();
  PyDecimal usageWeight = PyDecimal::zero();
  bool priced = false;
  for (const Entry* entry : group.entries) {
    if (entry->kind == "runtime") continue;
    const Text model = nonEmptyView(entry->model);
    if (model && std::find(models.begin(), models.end(), *model) == models.end()) models.push_back(*model);
    line.tokens[0] += entry->input.value_or(0);
    line.tokens[1] += entry->cached.value_or(0);
    line.tokens[2] += entry->cacheWrite.value_or(0);
    line.tokens[3] += entry->output.value_or(0);
    if (const auto price = catalog.quote(*entry)) {
      apiTotal += *price;
      priced = true;
      if (entry->kind == "usage") usageWeight += *price;
    } else {
      line.tokensWithoutAPIPrice += entry->tokenTotal();
    }
  }
  const Text task = commonTask(group);
  Text branch;
  Text folder;
  for (const Entry* entry : group.entries) {
    const Text named = nonEmptyView(entry->branch);
    if (!branch && named && !isGenericBranch(*named)) branch = named;
    if (!folder) folder = nonEmptyView(entry->folder);
  }

  std::vector<Billing::Span> all;
  for (const auto& [span, month] : group.spans) all.push_back(span);
  if (all.empty()) {
    for (const std::int64_t stamp : group.stamps) all.push_back({stamp, stamp});
  }
  line.billedMillis = billedMillis(group);
  const Entry* earliest = *std::min_element(group.entries.begin(), group.entries.end(), [](const Entry* a, const Entry* b) {
    if (a->at != b->at) return a->at < b->at;
    return pyLess(a->id, b->id);
  });
  line.id = "agent:" + line.date + ":" + earliest->id;
  line.startedAt = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.start < b.start; })->start;
  line.endedAt = std::max_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.end < b.end; })->end;
  line.millis = Billing::length(Billing::unionOf(std::move(all)));
  line.task = task;
  line.description = agentDescription(task, branch, folder, line.project);
  line.provider = textView(first.provider);
  std::sort(models.begin(), models.end(), [](std::string_view a, std::string_view b) { return pyLess(a, b); });
  line.models = std::move(models);
  line.thread = Billing::threadNameView(first);
  if (priced) line.apiUSD = apiTotal.quantized(-6).plain();
  if (effective) {
    line.agentMode = effective->agentMode;
    if (Billing::isTimeMode(effective->agentMode) && effective->agentCents) {
      line.rate = PyDecimal::money(*effective->agentCents);
    }
  }
  const std::int64_t billed = line.billedMillis;
  return {std::move(line), {PyDecimal::zero(), PyDecimal(billed), std::move(usageWeight)}};
}

}  // namespace

std::vector<WeightedLine> agentRows(const std::vector<const Entry*>& entries, const TimeZone& zone,
                                    const Billing::StoredTerms& stored, const Catalog& catalog) {
  Ordered<AgentKey, AgentGroup, AgentKeyHash> groups;
  for (const Entry* entry : entries) {
    const std::string_view provider = entry->provider ? std::string_view(*entry->provider) : "";
    const std::string_view thread = Billing::threadNameView(*entry);
    if (entry->kind == "runtime") {
      const std::vector<Piece> parts = pieces(entry->at, entry->at + entry->millis.value_or(0), zone);
      const std::int64_t month = monthKey(parts.front().day);
      for (const Piece& piece : parts) {
        AgentGroup& group = groups[{textView(entry->project), provider, thread, piece.day}];
        group.entries.push_back(entry);
        group.spans.push_back({{piece.start, piece.end}, month});
      }
    } else {
      AgentGroup& group = groups[{textView(entry->project), provider, thread, Day::local(entry->at, zone)}];
      group.entries.push_back(entry);
      group.stamps.push_back(entry->at);
    }
  }
  std::vector<WeightedLine> rows;
  rows.reserve(groups.count());
  for (const AgentKey& key : groups.keys()) rows.push_back(agentLine(key, *groups.find(key), stored, catalog));
  return rows;
}

Line expenseRow(const Entry& entry, const TimeZone& zone) {
  Line line(entry, "expense", Day::local(entry.at, zone));
  line.id = "expense:" + entry.id;
  line.startedAt = entry.at;
  line.endedAt = entry.at;
  line.description = entry.label.value_or("");
  line.provider = textView(entry.provider);
  line.amount = PyDecimal::money(entry.cents.value_or(0));
  line.reimbursable = entry.reimbursable && *entry.reimbursable != 0;
  return line;
}

}  // namespace pendrel::ReportRows
