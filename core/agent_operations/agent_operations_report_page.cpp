// AgentOperations: report_page, the report rows of a period one page at a time, the billing summary on the first page only.
#include <algorithm>

#include "core/agent_operations/agent_operations.h"
#include "core/billing/report_operations.h"
#include "core/billing/report_rows.h"
#include "core/engine/base/error.h"

namespace pendrel::AgentOperations {

JSON reportPage(const Params& params, Database& db) {
  const ReportOperations::PeriodRequest request = ReportOperations::period(params, "month");
  const std::int64_t limit = params.integer("limit").value_or(25);
  const std::int64_t offset = params.integer("offset").value_or(0);
  if (limit < 1 || offset < 0) throw EngineError::invalid("Limit must be positive and offset must not be negative");
  const auto client = params.string("client");
  const auto projects = params.strings("project");
  ReportRows::Report built = ReportRows::report(db, request.start, request.end, request.period, client, projects);

  // Only the page's lines are written.
  const std::int64_t count = std::ssize(built.order);
  const std::int64_t first = std::min(offset, count);
  const std::int64_t last = first + std::min(limit, count - first);
  JSON report = std::move(built.document);
  report.set("rows", built.rows(static_cast<std::size_t>(first), static_cast<std::size_t>(last)));
  report.set("row_count", count);
  report.set("offset", offset);
  report.set("next_offset", last < count ? JSON(last) : JSON());
  if (offset != 0) report.set("billing", JSON());
  return report;
}

}  // namespace pendrel::AgentOperations
