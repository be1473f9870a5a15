// Hand-made report documents for the PDF tests: the four-row March report and a long entry list.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "app/ui/reports/core/report_document.h"
#include "app/ui/reports/core/report_number.h"

namespace pendrel::test {

inline PyDecimal money(std::string_view text) { return *PyDecimal::fromText(text); }

// A line of the user's work on one day at 80 an hour.
inline ReportLine workLine(ReportLabel label, std::string day, std::int64_t millis, std::string_view amount) {
  ReportLine line;
  line.label = std::move(label);
  line.date = std::move(day);
  line.who.you = true;
  line.billedMillis = millis;
  line.workedMillis = millis;
  line.displayHours = ReportNumber::hours(millis);
  line.displayMinutes = millis / 60000;
  line.rate = money("80.00");
  line.timeAmount = money(amount);
  line.amount = money(amount);
  line.rowCount = 1;
  return line;
}

inline ReportLine totalLine(ReportLabel label, std::int64_t millis, std::optional<PyDecimal> amount) {
  ReportLine line;
  line.label = std::move(label);
  line.billedMillis = millis;
  line.workedMillis = millis;
  line.amount = std::move(amount);
  line.isTotal = true;
  return line;
}

// Acme's March: two entries of the user's (1.5 h and 0.5 h at 80), one
// agent hour priced 1.15 and a hosting expense of 25, by task.
inline ReportDocument fourRowDocument(ReportLanguage language = ReportLanguage::en) {
  ReportDocument document;
  document.header.client = "Acme";
  document.header.personName = "Ada Lovelace";
  document.header.from = "Lovelace Consulting\nLondon";
  document.header.start = "2024-03-01";
  document.header.end = "2024-03-31";
  document.header.reference = "INV-2024-001";
  document.header.generatedAt = 1712059200000;  // 2024-04-02 12:00 UTC
  document.header.currency = "EUR";
  document.header.timezone = "Europe/Rome";
  document.header.language = language;
  document.options.language = language;
  document.options.detail = ReportDetail::task;
  document.options.columns = {ReportOptionalColumn::hours, ReportOptionalColumn::rate, ReportOptionalColumn::amount};

  ReportSection work;
  work.kind = ReportSectionKind::work;
  work.columns = {ReportColumn::description, ReportColumn::who, ReportColumn::hours, ReportColumn::rate,
                  ReportColumn::amount};
  ReportLine login = workLine(ReportLabels::Task{"Web", "Login"}, "2024-03-04", 7200000, "160.00");
  login.date.reset();
  login.rowCount = 2;
  ReportLine agent;
  agent.label = ReportLabels::Task{"Web", "Login"};
  agent.date = "2024-03-04";
  agent.who.agents = {"Codex"};
  agent.billedMillis = 3600000;
  agent.workedMillis = 3600000;
  agent.usageAmount = money("1.15");
  agent.amount = money("1.15");
  agent.tokens = 1200000;
  agent.apiUsd = money("1.234567");
  agent.models = {"gpt-5"};
  agent.rowCount = 1;
  work.groups.push_back({std::nullopt, {login, agent}, std::nullopt});
  work.total = totalLine(ReportLabels::Total{}, 10800000, money("161.15"));

  ReportSection expenses;
  expenses.kind = ReportSectionKind::expenses;
  expenses.columns = {ReportColumn::date, ReportColumn::description, ReportColumn::amount};
  ReportLine hosting;
  hosting.label = ReportLabels::Entry{"Hosting", "Web", std::nullopt};
  hosting.date = "2024-03-06";
  hosting.amount = money("25.00");
  hosting.rowCount = 1;
  expenses.groups.push_back({std::nullopt, {hosting}, std::nullopt});
  expenses.total = totalLine(ReportLabels::Total{}, 0, money("25.00"));

  document.sections = {work, expenses};
  document.summary = {ReportSummaryItems::You{7200000, money("160.00")},
                      ReportSummaryItems::Agents{3600000, money("1.15")},
                      ReportSummaryItems::Expenses{money("25.00")}, ReportSummaryItems::Total{money("186.15")}};
  document.youHours = ReportShownHours{money("2.00"), 120};
  document.agentHours = ReportShownHours{money("1.00"), 60};
  return document;
}

// `count` half-hour entries of the user's in March, one project group "Web",
// at the entry detail with date, hours, rate and amount.
inline ReportDocument entriesDocument(int count, ReportPaper paper = ReportPaper::a4) {
  ReportDocument document;
  document.header.client = "Acme";
  document.header.start = "2024-03-01";
  document.header.end = "2024-03-31";
  document.header.generatedAt = 1712059200000;
  document.header.currency = "EUR";
  document.header.timezone = "UTC";
  document.options.detail = ReportDetail::entry;
  document.options.paper = paper;
  document.options.columns = {ReportOptionalColumn::hours, ReportOptionalColumn::rate, ReportOptionalColumn::amount};

  ReportSection work;
  work.columns = {ReportColumn::date, ReportColumn::description, ReportColumn::hours, ReportColumn::rate,
                  ReportColumn::amount};
  ReportGroup web;
  web.title = ReportLabels::Project{"Web"};
  for (int i = 0; i < count; ++i) {
    char day[16];
    std::snprintf(day, sizeof day, "2024-03-%02d", 1 + i % 31);
    web.lines.push_back(workLine(ReportLabels::Entry{"Entry " + std::to_string(i + 1), "Web", "Build"}, day, 1800000,
                                 "40.00"));
  }
  work.groups.push_back(web);
  const std::string sum = std::to_string(count * 40) + ".00";
  work.total = totalLine(ReportLabels::Total{}, std::int64_t{count} * 1800000, money(sum));
  document.sections = {work};
  document.summary = {ReportSummaryItems::You{std::int64_t{count} * 1800000, money(sum)},
                      ReportSummaryItems::Total{money(sum)}};
  return document;
}

}  // namespace pendrel::test
