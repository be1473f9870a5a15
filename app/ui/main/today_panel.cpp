// The Today panel's layout, its minute clock and the loads of the day's timeline.
#include "app/ui/main/today_panel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/heading_label.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/kit/busy_indicator.h"
#include "core/engine/base/values.h"

namespace pendrel {

namespace {

const QString loadingText = QStringLiteral("Loading today\u2019s activity\u2026");

QVBoxLayout* stack(QWidget* widget, int spacing, QMargins margins) {
  auto* layout = new QVBoxLayout(widget);
  layout->setSpacing(spacing);
  layout->setContentsMargins(margins);
  return layout;
}

}  // namespace

TodayPanel::TodayPanel(FocusRecorder& recorder, LedgerModel& model, std::function<void()> openTimeline,
                       QWidget* parent, Runner runner, Clock clock)
    : QWidget(parent),
      model_(model),
      recorder_(recorder),
      runner_(runner ? std::move(runner)
                     : Runner([](std::vector<std::string> arguments, const QObject* receiver,
                                 std::function<void(const Ledger::Outcome&)> done) {
                         Ledger::run(std::move(arguments), std::nullopt, std::nullopt, receiver, std::move(done));
                       })),
      clock_(clock ? std::move(clock) : Clock(&Values::nowMillis)),
      state_(clock_()),
      minute_(new QTimer(this)) {
  setMinimumWidth(0);
  auto* column = stack(this, 0, {});

  auto* header = new QWidget(this);
  auto* headerStack = stack(header, 12, {20, 20, 20, 8});
  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->addWidget(new HeadingLabel(QStringLiteral("Today"), 22, header), 0, Qt::AlignVCenter);
  titleRow->addStretch(1);
  open_ = new PillButton(QStringLiteral("Open"), false, header);
  open_->setAccessibleName(QStringLiteral("Open today\u2019s timeline"));
  open_->setToolTip(QStringLiteral("Open today\u2019s timeline"));
  connect(open_, &PillButton::clicked, this, [action = std::move(openTimeline)] { action(); });
  titleRow->addWidget(open_, 0, Qt::AlignVCenter);
  headerStack->addLayout(titleRow);
  QList<SheetChoice> choices;
  for (DayCalendar::Source source : DayCalendar::allSources) {
    choices.append({QVariant(int(source)), QString::fromStdString(todaySegmentTitle(source))});
  }
  segments_ = new SheetSegments(choices, QVariant(int(source_)), header);
  segments_->setAccessibleName(QStringLiteral("Activity source"));
  // Another source is another column of the same day: nothing reloads.
  connect(segments_, &SheetSegments::selectionChanged, this,
          [this](const QVariant& value) {
            source_ = DayCalendar::Source(value.toInt());
            showCalendar();
          });
  headerStack->addWidget(segments_);
  column->addWidget(header);

  error_ = new QWidget(this);
  auto* message =
      new ThemedLabel(QStringLiteral("Couldn\u2019t load today\u2019s activity."), TextStyle::callout, Theme::secondary,
                      std::nullopt, error_);
  message->setWordWrap(true);
  retry_ = new SheetButton(QStringLiteral("Retry"), SheetButton::Kind::link, error_);
  connect(retry_, &SheetButton::clicked, this, [this] {
    state_.retry();
    reload();
  });
  // The link button pads its title; the message takes the same indent, so both start 20 in.
  const int padding = (retry_->sizeHint().width() - retry_->fontMetrics().horizontalAdvance(retry_->text())) / 2;
  message->setIndent(padding);
  auto* errorStack = stack(error_, 8, {20 - padding, 0, 20, 0});
  errorStack->addWidget(message);
  errorStack->addWidget(retry_, 0, Qt::AlignLeft);
  column->addWidget(error_);

  auto* calendarArea = new QWidget(this);
  calendarView_ = new DayCalendarView(nullptr, DateTexts(QLocale().name().toStdString(), TimeZone::current()),
                                      calendarArea, [this] { return double(clock_()); });
  stack(calendarArea, 0, {12, 0, 12, 8})->addWidget(calendarView_);
  calendar_ = calendarArea;
  column->addWidget(calendar_, 1);

  loading_ = busyRow(loadingText, this);
  loading_->layout()->setContentsMargins(20, 0, 20, 0);
  column->addWidget(loading_);

  filler_ = new QWidget(this);
  filler_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  column->addWidget(filler_, 1);

  state_.setRecorderRevision(recorder_.revision());
  state_.setModelRevision(model_.revision());
  connect(&recorder_, &FocusRecorder::revisionChanged, this, [this] {
    state_.setRecorderRevision(recorder_.revision());
    reload();
  });
  // A day without app time says whether recording is on.
  connect(&recorder_, &FocusRecorder::enabledChanged, this, &TodayPanel::showCalendar);
  connect(&model_, &LedgerModel::revisionChanged, this, [this] {
    state_.setModelRevision(model_.revision());
    reload();
  });
  minute_->setSingleShot(true);
  connect(minute_, &QTimer::timeout, this, &TodayPanel::tick);
  arrange();
}

void TodayPanel::setTimezone(const std::string& timezone) {
  state_.setTimezone(timezone);
  calendarView_->setDateTexts(
      DateTexts(QLocale().name().toStdString(), TimeZone::named(timezone).value_or(TimeZone::current())));
  reload();
}

void TodayPanel::setFilter(const QString& filter) {
  filter_ = filter;
  showCalendar();
}

void TodayPanel::showCalendar() {
  if (!shownDay_) return;
  DayCalendar::Model calendar(shownDay_, source_, filter_.toStdString(), QLocale().name().toStdString());
  calendar.setRecording(recorder_.enabled());
  calendarView_->setCalendar(std::move(calendar));
}

void TodayPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window coming back from the dock is not the panel appearing again.
  if (event->spontaneous()) return;
  state_.setShown(true);
  tick();
}

void TodayPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  minute_->stop();
  state_.setShown(false);
}

void TodayPanel::tick() {
  const std::int64_t now = clock_();
  state_.setNow(now);
  minute_->start(int(untilNextMinute(now)));
  reload();
}

void TodayPanel::reload() {
  if (const auto load = state_.nextLoad()) {
    runner_({"focus", "timeline", "--day", load->day}, this, [this, load = *load](const Ledger::Outcome& outcome) {
      if (outcome.error) {
        state_.failed(load);
      } else {
        state_.succeeded(load, outcome.output);
        if (state_.day()) {
          shownDay_ = std::make_shared<const DayActivity>(*state_.day());
          showCalendar();
        }
      }
      arrange();
    });
  }
  arrange();
}

void TodayPanel::arrange() {
  const TodayPanelState::Body body = state_.body();
  error_->setVisible(state_.showsError());
  calendar_->setVisible(body == TodayPanelState::Body::calendar);
  loading_->setVisible(body == TodayPanelState::Body::loading);
  filler_->setVisible(body != TodayPanelState::Body::calendar);
}

}  // namespace pendrel
