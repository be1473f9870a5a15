// Turning the week's values into a boxed date strip.
#include "app/ui/kit/overview_week_strip.h"

#include <QVBoxLayout>

#include "app/ui/kit/core/week_strip_values.h"
#include "app/ui/kit/date_strip.h"
#include "core/engine/base/values.h"

namespace pendrel {

OverviewWeekStrip::OverviewWeekStrip(std::function<void(std::int64_t)> open, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setAccessibleName(tr("Logged human time by day"));
}

void OverviewWeekStrip::setWeek(const std::string& start, const std::string& timezone,
                                const std::map<std::string, double, std::less<>>& dailyHumanMillis) {
  delete strip_;
  strip_ = nullptr;
  const auto values = weekStripValues(start, timezone, dailyHumanMillis, Values::nowMillis());
  if (!values) {
    setMinimumHeight(0);
    return;
  }
  std::vector<DateStripDay> days;
  for (const WeekStripDay& day : values->days) {
    days.push_back({day.date, QString::fromStdString(day.detail), day.progress});
  }
  strip_ = new DateStrip(std::move(days), values->selected, values->zone, true, open_, this);
  layout()->addWidget(strip_);
  setMinimumHeight(72);
}

}  // namespace pendrel
