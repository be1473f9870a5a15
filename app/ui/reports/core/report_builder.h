// ReportBuilder: one client's report rows and report options made into a ReportDocument, pure functions only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/ui/reports/core/report_data.h"
#include "app/ui/reports/core/report_document.h"
#include "app/ui/reports/core/report_options.h"
#include "core/engine/base/decimal.h"
#include "core/engine/base/decimal_sum.h"

namespace pendrel::ReportBuilder {

// Provider identifier to the agent's display name, made once per report.
using Names = std::unordered_map<std::string, std::string>;
// Rows handed around without copying them; they stay owned by the ReportData.
using RowRefs = std::vector<const ReportRow*>;

// A row with its decimals read once, for the line, subtotal, total and
// summary sums that each take it.
struct PricedRow {
  const ReportRow* row = nullptr;
  DecimalSum::Term timeAmount;
  DecimalSum::Term usageAmount;
  DecimalSum::Term apiUsd;
  DecimalSum::Term amount;
};
using PricedRows = std::vector<PricedRow>;
PricedRow priced(const ReportRow& row);
PricedRows priced(std::span<const ReportRow* const> rows);

// --- Lines ------------------------------------------------------------------

// Name order of projects, tasks, agents and models: case-folded text first,
// then the code points of the composed forms, so "Claude" comes before "claude".
bool namePrecedes(std::string_view a, std::string_view b);

// The rows' amounts added up exactly; absent when none is present.
std::optional<PyDecimal> sumAmounts(std::span<const PricedRow> rows);
// "" without a provider, else its display name, else the identifier itself.
std::string_view providerLabel(const ReportRow& row, const Names& names);

// The rows folded, in order, into one line; `entry` keeps the first row's
// start and end. Shown hours stay absent.
ReportLine merge(std::span<const PricedRow> rows, ReportLabel label, bool isTotal, bool entry, const Names& names);
ReportLine merge(const RowRefs& rows, ReportLabel label, bool isTotal, bool entry, const Names& names);
ReportLine merge(const std::vector<ReportRow>& rows, ReportLabel label, bool isTotal, bool entry, const Names& names);

// --- Shown hours --------------------------------------------------------------

// Hundredths of an hour and whole minutes, a half rounding up, below zero counting as zero.
std::int64_t roundedHundredths(std::int64_t millis);
std::int64_t roundedMinutes(std::int64_t millis);
// `total` shared over the weights by largest remainder, ties to the lower
// index; negative weights count as 0, and when none is above 0 the first
// index takes everything.
std::vector<std::int64_t> allocate(std::int64_t total, const std::vector<std::int64_t>& weights);
// A whole number of hundredths of an hour as exact decimal hours: 125 gives 1.25.
PyDecimal hoursOfHundredths(std::int64_t hundredths);
// The line with hundredths ÷ 100 and the minutes as its shown hours; a line
// with neither billed nor worked time keeps none.
ReportLine shown(ReportLine line, std::int64_t hundredths, std::int64_t minutes);
// Rounds the table's total once and shares it over its groups, then over
// each group's lines, in proportion to their billed time.
void shareShownHours(ReportSection& section);

// --- Work sections ------------------------------------------------------------

// Whose time a line or group holds: the user, all agents together, or one agent by display name.
struct WhoClass {
  enum class Kind { you, agents, provider };
  Kind kind = Kind::you;
  std::string name;
  friend bool operator==(const WhoClass&, const WhoClass&) = default;
};

// One coordinate of a row in a table. Only the members of its kind are set:
// project → project; day → date; task → project, task; who → who;
// entry → id, date, start.
struct Dimension {
  enum class Kind { project, day, task, who, entry };
  Kind kind = Kind::project;
  std::string project;
  std::optional<std::string> task;
  std::string date;
  WhoClass who;
  std::string id;
  std::optional<std::int64_t> start;

  static Dimension ofProject(std::string project);
  static Dimension ofDay(std::string day);
  static Dimension ofTask(std::string project, std::optional<std::string> task);
  static Dimension ofWho(WhoClass who);
  static Dimension ofEntry(std::string id, std::string date, std::optional<std::int64_t> start);
  friend bool operator==(const Dimension&, const Dimension&) = default;
};

// True when `a` sorts strictly before `b`.
bool dimensionPrecedes(const Dimension& a, const Dimension& b);
// The order of entries, read from their rows: by date, timed first, start, id.
bool entryPrecedes(const ReportRow& a, const ReportRow& b);
// The label of one line; `groupBy` is the table's effective grouping.
ReportLabel lineLabel(const Dimension& dimension, const RowRefs& rows, ReportGroupBy groupBy);
// The grouping actually used: none when it names the detail's own level, or
// `who` in a table of the user's time alone.
ReportGroupBy effectiveGrouping(ReportSectionKind kind, const ReportOptions& options);
// One work table of the user's and agents' rows: groups, lines, subtotals,
// total, columns and shown hours.
ReportSection pricedWorkSection(ReportSectionKind kind, std::span<const PricedRow> rows,
                                const ReportOptions& options, const Names& names);
ReportSection workSection(ReportSectionKind kind, const RowRefs& rows, const ReportOptions& options,
                          const Names& names);

// --- Assembly -----------------------------------------------------------------

// The provider identifier's display name.
using ProviderName = std::function<std::string(std::string_view)>;

// The whole report. `generatedAt` is Unix milliseconds; `providerName`
// names the agents (the identifier itself when none is given).
ReportDocument build(const ReportData& data, const ReportOptions& options, std::int64_t generatedAt,
                     const ProviderName& providerName = {});

}  // namespace pendrel::ReportBuilder
