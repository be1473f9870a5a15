// FocusTimelineView: the Timeline page's view: header, tab prompt, error row, and the day's sections or the week grid.
#pragma once

#include <QWidget>
#include <memory>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/date_texts.h"

class QVBoxLayout;

namespace pendrel {

class AgentTotals;
class DayCalendarView;
class Inspector;
class TimelinePage;

// A view over the page's state; the state outlives it. It shows every
// change of the state at once, and starts the page's loads once shown.
class FocusTimelineView : public QWidget {
  Q_OBJECT

 public:
  // The inspector shows a clicked block's detail; it may be none.
  FocusTimelineView(TimelinePage& page, Inspector* inspector, QWidget* parent = nullptr);

  TimelinePage& page() const { return page_; }
  // The day calendar, while the shown day has one.
  DayCalendarView* calendar() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  // Only the entries section follows a filter or a group opened or closed.
  void refreshEntries();
  // The texts of the shown locale and the period's zone, made again only when either changes.
  const DateTexts& texts();
  QWidget* errorRow(const QString& message);
  QWidget* emptyDay(bool periodIsCurrent);
  void placeCalendar(const std::shared_ptr<const DayActivity>& day);

  TimelinePage& page_;
  Inspector* inspector_;
  QVBoxLayout* stack_;
  DayCalendarView* calendar_ = nullptr;
  DateTexts texts_{"", TimeZone::utc()};
  QWidget* entries_ = nullptr;
  AgentTotals* agents_ = nullptr;
  std::shared_ptr<const DayActivity> calendarDay_;
  bool calendarSaving_ = false;
};

}  // namespace pendrel
