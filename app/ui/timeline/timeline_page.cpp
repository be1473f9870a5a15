// The Timeline page's state over the recorder and the model, and the commands it runs.
#include "app/ui/timeline/timeline_page.h"

#include <QSettings>

#include "app/model/ledger_model.h"
#include "app/recorder/focus_recorder.h"
#include "core/engine/base/values.h"

namespace pendrel {

using FocusTimeline::ActivitySpan;
using FocusTimeline::TimelineState;

namespace {

constexpr const char* spanKey = "activitySpan";

ActivitySpan storedSpan() {
  const QVariant stored = QSettings().value(spanKey);
  if (!stored.isValid()) return ActivitySpan::day;
  const std::string text = stored.toString().toStdString();
  return FocusTimeline::parseSpan(text);
}

}  // namespace

TimelinePage::TimelinePage(FocusRecorder& recorder, LedgerModel& model, TimelineSheets sheets,
                           std::function<void()> didClassify, TimelineState::Clock clock, QObject* parent)
    : QObject(parent),
      recorder_(recorder),
      model_(model),
      sheets_(std::move(sheets)),
      didClassify_(std::move(didClassify)),
      state_(storedSpan(), {}, clock ? std::move(clock) : [] { return double(Values::nowMillis()); }) {
  state_.setRecorderRevision(recorder_.revision());
  state_.setModelRevision(model_.revision());
  connect(&recorder_, &FocusRecorder::revisionChanged, this, [this] {
    state_.setRecorderRevision(recorder_.revision());
    update();
  });
  connect(&model_, &LedgerModel::revisionChanged, this, [this] {
    state_.setModelRevision(model_.revision());
    update();
  });
  // What the page shows of the recorder follows it without a reload.
  for (auto signal : {&FocusRecorder::errorChanged, &FocusRecorder::lastChromeTabChanged,
                      &FocusRecorder::readyChanged, &FocusRecorder::enabledChanged}) {
    connect(&recorder_, signal, this, &TimelinePage::changed);
  }
}

std::vector<std::string> TimelinePage::projectNames() const {
  std::vector<std::string> names;
  for (const Project& project : inputs_.projects) names.push_back(project.name);
  return names;
}

void TimelinePage::setInputs(TimelineInputs inputs) {
  inputs_ = std::move(inputs);
  state_.setTimezone(inputs_.timezone);
  update();
}

void TimelinePage::update() {
  if (shown_) load();
  emit changed();
}

void TimelinePage::load() {
  shown_ = true;
  const std::optional<TimelineState::Load> next = state_.nextLoad();
  if (!next) return;
  QPointer<TimelinePage> page(this);
  model_.run(next->arguments, [page, load = *next](const Ledger::Outcome& outcome) {
    if (!page) return;
    if (outcome.error) {
      page->state_.failed(load, Ledger::failureDescription(outcome.error));
    } else {
      page->state_.succeeded(load, outcome.output);
    }
    emit page->changed();
  });
}

void TimelinePage::applyJump(std::optional<double> jump) {
  if (state_.applyJump(jump)) update();
}

void TimelinePage::movePeriod(int step) {
  state_.movePeriod(step);
  update();
}

void TimelinePage::showNow() {
  state_.showNow();
  update();
}

void TimelinePage::pickDay(double day) {
  state_.pickDay(day);
  update();
}

void TimelinePage::openDay(double day) {
  state_.openDay(day);
  update();
}

void TimelinePage::setSpan(ActivitySpan span) {
  state_.setSpan(span);
  QSettings().setValue(spanKey, QString::fromUtf8(FocusTimeline::name(span).data()));
  update();
}

void TimelinePage::setFilter(FocusTimeline::FocusFilter filter) {
  state_.setFilter(filter);
  emit entriesChanged();
}

void TimelinePage::toggle(const FocusTimeline::FocusEntryGroup::Key& key) {
  state_.toggle(key);
  emit entriesChanged();
}

void TimelinePage::retry() {
  state_.retry();
  recorder_.retry();
  update();
}

void TimelinePage::change(std::vector<FocusRow> rows, std::vector<std::string> options) {
  const std::optional<std::vector<std::string>> command = state_.change(rows, options);
  if (!command) {
    update();
    return;
  }
  emit savingChanged(true);
  emit changed();
  QPointer<TimelinePage> page(this);
  model_.run(*command, [page](const Ledger::Outcome& outcome) {
    if (!page) return;
    if (outcome.error) {
      page->state_.classifyFailed(Ledger::failureDescription(outcome.error));
    } else {
      page->state_.classified();
      if (page->didClassify_) page->didClassify_();
    }
    emit page->savingChanged(false);
    page->update();
  });
}

void TimelinePage::openRules() {
  if (!sheets_.rulesList || !sheets_.present) return;
  if (QWidget* sheet = sheets_.rulesList(inputs_.projects, didClassify_)) sheets_.present("timeline-rules", sheet);
}

void TimelinePage::openRule(RuleHint hint) {
  if (!sheets_.rule || !sheets_.present) return;
  std::optional<FocusRow> appHint;
  std::optional<ChromeObservation> tabHint;
  if (auto* row = std::get_if<FocusRow>(&hint)) {
    appHint = std::move(*row);
  } else {
    tabHint = std::get<ChromeObservation>(std::move(hint));
  }
  if (QWidget* sheet = sheets_.rule(inputs_.projects, std::move(appHint), std::move(tabHint), didClassify_)) {
    sheets_.present("timeline-rule", sheet);
  }
}

void TimelinePage::openQuickProject(std::vector<FocusRow> assignAfterCreate) {
  state_.setAssignAfterCreate(std::move(assignAfterCreate));
  if (!sheets_.quickProject || !sheets_.present) return;
  QPointer<TimelinePage> page(this);
  QWidget* sheet = sheets_.quickProject([page](const Project& project) {
    if (page) page->created(project);
  });
  if (sheet) sheets_.present("timeline-quick-project", sheet);
}

void TimelinePage::created(const Project& project) {
  if (state_.assignAfterCreate().empty()) {
    if (didClassify_) didClassify_();
    return;
  }
  change(state_.assignAfterCreate(), {"--project=" + project.name});
}

}  // namespace pendrel
