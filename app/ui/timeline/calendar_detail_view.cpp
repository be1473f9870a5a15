// The calendar detail's read-only layout, its two editors, and the save steps they run through.
#include "app/ui/timeline/calendar_detail_view.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/timeline/block_editor_view.h"
#include "app/ui/timeline/core/editor_choices.h"
#include "app/ui/timeline/day_calendar_view.h"
#include "app/ui/timeline/editor_controls.h"
#include "app/ui/timeline/session_editor_view.h"

namespace pendrel {

using DayCalendar::SaveSteps;

namespace {

// The steps of a save. The rule change and the earlier blocks answer on the
// GUI thread however long they take; by then the inspector, the calendar or
// even the page may be gone, and only what still exists hears of it.
SaveSteps saveSteps(const DayCalendar::Editing& editing, FocusRecorder& recorder, Inspector& inspector,
                    DayCalendarView* view) {
  const QPointer<FocusRecorder> tracker(&recorder);
  QObject* context = QCoreApplication::instance();
  SaveSteps steps;
  steps.closeInspector = [inspector = QPointer<Inspector>(&inspector)] {
    if (inspector) inspector->close();
  };
  steps.classify = editing.classify;
  steps.applyRuleChange = [tracker, context](std::vector<std::string> words,
                                             std::function<void(std::optional<std::string>)> done) {
    if (!tracker) return;
    ModelTasks::whenFinished(tracker->applyRuleChange(std::move(words)), context,
                             [done = std::move(done)](std::exception_ptr failure) {
                               done(failure ? std::optional(Ledger::failureDescription(failure)) : std::nullopt);
                             });
  };
  steps.assignPastBlocks = [tracker, context](AlwaysSendTarget target, std::string project, std::string except,
                                              std::function<void(std::variant<int, std::string>)> done) {
    if (!tracker) return;
    ModelTasks::whenFinished<int>(
        tracker->assignPastBlocks(std::move(target), std::move(project), std::move(except)), context,
        [done = std::move(done)](std::optional<int> count, std::exception_ptr failure) {
          if (failure) {
            done(Ledger::failureDescription(failure));
          } else {
            done(count.value_or(0));
          }
        });
  };
  steps.ruleSaveFailed = [calendar = QPointer<DayCalendarView>(view)](std::string message) {
    if (calendar) calendar->setRuleSaveError(QString::fromStdString(message));
  };
  return steps;
}

}  // namespace

QWidget* calendarDetails(const DayCalendar::Details& details) {
  auto* content = new QWidget;
  content->setObjectName("calendar-details");
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(14, 14, 14, 14);
  stack->setSpacing(6);
  stack->addWidget(oneLineLabel(QString::fromStdString(details.title), TextStyle::headline, Theme::text));
  for (const std::string& text : details.lines) {
    stack->addWidget(new SelectableText(QString::fromStdString(text), TextStyle::callout, Theme::secondary));
  }
  stack->addStretch(1);
  return content;
}

QWidget* calendarDetail(const DayCalendar::Item& item, const DayCalendar::Model& calendar, const DateTexts& texts,
                        FocusRecorder& recorder, Inspector& inspector, DayCalendarView* view) {
  const DayCalendar::Editing* editing = calendar.editing();
  // The preview never shows a detail.
  if (!editing) return nullptr;
  const std::string range = DayCalendar::rangeText(item, texts);
  if (const auto details = DayCalendar::readOnlyDetails(item, range, editing->currency, texts.locale())) {
    return calendarDetails(*details);
  }
  SaveSteps steps = saveSteps(*editing, recorder, inspector, view);
  if (const auto* block = std::get_if<DayCalendar::BlockKind>(&item.kind)) {
    const FocusRow& row = *block->row;
    AlwaysSendTarget target = DayCalendar::blockTarget(row, recorder.chromeProfileCatalog());
    std::optional<FocusRule> existing = target.existing(recorder.rules());
    auto save = [row, target, steps = std::move(steps)](BlockEditor::Save chosen) {
      DayCalendar::saveBlock(row, target, std::move(chosen), steps);
    };
    return new BlockEditorView(row, editing->projects, range, editing->saving, std::move(target), std::move(existing),
                               EditorChoices::pickerValue(row.project), std::move(save));
  }
  const auto& session = std::get<DayCalendar::SessionKind>(item.kind);
  std::vector<FocusRow> rows;
  for (const FocusRow* row : session.rows) rows.push_back(*row);
  auto save = [rows, steps = std::move(steps)](std::vector<std::string> options) {
    DayCalendar::saveSession(rows, std::move(options), steps);
  };
  return new SessionEditorView(std::move(rows), editing->projects, range, editing->saving,
                               DayCalendar::sessionProject(session.rows, editing->projects), std::move(save));
}

}  // namespace pendrel
