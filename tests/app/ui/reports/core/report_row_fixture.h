// Small report rows for the builder and CSV tests: a human, agent or expense row with the fields a case needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/reports/core/report_builder.h"
#include "app/ui/reports/core/report_data.h"

namespace pendrel::test {

inline PyDecimal decimal(std::string_view text) { return *PyDecimal::fromText(text); }
inline std::optional<PyDecimal> maybe(std::string_view text) { return PyDecimal::fromText(text); }

// A billable row of project Web on 2025-03-04 unless changed.
inline ReportRow reportRow(std::string who, std::string id, std::int64_t billed = 0) {
  ReportRow row;
  row.id = std::move(id);
  row.who = std::move(who);
  row.date = "2025-03-04";
  row.project = "Web";
  row.projectKind = "billable";
  row.client = "Acme";
  row.millis = billed;
  row.billedMillis = billed;
  return row;
}

inline ReportRow you(std::string id, std::int64_t billed = 0) { return reportRow("you", "you:" + id, billed); }
inline ReportRow agent(std::string id, std::string provider, std::int64_t billed = 0) {
  ReportRow row = reportRow("agent", "agent:" + id, billed);
  row.provider = std::move(provider);
  return row;
}
inline ReportRow expense(std::string id, std::string_view amount) {
  ReportRow row = reportRow("expense", "expense:" + id);
  row.amount = decimal(amount);
  row.reimbursable = true;
  return row;
}

inline ReportBuilder::RowRefs refs(const std::vector<ReportRow>& rows) {
  ReportBuilder::RowRefs out;
  for (const ReportRow& row : rows) out.push_back(&row);
  return out;
}

}  // namespace pendrel::test
