// ActivityWeek: the week as seven day columns of marks on a 24-hour scale, with an hour ruler and a legend.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/core/week_grid.h"

namespace pendrel {

// One day's column: its header over its marks. The marks are worked out and
// drawn again only when the width, the screen or the colours change; a
// repaint draws the kept picture of them. Clicking opens the day;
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
  friend class ActivityWeekView;
  // What the kept picture was drawn for.
  struct CanvasKey {
    int width = -1;
    qreal ratio = 1;
    QRgb line = 0;
    QRgb outline = 0;
    QRgb automatic = 0;
    QRgb toggl = 0;
    friend bool operator==(const CanvasKey&, const CanvasKey&) = default;
  };
  CanvasKey canvasKey() const;
  bool canvasIsCurrent(const CanvasKey& key) const { return key == canvasKey_ && !canvas_.isNull(); }
  void keepCanvas(const CanvasKey& key, QImage canvas) const;
  // The picture's size, cleared.
  static QImage blankCanvas(const CanvasKey& key);
  // The hour lines and the marks, below the header, onto a blank picture; only the rows from `top` to `bottom`
  // when given. Painting only, so any thread may draw, and threads may share a picture drawing apart rows.
  static void drawCanvas(QImage& canvas, const CanvasKey& key, const std::vector<ActivityWeek::Mark>& marks,
                         std::optional<std::pair<int, int>> rows = std::nullopt);
  const QImage& canvas() const;

  const DayActivity& day_;
  DateTexts texts_;
  bool today_;
  QString weekday_;
  QString dayNumber_;
  mutable double marksWidth_ = -1;
  mutable std::vector<ActivityWeek::Mark> marks_;
  mutable CanvasKey canvasKey_;
  mutable QImage canvas_;
};

class ActivityWeekView : public QWidget {
  Q_OBJECT

 public:
  // The days must outlive the view; `openDay` gets a clicked day's start.
  ActivityWeekView(const std::vector<DayActivity>& days, DateTexts texts, double now,
                   std::function<void(double)> openDay, QWidget* parent = nullptr);

  const std::vector<WeekColumn*>& columns() const { return columns_; }

 protected:
  // Before the columns paint: draws every column's stale picture at once, in bands of rows on several threads.
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<WeekColumn*> columns_;
};

}  // namespace pendrel
