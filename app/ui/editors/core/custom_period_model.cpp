// The custom date range's starting days and the period they make.
#include "app/ui/editors/core/custom_period_model.h"

#include "app/ui/kit/core/report_calendar.h"
#include "core/engine/base/day.h"
#include "core/engine/base/error.h"

namespace pendrel {

namespace {

std::optional<Day> readDay(const std::string& text) {
  try {
    return Day::parse(text);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

}  // namespace

CustomPeriodModel CustomPeriodModel::starting(const LedgerRange& range) {
  return {range.start, ReportCalendar::adding(-1, range.endExclusive)};
}

std::optional<Period> CustomPeriodModel::period() const {
  const std::optional<Day> from = readDay(first);
  if (!from) return std::nullopt;
  const std::optional<Day> through = readDay(last);
  if (!through || through->ordinal() < from->ordinal()) return std::nullopt;
  return Period::custom(*from, *through);
}

}  // namespace pendrel
