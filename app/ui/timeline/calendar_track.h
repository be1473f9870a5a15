// CalendarTrack: one column of the day calendar, painting its hour lines, the current time and its blocks.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/painted_accessibility.h"
#include "app/ui/timeline/core/calendar_geometry.h"

namespace pendrel {

class Inspector;

// Draws every block of its column in one pass; no block is a widget of its
// own. A block is found under the pointer by its frame, topmost first. The
// selected block is the one whose item id the inspector shows. Assistive
// tools see each block as an element: a button on the editable calendar.
class CalendarTrack : public QWidget, public PaintedParts {
  Q_OBJECT

 public:
  // Called with a clicked block of the editable calendar.
  using Activate = std::function<void(const DayCalendar::Item&, const DayCalendar::Appearance&)>;
  // The current instant in Unix milliseconds.
  using Clock = std::function<double()>;

  CalendarTrack(std::shared_ptr<const DayCalendar::Model> calendar, DayCalendar::Column column,
                DayCalendar::HourRange range, Inspector* inspector, DateTexts texts, Clock clock, Activate activate,
                QWidget* parent = nullptr);

  const DayCalendar::Column& column() const { return column_; }
  // The index in the column of the block under a point, or none.
  std::optional<std::size_t> itemAt(QPointF point) const;
  // A block's rectangle at the track's current width.
  QRectF frameOf(std::size_t index) const;
  // The block's hover text.
  QString tooltipOf(std::size_t index) const;
  std::vector<PaintedPart> accessibleParts() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // A block's text cut to fit, kept until the width or the font it was cut for changes.
  struct Elided {
    double width = -1;
    const QFontMetricsF* metrics = nullptr;
    QString text;
  };
  void paintBlock(QPainter& painter, std::size_t index, bool selected) const;
  const QString& elided(Elided& kept, const std::string& text, const QFont& font, const QFontMetricsF& metrics,
                        double width) const;

  std::shared_ptr<const DayCalendar::Model> calendar_;
  DayCalendar::Column column_;
  DayCalendar::HourRange range_;
  // None in the read-only preview.
  Inspector* inspector_;
  DateTexts texts_;
  Clock clock_;
  Activate activate_;
  std::vector<DayCalendar::Placement> placements_;
  std::vector<DayCalendar::Appearance> looks_;
  // The faces' fonts: the title's below 20 points and above, and the subtitle's.
  QFont smallTitleFont_;
  QFont titleFont_;
  QFont subtitleFont_;
  QFontMetricsF smallTitleMetrics_;
  QFontMetricsF titleMetrics_;
  QFontMetricsF subtitleMetrics_;
  mutable std::vector<Elided> titles_;
  mutable std::vector<Elided> subtitles_;
};

}  // namespace pendrel
