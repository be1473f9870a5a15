// TodayPanel: today's activity in the main window's right-hand column, which keeps itself current.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/ledger_runner.h"
#include "app/ui/kit/core/today_panel_state.h"
#include "app/ui/timeline/day_calendar_view.h"

class QTimer;

namespace pendrel {

class FocusRecorder;
class LedgerModel;
class PillButton;
class SheetButton;
class SheetSegments;

// Loads today's timeline in the ledger's zone whenever it is shown, the day
// turns, the zone changes, the recorder saves activity, the model shows a new
// snapshot or Retry is pressed, and shows it for one source at a time. A
// load's error never reaches the panel beyond one fixed message. The day is
// drawn as a read-only day calendar of the chosen source, narrowed by the
// search text; neither a source switch nor a keystroke reloads.
class TodayPanel : public QWidget {
  Q_OBJECT

 public:
  // Ledger::run without inputs: runs the arguments and calls `done` with the
  // outcome on the GUI thread unless `receiver` is gone by then.
  using Runner = std::function<void(std::vector<std::string> arguments, const QObject* receiver,
                                    std::function<void(const Ledger::Outcome&)> done)>;
  // The current instant in Unix milliseconds.
  using Clock = std::function<std::int64_t()>;

  // Nothing loads until the ledger's zone is set. Without a runner the
  // commands run through the ledger runner, without a clock on the system's.
  TodayPanel(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openTimeline, QWidget* parent = nullptr,
             Runner runner = {}, Clock clock = {});

  // The ledger's time-zone identifier.
  void setTimezone(const std::string& timezone);
  // The main window's search text, which narrows the calendar.
  void setFilter(const QString& filter);

  const TodayPanelState& state() const { return state_; }
  DayCalendar::Source source() const { return source_; }
  const QString& filter() const { return filter_; }

  PillButton* openButton() const { return open_; }
  SheetSegments* segments() const { return segments_; }
  // The error line with its Retry button.
  QWidget* errorBlock() const { return error_; }
  SheetButton* retryButton() const { return retry_; }
  // The day calendar, shown while today's activity is.
  QWidget* calendar() const { return calendar_; }
  DayCalendarView* calendarView() const { return calendarView_; }
  // The busy indicator with its label.
  QWidget* loadingRow() const { return loading_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Starts the load the current key asks for, if any, and shows the state.
  void reload();
  void arrange();
  // Hands the shown day, source and search text to the calendar.
  void showCalendar();
  // The minute clock: takes the time now and waits for the next minute.
  void tick();

  LedgerModel& model_;
  FocusRecorder& recorder_;
  Runner runner_;
  Clock clock_;
  TodayPanelState state_;
  DayCalendar::Source source_ = DayCalendar::Source::you;
  QString filter_;

  QTimer* minute_;
  PillButton* open_;
  SheetSegments* segments_;
  QWidget* error_;
  SheetButton* retry_;
  QWidget* calendar_;
  DayCalendarView* calendarView_;
  // The loaded day the calendar draws, shared by every calendar made from it.
  std::shared_ptr<const DayActivity> shownDay_;
  QWidget* loading_;
  // Takes the column's remaining height when no calendar does.
  QWidget* filler_;
};

}  // namespace pendrel
