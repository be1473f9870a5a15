// DateStrip: a row of day cells (day, weekday, detail, progress or today mark) from which a day is picked.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/kit/core/day_cells.h"
#include "core/engine/base/time_zones.h"

namespace pendrel {

// One cell's data; cells are told apart by their dates.
struct DateStripDay {
  // An instant on the day, Unix milliseconds.
  std::int64_t date = 0;
  std::optional<QString> detail;
  // A fraction where 1 is full.
  std::optional<double> progress;
};

class DateStripCell : public QAbstractButton {
  Q_OBJECT

 public:
  DateStripCell(DateStripDay day, std::optional<std::int64_t> selected, const TimeZone& zone, bool boxed,
                bool selectable, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

  const DateStripDay& day() const { return day_; }
  // The cell judged against the clock now.
  DayCellState state() const;
  QString dayText() const { return dayText_; }
  QString weekdayText() const { return weekdayText_; }
  // The width of the progress bar over its 34-wide track; none without progress.
  std::optional<qreal> barWidth() const;
  // The accent dot under an unselected today without progress.
  bool showsTodayDot() const;
  qreal drawnOpacity() const { return state().future ? 0.4 : 1.0; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Enables the cell unless it cannot be picked: no action, or a day to come.
  void judge();

  DateStripDay day_;
  std::optional<std::int64_t> selected_;
  TimeZone zone_;
  bool boxed_;
  bool selectable_;
  bool judgedFuture_ = false;
  QString dayText_;
  QString weekdayText_;
};

// The selected day and what a click does belong to the caller; days to come
// and today are judged against the clock whenever the strip is drawn.
class DateStrip : public QWidget {
  Q_OBJECT

 public:
  // `select` may be empty: every cell is then disabled.
  DateStrip(std::vector<DateStripDay> days, std::optional<std::int64_t> selected, TimeZone zone, bool boxed = false,
            std::function<void(std::int64_t)> select = {}, QWidget* parent = nullptr);

  const std::vector<DateStripCell*>& cells() const { return cells_; }

 private:
  std::vector<DateStripCell*> cells_;
};

}  // namespace pendrel
