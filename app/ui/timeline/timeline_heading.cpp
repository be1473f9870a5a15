// The Timeline page's header block, made from the page's period and its loaded day.
#include "app/ui/timeline/timeline_heading.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/date_strip.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/summary_sentence.h"
#include "app/ui/timeline/core/timeline_texts.h"
#include "app/ui/timeline/segment_picker.h"
#include "app/ui/timeline/timeline_page.h"

namespace pendrel {

using FocusTimeline::ActivitySpan;

namespace {

Theme::Tint themeTint(FocusTimeline::SentencePart::Tint tint) {
  using Tint = FocusTimeline::SentencePart::Tint;
  switch (tint) {
    case Tint::blue: return Theme::Tint::blue;
    case Tint::green: return Theme::Tint::green;
    case Tint::amber: return Theme::Tint::amber;
    case Tint::neutral: return Theme::Tint::neutral;
  }
  return Theme::Tint::neutral;
}

QWidget* controls(TimelinePage& page) {
  const auto& state = page.state();
  const bool week = state.span() == ActivitySpan::week;
  const bool current = state.periodIsCurrent();
  auto* row = new QWidget;
  row->setObjectName("timeline-controls");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* span = new SegmentPicker({"Day", "Week"}, week ? 1 : 0, [&page](int index) {
    page.setSpan(index == 1 ? ActivitySpan::week : ActivitySpan::day);
  });
  span->setObjectName("timeline-span");
  layout->addWidget(span);

  auto* rules = new PillButton("Rules");
  rules->setObjectName("timeline-rules");
  rules->setToolTip("Manage tracking rules");
  rules->setEnabled(page.recorder().ready());
  QObject::connect(rules, &PillButton::clicked, &page, [&page] { page.openRules(); });
  layout->addWidget(rules);

  auto* now = new PillButton(week ? "This week" : "Today");
  now->setObjectName("timeline-now");
  now->setEnabled(!current);
  QObject::connect(now, &PillButton::clicked, &page, [&page] { page.showNow(); });
  layout->addWidget(now);

  auto* previous = new CircleButton("chevron.left", week ? "Previous week" : "Previous day");
  previous->setObjectName("timeline-previous");
  previous->setToolTip(previous->accessibleName());
  QObject::connect(previous, &CircleButton::clicked, &page, [&page] { page.movePeriod(-1); });
  layout->addWidget(previous);

  auto* next = new CircleButton("chevron.right", week ? "Next week" : "Next day");
  next->setObjectName("timeline-next");
  next->setToolTip(next->accessibleName());
  next->setEnabled(!current);
  QObject::connect(next, &CircleButton::clicked, &page, [&page] { page.movePeriod(1); });
  layout->addWidget(next);
  row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return row;
}

}  // namespace

QWidget* timelineHeading(TimelinePage& page, const DateTexts& texts) {
  const auto& state = page.state();
  const FocusTimeline::Period period = state.period();
  const double now = state.now();
  auto* heading = new QWidget;
  heading->setObjectName("timeline-heading");
  auto* stack = new QVBoxLayout(heading);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(16);
  auto* header = new PageHeader(QString::fromStdString(FocusTimeline::title(period, texts, now)),
                                QString::fromStdString(FocusTimeline::subtitle(period, texts)), nullptr, {},
                                controls(page));
  header->setObjectName("page-header");
  stack->addWidget(header);
  if (state.span() != ActivitySpan::day) return heading;

  std::vector<DateStripDay> days;
  for (double day : period.stripDays()) days.push_back({std::int64_t(day), std::nullopt, std::nullopt});
  auto* strip = new DateStrip(std::move(days), std::int64_t(state.date()), period.zone, false,
                              [&page](std::int64_t day) { page.pickDay(double(day)); });
  strip->setObjectName("timeline-strip");
  stack->addWidget(strip);
  if (state.loaded() && !state.days().empty()) {
    std::vector<SummarySentence::Part> parts;
    for (const auto& part : FocusTimeline::daySentence(state.days().front())) {
      const QString text = QString::fromStdString(part.text);
      parts.push_back(part.chip ? SummarySentence::Part::tinted(text, themeTint(*part.chip))
                                : SummarySentence::Part::words(text));
    }
    auto* sentence = new SummarySentence(parts);
    sentence->setObjectName("timeline-sentence");
    stack->addWidget(sentence);
  }
  return heading;
}

}  // namespace pendrel
