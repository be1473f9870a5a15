// The Timeline page's view, rebuilt from the page's state on each change; the day calendar is kept and updated.
#include "app/ui/timeline/focus_timeline.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/theme.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/timeline/activity_week.h"
#include "app/ui/timeline/calendar_detail_view.h"
#include "app/ui/timeline/core/timeline_texts.h"
#include "app/ui/timeline/day_calendar_view.h"
#include "app/ui/timeline/day_sections.h"
#include "app/ui/timeline/editor_controls.h"
#include "app/ui/timeline/entries_list.h"
#include "app/ui/timeline/timeline_heading.h"
#include "app/ui/timeline/timeline_page.h"

namespace pendrel {

using FocusTimeline::TimelineState;

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

QLabel* symbolLabel(std::string_view name, const QColor& color, int size) {
  auto* label = new QLabel;
  label->setPixmap(Symbols::pixmap(name, color, size, label->devicePixelRatioF()));
  return label;
}

QWidget* loadingRow() {
  auto* row = new QWidget;
  row->setObjectName("timeline-loading");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* spinner = new QProgressBar;
  spinner->setRange(0, 0);
  spinner->setFixedSize(16, 16);
  spinner->setTextVisible(false);
  layout->addWidget(spinner);
  layout->addWidget(new ThemedLabel(QString::fromUtf8("Loading activity\u2026"), TextStyle::callout, Theme::secondary));
  layout->addStretch(1);
  return row;
}

}  // namespace

FocusTimelineView::FocusTimelineView(TimelinePage& page, Inspector* inspector, QWidget* parent)
    : QWidget(parent), page_(page), inspector_(inspector) {
  setObjectName("timeline-page");
  stack_ = new QVBoxLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->setSpacing(21);
  connect(&page_, &TimelinePage::changed, this, &FocusTimelineView::refresh);
  connect(&page_, &TimelinePage::entriesChanged, this, &FocusTimelineView::refreshEntries);
  // The window drops the state when it leaves the Timeline; a view left over goes with it.
  connect(&page_, &QObject::destroyed, this, [this] {
    disconnect();
    deleteLater();
  });
  refresh();
}

DayCalendarView* FocusTimelineView::calendar() const { return calendar_ && !calendar_->isHidden() ? calendar_ : nullptr; }

void FocusTimelineView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  page_.load();
}

QWidget* FocusTimelineView::errorRow(const QString& message) {
  auto* row = new QWidget;
  row->setObjectName("timeline-error");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  const QColor red = Theme::recording.current();
  layout->addWidget(symbolLabel("exclamationmark.circle", red, 16));
  auto* text = new SelectableText(message, TextStyle::callout, Theme::recording);
  text->setObjectName("timeline-error-text");
  layout->addWidget(text, 1);
  auto* retry = new PillButton("Retry");
  retry->setObjectName("timeline-retry");
  connect(retry, &PillButton::clicked, &page_, [this] { page_.retry(); });
  layout->addWidget(retry);
  return row;
}

QWidget* FocusTimelineView::emptyDay(bool periodIsCurrent) {
  auto* empty = new QWidget;
  empty->setObjectName("timeline-empty-day");
  auto* stack = new QVBoxLayout(empty);
  stack->setContentsMargins(0, 13, 0, 13);
  stack->setSpacing(6);
  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  title->addWidget(symbolLabel("clock", Theme::text.current(), 16));
  title->addWidget(new ThemedLabel("No time recorded for this day", TextStyle::headline, Theme::text));
  title->addStretch(1);
  stack->addLayout(title);
  auto* message = new ThemedLabel(qt(FocusTimeline::emptyDayMessage(periodIsCurrent, page_.recorder().enabled())),
                                  TextStyle::body, Theme::secondary);
  message->setObjectName("timeline-empty-message");
  stack->addWidget(message);
  return empty;
}

void FocusTimelineView::placeCalendar(const std::shared_ptr<const DayActivity>& day) {
  if (!calendar_) {
    calendar_ = new DayCalendarView(inspector_, texts(), this);
    calendar_->setObjectName("timeline-calendar");
    calendar_->setDetailProvider([this](const DayCalendar::Item& item, const DayCalendar::Model& model) {
      QWidget* detail = calendarDetail(item, model, calendar_->dateTexts(), page_.recorder(), *inspector_, calendar_);
      // The editors follow the page's classification live, so no save is dropped while its rule still follows.
      if (auto* buttons = detail ? detail->findChild<EditorButtons*>() : nullptr) {
        connect(&page_, &TimelinePage::savingChanged, buttons, &EditorButtons::setSaving);
      }
      return detail;
    });
  }
  const TimelineState& state = page_.state();
  // New texts rebuild the calendar, so only new ones are set.
  if (calendar_->dateTexts().locale() != texts().locale() || calendar_->dateTexts().zone() != texts().zone()) {
    calendar_->setDateTexts(texts());
  }
  // A new model only for a new day or a new saving state, which the calendar's editors follow live.
  if (day != calendarDay_ || state.saving() != calendarSaving_ || !calendar_->calendar()) {
    calendarDay_ = day;
    calendarSaving_ = state.saving();
    // An editor's save may classify once more long after the page has gone.
    DayCalendar::Editing editing{page_.projectNames(), page_.inputs().currency, state.saving(),
                                 [page = QPointer<TimelinePage>(&page_)](std::vector<FocusRow> rows,
                                                                        std::vector<std::string> options) {
                                   if (page) page->change(std::move(rows), std::move(options));
                                 }};
    DayCalendar::Model model(day, std::move(editing), state.periodIsCurrent(), QLocale().name().toStdString());
    model.setRecording(page_.recorder().enabled());
    calendar_->setCalendar(std::move(model));
  }
  calendar_->show();
  stack_->addWidget(calendar_);
}

const DateTexts& FocusTimelineView::texts() {
  const std::string locale = QLocale().name().toStdString();
  const TimeZone zone = page_.state().period().zone;
  if (locale != texts_.locale() || zone != texts_.zone()) texts_ = DateTexts(locale, zone);
  return texts_;
}

void FocusTimelineView::refreshEntries() {
  const TimelineState& state = page_.state();
  if (!entries_ || state.content() != TimelineState::Content::day) {
    refresh();
    return;
  }
  QWidget* fresh = entriesSection(page_, state.firstDay(), texts());
  delete stack_->replaceWidget(entries_, fresh);
  // Deleted once the click that may have led here has ended.
  entries_->setParent(nullptr);
  entries_->deleteLater();
  entries_ = fresh;
}

void FocusTimelineView::refresh() {
  while (QLayoutItem* item = stack_->takeAt(0)) {
    // Gone from the page at once; deleted once the click that may have led here has ended.
    if (QWidget* widget = item->widget(); widget && widget != calendar_ && widget != agents_) {
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
  entries_ = nullptr;
  if (calendar_) calendar_->hide();
  if (agents_) agents_->hide();
  const TimelineState& state = page_.state();
  const DateTexts& texts = this->texts();
  stack_->addWidget(timelineHeading(page_, texts));

  const auto& tab = page_.recorder().lastChromeTab();
  if (state.span() == FocusTimeline::ActivitySpan::day && state.periodIsCurrent() && tab) {
    if (const auto prompt = tab->rulePrompt()) stack_->addWidget(tabPrompt(page_, *tab, *prompt));
  }
  if (const auto& error = state.error() ? state.error() : page_.recorder().error()) {
    stack_->addWidget(errorRow(qt(*error)));
  }
  switch (state.content()) {
    case TimelineState::Content::loading: stack_->addWidget(loadingRow()); break;
    case TimelineState::Content::nothing: break;
    case TimelineState::Content::week:
      stack_->addWidget(new ActivityWeekView(state.days(), texts, state.now(), [this](double day) {
        page_.openDay(day);
      }));
      break;
    case TimelineState::Content::day: {
      const std::shared_ptr<const DayActivity> day = state.firstDay();
      const bool threads = day->agentThreads && !day->agentThreads->empty();
      if (!day->blocks.empty() || threads) placeCalendar(day);
      if (!day->blocks.empty()) {
        entries_ = entriesSection(page_, day, texts);
        stack_->addWidget(entries_);
      } else if (!state.error() && !threads) {
        stack_->addWidget(emptyDay(state.periodIsCurrent()));
      }
      if (!day->agents.empty()) {
        if (!agents_) agents_ = new AgentTotals;
        agents_->setAgents(day->agents);
        agents_->show();
        stack_->addWidget(agents_);
      }
      break;
    }
  }
  stack_->addStretch(1);
}

}  // namespace pendrel
