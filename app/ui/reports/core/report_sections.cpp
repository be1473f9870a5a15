// ReportBuilder's work sections: rows partitioned into groups and lines, ordered, labelled, folded, with their columns.
#include <algorithm>
#include <functional>

#include "app/ui/reports/core/report_builder.h"
#include "core/engine/base/ordered.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportBuilder {
namespace {

std::size_t mixed(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

struct WhoHash {
  std::size_t operator()(const WhoClass& who) const {
    return mixed(static_cast<std::size_t>(who.kind), std::hash<std::string>()(who.name));
  }
};

struct DimensionHash {
  std::size_t operator()(const Dimension& d) const {
    std::size_t seed = static_cast<std::size_t>(d.kind);
    switch (d.kind) {
      case Dimension::Kind::project:
        return mixed(seed, std::hash<std::string>()(d.project));
      case Dimension::Kind::day:
        return mixed(seed, std::hash<std::string>()(d.date));
      case Dimension::Kind::task:
        seed = mixed(seed, std::hash<std::string>()(d.project));
        return mixed(seed, d.task ? std::hash<std::string>()(*d.task) : 1);
      case Dimension::Kind::who:
        return mixed(seed, WhoHash()(d.who));
      case Dimension::Kind::entry:
        return mixed(seed, std::hash<std::string>()(d.id));
    }
    return seed;
  }
};

struct LineKeyHash {
  std::size_t operator()(const LineKey& key) const { return mixed(DimensionHash()(key.detail), WhoHash()(key.who)); }
};

// The missing key of an ungrouped table sorts after every real key.
struct GroupKeyHash {
  std::size_t operator()(const std::optional<Dimension>& key) const { return key ? DimensionHash()(*key) : 7; }
};

using Lines = Ordered<LineKey, RowRefs, LineKeyHash>;
using Groups = Ordered<std::optional<Dimension>, Lines, GroupKeyHash>;

bool whoPrecedes(const WhoClass& a, const WhoClass& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  return a.kind == WhoClass::Kind::provider && namePrecedes(a.name, b.name);
}

bool groupKeyPrecedes(const std::optional<Dimension>* a, const std::optional<Dimension>* b) {
  if (!*a || !*b) return *a && !*b;
  return dimensionPrecedes(**a, **b);
}

bool lineKeyPrecedes(const LineKey* a, const LineKey* b) {
  if (a->detail == b->detail) return whoPrecedes(a->who, b->who);
  return dimensionPrecedes(a->detail, b->detail);
}

// The map's keys in the order `before` gives, without copying them.
template <typename Key, typename Before>
std::vector<const Key*> sortedKeys(const std::vector<Key>& keys, Before before) {
  std::vector<const Key*> out;
  out.reserve(keys.size());
  for (const Key& key : keys) out.push_back(&key);
  std::stable_sort(out.begin(), out.end(), before);
  return out;
}

const std::string& projectOf(const ReportRow& row) {
  static const std::string none;
  return row.project ? *row.project : none;
}

std::optional<Dimension> groupKey(const ReportRow& row, ReportGroupBy grouping, const Names& names) {
  switch (grouping) {
    case ReportGroupBy::none:
      return std::nullopt;
    case ReportGroupBy::project:
      return Dimension::ofProject(projectOf(row));
    case ReportGroupBy::day:
      return Dimension::ofDay(row.date);
    case ReportGroupBy::task:
      return Dimension::ofTask(projectOf(row), row.task);
    case ReportGroupBy::who:
      return Dimension::ofWho(row.kind() == ReportRowKind::you
                                  ? WhoClass{WhoClass::Kind::you, ""}
                                  : WhoClass{WhoClass::Kind::provider, providerLabel(row, names)});
  }
  return std::nullopt;
}

LineKey lineKey(const ReportRow& row, ReportDetail detail, ReportGroupBy grouping, const Names& names) {
  LineKey key;
  switch (detail) {
    case ReportDetail::totals:
    case ReportDetail::project:
      key.detail = Dimension::ofProject(projectOf(row));
      break;
    case ReportDetail::day:
      key.detail = Dimension::ofDay(row.date);
      break;
    case ReportDetail::task:
      key.detail = Dimension::ofTask(projectOf(row), row.task);
      break;
    case ReportDetail::entry:
      key.detail = Dimension::ofEntry(row.id, row.date, row.startedAt);
      break;
  }
  if (row.kind() == ReportRowKind::you) {
    key.who = {WhoClass::Kind::you, ""};
  } else if (grouping == ReportGroupBy::who) {
    key.who = {WhoClass::Kind::provider, providerLabel(row, names)};
  } else {
    key.who = {WhoClass::Kind::agents, ""};
  }
  return key;
}

ReportWhoValue whoValue(const WhoClass& who) {
  ReportWhoValue value;
  value.you = who.kind == WhoClass::Kind::you;
  if (who.kind == WhoClass::Kind::provider) value.agents = {who.name};
  return value;
}

ReportLabel groupTitle(const Dimension& key) {
  switch (key.kind) {
    case Dimension::Kind::project:
      return ReportLabels::Project{key.project};
    case Dimension::Kind::day:
      return ReportLabels::Day{key.date};
    case Dimension::Kind::task:
      return ReportLabels::Task{key.project, key.task};
    case Dimension::Kind::who:
    case Dimension::Kind::entry:
      break;
  }
  return ReportLabels::Who{whoValue(key.who)};
}

bool holds(const ReportOptions& options, ReportOptionalColumn column) { return options.columns.contains(column); }

std::vector<ReportColumn> columns(ReportSectionKind kind, const ReportOptions& options, ReportGroupBy grouping,
                                  const std::vector<ReportGroup>& groups) {
  const bool entries = options.detail == ReportDetail::entry;
  const bool agentColumns = kind != ReportSectionKind::you;
  bool timeAmounts = false;
  bool usageAmounts = false;
  for (const ReportGroup& group : groups) {
    for (const ReportLine& line : group.lines) {
      timeAmounts = timeAmounts || line.timeAmount.has_value();
      usageAmounts = usageAmounts || line.usageAmount.has_value();
    }
  }
  const bool amounts = holds(options, ReportOptionalColumn::amount);
  const std::vector<std::pair<ReportColumn, bool>> candidates = {
      {ReportColumn::date, entries && grouping != ReportGroupBy::day},
      {ReportColumn::timeRange, entries && holds(options, ReportOptionalColumn::timeRange)},
      {ReportColumn::description, true},
      {ReportColumn::who,
       (kind == ReportSectionKind::work || kind == ReportSectionKind::agents) && grouping != ReportGroupBy::who},
      {ReportColumn::model, agentColumns && holds(options, ReportOptionalColumn::model)},
      {ReportColumn::tokens, agentColumns && holds(options, ReportOptionalColumn::tokens)},
      {ReportColumn::aiCost, agentColumns && holds(options, ReportOptionalColumn::aiCost)},
      {ReportColumn::hours, holds(options, ReportOptionalColumn::hours)},
      {ReportColumn::rate, holds(options, ReportOptionalColumn::rate)},
      {ReportColumn::timeAmount, amounts && timeAmounts && usageAmounts},
      {ReportColumn::usageAmount, amounts && timeAmounts && usageAmounts},
      {ReportColumn::amount, amounts},
  };
  std::vector<ReportColumn> out;
  for (const auto& [column, shown] : candidates) {
    if (shown) out.push_back(column);
  }
  return out;
}

}  // namespace

Dimension Dimension::ofProject(std::string project) {
  Dimension d;
  d.kind = Kind::project;
  d.project = std::move(project);
  return d;
}

Dimension Dimension::ofDay(std::string day) {
  Dimension d;
  d.kind = Kind::day;
  d.date = std::move(day);
  return d;
}

Dimension Dimension::ofTask(std::string project, std::optional<std::string> task) {
  Dimension d;
  d.kind = Kind::task;
  d.project = std::move(project);
  d.task = std::move(task);
  return d;
}

Dimension Dimension::ofWho(WhoClass who) {
  Dimension d;
  d.kind = Kind::who;
  d.who = std::move(who);
  return d;
}

Dimension Dimension::ofEntry(std::string id, std::string date, std::optional<std::int64_t> start) {
  Dimension d;
  d.kind = Kind::entry;
  d.id = std::move(id);
  d.date = std::move(date);
  d.start = start;
  return d;
}

bool dimensionPrecedes(const Dimension& a, const Dimension& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  switch (a.kind) {
    case Dimension::Kind::project:
      return namePrecedes(a.project, b.project);
    case Dimension::Kind::day:
      return a.date < b.date;
    case Dimension::Kind::task:
      if (a.project != b.project) return namePrecedes(a.project, b.project);
      if (!a.task || !b.task) return a.task && !b.task;
      return namePrecedes(*a.task, *b.task);
    case Dimension::Kind::who:
      return whoPrecedes(a.who, b.who);
    case Dimension::Kind::entry:
      if (a.date != b.date) return a.date < b.date;
      if (a.start != b.start) {
        if (!a.start || !b.start) return a.start && !b.start;
        return *a.start < *b.start;
      }
      return a.id < b.id;
  }
  return false;
}

ReportLabel lineLabel(const Dimension& dimension, const RowRefs& rows, ReportGroupBy groupBy) {
  const bool projectGrouped = groupBy == ReportGroupBy::project || groupBy == ReportGroupBy::task;
  switch (dimension.kind) {
    case Dimension::Kind::project:
      return ReportLabels::Project{dimension.project};
    case Dimension::Kind::day:
      return ReportLabels::Day{dimension.date};
    case Dimension::Kind::task:
      return ReportLabels::Task{projectGrouped ? std::nullopt : std::optional(dimension.project), dimension.task};
    case Dimension::Kind::who:
      return ReportLabels::Who{whoValue(dimension.who)};
    case Dimension::Kind::entry:
      break;
  }
  if (rows.empty()) return ReportLabels::Entry{"", std::nullopt, std::nullopt};
  const ReportRow& first = *rows.front();
  const std::optional<std::string> project = projectGrouped ? std::nullopt : first.project;
  const std::optional<std::string> task = groupBy == ReportGroupBy::task ? std::nullopt : first.task;
  if (first.kind() == ReportRowKind::agent && unicode::trimmed(first.description, unicode::isSpaceOrNewline).empty()) {
    return ReportLabels::AgentSession{project, task};
  }
  return ReportLabels::Entry{first.description, project, task};
}

ReportGroupBy effectiveGrouping(ReportSectionKind kind, const ReportOptions& options) {
  const ReportGroupBy groupBy = options.groupBy;
  const bool sameLevel = (groupBy == ReportGroupBy::project && options.detail == ReportDetail::project) ||
                         (groupBy == ReportGroupBy::day && options.detail == ReportDetail::day) ||
                         (groupBy == ReportGroupBy::task && options.detail == ReportDetail::task);
  if (sameLevel || (groupBy == ReportGroupBy::who && kind == ReportSectionKind::you)) return ReportGroupBy::none;
  return groupBy;
}

ReportSection workSection(ReportSectionKind kind, const RowRefs& rows, const ReportOptions& options,
                          const Names& names) {
  const ReportGroupBy grouping = effectiveGrouping(kind, options);
  Groups partition;
  for (const ReportRow* row : rows) {
    partition[groupKey(*row, grouping, names)].append(row, lineKey(*row, options.detail, grouping, names));
  }
  ReportSection section;
  section.kind = kind;
  for (const std::optional<Dimension>* groupKeyRef : sortedKeys(partition.keys(), groupKeyPrecedes)) {
    const std::optional<Dimension>& key = *groupKeyRef;
    const Lines& lines = *partition.find(key);
    ReportGroup group;
    RowRefs groupRows;
    for (const LineKey* lineKeyRef : sortedKeys(lines.keys(), lineKeyPrecedes)) {
      const LineKey& line = *lineKeyRef;
      const RowRefs& lineRows = *lines.find(line);
      group.lines.push_back(merge(lineRows, lineLabel(line.detail, lineRows, grouping), false,
                                  options.detail == ReportDetail::entry, names));
      if (key) groupRows.insert(groupRows.end(), lineRows.begin(), lineRows.end());
    }
    if (key) {
      group.title = groupTitle(*key);
      group.subtotal = merge(groupRows, ReportLabels::Subtotal{}, true, false, names);
    }
    section.groups.push_back(std::move(group));
  }
  section.columns = columns(kind, options, grouping, section.groups);
  section.total = merge(rows, ReportLabels::Total{}, true, false, names);
  shareShownHours(section);
  return section;
}

}  // namespace pendrel::ReportBuilder
