// DashboardViews: the table of views from other parts of the application that the main window places.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/navigation/sheet.h"

class QObject;
class QWidget;

namespace pendrel {

class Dashboard;
struct Project;
struct Snapshot;

// The program fills it once; each new main window gets a copy. A view made
// here becomes a child of the window and is rebuilt whenever what it shows
// changes. An empty slot leaves its place empty: a page shows its header
// over an empty body, a sheet without an editor does not open.
struct DashboardViews {
  // A page's body for the shown snapshot.
  using Page = std::function<QWidget*(Dashboard&, const Snapshot&)>;
  // The editor inside a sheet of one kind; it closes by clearing the window's sheet.
  template <typename Payload>
  using Editor = std::function<QWidget*(Dashboard&, const Payload&)>;

  // Opens the settings window on the page it keeps.
  std::function<void()> openSettings;

  // Editors, one per kind of sheet.
  Editor<Sheet::ProjectEditor> projectEditor;
  Editor<Sheet::Assign> assignEditor;
  Editor<Sheet::Entry> entryEditor;
  Editor<Sheet::Repository> repositoryEditor;
  Editor<Sheet::Client> clientEditor;
  Editor<Sheet::Billing> billingEditor;
  Editor<Sheet::Rule> ruleEditor;
  Editor<Sheet::CustomPeriod> customPeriodEditor;

  // The Timeline page; it reads and clears the window's timeline jump.
  Page timeline;
  // The Reports page's model, made once per window and owned by it, its
  // header subtitle, its page over the model and its export controls.
  std::function<std::unique_ptr<QObject>()> reportModel;
  std::function<QString(QObject& report)> reportSubtitle;
  std::function<QWidget*(Dashboard&, QObject& report, const Snapshot&)> reportPage;
  std::function<QWidget*(Dashboard&, QObject& report)> reportExportActions;
  // The Diary page, in its own layout.
  Page diary;
  // The first-run screen: it calls the action with the name of the project it
  // made, and closes by clearing the window's welcome flag.
  std::function<QWidget*(Dashboard&, std::function<void(const std::string&)> onProjectCreated)> welcome;

  // The page bodies.
  Page overview;
  Page review;
  Page clients;
  Page projects;
  std::function<QWidget*(Dashboard&, const std::string& client, const Snapshot&)> client;
  std::function<QWidget*(Dashboard&, const Project&, const Snapshot&)> project;

  // Sections the pages place, drawn by other parts of the application.
  // The AI providers' usage of the snapshot's accounts, only those routed to
  // the named projects when a set is given.
  std::function<QWidget*(Dashboard&, const Snapshot&, const std::optional<std::set<std::string>>& projects)>
      providerUsage;
  // A project's GitHub commits and pull requests from the first day to the
  // day after the last, in the zone, with the time of its last refresh.
  std::function<QWidget*(Dashboard&, const std::string& repo, const std::string& start,
                         const std::string& endExclusive, const std::string& timezone,
                         std::optional<double> refreshedAt)>
      gitHubActivity;
  // A project's tracking rules; `edit` opens a rule, or a new one without.
  std::function<QWidget*(Dashboard&, const Project&, std::function<void(std::optional<FocusRule>)> edit)>
      projectRules;

  // The page header's parts: the range subtitle, the page's actions and the period menu.
  std::function<QString(Dashboard&)> headerSubtitle;
  Page pageActions;
  std::function<QWidget*(Dashboard&)> periodMenu;
  // The notice toast over the bottom edge of the page card.
  std::function<QWidget*(Dashboard&)> toast;
  // Writes the snapshot's CSV export wherever the user chooses.
  std::function<void(Dashboard&, const Snapshot&)> exportCSV;

  // The sidebar's update notice, and the update checker it starts once per process.
  std::function<QWidget*()> updateNotice;
  std::function<void()> startUpdateChecker;
};

}  // namespace pendrel
