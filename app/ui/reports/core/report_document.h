// ReportDocument: a built report, its heading, tables, lines, labels, summary and warnings as plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ui/reports/core/report_options.h"
#include "core/engine/base/decimal.h"

namespace pendrel {

struct ReportHeader {
  std::string title;
  std::string personName;
  std::string from;
  std::optional<std::string> client;
  // Absent means all projects.
  std::optional<std::vector<std::string>> projects;
  std::string start;
  // The last day, inclusive.
  std::string end;
  std::string reference;
  std::string note;
  // Unix milliseconds of the build.
  std::int64_t generatedAt = 0;
  std::string currency;
  std::string timezone;
  ReportLanguage language = ReportLanguage::en;
  friend bool operator==(const ReportHeader&, const ReportHeader&) = default;
};

enum class ReportSectionKind { work, you, agents, expenses };
template <>
struct ReportNames<ReportSectionKind> {
  static constexpr std::array<std::string_view, 4> names = {"work", "you", "agents", "expenses"};
};

enum class ReportColumn { date, timeRange, description, who, model, tokens, aiCost, hours, rate, timeAmount, usageAmount, amount };
template <>
struct ReportNames<ReportColumn> {
  static constexpr std::array<std::string_view, 12> names = {"date",   "timeRange", "description", "who",
                                                             "model",  "tokens",    "aiCost",      "hours",
                                                             "rate",   "timeAmount", "usageAmount", "amount"};
};
// Tokens through Amount hold numbers, and are laid out as such.
inline bool isNumeric(ReportColumn column) { return column >= ReportColumn::tokens; }

// Who did a line's work: the user, and the display names of its agents.
struct ReportWhoValue {
  bool you = false;
  std::vector<std::string> agents;
  friend bool operator==(const ReportWhoValue&, const ReportWhoValue&) = default;
};

// What a line or a group stands for; one payload type per case.
namespace ReportLabels {
struct Project {
  std::string name;
  friend bool operator==(const Project&, const Project&) = default;
};
struct Task {
  std::optional<std::string> project;
  std::optional<std::string> task;
  friend bool operator==(const Task&, const Task&) = default;
};
struct Day {
  std::string day;
  friend bool operator==(const Day&, const Day&) = default;
};
struct Who {
  ReportWhoValue who;
  friend bool operator==(const Who&, const Who&) = default;
};
struct Entry {
  std::string description;
  std::optional<std::string> project;
  std::optional<std::string> task;
  friend bool operator==(const Entry&, const Entry&) = default;
};
// An agent's entry line without a description.
struct AgentSession {
  std::optional<std::string> project;
  std::optional<std::string> task;
  friend bool operator==(const AgentSession&, const AgentSession&) = default;
};
struct Subtotal {
  friend bool operator==(const Subtotal&, const Subtotal&) = default;
};
struct Total {
  friend bool operator==(const Total&, const Total&) = default;
};
}  // namespace ReportLabels

using ReportLabel = std::variant<ReportLabels::Project, ReportLabels::Task, ReportLabels::Day, ReportLabels::Who,
                                 ReportLabels::Entry, ReportLabels::AgentSession, ReportLabels::Subtotal,
                                 ReportLabels::Total>;

// One row of a table, or a subtotal or total row. Amounts are absent, not
// zero, where they do not apply or are not shown.
struct ReportLine {
  ReportLabel label;
  // The day when all the line's rows fall on one day.
  std::optional<std::string> date;
  // Only on single-entry lines: the entry's start and end, Unix milliseconds.
  std::optional<std::int64_t> startedAt;
  std::optional<std::int64_t> endedAt;
  ReportWhoValue who;
  std::int64_t billedMillis = 0;
  std::int64_t workedMillis = 0;
  // Hours in hundredths and whole minutes as shown, set once the work table is shared out.
  std::optional<PyDecimal> displayHours;
  std::optional<std::int64_t> displayMinutes;
  // The rate common to every row, absent when they differ or none has one.
  std::optional<PyDecimal> rate;
  std::optional<PyDecimal> timeAmount;
  std::optional<PyDecimal> usageAmount;
  std::optional<PyDecimal> amount;
  std::int64_t tokens = 0;
  std::optional<PyDecimal> apiUsd;
  std::vector<std::string> models;
  std::int64_t rowCount = 0;
  bool isTotal = false;

  bool hasTime() const { return billedMillis > 0 || workedMillis > 0; }
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

struct ReportGroup {
  // Absent for a table without grouping.
  std::optional<ReportLabel> title;
  std::vector<ReportLine> lines;
  std::optional<ReportLine> subtotal;
  friend bool operator==(const ReportGroup&, const ReportGroup&) = default;
};

struct ReportSection {
  ReportSectionKind kind = ReportSectionKind::work;
  std::vector<ReportColumn> columns;
  std::vector<ReportGroup> groups;
  ReportLine total;
  friend bool operator==(const ReportSection&, const ReportSection&) = default;
};

// The items of the summary block; one payload type per case.
namespace ReportSummaryItems {
struct You {
  std::int64_t millis = 0;
  std::optional<PyDecimal> amount;
  friend bool operator==(const You&, const You&) = default;
};
struct Agents {
  std::int64_t millis = 0;
  std::optional<PyDecimal> amount;
  friend bool operator==(const Agents&, const Agents&) = default;
};
struct Tokens {
  std::int64_t count = 0;
  friend bool operator==(const Tokens&, const Tokens&) = default;
};
// The API value of the agents' usage, in US dollars.
struct AiCost {
  PyDecimal usd;
  friend bool operator==(const AiCost&, const AiCost&) = default;
};
// A client's monthly-cap correction, signed, added to the total.
struct CapAdjustment {
  std::string client;
  std::optional<PyDecimal> monthlyCap;
  PyDecimal amount;
  friend bool operator==(const CapAdjustment&, const CapAdjustment&) = default;
};
struct Expenses {
  PyDecimal amount;
  friend bool operator==(const Expenses&, const Expenses&) = default;
};
struct Total {
  PyDecimal amount;
  friend bool operator==(const Total&, const Total&) = default;
};
}  // namespace ReportSummaryItems

using ReportSummaryItem =
    std::variant<ReportSummaryItems::You, ReportSummaryItems::Agents, ReportSummaryItems::Tokens,
                 ReportSummaryItems::AiCost, ReportSummaryItems::CapAdjustment, ReportSummaryItems::Expenses,
                 ReportSummaryItems::Total>;

// Notes for the user; one payload type per case.
namespace ReportWarnings {
// How many tokens have no API price.
struct TokensWithoutPrice {
  std::int64_t count = 0;
  friend bool operator==(const TokensWithoutPrice&, const TokensWithoutPrice&) = default;
};
struct MissingHumanRate {
  friend bool operator==(const MissingHumanRate&, const MissingHumanRate&) = default;
};
struct NeedsExchangeRate {
  friend bool operator==(const NeedsExchangeRate&, const NeedsExchangeRate&) = default;
};
}  // namespace ReportWarnings

using ReportWarning =
    std::variant<ReportWarnings::TokensWithoutPrice, ReportWarnings::MissingHumanRate, ReportWarnings::NeedsExchangeRate>;

// One shown duration in both its forms: hours with two decimals and whole minutes.
struct ReportShownHours {
  PyDecimal hours;
  std::int64_t minutes = 0;
  friend bool operator==(const ReportShownHours&, const ReportShownHours&) = default;
};

struct ReportDocument {
  ReportHeader header;
  ReportOptions options;
  std::vector<ReportSummaryItem> summary;
  std::vector<ReportSection> sections;
  std::vector<ReportWarning> warnings;
  std::optional<ReportShownHours> youHours;
  std::optional<ReportShownHours> agentHours;

  // The sum of the user's and the agents' shown hours, an absent one counting
  // as zero; absent when both are.
  std::optional<ReportShownHours> shownHours() const;
  // The first total of the summary; absent when money is not shown.
  std::optional<PyDecimal> grandTotal() const;
  // The cap adjustments of the summary, in its order.
  std::vector<ReportSummaryItem> adjustments() const;
  friend bool operator==(const ReportDocument&, const ReportDocument&) = default;
};

}  // namespace pendrel
