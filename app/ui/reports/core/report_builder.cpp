// ReportBuilder's assembly: row selection, the tables, the summary, the warnings and the heading of a report.
#include "app/ui/reports/core/report_builder.h"

#include <algorithm>

#include "app/ui/kit/core/report_calendar.h"
#include "core/engine/base/decimal_sum.h"
#include "core/engine/base/ordered.h"

namespace pendrel::ReportBuilder {
namespace {

// The rows a report shows, by whose they are, each list in the rows' order.
struct Selection {
  PricedRows you;
  PricedRows agents;
  PricedRows expenses;
};

Selection select(const ReportData& data, const ReportOptions& options) {
  Selection out;
  const bool money = options.showsMoney();
  for (const ReportRow& row : data.rows) {
    switch (row.kind()) {
      case ReportRowKind::you:
      case ReportRowKind::agent:
        if (!row.project || (options.billableOnly && !row.isBillable())) break;
        if (row.kind() == ReportRowKind::you) {
          if (options.who != ReportWho::agents) out.you.push_back(priced(row));
        } else if (options.who != ReportWho::you) {
          out.agents.push_back(priced(row));
        }
        break;
      case ReportRowKind::expense:
        if (money && options.expenses != ReportExpenses::none &&
            (options.expenses == ReportExpenses::all || row.reimbursable) &&
            (!options.billableOnly || !row.project || row.isBillable())) {
          out.expenses.push_back(priced(row));
        }
        break;
      case ReportRowKind::other:
        break;
    }
  }
  return out;
}

// Expenses come in the entry order of the work tables.
bool expenseRowPrecedes(const PricedRow& a, const PricedRow& b) { return entryPrecedes(*a.row, *b.row); }

ReportSection expenseSection(const PricedRows& rows, const Names& names) {
  ReportGroup group;
  for (const PricedRow& row : stableSorted(rows, expenseRowPrecedes)) {
    group.lines.push_back(merge(std::span(&row, 1),
                                ReportLabels::Entry{row.row->description, row.row->project, row.row->task}, false,
                                true, names));
  }
  ReportSection section;
  section.kind = ReportSectionKind::expenses;
  section.columns = {ReportColumn::date, ReportColumn::description, ReportColumn::amount};
  section.groups.push_back(std::move(group));
  section.total = merge(rows, ReportLabels::Total{}, true, false, names);
  return section;
}

std::int64_t reportMillis(const PricedRows& rows) {
  std::int64_t sum = 0;
  for (const PricedRow& row : rows) sum += row.row->reportMillis();
  return sum;
}

// The user's (`you`) or the agents' shown hours: their group lines' shares,
// or, without work tables, their rows' billed time rounded once.
ReportShownHours shownHours(const std::vector<ReportSection>& sections, bool you, const PricedRows& rows) {
  bool tables = false;
  DecimalSum hours(PyDecimal::zero());
  std::int64_t minutes = 0;
  for (const ReportSection& section : sections) {
    if (section.kind == ReportSectionKind::expenses) continue;
    tables = true;
    for (const ReportGroup& group : section.groups) {
      for (const ReportLine& line : group.lines) {
        if (line.who.you != you) continue;
        hours.add(line.displayHours);
        minutes += line.displayMinutes.value_or(0);
      }
    }
  }
  if (tables) return {*hours.value(), minutes};
  const std::int64_t millis = reportMillis(rows);
  return {hoursOfHundredths(roundedHundredths(millis)), roundedMinutes(millis)};
}

bool hasUsagePricing(const PricedRows& agents) {
  return std::any_of(agents.begin(), agents.end(), [](const PricedRow& row) {
    return row.row->agentMode == "usage" || row.row->agentMode == "hybrid";
  });
}

std::vector<ReportSummaryItem> summary(const ReportData& data, const ReportOptions& options, const Selection& rows) {
  const bool money = options.showsMoney();
  std::vector<ReportSummaryItem> out;
  const auto amountOf = [&](const PricedRows& list) { return money ? sumAmounts(list) : std::nullopt; };
  if (!rows.you.empty()) out.emplace_back(ReportSummaryItems::You{reportMillis(rows.you), amountOf(rows.you)});
  if (!rows.agents.empty()) {
    out.emplace_back(ReportSummaryItems::Agents{reportMillis(rows.agents), amountOf(rows.agents)});
    std::int64_t tokens = 0;
    DecimalSum usd;
    for (const PricedRow& row : rows.agents) {
      tokens += row.row->tokens.total();
      usd.add(row.apiUsd);
    }
    if (options.columns.contains(ReportOptionalColumn::tokens) && tokens > 0) {
      out.emplace_back(ReportSummaryItems::Tokens{tokens});
    }
    const std::optional<PyDecimal> apiUsd = usd.value();
    if (options.columns.contains(ReportOptionalColumn::aiCost) && apiUsd) {
      out.emplace_back(ReportSummaryItems::AiCost{*apiUsd});
    }
  }
  DecimalSum total(PyDecimal::zero());
  for (const PricedRows* list : {&rows.you, &rows.agents}) {
    for (const PricedRow& row : *list) total.add(row.amount);
  }
  if (money && options.who != ReportWho::you) {
    for (const ReportAdjustment& adjustment : data.adjustments) {
      out.emplace_back(ReportSummaryItems::CapAdjustment{adjustment.client, adjustment.monthlyCap, adjustment.amount});
      total.add(adjustment.amount);
    }
  }
  if (!rows.expenses.empty()) {
    const PyDecimal expenses = sumAmounts(rows.expenses).value_or(PyDecimal::zero());
    out.emplace_back(ReportSummaryItems::Expenses{expenses});
    total.add(expenses);
  }
  if (money) out.emplace_back(ReportSummaryItems::Total{*total.value()});
  return out;
}

std::vector<ReportWarning> warnings(const ReportData& data, const ReportOptions& options, const Selection& rows) {
  const bool money = options.showsMoney();
  const bool usagePricing = hasUsagePricing(rows.agents);
  std::vector<ReportWarning> out;
  const bool unratedWork = std::any_of(rows.you.begin(), rows.you.end(), [](const PricedRow& row) {
    return row.row->isBillable() && !row.row->rate && row.row->reportMillis() > 0;
  });
  if (money && data.missingHumanRate && unratedWork) out.emplace_back(ReportWarnings::MissingHumanRate{});
  if (money && data.needsExchangeRate && usagePricing) out.emplace_back(ReportWarnings::NeedsExchangeRate{});
  std::int64_t unpriced = 0;
  for (const PricedRow& row : rows.agents) unpriced += row.row->tokensWithoutApiPrice;
  if (unpriced > 0 && ((money && usagePricing) || options.columns.contains(ReportOptionalColumn::aiCost))) {
    out.emplace_back(ReportWarnings::TokensWithoutPrice{unpriced});
  }
  return out;
}

ReportHeader header(const ReportData& data, const ReportOptions& options, std::int64_t generatedAt) {
  ReportHeader out;
  out.title = options.title;
  out.personName = options.personName;
  out.from = options.from;
  out.client = data.client;
  out.projects = data.projects;
  out.start = data.start;
  out.end = ReportCalendar::adding(-1, data.endExclusive);
  out.reference = options.reference;
  out.note = options.note;
  out.generatedAt = generatedAt;
  out.currency = data.currency;
  out.timezone = data.timezone;
  out.language = options.language;
  return out;
}

}  // namespace

ReportDocument build(const ReportData& data, const ReportOptions& options, std::int64_t generatedAt,
                     const ProviderName& providerName) {
  Names names;
  for (const ReportRow& row : data.rows) {
    if (row.provider && !names.contains(*row.provider)) {
      names.emplace(*row.provider, providerName ? providerName(*row.provider) : *row.provider);
    }
  }
  const Selection rows = select(data, options);
  ReportDocument document;
  document.header = header(data, options, generatedAt);
  document.options = options;
  if (options.detail != ReportDetail::totals) {
    std::vector<std::pair<ReportSectionKind, std::span<const PricedRow>>> tables;
    PricedRows all;
    if (options.separateAgents) {
      tables = {{ReportSectionKind::you, rows.you}, {ReportSectionKind::agents, rows.agents}};
    } else {
      all.reserve(rows.you.size() + rows.agents.size());
      all.insert(all.end(), rows.you.begin(), rows.you.end());
      all.insert(all.end(), rows.agents.begin(), rows.agents.end());
      const ReportSectionKind kind = options.who == ReportWho::agents ? ReportSectionKind::agents
                                     : options.who == ReportWho::you  ? ReportSectionKind::you
                                                                      : ReportSectionKind::work;
      tables = {{kind, all}};
    }
    for (const auto& [kind, list] : tables) {
      if (!list.empty()) document.sections.push_back(pricedWorkSection(kind, list, options, names));
    }
    if (!rows.expenses.empty()) document.sections.push_back(expenseSection(rows.expenses, names));
  }
  if (!rows.you.empty()) document.youHours = shownHours(document.sections, true, rows.you);
  if (!rows.agents.empty()) document.agentHours = shownHours(document.sections, false, rows.agents);
  document.summary = summary(data, options, rows);
  document.warnings = warnings(data, options, rows);
  return document;
}

}  // namespace pendrel::ReportBuilder
