// AgentOperations: report_page, the report rows of a period one page at a time, the billing summary on the first page only.
#include <algorithm>
#include <iterator>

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
  JSON report = ReportRows::build(db, request.start, request.end, request.period, client, projects);

  // The page is moved out of the whole list, which is never copied.
  JSON::Array all;
  if (JSON::Object* pairs = report.mutablePairs()) {
    const auto rows =
        std::find_if(pairs->begin(), pairs->end(), [](const JSON::Pair& pair) { return pair.first == "rows"; });
    if (rows != pairs->end() && rows->second.mutableArray()) all = std::move(*rows->second.mutableArray());
  }
  const std::int64_t count = std::ssize(all);
  const std::int64_t first = std::min(offset, count);
  const std::int64_t last = first + std::min(limit, count - first);
  report.set("rows",
             JSON::Array(std::make_move_iterator(all.begin() + first), std::make_move_iterator(all.begin() + last)));
  report.set("row_count", count);
  report.set("offset", offset);
  report.set("next_offset", last < count ? JSON(last) : JSON());
  if (offset != 0) report.set("billing", JSON());
  return report;
}

}  // namespace pendrel::AgentOperations
