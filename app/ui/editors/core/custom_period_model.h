// CustomPeriodModel: the two days of the custom date range sheet and the period they make.
#pragma once

#include <optional>
#include <string>

#include "app/model/core/period.h"

namespace pendrel {

// The days are held as typed ("YYYY-MM-DD"); the sheet applies them only as a
// readable range whose first day is not after its last.
struct CustomPeriodModel {
  std::string first;
  std::string last;

  // From the range's first day through the day before its exclusive end; an
  // end that cannot be read is kept as it is.
  static CustomPeriodModel starting(const LedgerRange& range);

  std::optional<Period> period() const;
};

}  // namespace pendrel
