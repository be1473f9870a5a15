// The window's Timeline state, its sheets from the view table, and the page view over it.
#include "app/ui/main/timeline_slot.h"

#include "app/model/core/snapshot.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/sheet_presenter.h"
#include "app/ui/timeline/focus_timeline.h"
#include "app/ui/timeline/timeline_page.h"

namespace pendrel {

namespace {

constexpr const char* stateName = "timeline-state";

TimelineSheets sheetsOf(Dashboard& dashboard, SheetPresenter* presenter) {
  const DashboardViews& views = dashboard.views();
  LedgerModel& model = dashboard.model();
  FocusRecorder* recorder = &dashboard.recorder();
  TimelineSheets sheets;
  if (views.quickProjectEditor) {
    sheets.quickProject = [view = views.quickProjectEditor, &model](std::function<void(const Project&)> created) {
      return view(model, EditorInput::QuickProject{std::move(created)});
    };
  }
  if (views.rulesList) {
    sheets.rulesList = [view = views.rulesList, &model, recorder](const std::vector<Project>& projects,
                                                                   std::function<void()> didCreateProject) {
      return view(model, EditorInput::RulesList{projects, recorder, std::move(didCreateProject)});
    };
  }
  if (views.ruleEditor) {
    sheets.rule = [view = views.ruleEditor, &model, recorder](const std::vector<Project>& projects,
                                                              std::optional<FocusRow> appHint,
                                                              std::optional<ChromeObservation> tabHint,
                                                              std::function<void()> didCreateProject) {
      return view(model, EditorInput::Rule{std::nullopt, projects, {}, recorder, std::move(didCreateProject),
                                           std::move(appHint), std::move(tabHint)});
    };
  }
  sheets.present = [presenter](const QString& id, QWidget* sheet) { presenter->present(id, sheet); };
  return sheets;
}

// The state of the Timeline shown now, made on its first view.
TimelinePage& timelineState(Dashboard& dashboard) {
  if (auto* page = dashboard.findChild<TimelinePage*>(stateName, Qt::FindDirectChildrenOnly)) return *page;
  auto* presenter = new SheetPresenter(&dashboard);
  LedgerModel& model = dashboard.model();
  auto* page = new TimelinePage(dashboard.recorder(), model, sheetsOf(dashboard, presenter), [&model] { model.reload(); },
                                {}, &dashboard);
  page->setObjectName(stateName);
  // The page's state starts afresh each time the Timeline is shown again.
  QObject::connect(&dashboard, &Dashboard::pageChanged, page, [&dashboard, page, presenter] {
    if (dashboard.page() == Page::timeline()) return;
    presenter->dismiss();
    presenter->deleteLater();
    page->setObjectName({});
    page->deleteLater();
  });
  return *page;
}

}  // namespace

QWidget* timelinePage(Dashboard& dashboard, const Snapshot& snapshot) {
  TimelinePage& page = timelineState(dashboard);
  page.setInputs({snapshot.projects, snapshot.timezone, snapshot.currency.empty() ? "EUR" : snapshot.currency});
  if (const auto jump = dashboard.timelineJump()) {
    dashboard.setTimelineJump(std::nullopt);
    page.applyJump(double(*jump));
  }
  return new FocusTimelineView(page, &dashboard.inspector());
}

}  // namespace pendrel
