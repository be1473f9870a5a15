// ReportOperations: the report list of the operation table, and the period request the report callers share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/params.h"
#include "core/engine/base/values.h"
#include "core/engine/operation.h"

namespace pendrel::ReportOperations {

// The report operations in table order, fourth of the engine's lists.
const std::vector<EngineOperation>& all();

// The range a report request asks for; resolved later by the scope or the builder.
struct PeriodRequest {
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::string period;
};

// "start", "end" and "period" read in that order, the default in place of an
// absent or null period. Nothing else is checked here.
PeriodRequest period(const Params& params, std::string_view defaultPeriod);

}  // namespace pendrel::ReportOperations
