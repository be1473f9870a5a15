// ReportRows::humanRows: your time as one line per run of close work on a project, task and day, billed once per project and month.
#include <algorithm>
#include <map>
#include <span>
#include <unordered_map>

#include "core/billing/day_spans.h"
#include "core/billing/hash_fields.h"
#include "core/billing/report_rows.h"
#include "core/billing/report_rows_groups.h"
#include "core/billing/spans.h"
#include "core/engine/base/text.h"
#include "core/platform/large_pages.h"

namespace pendrel::ReportRows {
namespace {

// Views into the grouped entries, which outlive the grouping.
struct HumanKey {
  std::optional<std::string_view> project;
  std::optional<std::string_view> task;
  Day day;

  friend bool operator==(const HumanKey&, const HumanKey&) = default;
};

struct HumanKeyHash {
  std::size_t operator()(const HumanKey& key) const { return Billing::hashFields(key.project, key.task, key.day); }
};

struct HumanSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  // monthKey of the entry's start.
  std::int64_t month = 0;
  const Entry* entry = nullptr;
};

// A run of close work: a slice of the spans laid out key by key.
struct Group {
  Day day;
  std::span<const HumanSpan> spans;
};

// The time already billed in one project and month, as disjoint spans
// (start → end), growing span by span.
class Covered {
 public:
  // Adds the span and returns how much time it added to the union.
  std::int64_t add(std::int64_t start, std::int64_t end) {
    if (start >= end) return 0;
    auto it = spans_.upper_bound(start);
    if (it != spans_.begin() && std::prev(it)->second >= start) --it;
    std::int64_t removed = 0;
    while (it != spans_.end() && it->first <= end) {
      start = std::min(start, it->first);
      end = std::max(end, it->second);
      removed += it->second - it->first;
      it = spans_.erase(it);
    }
    spans_.emplace(start, end);
    return end - start - removed;
  }

 private:
  std::map<std::int64_t, std::int64_t> spans_;
};

bool isActivityCode(std::string_view label) {
  return std::find(activityCodes.begin(), activityCodes.end(), label) != activityCodes.end();
}

// The first non-empty of: the entries' own labels, the task, the tags, the
// three recorded or imported labels with the most time.
std::string describe(const Group& group, const Line& line) {
  std::vector<std::string_view> labels;
  std::map<std::string_view, std::int64_t> sourced;
  for (const HumanSpan& span : group.spans) {
    const Text label = nonEmptyView(span.entry->label);
    if (!label) continue;
    if (span.entry->timeSource()) {
      sourced[*label] += span.end - span.start;
    } else if (!isActivityCode(*label) && std::find(labels.begin(), labels.end(), *label) == labels.end()) {
      labels.push_back(*label);
    }
  }
  const auto joined = [](const std::vector<std::string_view>& texts) {
    std::string text;
    for (const std::string_view piece : texts) text.append(text.empty() ? "" : ", ").append(piece);
    return text;
  };
  if (!labels.empty()) return joined(labels);
  if (line.task) return std::string(*line.task);
  if (!line.tags.empty()) return joined(line.tags);
  std::vector<std::pair<std::string_view, std::int64_t>> totals(sourced.begin(), sourced.end());
  std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return pyLess(a.first, b.first);
  });
  std::vector<std::string_view> top;
  for (std::size_t n = 0; n < std::min<std::size_t>(3, totals.size()); ++n) top.push_back(totals[n].first);
  return joined(top);
}

std::vector<std::string_view> tagsOf(const Group& group) {
  std::vector<std::string_view> tags;
  for (const HumanSpan& span : group.spans) {
    const Text tag = nonEmptyView(span.entry->tag);
    if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end()) tags.push_back(*tag);
  }
  std::sort(tags.begin(), tags.end(), [](std::string_view a, std::string_view b) { return pyLess(a, b); });
  return tags;
}

}  // namespace

std::vector<WeightedLine> humanRows(const std::vector<const Entry*>& entries, const TimeZone& zone,
                                    const Billing::StoredTerms& stored) {
  Grouping<HumanKey, HumanKeyHash, HumanSpan> keyed(entries.size());
  std::vector<Day> days;
  for (const Entry* entry : entries) {
    const Text project = textView(entry->project);
    const Text task = nonEmptyView(entry->task);
    const std::vector<Piece> parts = pieces(entry->at, entry->at + entry->millis.value_or(0), zone);
    const std::int64_t month = monthKey(parts.front().day);
    for (const Piece& piece : parts) {
      const HumanSpan span{piece.start, piece.end, month, entry};
      if (keyed.add(HumanKey{project, task, piece.day}, span) == days.size()) days.push_back(piece.day);
    }
  }
  auto laid = keyed.lay();

  std::vector<Group> groups;
  for (std::size_t key = 0; key < days.size(); ++key) {
    const std::span<HumanSpan> spans = laid.group(key);
    const auto from = spans.begin();
    const auto to = spans.end();
    std::stable_sort(from, to, [](const HumanSpan& a, const HumanSpan& b) {
      if (a.start != b.start) return a.start < b.start;
      if (a.end != b.end) return a.end < b.end;
      return pyLess(a.entry->id, b.entry->id);
    });
    std::int64_t groupEnd = 0;
    auto open = to;
    for (auto it = from; it != to; ++it) {
      if (open == to || it->start - groupEnd > Billing::humanSpanGap) {
        if (open != to) groups.push_back({days[key], {&*open, static_cast<std::size_t>(it - open)}});
        open = it;
        groupEnd = it->end;
      }
      groupEnd = std::max(groupEnd, it->end);
    }
    if (open != to) groups.push_back({days[key], {&*open, static_cast<std::size_t>(to - open)}});
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    const HumanSpan& first = a.spans.front();
    const HumanSpan& other = b.spans.front();
    if (first.start != other.start) return first.start < other.start;
    return pyLess(first.entry->id, other.entry->id);
  });

  // Project (U+0001 for none) → month → time billed so far.
  std::unordered_map<std::string_view, std::unordered_map<std::int64_t, Covered>> buckets;
  std::vector<WeightedLine> rows;
  rows.reserve(groups.size());
  LargePages::prefer(rows.data(), rows.capacity() * sizeof(WeightedLine));
  std::vector<Billing::Span> all;
  for (const Group& group : groups) {
    const HumanSpan& first = group.spans.front();
    Line line(*first.entry, "you", group.day);
    auto& bucket = buckets[line.project.value_or(std::string_view("\1", 1))];
    all.clear();
    line.endedAt = first.end;
    for (const HumanSpan& span : group.spans) {
      line.billedMillis += bucket[span.month].add(span.start, span.end);
      all.push_back({span.start, span.end});
      line.endedAt = std::max(*line.endedAt, span.end);
    }
    line.startedAt = first.start;
    line.tags = tagsOf(group);
    line.millis = Billing::unionLength(all);
    line.description = describe(group, line);
    if (const auto effective = terms(*first.entry, stored); effective && effective->humanCents) {
      line.rate = *effective->humanCents;
    }
    rows.push_back({std::move(line), PyDecimal::zero()});
  }
  return rows;
}

}  // namespace pendrel::ReportRows
