// ReportRows::humanRows: your time as one line per run of close work on a project, task and day, billed once per project and month.
#include <algorithm>
#include <span>
#include <unordered_map>

#include "core/billing/day_spans.h"
#include "core/billing/hash_fields.h"
#include "core/billing/report_rows.h"
#include "core/billing/report_rows_groups.h"
#include "core/billing/spans.h"
#include "core/engine/base/checked.h"
#include "core/engine/base/text.h"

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
  Text project;
  // The first span's start, beside it: ordering the groups then reads
  // their spans only on ties.
  std::int64_t start = 0;
  std::span<const HumanSpan> spans;
};

// The time already billed in one project and month, as disjoint spans in
// order, growing span by span. Spans mostly come in start order, so a list
// that grows at its end does, without a node per span.
class Covered {
 public:
  // Adds the span and returns how much time it added to the union.
  std::int64_t add(std::int64_t start, std::int64_t end) {
    if (start >= end) return 0;
    // Spans that touch the new one merge with it: they lie in [from, to).
    const auto from = std::lower_bound(spans_.begin(), spans_.end(), start,
                                       [](const Billing::Span& span, std::int64_t at) { return span.end < at; });
    auto to = from;
    std::int64_t removed = 0;
    for (; to != spans_.end() && to->start <= end; ++to) {
      start = std::min(start, to->start);
      end = std::max(end, to->end);
      removed = Checked::add(removed, to->end - to->start);
    }
    if (from == to) {
      spans_.insert(from, {start, end});
    } else {
      *from = {start, end};
      spans_.erase(from + 1, to);
    }
    return end - start - removed;
  }

 private:
  std::vector<Billing::Span> spans_;
};

bool isActivityCode(std::string_view label) {
  return std::find(activityCodes.begin(), activityCodes.end(), label) != activityCodes.end();
}

// Room reused from group to group.
struct Scratch {
  std::vector<std::string_view> labels;
  std::vector<std::pair<std::string_view, std::int64_t>> sourced;
  std::vector<Billing::Span> spans;
};

void addOnce(std::vector<std::string_view>& texts, std::string_view text) {
  if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

// The first non-empty of: the entries' own labels, the task, the tags, the
// three recorded or imported labels with the most time.
void describe(const Group& group, Line& line, Scratch& scratch) {
  auto& labels = scratch.labels;
  auto& sourced = scratch.sourced;
  labels.clear();
  sourced.clear();
  for (const HumanSpan& span : group.spans) {
    const Text label = nonEmptyView(span.entry->label);
    if (!label) continue;
    if (span.entry->timeSource()) {
      tally(sourced, *label, span.end - span.start);
    } else if (!isActivityCode(*label)) {
      addOnce(labels, *label);
    }
  }
  if (!labels.empty()) return line.describeAs(labels);
  if (line.task) return line.describeAs({&*line.task, 1});
  if (!line.tags.empty()) return line.describeAs(line.tags);
  // Labels are distinct, so most time and then code-point order is a total order.
  std::sort(sourced.begin(), sourced.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return pyLess(a.first, b.first);
  });
  labels.clear();
  for (std::size_t n = 0; n < std::min<std::size_t>(3, sourced.size()); ++n) labels.push_back(sourced[n].first);
  line.describeAs(labels);
}

TextList tagsOf(const Group& group, Scratch& scratch) {
  auto& tags = scratch.labels;
  tags.clear();
  for (const HumanSpan& span : group.spans) {
    if (const Text tag = nonEmptyView(span.entry->tag)) addOnce(tags, *tag);
  }
  std::sort(tags.begin(), tags.end(), [](std::string_view a, std::string_view b) { return pyLess(a, b); });
  return TextList(tags);
}

// Makes the group's line, billed for `billed` milliseconds, at the end of the lines.
void makeHumanLine(std::vector<WeightedLine>& lines, const Group& group, std::int64_t billed, TermsOf& termsOf,
                   Scratch& scratch) {
  const HumanSpan& first = group.spans.front();
  Line& line = lines.emplace_back(*first.entry, "you", group.day).line;
  auto& all = scratch.spans;
  all.clear();
  line.endedAt = first.end;
  for (const HumanSpan& span : group.spans) {
    all.push_back({span.start, span.end});
    line.endedAt = std::max(*line.endedAt, span.end);
  }
  line.startedAt = first.start;
  line.billedMillis = billed;
  line.tags = tagsOf(group, scratch);
  line.millis = Billing::unionLength(all);
  describe(group, line, scratch);
  if (const auto* effective = termsOf(*first.entry); effective && effective->humanCents) {
    line.rate = *effective->humanCents;
  }
}

}  // namespace

LineSlices humanRows(const std::vector<const Entry*>& entries, const TimeZone& zone,
                     const Billing::StoredTerms& stored) {
  Grouping<HumanKey, HumanKeyHash, HumanSpan> keyed(entries.size());
  LocalDays days(zone);
  for (std::size_t n = 0; n < entries.size(); ++n) {
    if (n + prefetchAhead < entries.size()) prefetch(*entries[n + prefetchAhead]);
    const Entry* entry = entries[n];
    const Text project = textView(entry->project);
    const Text task = nonEmptyView(entry->task);
    const Pieces parts = pieces(entry->at, entry->end(), days);
    const std::int64_t month = monthKey(parts.front().day);
    for (const Piece& piece : parts) {
      keyed.add(HumanKey{project, task, piece.day}, {piece.start, piece.end, month, entry}, piece.day.ordinal());
    }
  }
  auto laid = keyed.lay();

  std::vector<Group> groups;
  groups.reserve(keyed.count());
  for (std::size_t key = 0; key < keyed.count(); ++key) {
    const Day& day = keyed.key(key).day;
    const Text project = keyed.key(key).project;
    const auto close = [&](auto open, auto end) {
      groups.push_back({day, project, open->start, {&*open, static_cast<std::size_t>(end - open)}});
    };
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
        if (open != to) close(open, it);
        open = it;
        groupEnd = it->end;
      }
      groupEnd = std::max(groupEnd, it->end);
    }
    if (open != to) close(open, to);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.start != b.start) return a.start < b.start;
    return pyLess(a.spans.front().entry->id, b.spans.front().entry->id);
  });

  // Each project and month bills overlapping time once, to the line that
  // starts first: the groups' billed time is worked out in their order on
  // this thread, and their lines, each its own, in slices on worker threads.
  // Project (U+0001 for none) → month → time billed so far.
  std::unordered_map<std::string_view, std::unordered_map<std::int64_t, Covered>> buckets;
  std::vector<std::int64_t> billed;
  billed.reserve(groups.size());
  for (const Group& group : groups) {
    auto& bucket = buckets[group.project.value_or(std::string_view("\1", 1))];
    std::int64_t time = 0;
    for (const HumanSpan& span : group.spans) time = Checked::add(time, bucket[span.month].add(span.start, span.end));
    billed.push_back(time);
  }
  return inLineSlices(groups.size(), [&](std::size_t from, std::size_t to, std::vector<WeightedLine>& lines) {
    Scratch scratch;
    TermsOf termsOf(stored);
    for (std::size_t n = from; n < to; ++n) makeHumanLine(lines, groups[n], billed[n], termsOf, scratch);
  });
}

}  // namespace pendrel::ReportRows
