// ReportRows::agentRows and expenseRow: agent work as one line per project, thread and day with its tokens and dollars; expenses as they are.
#include <algorithm>
#include <future>
#include <span>

#include "core/billing/hash_fields.h"
#include "core/billing/report_rows.h"
#include "core/billing/report_rows_groups.h"
#include "core/billing/spans.h"
#include "core/billing/usage.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/text.h"
#include "core/engine/external/catalog_cost.h"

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

// One entry's share of its group, or one day's piece of a run: groups are
// slices of one list of these, ordered by group and, within one, as met.
struct AgentPart {
  const Entry* entry = nullptr;
  // The run piece; a usage event's instant as both ends.
  Billing::Span span;
  // monthKey of a run's start.
  std::int64_t month = 0;
  bool run = false;
  // The entry's place in the list grouped, where its quote is kept.
  std::uint32_t place = 0;
};

// The most frequent non-empty task, ties to the one seen first.
Text commonTask(std::span<const AgentPart> group) {
  std::vector<std::pair<std::string_view, int>> counts;
  for (const AgentPart& part : group) {
    if (const Text task = nonEmptyView(part.entry->task)) tally(counts, *task, 1);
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

// Room reused from group to group.
struct Scratch {
  std::vector<std::string_view> models;
  std::vector<Billing::Span> spans;
  std::vector<std::pair<std::int64_t, Billing::Span>> monthly;
};

// Billed time: per month of the runs' starts, overlaps count once; the months add up.
std::int64_t billedMillis(std::span<const AgentPart> group, Scratch& scratch) {
  auto& monthly = scratch.monthly;
  monthly.clear();
  for (const AgentPart& part : group) {
    if (part.run) monthly.emplace_back(part.month, part.span);
  }
  std::sort(monthly.begin(), monthly.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::int64_t billed = 0;
  for (auto from = monthly.begin(); from != monthly.end();) {
    const auto to = std::find_if(from, monthly.end(), [&](const auto& pair) { return pair.first != from->first; });
    scratch.spans.clear();
    for (auto it = from; it != to; ++it) scratch.spans.push_back(it->second);
    billed += Billing::unionLength(scratch.spans);
    from = to;
  }
  return billed;
}

// Makes the group's line at the end of the lines.
void makeAgentLine(std::vector<WeightedLine>& lines, const Day& day, std::span<const AgentPart> group,
                   TermsOf& termsOf, const std::vector<std::optional<PyDecimal>>& quotes, Scratch& scratch) {
  const Entry& first = *group.front().entry;
  WeightedLine& row = lines.emplace_back(first, "agent", day);
  Line& line = row.line;
  const Billing::Effective* effective = termsOf(first);
  auto& models = scratch.models;
  models.clear();
  // Sums in integers while they are exact: a decimal per step would allocate.
  CatalogCost::Sum apiTotal;
  CatalogCost::Sum usageWeight;
  bool priced = false;
  Text branch;
  Text folder;
  const Entry* earliest = &first;
  // A thread's entries mostly repeat one branch: each text is judged once in a row.
  Text generic;
  for (const AgentPart& part : group) {
    const Entry* entry = part.entry;
    const Text named = nonEmptyView(entry->branch);
    if (!branch && named && named != generic) {
      if (isGenericBranch(*named)) {
        generic = named;
      } else {
        branch = named;
      }
    }
    if (!folder) folder = nonEmptyView(entry->folder);
    if (entry->at < earliest->at || (entry->at == earliest->at && pyLess(entry->id, earliest->id))) earliest = entry;
    if (entry->kind == "runtime") continue;
    const Text model = nonEmptyView(entry->model);
    if (model && std::find(models.begin(), models.end(), *model) == models.end()) models.push_back(*model);
    line.tokens[0] = Checked::add(line.tokens[0], entry->input.value_or(0));
    line.tokens[1] = Checked::add(line.tokens[1], entry->cached.value_or(0));
    line.tokens[2] = Checked::add(line.tokens[2], entry->cacheWrite.value_or(0));
    line.tokens[3] = Checked::add(line.tokens[3], entry->output.value_or(0));
    if (const auto& price = quotes[part.place]) {
      apiTotal.add(*price);
      priced = true;
      if (entry->kind == "usage") usageWeight.add(*price);
    } else {
      line.tokensWithoutAPIPrice = Checked::add(line.tokensWithoutAPIPrice, entry->tokenTotal());
    }
  }
  const Text task = commonTask(group);

  // The runs' time, or the events' instants when the group has no run.
  const bool runs = std::any_of(group.begin(), group.end(), [](const AgentPart& part) { return part.run; });
  auto& all = scratch.spans;
  all.clear();
  for (const AgentPart& part : group) {
    if (part.run == runs) all.push_back(part.span);
  }
  line.startedAt = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.start < b.start; })->start;
  line.endedAt = std::max_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.end < b.end; })->end;
  line.millis = Billing::unionLength(all);
  line.billedMillis = billedMillis(group, scratch);
  line.idEntry = earliest->id;
  line.task = task;
  line.description = agentDescription(task, branch, folder, line.project);
  line.provider = textView(first.provider);
  std::sort(models.begin(), models.end(), [](std::string_view a, std::string_view b) { return pyLess(a, b); });
  line.models = TextList(models);
  line.thread = Billing::threadNameView(first);
  if (priced) line.apiUSD = apiTotal.value().quantized(-6).plain();
  if (effective) {
    line.agentMode = effective->agentMode;
    if (Billing::isTimeMode(effective->agentMode) && effective->agentCents) line.rate = *effective->agentCents;
  }
  row.usageWeight = usageWeight.value();
}

}  // namespace

LineSlices agentRows(const std::vector<const Entry*>& entries, const TimeZone& zone,
                     const Billing::StoredTerms& stored, const Catalog& catalog) {
  Grouping<AgentKey, AgentKeyHash, AgentPart> groups(entries.size());
  const auto add = [&](const Entry* entry, const Day& day, const AgentPart& part) {
    const std::string_view provider = entry->provider ? std::string_view(*entry->provider) : "";
    groups.add({textView(entry->project), provider, Billing::threadNameView(*entry), day}, part, day.ordinal());
  };
  // The catalogue takes a lock per quote, which workers pricing side by side
  // would wait on: the entries are priced on one thread of their own while
  // they are grouped. The future waits for its thread even when grouping throws.
  auto priced = std::async(std::launch::async, [&] {
    std::vector<std::optional<PyDecimal>> quotes;
    quotes.reserve(entries.size());
    for (const Entry* entry : entries) {
      quotes.push_back(entry->kind == "runtime" ? std::nullopt : catalog.quote(*entry));
    }
    return quotes;
  });
  LocalDays days(zone);
  for (std::uint32_t place = 0; place < entries.size(); ++place) {
    // An entry's thread name is mostly a text of its own, another cache
    // miss: it is asked for once the entry has come.
    if (place + 2 * prefetchAhead < entries.size()) prefetch(*entries[place + 2 * prefetchAhead]);
    if (place + prefetchAhead < entries.size()) {
      __builtin_prefetch(Billing::threadNameView(*entries[place + prefetchAhead]).data());
    }
    const Entry* entry = entries[place];
    if (entry->kind == "runtime") {
      const Pieces cut = pieces(entry->at, entry->end(), days);
      const std::int64_t month = monthKey(cut.front().day);
      for (const Piece& piece : cut) add(entry, piece.day, {entry, {piece.start, piece.end}, month, true, place});
    } else {
      add(entry, days.of(entry->at), {entry, {entry->at, entry->at}, 0, false, place});
    }
  }
  auto laid = groups.lay();
  const std::vector<std::optional<PyDecimal>> quotes = priced.get();

  // Each group's line is its own: a year's lines are made in slices on worker threads.
  return inLineSlices(groups.count(), [&](std::size_t from, std::size_t to, std::vector<WeightedLine>& lines) {
    Scratch scratch;
    TermsOf termsOf(stored);
    for (std::size_t group = from; group < to; ++group) {
      makeAgentLine(lines, groups.key(group).day, laid.group(group), termsOf, quotes, scratch);
    }
  });
}

Line expenseRow(const Entry& entry, const TimeZone& zone) {
  Line line(entry, "expense", Day::local(entry.at, zone));
  line.startedAt = entry.at;
  line.endedAt = entry.at;
  line.description = textView(entry.label).value_or("");
  line.provider = textView(entry.provider);
  line.amount = entry.cents.value_or(0);
  line.reimbursable = entry.reimbursable && *entry.reimbursable != 0;
  return line;
}

}  // namespace pendrel::ReportRows
