// OverviewWeekStrip: the overview's seven day cells of logged human time, today selected.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pendrel {

class DateStrip;

// Fed with the shown period's first day, the ledger's zone and the human
// time logged per day; it reads nothing else. A first day that is not a
// valid day shows nothing at all.
class OverviewWeekStrip : public QWidget {
  Q_OBJECT

 public:
  // `open` receives the midnight (Unix milliseconds, ledger zone) of the tapped day.
  explicit OverviewWeekStrip(std::function<void(std::int64_t)> open, QWidget* parent = nullptr);

  // Rebuilds the cells, judging today and the days to come at this moment.
  void setWeek(const std::string& start, const std::string& timezone,
            const std::map<std::string, double, std::less<>>& dailyHumanMillis);

  // The cells, or null while nothing is shown.
  DateStrip* strip() const { return strip_; }

 private:
  std::function<void(std::int64_t)> open_;
  DateStrip* strip_ = nullptr;
};

}  // namespace pendrel
