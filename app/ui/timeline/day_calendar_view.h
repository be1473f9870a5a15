// DayCalendarView: the day calendar's frame, with pinned column headers over a scrolling hour axis and tracks.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/calendar_track.h"

#include <QMessageBox>

class QLabel;
class QScrollArea;

namespace pendrel {

class Inspector;

// Shows a DayCalendar::Model: the preview's empty text when its one column
// is empty, otherwise a header row above an inner scroll area holding the
// hour axis and one track per column, laid out by one geometry function. It
// scrolls to the anchor hour when first shown, when the day changes and when
// the preview's source changes; new items, a new query or new editing state
// keep the scroll where it is.
class DayCalendarView : public QWidget {
  Q_OBJECT

 public:
  // The inspector content of a clicked block of the editable calendar; nothing shows the title alone.
  using DetailProvider = std::function<QWidget*(const DayCalendar::Item&, const DayCalendar::Model&)>;

  // The inspector may be none for a calendar that is only ever a preview.
  DayCalendarView(Inspector* inspector, DateTexts texts, QWidget* parent = nullptr,
                  CalendarTrack::Clock clock = {});

  // Shows the calendar; see the class comment for when it scrolls.
  void setCalendar(DayCalendar::Model calendar);
  // The zone and locale of the clock texts.
  void setDateTexts(DateTexts texts);
  void setDetailProvider(DetailProvider provider) { detail_ = std::move(provider); }
  // A failed tracking-rule save: the alert shows it until it is dismissed.
  void setRuleSaveError(const QString& message);

  const std::optional<DayCalendar::Model>& calendar() const { return calendar_; }
  const DateTexts& dateTexts() const { return texts_; }
  const std::optional<QString>& ruleSaveError() const { return ruleSaveError_; }
  const std::vector<CalendarTrack*>& tracks() const { return tracks_; }
  QWidget* header() const;
  QScrollArea* scrollArea() const { return scroll_; }
  QLabel* emptyText() const { return empty_; }
  QMessageBox* alert() const { return alert_; }
  DayCalendar::HourRange range() const { return range_; }
  // The row the calendar scrolls to and its offset in the scroll area.
  const std::string& anchor() const { return anchor_; }
  int anchorOffset() const;

 protected:
  void showEvent(QShowEvent* event) override;
  // The whole body, empty text or calendar, lies on the card colour.
  void paintEvent(QPaintEvent* event) override;

 private:
  class Content;
  class HeaderRow;

  void rebuild();
  void scrollToAnchor();
  void activate(const DayCalendar::Item& item, const DayCalendar::Appearance& look);

  Inspector* inspector_;
  DateTexts texts_;
  CalendarTrack::Clock clock_;
  DetailProvider detail_;
  std::optional<DayCalendar::Model> calendar_;
  std::shared_ptr<const DayCalendar::Model> shared_;
  std::vector<DayCalendar::Column> columns_;
  DayCalendar::HourRange range_;
  std::string anchor_;
  std::optional<QString> ruleSaveError_;
  bool shownOnce_ = false;

  QLabel* empty_;
  QWidget* frame_;
  HeaderRow* header_;
  QScrollArea* scroll_;
  Content* content_;
  std::vector<CalendarTrack*> tracks_;
  QPointer<QMessageBox> alert_;
};

}  // namespace pendrel
