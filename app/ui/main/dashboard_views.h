// DashboardViews: the table of views from other parts of the application that the main window places.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/navigation/editor_commands.h"
#include "app/navigation/editor_inputs.h"
#include "app/navigation/sheet.h"
#include "app/model/core/timeline_records.h"
#include "app/recorder/core/chrome_observation.h"

class QObject;
class QWidget;

namespace pendrel {

class Dashboard;
class FocusRecorder;
class LedgerModel;
struct Project;
struct Snapshot;

// What each editor is made with: the values it starts from, taken from the
// snapshot shown when it opens, and the hand-back its save (or other
// outcome) calls. The window closes the sheet before it runs what it was
// handed.
struct EditorInput {
  struct Project {
    // The folder of the activity the project is made from.
    std::optional<std::string> folder;
    std::optional<pendrel::Project> existing;
    std::vector<std::string> clients;
    std::optional<std::string> initialClient;
    std::string selfClient;
    std::function<void(const EditorCommands::ProjectResult&)> save;
  };
  struct Assign {
    Activity activity;
    std::vector<pendrel::Project> projects;
    // The target project and whether its folder is remembered for it.
    std::function<void(const std::string& target, bool remember)> save;
    // Replaces the sheet with a new project's, which assigns the activity to it.
    std::function<void()> newProject;
  };
  struct Entry {
    pendrel::Project project;
    bool isExpense = false;
    std::string currency;
    std::function<void(const EditorCommands::EntryResult&)> save;
  };
  struct Repository {
    pendrel::Project project;
    // "owner/repo", or nothing to unlink.
    std::function<void(const std::optional<std::string>& repository)> save;
  };
  struct Client {
    std::optional<std::string> previous;
    std::function<void(const EditorCommands::ClientResult&)> save;
  };
  struct Billing {
    BillingEditor::Scope scope;
    std::string name;
    EditorInputs::Billing terms;
    // The complete billing command the editor built.
    std::function<void(std::vector<std::string> arguments)> save;
  };
  struct Rule {
    std::optional<FocusRule> rule;
    std::vector<pendrel::Project> projects;
    std::string initialProject;
    FocusRecorder* recorder = nullptr;
    // The sheet made a project: the window reloads to show it.
    std::function<void()> didCreateProject;
    // A new rule from the Timeline starts from a recorded row or from the last browser tab.
    std::optional<FocusRow> appHint;
    std::optional<ChromeObservation> tabHint;
  };
  struct QuickProject {
    // The sheet creates the project itself and, only once that succeeded,
    // hands it here before it closes; cancelling calls nothing.
    std::function<void(const pendrel::Project&)> created;
  };
  struct RulesList {
    std::vector<pendrel::Project> projects;
    FocusRecorder* recorder = nullptr;
    // A rule sheet opened from the list made a project.
    std::function<void()> didCreateProject;
  };
  struct CustomPeriod {
    LedgerRange range;
    std::function<void(const Period&)> apply;
  };
};

// The program fills it once; each new main window gets a copy. A view made
// here becomes a child of the window and is rebuilt whenever what it shows
// changes. An empty slot leaves its place empty: a page shows its header
// over an empty body, a sheet without an editor does not open.
struct DashboardViews {
  // A page's body for the shown snapshot.
  using Page = std::function<QWidget*(Dashboard&, const Snapshot&)>;
  // The editor inside a sheet of one kind; it closes by clearing the window's
  // sheet. It gets the model so that its save stays disabled while an
  // operation is busy: the model would drop the save without a word.
  template <typename Input>
  using Editor = std::function<QWidget*(LedgerModel&, const Input&)>;

  // Opens the settings window on the page it keeps.
  std::function<void()> openSettings;

  // Editors, one per kind of sheet.
  Editor<EditorInput::Project> projectEditor;
  Editor<EditorInput::Assign> assignEditor;
  Editor<EditorInput::Entry> entryEditor;
  Editor<EditorInput::Repository> repositoryEditor;
  Editor<EditorInput::Client> clientEditor;
  Editor<EditorInput::Billing> billingEditor;
  Editor<EditorInput::Rule> ruleEditor;
  Editor<EditorInput::CustomPeriod> customPeriodEditor;
  // The short new-project sheet the Timeline opens to assign time to a new project.
  Editor<EditorInput::QuickProject> quickProjectEditor;
  // The list of every tracking rule, from the Timeline's "Rules" and its tab prompt.
  Editor<EditorInput::RulesList> rulesList;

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
