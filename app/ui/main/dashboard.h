// Dashboard: the main window's content: sidebar, toolbar, the page card with its router, and the right-hand panel.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/model/app_route.h"
#include "app/model/core/period.h"
#include "app/navigation/editor_commands.h"
#include "app/model/ledger_model.h"
#include "app/navigation/page.h"
#include "app/navigation/page_history.h"
#include "app/navigation/project_tab.h"
#include "app/navigation/sheet.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/error_alert.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/main/dashboard_views.h"

class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace pendrel {

class BootClockTimer;
class DashboardToolbar;
class PageCard;
class SearchPill;
class SheetPresenter;
class Sidebar;
class TodayPanel;
class TrackingPill;

// Shares the application's one recorder and model; everything it shows of
// them is read from them. Its view state starts afresh with each window. It
// takes the main-window requests of AppRoute as they come, also one posted
// before it was made.
class Dashboard : public QWidget {
  Q_OBJECT

 public:
  // The card's three states.
  enum class CardState { loading, failure, pages };

  // The projects filter that keeps the projects without a client: U+0001 and "no-client".
  static const QString noClientFilter;

  Dashboard(FocusRecorder& recorder, LedgerModel& model, DashboardViews views = {}, QWidget* parent = nullptr);
  ~Dashboard() override;

  FocusRecorder& recorder() const { return recorder_; }
  LedgerModel& model() const { return model_; }
  const DashboardViews& views() const { return views_; }
  // Opens the settings window on the page, stored first so the window shows it.
  void openSettings(std::string_view page);

  // The page shown; none is shown as the Overview.
  const std::optional<Page>& page() const { return page_; }
  // Shows the page. A different page empties the search, resets the project
  // tab, closes the inspector, records the history and, when it leaves the
  // Timeline, selects the period again; the same page changes nothing.
  void showPage(std::optional<Page> page);
  // Back and Forward: nothing when their stack is empty.
  void goBack();
  void goForward();
  void take(const AppRoute::Request& request);
  // Asks where to write the snapshot's CSV, then writes it.
  void exportCSV(const Snapshot& snapshot);

  // The remembered settings page, by its raw value.
  QString settingsTab() const;
  QByteArray collapsedSidebarGroups() const;
  bool hasSeenWelcome() const;
  // Whether the Today panel stands beside the Overview.
  bool showsTodayPanel() const;
  // Keeps the choice for the next windows too.
  void setShowsTodayPanel(bool shows);

  const QString& projectFilter() const { return projectFilter_; }
  void setProjectFilter(QString filter);
  // The editor open over the page, if any.
  const std::optional<Sheet>& sheet() const { return sheet_; }
  // Opens the sheet's editor, replacing one of another kind; without an editor for its kind, or
  // with nothing, no sheet stays open.
  void setSheet(std::optional<Sheet> sheet);
  bool showWelcome() const { return showWelcome_; }
  // Shows or closes the first-run screen; closing it, however, marks it seen.
  void setShowWelcome(bool show);
  ProjectTab projectTab() const { return projectTab_; }
  void setProjectTab(ProjectTab tab);
  // Whether the Overview's "Usage by model" is open; it closes again on every page change.
  bool usageByModelOpen() const { return usageByModelOpen_; }
  void setUsageByModelOpen(bool open) { usageByModelOpen_ = open; }
  const QString& filter() const { return filter_; }
  void setFilter(const QString& filter);
  bool searchFocused() const { return searchFocused_; }
  Inspector& inspector() { return inspector_; }
  // The Reports page's model, when the program gives one.
  QObject* report() const { return report_.get(); }
  const std::vector<Page>& backStack() const { return history_.backStack; }
  const std::vector<Page>& forwardStack() const { return history_.forwardStack; }
  bool movingInHistory() const { return history_.movingInHistory; }
  // The custom period chosen last, offered again by the period menu.
  const std::optional<Period>& lastCustomPeriod() const { return lastCustomPeriod_; }
  void setLastCustomPeriod(std::optional<Period> period) { lastCustomPeriod_ = std::move(period); }
  // The instant the timeline should show next, in Unix milliseconds; the timeline clears it.
  std::optional<std::int64_t> timelineJump() const { return timelineJump_; }
  void setTimelineJump(std::optional<std::int64_t> instant) { timelineJump_ = instant; }
  // Whether the sidebar column shows.
  bool sidebarShown() const;
  void setSidebarShown(bool shown);

  DashboardToolbar* toolbar() const { return toolbar_; }
  SearchPill* searchPill() const;
  TrackingPill* trackingPill() const;
  Sidebar* sidebar() const { return sidebar_; }
  QSplitter* splitter() const { return splitter_; }
  // The heading of the page shown: its title, or "Overview" without a page.
  QString pageTitle() const;
  CardState cardState() const;
  // The card's content in the pages state, rebuilt on every change it shows.
  QWidget* content() const;
  // The right-hand panel: the Today panel beside the Overview, the inspector
  // beside the Timeline while it has content, or none.
  QWidget* rightColumn() const { return rightColumn_; }
  bool showsInspectorPanel() const;
  TodayPanel* todayPanel() const { return todayPanel_; }
  // The alert showing the model's error, while there is one and this window shows it.
  QMessageBox* alert() const { return alert_->box(); }
  // The dialogs of the editor sheet and of the welcome screen.
  SheetPresenter* sheetPresenter() const { return sheets_; }
  SheetPresenter* welcomePresenter() const { return welcome_; }

 signals:
  void pageChanged();
  void sheetChanged();
  // The search text changed, from the toolbar's pill or a page's own field.
  void filterChanged(const QString& filter);
  void todayPanelChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  // The dashboard draws no focus of its own: taking or losing the keyboard focus, as it does each time the
  // window is activated, must not repaint the whole window.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  void route();
  // Scrolls the page to the position once it is laid out.
  void keepScrolled(QScrollArea* area, int position);
  void arrangeRightColumn();
  void checkWelcome();
  void expireNotice();
  void showError();
  void markWelcomeSeen();
  // The editor of the sheet, given what it starts from and its hand-back; null when the program gives none.
  QWidget* editor(const Sheet& sheet);
  // Runs the save's commands through the model in one busy action, then the
  // update, the page and the notice; a failure ends it in the model's error.
  void runSave(EditorCommands::Save save);

  FocusRecorder& recorder_;
  LedgerModel& model_;
  DashboardViews views_;

  std::optional<Page> page_ = Page::overview();
  QString projectFilter_;
  std::optional<Sheet> sheet_;
  bool showWelcome_ = false;
  ProjectTab projectTab_ = ProjectTab::activity;
  bool usageByModelOpen_ = false;
  // The page the card shows now, so that a new snapshot of it keeps the scroll position.
  std::optional<std::optional<Page>> routedPage_;
  QString filter_;
  bool searchFocused_ = false;
  Inspector inspector_;
  std::unique_ptr<QObject> report_;
  PageHistory history_;
  std::optional<Period> lastCustomPeriod_;
  std::optional<std::int64_t> timelineJump_;
  bool shownOnce_ = false;
  bool hadSnapshot_ = false;

  QSplitter* splitter_;
  Sidebar* sidebar_;
  DashboardToolbar* toolbar_;
  PageCard* card_;
  QWidget* rightColumn_;
  QStackedWidget* rightContent_;
  InspectorPanel* inspectorPanel_;
  TodayPanel* todayPanel_;
  ErrorAlert* alert_;
  SheetPresenter* sheets_;
  SheetPresenter* welcome_;
  BootClockTimer* noticeTimer_ = nullptr;
};

}  // namespace pendrel
