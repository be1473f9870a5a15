// ActivityWeek: the week as seven day columns of marks on a 24-hour scale, with an hour ruler and a legend.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/core/week_grid.h"

namespace pendrel {

// One day's column: its header over its marks, drawn in one pass; the marks
// are worked out again only when the width changes. Clicking opens the day;
// a day to come cannot be clicked.
class WeekColumn : public QAbstractButton {
  Q_OBJECT

 public:
  WeekColumn(const DayActivity& day, const DateTexts& texts, double now, QWidget* parent = nullptr);

  const DayActivity& day() const { return day_; }
  bool isToday() const { return today_; }
  // The marks at the column's width, in its canvas below the header.
  const std::vector<ActivityWeek::Mark>& marks() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const DayActivity& day_;
  DateTexts texts_;
  bool today_;
  QString weekday_;
  QString dayNumber_;
  mutable double marksWidth_ = -1;
  mutable std::vector<ActivityWeek::Mark> marks_;
};

class ActivityWeekView : public QWidget {
  Q_OBJECT

 public:
  // The days must outlive the view; `openDay` gets a clicked day's start.
  ActivityWeekView(const std::vector<DayActivity>& days, DateTexts texts, double now,
                   std::function<void(double)> openDay, QWidget* parent = nullptr);

  const std::vector<WeekColumn*>& columns() const { return columns_; }

 private:
  std::vector<WeekColumn*> columns_;
};

}  // namespace pendrel
