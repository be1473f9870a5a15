// ReportBuilder's work sections: rows partitioned into groups and lines, ordered, labelled, folded, with their columns.
#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/run_merge_sort.h"
#include "core/platform/unicode.h"

namespace pendrel::ReportBuilder {
namespace {

std::size_t mixed(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

// A WhoClass and a Dimension that refer to the strings of a row, a name
// table or a Dimension instead of copying them: the partition reads every
// row's keys, and only the lines it makes need strings of their own.
struct WhoView {
  WhoClass::Kind kind = WhoClass::Kind::you;
  std::string_view name;
  friend bool operator==(const WhoView&, const WhoView&) = default;
};

struct DimensionView {
  Dimension::Kind kind = Dimension::Kind::project;
  std::string_view project;
  std::optional<std::string_view> task;
  std::string_view date;
  WhoView who;
  std::string_view id;
  std::optional<std::int64_t> start;
  friend bool operator==(const DimensionView&, const DimensionView&) = default;
};

WhoView viewOf(const WhoClass& who) { return {who.kind, who.name}; }

DimensionView viewOf(const Dimension& d) {
  return {d.kind, d.project, d.task ? std::optional<std::string_view>(*d.task) : std::nullopt, d.date, viewOf(d.who),
          d.id, d.start};
}

std::string_view projectOf(const ReportRow& row) { return row.project ? std::string_view(*row.project) : ""; }

// The row's coordinate of one kind; `who` only counts for the who kind.
DimensionView coordinate(Dimension::Kind kind, const ReportRow& row, WhoView who) {
  DimensionView d;
  d.kind = kind;
  switch (kind) {
    case Dimension::Kind::project:
      d.project = projectOf(row);
      break;
    case Dimension::Kind::day:
      d.date = row.date;
      break;
    case Dimension::Kind::task:
      d.project = projectOf(row);
      if (row.task) d.task = *row.task;
      break;
    case Dimension::Kind::who:
      d.who = who;
      break;
    case Dimension::Kind::entry:
      d.id = row.id;
      d.date = row.date;
      d.start = row.startedAt;
      break;
  }
  return d;
}

template <typename T>
int order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// −1, 0 or 1 as the names sort; 0 also for different texts of one name.
int nameOrder(std::string_view a, std::string_view b) {
  return namePrecedes(a, b) ? -1 : namePrecedes(b, a) ? 1 : 0;
}

int order(const WhoView& a, const WhoView& b) {
  if (a.kind != b.kind) return order(a.kind, b.kind);
  return a.kind == WhoClass::Kind::provider ? nameOrder(a.name, b.name) : 0;
}

// −1, 0 or 1 as `a` sorts before, level with or after `b`. Names composed
// two ways are level, and the next member decides, so that the order stays
// strict and weak. Entries compare their ids last, so most comparisons never
// read them.
int order(const DimensionView& a, const DimensionView& b) {
  if (a.kind != b.kind) return order(a.kind, b.kind);
  switch (a.kind) {
    case Dimension::Kind::project:
      return nameOrder(a.project, b.project);
    case Dimension::Kind::day:
      return order(a.date, b.date);
    case Dimension::Kind::task:
      if (const int byProject = nameOrder(a.project, b.project)) return byProject;
      if (!a.task || !b.task) return a.task ? -1 : b.task ? 1 : 0;
      return nameOrder(*a.task, *b.task);
    case Dimension::Kind::who:
      return order(a.who, b.who);
    case Dimension::Kind::entry:
      if (const int byDate = order(a.date, b.date)) return byDate;
      if (a.start != b.start) {
        if (!a.start || !b.start) return a.start ? -1 : 1;
        return order(*a.start, *b.start);
      }
      return order(a.id, b.id);
  }
  return 0;
}

bool precedes(const DimensionView& a, const DimensionView& b) { return order(a, b) < 0; }

std::size_t hashOf(const WhoView& who) {
  return mixed(static_cast<std::size_t>(who.kind), std::hash<std::string_view>()(who.name));
}

std::size_t hashOf(const DimensionView& d) {
  std::size_t seed = static_cast<std::size_t>(d.kind);
  switch (d.kind) {
    case Dimension::Kind::project:
      return mixed(seed, std::hash<std::string_view>()(d.project));
    case Dimension::Kind::day:
      return mixed(seed, std::hash<std::string_view>()(d.date));
    case Dimension::Kind::task:
      seed = mixed(seed, std::hash<std::string_view>()(d.project));
      return mixed(seed, d.task ? std::hash<std::string_view>()(*d.task) : 1);
    case Dimension::Kind::who:
      return mixed(seed, hashOf(d.who));
    case Dimension::Kind::entry:
      return mixed(seed, std::hash<std::string_view>()(d.id));
  }
  return seed;
}

// A group's or a line's key, read from the first row that has it: the row's
// coordinate of the map's kind and its who class, inside one group. Group
// keys hold the who class only for the who kind.
struct Slot {
  std::size_t group = 0;
  const ReportRow* row = nullptr;
  WhoView who;
  // Worked out once: the map compares it before it reads the rows.
  std::size_t hash = 0;

  Slot(Dimension::Kind kind, std::size_t group, const ReportRow& row, WhoView who)
      : group(group), row(&row), who(who), hash(mixed(mixed(group, hashOf(dimension(kind))), hashOf(who))) {}
  DimensionView dimension(Dimension::Kind kind) const { return coordinate(kind, *row, who); }
};

struct SlotHash {
  std::size_t operator()(const Slot& slot) const { return slot.hash; }
};

struct SlotEqual {
  Dimension::Kind kind;
  bool operator()(const Slot& a, const Slot& b) const {
    return a.hash == b.hash && a.group == b.group && a.who == b.who && a.dimension(kind) == b.dimension(kind);
  }
};

// By dimension, then by who class.
bool slotPrecedes(Dimension::Kind kind, const Slot& a, const Slot& b) {
  if (const int byDimension = order(a.dimension(kind), b.dimension(kind))) return byDimension < 0;
  return order(a.who, b.who) < 0;
}

using SlotIndex = std::unordered_map<Slot, std::size_t, SlotHash, SlotEqual>;

Dimension::Kind kindOf(ReportDetail detail) {
  switch (detail) {
    case ReportDetail::totals:
    case ReportDetail::project:
      return Dimension::Kind::project;
    case ReportDetail::day:
      return Dimension::Kind::day;
    case ReportDetail::task:
      return Dimension::Kind::task;
    case ReportDetail::entry:
      return Dimension::Kind::entry;
  }
  return Dimension::Kind::project;
}

std::optional<Dimension::Kind> kindOf(ReportGroupBy grouping) {
  switch (grouping) {
    case ReportGroupBy::none:
      return std::nullopt;
    case ReportGroupBy::project:
      return Dimension::Kind::project;
    case ReportGroupBy::day:
      return Dimension::Kind::day;
    case ReportGroupBy::task:
      return Dimension::Kind::task;
    case ReportGroupBy::who:
      return Dimension::Kind::who;
  }
  return std::nullopt;
}

WhoView groupWho(const ReportRow& row, ReportGroupBy grouping, const Names& names) {
  if (grouping != ReportGroupBy::who || row.kind() == ReportRowKind::you) return {};
  return {WhoClass::Kind::provider, providerLabel(row, names)};
}

WhoView lineWho(const ReportRow& row, ReportGroupBy grouping, const Names& names) {
  if (row.kind() == ReportRowKind::you) return {WhoClass::Kind::you, ""};
  if (grouping == ReportGroupBy::who) return {WhoClass::Kind::provider, providerLabel(row, names)};
  return {WhoClass::Kind::agents, ""};
}

// A table's rows laid out group by group and line by line, both in report
// order, each line's rows in table order: every line and every group is one
// stretch of `rows`.
struct Partition {
  struct Line {
    Slot key;
    std::size_t begin = 0;
    std::size_t count = 0;
  };
  struct Group {
    std::optional<Slot> key;
    std::vector<std::size_t> lines;
    std::size_t begin = 0;
    std::size_t count = 0;
  };
  std::vector<Group> groups;
  std::vector<Line> lines;
  PricedRows rows;
};

// One pass through the rows puts each in its group and line, in first-seen
// order; the groups and each group's lines are then sorted once, stably, so
// equal keys keep that order. The lines come in runs of the table's order
// (each kind's rows by time), which the line sort takes as they are.
Partition partitioned(std::span<const PricedRow> rows, Dimension::Kind lineKind,
                      std::optional<Dimension::Kind> groupKind, ReportGroupBy grouping, const Names& names) {
  Partition out;
  SlotIndex groupIndex(8, SlotHash{}, SlotEqual{groupKind.value_or(lineKind)});
  SlotIndex lineIndex(rows.size(), SlotHash{}, SlotEqual{lineKind});
  std::vector<std::size_t> lineOf;
  lineOf.reserve(rows.size());
  for (const PricedRow& priced : rows) {
    const ReportRow& row = *priced.row;
    std::size_t group = 0;
    if (!groupKind) {
      if (out.groups.empty()) out.groups.emplace_back();
    } else {
      const Slot key(*groupKind, 0, row, groupWho(row, grouping, names));
      const auto [at, added] = groupIndex.try_emplace(key, out.groups.size());
      if (added) out.groups.push_back({key, {}});
      group = at->second;
    }
    const auto [at, added] = lineIndex.try_emplace(Slot(lineKind, group, row, lineWho(row, grouping, names)),
                                                   out.lines.size());
    if (added) {
      out.lines.push_back({at->first});
      out.groups[group].lines.push_back(at->second);
    }
    ++out.lines[at->second].count;
    lineOf.push_back(at->second);
  }
  if (groupKind) {
    std::stable_sort(out.groups.begin(), out.groups.end(), [&](const Partition::Group& a, const Partition::Group& b) {
      return slotPrecedes(*groupKind, *a.key, *b.key);
    });
  }
  std::size_t next = 0;
  for (Partition::Group& group : out.groups) {
    runMergeSort(group.lines, [&](std::size_t a, std::size_t b) {
      return slotPrecedes(lineKind, out.lines[a].key, out.lines[b].key);
    });
    group.begin = next;
    for (std::size_t index : group.lines) {
      out.lines[index].begin = next;
      next += out.lines[index].count;
    }
    group.count = next - group.begin;
  }
  std::vector<std::size_t> cursor(out.lines.size());
  for (std::size_t index = 0; index < out.lines.size(); ++index) cursor[index] = out.lines[index].begin;
  out.rows.resize(rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) out.rows[cursor[lineOf[index]]++] = rows[index];
  return out;
}

ReportWhoValue whoValue(const WhoView& who) {
  ReportWhoValue value;
  value.you = who.kind == WhoClass::Kind::you;
  if (who.kind == WhoClass::Kind::provider) value.agents = {std::string(who.name)};
  return value;
}

std::optional<std::string> owned(std::optional<std::string_view> text) {
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

ReportLabel groupTitle(const DimensionView& key) {
  switch (key.kind) {
    case Dimension::Kind::project:
      return ReportLabels::Project{std::string(key.project)};
    case Dimension::Kind::day:
      return ReportLabels::Day{std::string(key.date)};
    case Dimension::Kind::task:
      return ReportLabels::Task{std::string(key.project), owned(key.task)};
    case Dimension::Kind::who:
    case Dimension::Kind::entry:
      break;
  }
  return ReportLabels::Who{whoValue(key.who)};
}

// The label of a line whose first row is `first` (none for a line without rows).
ReportLabel labelOf(const DimensionView& dimension, const ReportRow* first, ReportGroupBy groupBy) {
  const bool projectGrouped = groupBy == ReportGroupBy::project || groupBy == ReportGroupBy::task;
  switch (dimension.kind) {
    case Dimension::Kind::project:
      return ReportLabels::Project{std::string(dimension.project)};
    case Dimension::Kind::day:
      return ReportLabels::Day{std::string(dimension.date)};
    case Dimension::Kind::task:
      return ReportLabels::Task{projectGrouped ? std::nullopt : std::optional<std::string>(dimension.project),
                                owned(dimension.task)};
    case Dimension::Kind::who:
      return ReportLabels::Who{whoValue(dimension.who)};
    case Dimension::Kind::entry:
      break;
  }
  if (!first) return ReportLabels::Entry{"", std::nullopt, std::nullopt};
  std::optional<std::string> project = projectGrouped ? std::nullopt : first->project;
  std::optional<std::string> task = groupBy == ReportGroupBy::task ? std::nullopt : first->task;
  if (first->kind() == ReportRowKind::agent &&
      unicode::trimmed(first->description, unicode::isSpaceOrNewline).empty()) {
    return ReportLabels::AgentSession{std::move(project), std::move(task)};
  }
  return ReportLabels::Entry{first->description, std::move(project), std::move(task)};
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

bool dimensionPrecedes(const Dimension& a, const Dimension& b) { return precedes(viewOf(a), viewOf(b)); }

bool entryPrecedes(const ReportRow& a, const ReportRow& b) {
  return precedes(coordinate(Dimension::Kind::entry, a, {}), coordinate(Dimension::Kind::entry, b, {}));
}

ReportLabel lineLabel(const Dimension& dimension, const RowRefs& rows, ReportGroupBy groupBy) {
  return labelOf(viewOf(dimension), rows.empty() ? nullptr : rows.front(), groupBy);
}

ReportGroupBy effectiveGrouping(ReportSectionKind kind, const ReportOptions& options) {
  const ReportGroupBy groupBy = options.groupBy;
  const bool sameLevel = (groupBy == ReportGroupBy::project && options.detail == ReportDetail::project) ||
                         (groupBy == ReportGroupBy::day && options.detail == ReportDetail::day) ||
                         (groupBy == ReportGroupBy::task && options.detail == ReportDetail::task);
  if (sameLevel || (groupBy == ReportGroupBy::who && kind == ReportSectionKind::you)) return ReportGroupBy::none;
  return groupBy;
}

ReportSection pricedWorkSection(ReportSectionKind kind, std::span<const PricedRow> rows,
                                const ReportOptions& options, const Names& names) {
  const ReportGroupBy grouping = effectiveGrouping(kind, options);
  const Dimension::Kind lineKind = kindOf(options.detail);
  const std::optional<Dimension::Kind> groupKind = kindOf(grouping);
  const Partition partition = partitioned(rows, lineKind, groupKind, grouping, names);
  const std::span<const PricedRow> laidOut(partition.rows);
  const bool entry = options.detail == ReportDetail::entry;
  ReportSection section;
  section.kind = kind;
  section.groups.reserve(partition.groups.size());
  for (const Partition::Group& part : partition.groups) {
    ReportGroup group;
    group.lines.reserve(part.lines.size());
    for (std::size_t index : part.lines) {
      const Partition::Line& line = partition.lines[index];
      group.lines.push_back(merge(laidOut.subspan(line.begin, line.count),
                                  labelOf(line.key.dimension(lineKind), line.key.row, grouping), false, entry, names));
    }
    if (part.key) {
      group.title = groupTitle(part.key->dimension(*groupKind));
      group.subtotal = merge(laidOut.subspan(part.begin, part.count), ReportLabels::Subtotal{}, true, false, names);
    }
    section.groups.push_back(std::move(group));
  }
  section.columns = columns(kind, options, grouping, section.groups);
  section.total = merge(rows, ReportLabels::Total{}, true, false, names);
  shareShownHours(section);
  return section;
}

ReportSection workSection(ReportSectionKind kind, const RowRefs& rows, const ReportOptions& options,
                          const Names& names) {
  return pricedWorkSection(kind, priced(rows), options, names);
}

}  // namespace pendrel::ReportBuilder
