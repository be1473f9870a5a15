// Dashboard: the main window's content: toolbar, the page shown, and the right-hand column.
#pragma once

#include <QByteArray>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/model/app_route.h"
#include "app/model/core/period.h"
#include "app/model/ledger_model.h"
#include "app/navigation/page.h"
#include "app/navigation/project_tab.h"
#include "app/navigation/sheet.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/inspector.h"

class QStackedWidget;

namespace pendrel {

class OverviewWeekStrip;
class SearchPill;
class ThemedLabel;
class TodayPanel;
class TrackingPill;

// Shares the application's one recorder and model; everything it shows of
// them is read from them. It takes the main-window requests of AppRoute as
// they come, also one posted before it was made.
class Dashboard : public QWidget {
  Q_OBJECT

 public:
  Dashboard(FocusRecorder& recorder, LedgerModel& model, QWidget* parent = nullptr);

  const std::optional<Page>& page() const { return page_; }
  void showPage(std::optional<Page> page);

  // The remembered settings page, by its raw value.
  QString settingsTab() const;
  QByteArray collapsedSidebarGroups() const;
  bool hasSeenWelcome() const;
  // Whether the right-hand column shows the Today panel.
  bool showsTodayPanel() const;

  const QString& projectFilter() const { return projectFilter_; }
  // The editor open over the page, if any.
  const std::optional<Sheet>& sheet() const { return sheet_; }
  bool showWelcome() const { return showWelcome_; }
  ProjectTab projectTab() const { return projectTab_; }
  const QString& filter() const { return filter_; }
  bool searchFocused() const { return searchFocused_; }
  Inspector& inspector() { return inspector_; }
  const std::vector<Page>& backStack() const { return backStack_; }
  const std::vector<Page>& forwardStack() const { return forwardStack_; }
  bool movingInHistory() const { return movingInHistory_; }
  // The custom period chosen last, offered again by the period menu.
  const std::optional<Period>& lastCustomPeriod() const { return lastCustomPeriod_; }
  // The instant the timeline should scroll to next, in Unix milliseconds.
  std::optional<std::int64_t> timelineJump() const { return timelineJump_; }

  SearchPill* searchPill() const { return search_; }
  TrackingPill* trackingPill() const { return tracking_; }
  // The heading of the page shown.
  QString pageTitle() const;
  // The right-hand column and what it holds now: the inspector panel while
  // the inspector has content, else the Today panel when the user keeps it.
  QWidget* rightColumn() const { return rightColumn_; }
  bool showsInspectorPanel() const;
  TodayPanel* todayPanel() const { return todayPanel_; }

 signals:
  void pageChanged();

 private:
  void take(const AppRoute::Request& request);
  void arrangeRightColumn();
  void showSnapshot();

  FocusRecorder& recorder_;
  LedgerModel& model_;

  std::optional<Page> page_ = Page::overview();
  QString projectFilter_;
  std::optional<Sheet> sheet_;
  bool showWelcome_ = false;
  ProjectTab projectTab_ = ProjectTab::activity;
  QString filter_;
  bool searchFocused_ = false;
  Inspector inspector_;
  std::vector<Page> backStack_;
  std::vector<Page> forwardStack_;
  bool movingInHistory_ = false;
  std::optional<Period> lastCustomPeriod_;
  std::optional<std::int64_t> timelineJump_;

  SearchPill* search_;
  TrackingPill* tracking_;
  ThemedLabel* title_;
  // The overview's content until its page is built: the period's label and its week of human time.
  QWidget* overview_;
  ThemedLabel* dateLabel_;
  OverviewWeekStrip* weekStrip_;
  QWidget* rightColumn_;
  QStackedWidget* rightContent_;
  InspectorPanel* inspectorPanel_;
  TodayPanel* todayPanel_;
};

}  // namespace pendrel
