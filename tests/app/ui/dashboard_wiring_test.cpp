// The main window over the model's scripted runner: editor inputs and saves, the toolbar and its keys, the period
// menu, page actions, the CSV export, the toast and the settings page store.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <fstream>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/settings_tab.h"
#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_frame.h"
#include "app/ui/kit/symbol_pill.h"
#include "app/ui/main/csv_export_panel.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/dashboard_toolbar.h"
#include "app/ui/main/notice_toast.h"
#include "app/ui/main/page_actions.h"
#include "app/ui/main/period_menu.h"
#include "app/ui/main/sheet_presenter.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/project_fixture.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::project;
using Vectors = std::vector<std::vector<std::string>>;

struct ScriptedModel : LedgerModel {
  using LedgerModel::LedgerModel;
  using LedgerModel::display;
  using LedgerModel::setBusy;
  using LedgerModel::setSourceMessage;
};

// What the fake editors were given; each keeps its hand-back so the test can play the user's save.
struct EditorTable {
  std::vector<EditorInput::Project> projects;
  std::vector<EditorInput::Assign> assigns;
  std::vector<EditorInput::Entry> entries;
  std::vector<EditorInput::Repository> repositories;
  std::vector<EditorInput::Client> clients;
  std::vector<EditorInput::Billing> billings;
  std::vector<EditorInput::Rule> rules;
  std::vector<EditorInput::CustomPeriod> periods;
  std::vector<LedgerModel*> models;

  template <typename Input>
  DashboardViews::Editor<Input> recorder(std::vector<Input>& into) {
    return [this, &into](LedgerModel& model, const Input& input) -> QWidget* {
      into.push_back(input);
      models.push_back(&model);
      return new QWidget;
    };
  }
  void fill(DashboardViews& views) {
    views.projectEditor = recorder(projects);
    views.assignEditor = recorder(assigns);
    views.entryEditor = recorder(entries);
    views.repositoryEditor = recorder(repositories);
    views.clientEditor = recorder(clients);
    views.billingEditor = recorder(billings);
    views.ruleEditor = recorder(rules);
    views.customPeriodEditor = recorder(periods);
  }
};

Activity codexActivity() {
  Activity out;
  out.provider = "codex";
  out.folder = "/w/app";
  out.branch = "main";
  return out;
}

class DashboardWiring : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::TempFolder folder;
  std::string ledger = folder.write("ledger.sqlite3", "a ledger");
  test::FakeSnapshotCommand snapshotCommand{"UTC"};
  test::BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots =
      std::make_shared<LedgerSnapshots>(ledger, folder / "cache", snapshotCommand.runner(), threads.launch());
  test::FakeLedgerRunner runner;
  ScriptedModel model{snapshots, runner.runner(), nullptr};
  FocusRecorder recorder;
  EditorTable editors;
  std::vector<std::string> settingsOpened;

  void SetUp() override {
    AppRoute::shared().setRequest(std::nullopt);
    QSettings().setValue("hasSeenWelcome", true);
  }

  DashboardViews views() {
    DashboardViews views;
    editors.fill(views);
    views.headerSubtitle = headerSubtitle;
    views.pageActions = pageActions;
    views.periodMenu = periodMenu;
    views.toast = noticeToast;
    views.exportCSV = exportCSV;
    views.openSettings = [this] { settingsOpened.push_back(SettingsTab::shared().value().toStdString()); };
    return views;
  }

  // The shown week in UTC, from 2025-06-02 to 2025-06-09, whatever period is selected.
  std::shared_ptr<Snapshot> shown() const {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->start = "2025-06-02";
    snapshot->endExclusive = "2025-06-09";
    snapshot->timezone = "UTC";
    snapshot->currency = "USD";
    snapshot->clients = {"Acme", "Me Inc"};
    snapshot->selfClient = "Me Inc";
    Project site = project("Site", "Acme");
    site.githubRepo = "acme/site";
    snapshot->projects = {site, project("Notes", std::nullopt, "personal")};
    return snapshot;
  }
  // A snapshot of the selected period, so that page actions show.
  std::shared_ptr<Snapshot> current() const {
    auto snapshot = shown();
    const LedgerRange range = model.period().range("UTC");
    snapshot->start = range.start;
    snapshot->endExclusive = range.endExclusive;
    return snapshot;
  }

  void settle() { ASSERT_TRUE(test::processEventsUntil([&] { return !model.busy() && !model.loadingPeriod(); })); }
  Vectors ran(std::size_t from = 0) const {
    const Vectors all = runner.vectors();
    return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
  }
  // The snapshot builds the update asked for, counted by the snapshot command.
  int builds() { return snapshotCommand.calls(); }
};

TEST_F(DashboardWiring, EditorsGetTheModelAndTheShownSnapshotsChoicesElseTheStandIns) {
  Dashboard dashboard(recorder, model, views());
  dashboard.setSheet(Sheet{Sheet::ProjectEditor{codexActivity(), std::nullopt, "Acme"}});
  dashboard.setSheet(Sheet{Sheet::Entry{project("Site", "Acme"), true}});
  dashboard.setSheet(Sheet{Sheet::Assign{codexActivity()}});
  dashboard.setSheet(Sheet{Sheet::Billing{BillingEditor::Scope::project, "Site"}});
  ASSERT_EQ(editors.projects.size(), 1u);
  EXPECT_EQ(editors.projects[0].folder, "/w/app");
  EXPECT_EQ(editors.projects[0].initialClient, "Acme");
  EXPECT_TRUE(editors.projects[0].clients.empty());
  EXPECT_EQ(editors.projects[0].selfClient, "Me");
  ASSERT_EQ(editors.entries.size(), 1u);
  EXPECT_EQ(editors.entries[0].currency, "EUR");
  EXPECT_TRUE(editors.entries[0].isExpense);
  ASSERT_EQ(editors.assigns.size(), 1u);
  EXPECT_TRUE(editors.assigns[0].projects.empty());
  ASSERT_EQ(editors.billings.size(), 1u);
  EXPECT_EQ(editors.billings[0].terms.currency, "EUR");
  for (LedgerModel* given : editors.models) EXPECT_EQ(given, &model);

  model.display(shown());
  dashboard.setSheet(Sheet{Sheet::ProjectEditor{std::nullopt, project("Site", "Acme"), std::nullopt}});
  dashboard.setSheet(Sheet{Sheet::Rule{std::nullopt, "Site"}});
  ASSERT_EQ(editors.projects.size(), 2u);
  EXPECT_EQ(editors.projects[1].folder, std::nullopt);
  EXPECT_EQ(editors.projects[1].existing->name, "Site");
  EXPECT_EQ(editors.projects[1].clients, (std::vector<std::string>{"Acme", "Me Inc"}));
  EXPECT_EQ(editors.projects[1].selfClient, "Me Inc");
  ASSERT_EQ(editors.rules.size(), 1u);
  EXPECT_EQ(editors.rules[0].projects.size(), 2u);
  EXPECT_EQ(editors.rules[0].initialProject, "Site");
  EXPECT_EQ(editors.rules[0].recorder, &recorder);
}

TEST_F(DashboardWiring, AProjectSaveClosesTheSheetThenRunsItsCommandsUpdatesAndShowsThePage) {
  model.display(shown());
  Dashboard dashboard(recorder, model, views());
  dashboard.setSheet(Sheet{Sheet::ProjectEditor{}});
  std::vector<std::string> busyTexts;
  QObject::connect(&model, &LedgerModel::busyChanged, [&] {
    if (model.busy()) busyTexts.push_back(*model.busy());
  });
  const int before = builds();
  editors.projects.back().save({"Blog", "Acme", "internal", "/w/blog", ""});
  // Closed before anything ran.
  EXPECT_FALSE(dashboard.sheet());
  EXPECT_FALSE(dashboard.sheetPresenter()->shown());
  EXPECT_EQ(model.busy(), "Saving project\u2026");
  settle();
  EXPECT_EQ(busyTexts, std::vector<std::string>{"Saving project\u2026"});
  const Vectors expected = {
      {"project", "add", "--kind=internal", "--new-only", "--client=Acme", "--folder=/w/blog", "--", "Blog"},
      {"appearance", "--project=Blog", "--color="},
      {"github", "autolink", "--project=Blog"},
  };
  EXPECT_EQ(ran(), expected);
  EXPECT_GT(builds(), before);
  EXPECT_EQ(dashboard.page(), Page::project("Blog"));
  EXPECT_EQ(model.notice(), "Project saved");
  EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(DashboardWiring, AFailureEndsTheSaveAndAnIgnoredOneGoesOn) {
  model.display(shown());
  Dashboard dashboard(recorder, model, views());
  runner.fail({"project", "add"}, "A project with this name already exists");
  dashboard.setSheet(Sheet{Sheet::ProjectEditor{}});
  editors.projects.back().save({"Site", "", "billable", std::nullopt, "#FF0000"});
  settle();
  // No colour, and no update; the newly linked projects' pull requests load whatever became of the save.
  EXPECT_EQ(ran(), (Vectors{{"project", "add", "--kind=billable", "--new-only", "--", "Site"},
                            {"github", "refresh", "--", "Site"}}));
  EXPECT_EQ(model.error(), "A project with this name already exists");
  EXPECT_EQ(model.notice(), std::nullopt);
  EXPECT_EQ(dashboard.page(), Page::overview());

  // The repositories of the folders are linked where they can be; a failure there still saves.
  model.setError(std::nullopt);
  model.display(shown());
  runner.answer({"project", "add"}, "{}");
  runner.fail({"github", "autolink"}, "gh is not installed");
  Activity activity = codexActivity();
  dashboard.setSheet(Sheet{Sheet::ProjectEditor{activity, std::nullopt, std::nullopt}});
  const std::size_t from = runner.calls.size();
  editors.projects.back().save({"App", "", "billable", "/w/app", std::nullopt});
  settle();
  // The folder goes with the assignment, over the shown snapshot's days.
  EXPECT_EQ(ran(from), (Vectors{{"project", "add", "--kind=billable", "--new-only", "--", "App"},
                                {"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09",
                                 "--folder=/w/app", "--branch=main", "--save-folder", "--", "App"},
                                {"github", "autolink", "--project=App"}}));
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_EQ(model.notice(), "Project saved");
}

TEST_F(DashboardWiring, ASaveFailingAfterItsFirstCommandStillUpdatesShowsItsPageAndTheFailure) {
  model.display(shown());
  Dashboard dashboard(recorder, model, views());
  runner.fail({"appearance"}, "The icon could not be read");
  struct Case {
    Sheet sheet;
    std::function<void()> save;
    Vectors ran;
    Page page;
  };
  const Case cases[] = {
      {Sheet{Sheet::Client{"Acme"}}, [&] { editors.clients.back().save({"Acme Ltd", "/w/icon.png"}); },
       {{"client", "save", "--previous=Acme", "--", "Acme Ltd"},
        {"appearance", "--client=Acme Ltd", "--icon=/w/icon.png"}},
       Page::client("Acme Ltd")},
      {Sheet{Sheet::ProjectEditor{}}, [&] { editors.projects.back().save({"Blog", "", "billable", std::nullopt, "#FF0000"}); },
       {{"project", "add", "--kind=billable", "--new-only", "--", "Blog"},
        {"appearance", "--project=Blog", "--color=#FF0000"}},
       Page::project("Blog")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page.title());
    dashboard.showPage(Page::overview());
    dashboard.setSheet(c.sheet);
    const std::size_t from = runner.calls.size();
    const int before = builds();
    c.save();
    settle();
    // The newly linked projects' pull requests may load after the project's save.
    const Vectors all = ran(from);
    ASSERT_GE(all.size(), c.ran.size());
    EXPECT_EQ(Vectors(all.begin(), all.begin() + std::ptrdiff_t(c.ran.size())), c.ran);
    // The first command's change is in the ledger: the window shows it, and the failure.
    EXPECT_GT(builds(), before);
    EXPECT_EQ(dashboard.page(), c.page);
    EXPECT_EQ(model.error(), "The icon could not be read");
    EXPECT_EQ(model.notice(), std::nullopt);
    model.setError(std::nullopt);
  }
}

TEST_F(DashboardWiring, AnUpdateFailingAfterTheCommandsShowsTheErrorAndNoNotice) {
  model.display(shown());
  Dashboard dashboard(recorder, model, views());
  snapshotCommand.answer([](int, const std::vector<std::string>&) -> std::optional<std::string> {
    throw Ledger::CommandError("The ledger is locked");
  });
  dashboard.setSheet(Sheet{Sheet::Entry{project("Site", "Acme"), false}});
  editors.entries.back().save({"90", "reviewing", "", true});
  settle();
  EXPECT_EQ(ran(), (Vectors{{"time", "--minutes=90", "--activity=reviewing", "--", "Site"}}));
  EXPECT_EQ(model.error(), "The ledger is locked");
  EXPECT_EQ(model.notice(), std::nullopt);
}

TEST_F(DashboardWiring, WhileBusyASaveClosesItsSheetAndIsDroppedButNewLinksStillLoad) {
  model.display(shown());
  Dashboard dashboard(recorder, model, views());
  model.setBusy("Importing local agent history\u2026");
  // The newly linked project's pull requests still load after a dropped save.
  dashboard.setSheet(Sheet{Sheet::Client{"Acme"}});
  editors.clients.back().save({"Acme Ltd", std::nullopt});
  EXPECT_FALSE(dashboard.sheet());
  dashboard.setSheet(Sheet{Sheet::ProjectEditor{}});
  editors.projects.back().save({"Blog", "", "billable", "/w/blog", std::nullopt});
  QCoreApplication::processEvents();
  EXPECT_EQ(ran(), (Vectors{{"github", "refresh", "--", "Site"}}));
  EXPECT_EQ(model.busy(), "Importing local agent history\u2026");
  EXPECT_EQ(model.notice(), std::nullopt);

  // The custom period is applied whatever runs.
  dashboard.setSheet(Sheet{Sheet::CustomPeriod{model.period().range("UTC")}});
  const Period custom = Period::custom(Day{2025, 1, 6}, Day{2025, 1, 12});
  editors.periods.back().apply(custom);
  EXPECT_EQ(dashboard.lastCustomPeriod(), custom);
  EXPECT_EQ(model.period(), custom);
  EXPECT_FALSE(dashboard.sheet());
  model.setBusy(std::nullopt);
}

TEST_F(DashboardWiring, AnEditorsSaveStaysDisabledWhileTheModelIsBusy) {
  DashboardViews given = views();
  // Editors drawn in the sheet frame; the custom range is applied whatever runs.
  given.entryEditor = [](LedgerModel&, const EditorInput::Entry&) -> QWidget* {
    return new SheetFrame(SheetHeading{"Log time"}, "Save");
  };
  given.customPeriodEditor = [](LedgerModel&, const EditorInput::CustomPeriod&) -> QWidget* {
    return new SheetFrame(SheetHeading{"Custom range"}, "Apply");
  };
  Dashboard dashboard(recorder, model, given);
  model.setBusy("Importing local agent history\u2026");
  dashboard.setSheet(Sheet{Sheet::Entry{project("Site", "Acme"), false}});
  auto* entry = dashboard.sheetPresenter()->dialog()->findChild<SheetFrame*>();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->primaryButton()->isEnabled());
  model.setBusy(std::nullopt);
  EXPECT_TRUE(entry->primaryButton()->isEnabled());
  model.setBusy("Loading usage\u2026");
  EXPECT_FALSE(entry->primaryButton()->isEnabled());
  // The editor's own rule still holds once the model is idle.
  entry->setCanSubmit(false);
  model.setBusy(std::nullopt);
  EXPECT_FALSE(entry->primaryButton()->isEnabled());

  model.setBusy("Loading usage\u2026");
  dashboard.setSheet(Sheet{Sheet::CustomPeriod{model.period().range("UTC")}});
  auto* custom = dashboard.sheetPresenter()->dialog()->findChild<SheetFrame*>();
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->primaryButton()->isEnabled());
  model.setBusy(std::nullopt);
}

TEST_F(DashboardWiring, TheAssignmentSaveNeedsASnapshotAndNewProjectKeepsTheActivity) {
  Dashboard dashboard(recorder, model, views());
  dashboard.setSheet(Sheet{Sheet::Assign{codexActivity()}});
  editors.assigns.back().save("App", true);
  // Nothing shown: the sheet stays and nothing runs.
  EXPECT_TRUE(dashboard.sheet());
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_EQ(model.busy(), std::nullopt);

  editors.assigns.back().newProject();
  ASSERT_TRUE(dashboard.sheet());
  const auto& replaced = std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload);
  EXPECT_EQ(replaced.activity->folder, "/w/app");
  EXPECT_FALSE(replaced.project);
  EXPECT_FALSE(replaced.client);
  EXPECT_EQ(editors.projects.back().folder, "/w/app");

  model.display(shown());
  dashboard.setSheet(Sheet{Sheet::Assign{codexActivity()}});
  editors.assigns.back().save("App", false);
  EXPECT_FALSE(dashboard.sheet());
  settle();
  EXPECT_EQ(ran(), (Vectors{{"assign-group", "--provider=codex", "--start=2025-06-02", "--end=2025-06-09",
                             "--folder=/w/app", "--branch=main", "--", "App"}}));
  EXPECT_EQ(model.notice(), "Activity assigned to App");
  EXPECT_EQ(dashboard.page(), Page::overview());
}

TEST_F(DashboardWiring, ClientAndBillingSavesAndTheRepositoryGoesThroughTheModel) {
  model.display(shown());
  Dashboard dashboard(recorder, model, views());
  dashboard.setSheet(Sheet{Sheet::Client{"Acme"}});
  editors.clients.back().save({"Acme Ltd", std::nullopt});
  settle();
  EXPECT_EQ(ran(), (Vectors{{"client", "save", "--previous=Acme", "--", "Acme Ltd"}}));
  EXPECT_EQ(model.notice(), "Client renamed");
  EXPECT_EQ(dashboard.page(), Page::client("Acme Ltd"));

  dashboard.setSheet(Sheet{Sheet::Billing{BillingEditor::Scope::client, "Acme Ltd"}});
  editors.billings.back().save({"billing", "set", "--client=Acme Ltd", "--human-rate=100"});
  settle();
  EXPECT_EQ(ran(1), (Vectors{{"billing", "set", "--client=Acme Ltd", "--human-rate=100"}}));
  EXPECT_EQ(model.notice(), "Billing rates saved");

  dashboard.setSheet(Sheet{Sheet::Repository{project("Site", "Acme")}});
  editors.repositories.back().save(std::nullopt);
  EXPECT_FALSE(dashboard.sheet());
  EXPECT_EQ(model.busy(), "Unlinking GitHub repository\u2026");
  settle();
  EXPECT_EQ(runner.callsOf({"github", "unlink"}).size(), 1u);
}

TEST_F(DashboardWiring, BackAndForwardFollowTheStacksAndTheirKeys) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  dashboard.show();
  DashboardToolbar& toolbar = *dashboard.toolbar();
  EXPECT_FALSE(toolbar.backButton()->isEnabled());
  EXPECT_FALSE(toolbar.forwardButton()->isEnabled());
  EXPECT_EQ(toolbar.sidebarToggle()->shortcut(), QKeySequence("Ctrl+Alt+S"));
  EXPECT_EQ(toolbar.backButton()->shortcut(), QKeySequence("Ctrl+["));
  EXPECT_EQ(toolbar.forwardButton()->shortcut(), QKeySequence("Ctrl+]"));
  EXPECT_EQ(toolbar.refreshButton()->shortcut(), QKeySequence("Ctrl+R"));

  dashboard.showPage(Page::project("Site"));
  dashboard.showPage(Page::clients());
  toolbar.backButton()->click();
  EXPECT_EQ(dashboard.page(), Page::project("Site"));
  EXPECT_TRUE(toolbar.forwardButton()->isEnabled());
  toolbar.backButton()->click();
  EXPECT_EQ(dashboard.page(), Page::overview());
  EXPECT_FALSE(toolbar.backButton()->isEnabled());
  toolbar.forwardButton()->click();
  EXPECT_EQ(dashboard.page(), Page::project("Site"));
  EXPECT_EQ(dashboard.backStack().size(), 1u);
  // A page chosen otherwise empties the forward history.
  dashboard.showPage(Page::review());
  EXPECT_FALSE(toolbar.forwardButton()->isEnabled());

  EXPECT_TRUE(dashboard.sidebarShown());
  toolbar.sidebarToggle()->click();
  EXPECT_FALSE(dashboard.sidebarShown());
  toolbar.sidebarToggle()->click();
  EXPECT_TRUE(dashboard.sidebarShown());
}

TEST_F(DashboardWiring, TrailingButtonsFollowBusyThePageAndTheSnapshot) {
  Dashboard dashboard(recorder, model, views());
  dashboard.show();
  DashboardToolbar& toolbar = *dashboard.toolbar();
  EXPECT_FALSE(toolbar.exportButton()->isEnabled());
  EXPECT_EQ(toolbar.refreshButton()->toolTip(),
            "Import local agent history and refresh connected accounts (Ctrl+R)");
  EXPECT_EQ(toolbar.exportButton()->toolTip(), "Export the selected period as CSV");
  model.display(current());
  EXPECT_TRUE(toolbar.exportButton()->isEnabled());

  model.setBusy("Exporting CSV\u2026");
  EXPECT_TRUE(toolbar.refreshIndicator()->isVisible());
  EXPECT_FALSE(toolbar.refreshButton()->isVisible());
  EXPECT_EQ(toolbar.refreshButton()->toolTip(), "Exporting CSV\u2026");
  EXPECT_EQ(toolbar.refreshIndicator()->toolTip(), "Exporting CSV\u2026");
  EXPECT_FALSE(toolbar.exportButton()->isEnabled());
  model.setBusy(std::nullopt);
  EXPECT_TRUE(toolbar.refreshButton()->isVisible());
  EXPECT_FALSE(toolbar.refreshIndicator()->isVisible());

  // The Today toggle stands beside the Overview only, and keeps its choice.
  EXPECT_TRUE(toolbar.todayToggle()->isVisible());
  EXPECT_EQ(toolbar.todayToggle()->accessibleName(), "Hide Today panel");
  toolbar.todayToggle()->click();
  EXPECT_FALSE(dashboard.showsTodayPanel());
  EXPECT_EQ(toolbar.todayToggle()->accessibleName(), "Show Today panel");
  EXPECT_FALSE(dashboard.rightColumn()->isVisible());
  dashboard.showPage(Page::clients());
  EXPECT_FALSE(toolbar.todayToggle()->isVisible());
  dashboard.showPage(std::nullopt);
  EXPECT_TRUE(toolbar.todayToggle()->isVisible());

}

// The texts of a menu's entries, and which are checked.
QStringList entries(const QMenu& menu) {
  QStringList out;
  for (QAction* action : menu.actions()) {
    out << (action->isSeparator() && action->text().isEmpty() ? "—" : action->text()) +
               (action->isChecked() ? " ✓" : "");
  }
  return out;
}

QAction* entry(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

TEST_F(DashboardWiring, ThePeriodMenuChoosesPresetsAndOpensTheCustomRange) {
  Dashboard dashboard(recorder, model, views());
  QMenu menu;
  fillPeriodMenu(menu, dashboard);
  const QString quarter = QString::fromStdString(Period(Period::Kind::quarter).title("UTC", Values::nowMillis()));
  EXPECT_EQ(entries(menu), (QStringList{"Time range", "This week ✓", "This month", "Last week", "Last month", quarter,
                                        "Latest 12 months", "—", QString::fromUtf8("Custom\u2026")}));
  // Without a snapshot "Custom…" opens on the selected period's days in the system's zone.
  entry(menu, QString::fromUtf8("Custom\u2026"))->trigger();
  ASSERT_EQ(editors.periods.size(), 1u);
  const LedgerRange week = model.period().range(TimeZone::current().identifier());
  EXPECT_EQ(editors.periods[0].range.start, week.start);
  EXPECT_EQ(editors.periods[0].range.endExclusive, week.endExclusive);

  const Period custom = Period::custom(Day{2025, 1, 6}, Day{2025, 1, 12});
  editors.periods[0].apply(custom);
  model.display(current());
  menu.clear();
  fillPeriodMenu(menu, dashboard);
  EXPECT_EQ(entries(menu).last(), QString::fromUtf8("Custom\u2026 ✓"));
  EXPECT_FALSE(entries(menu).contains("This week ✓"));
  entry(menu, QString::fromUtf8("Custom\u2026"))->trigger();
  EXPECT_EQ(editors.periods.back().range.start, "2025-01-06");
  EXPECT_EQ(editors.periods.back().range.endExclusive, "2025-01-13");

  entry(menu, "Last month")->trigger();
  EXPECT_EQ(model.period(), Period(Period::Kind::lastMonth));
  settle();

  // The label is the selected period's title, and the pill is disabled while busy.
  auto* pill = qobject_cast<SymbolPill*>(periodMenu(dashboard));
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->text(), "Last month");
  EXPECT_EQ(pill->symbol(), "chevron.down");
  EXPECT_TRUE(pill->isEnabled());
  delete pill;
  model.setBusy("Saving entry\u2026");
  pill = qobject_cast<SymbolPill*>(periodMenu(dashboard));
  EXPECT_FALSE(pill->isEnabled());
  delete pill;
  model.setBusy(std::nullopt);
}

TEST_F(DashboardWiring, TheHeaderSubtitleLeadsWithThePeriodOnlyOnTheOverview) {
  auto snapshot = current();
  snapshot->activity = {codexActivity(), codexActivity(), codexActivity()};
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  EXPECT_EQ(headerSubtitle(dashboard), "This week \u00b7 " + QString::fromStdString(snapshot->dateLabel()));
  dashboard.showPage(Page::review());
  EXPECT_EQ(headerSubtitle(dashboard), "3 unassigned \u00b7 " + QString::fromStdString(snapshot->dateLabel()));
  dashboard.showPage(Page::project("Site"));
  EXPECT_EQ(headerSubtitle(dashboard),
            "Acme \u00b7 Client work \u00b7 " + QString::fromStdString(snapshot->dateLabel()));
}

// The page's actions by object name, with their help.
std::vector<std::pair<QString, QString>> actionsOf(QWidget* actions) {
  std::vector<std::pair<QString, QString>> out;
  if (!actions) return out;
  if (auto* single = qobject_cast<PillButton*>(actions)) return {{single->objectName(), single->toolTip()}};
  for (PillButton* button : actions->findChildren<PillButton*>()) {
    out.emplace_back(button->objectName(), button->toolTip());
  }
  return out;
}

TEST_F(DashboardWiring, EachPageHasItsActions) {
  const auto snapshot = current();
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  using Actions = std::vector<std::pair<QString, QString>>;
  struct Case {
    std::optional<Page> page;
    Actions actions;
  };
  const Case cases[] = {
      {Page::overview(), {}},
      {Page::review(), {}},
      {Page::timeline(), {}},
      {std::nullopt, {}},
      {Page::clients(), {{"new-client", "Create a client"}}},
      {Page::projects(), {{"new-project", "Create a project for a client"}}},
      {Page::client("Acme"),
       {{"new-project", "Create a project for Acme"},
        {"edit-client", "Rename Acme or change its icon"},
        {"client-billing", "Rates and the monthly cap for Acme"}}},
      // The user's own client has no billing of its own.
      {Page::client("Me Inc"),
       {{"new-project", "Create a project for Me Inc"}, {"edit-client", "Rename Me Inc or change its icon"}}},
      {Page::project("Site"), {{"add-menu", "Log time, add an expense, or edit this project"}}},
      {Page::project("Gone"), {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.page ? test.page->title() : "none");
    dashboard.showPage(test.page);
    QWidget* actions = pageActions(dashboard, *snapshot);
    EXPECT_EQ(actionsOf(actions), test.actions);
    delete actions;
  }

  dashboard.showPage(Page::client("Acme"));
  QWidget* actions = pageActions(dashboard, *snapshot);
  actions->findChild<PillButton*>("client-billing")->click();
  const auto& billing = std::get<Sheet::Billing>(dashboard.sheet()->payload);
  EXPECT_EQ(billing.name, "Acme");
  EXPECT_EQ(billing.scope, BillingEditor::Scope::client);
  actions->findChild<PillButton*>("new-project")->click();
  EXPECT_EQ(std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload).client, "Acme");
  delete actions;

  // Filtered to the projects without a client, a new project gets none.
  dashboard.showPage(Page::projects());
  dashboard.setProjectFilter(Dashboard::noClientFilter);
  actions = pageActions(dashboard, *snapshot);
  qobject_cast<PillButton*>(actions)->click();
  EXPECT_EQ(std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload).client, std::nullopt);
  delete actions;
  dashboard.setProjectFilter("Acme");
  actions = pageActions(dashboard, *snapshot);
  qobject_cast<PillButton*>(actions)->click();
  EXPECT_EQ(std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload).client, "Acme");
  delete actions;

  model.setBusy("Saving client\u2026");
  dashboard.showPage(Page::clients());
  actions = pageActions(dashboard, *snapshot);
  EXPECT_FALSE(actions->isEnabled());
  delete actions;
  model.setBusy(std::nullopt);
}

TEST_F(DashboardWiring, TheAddMenuListsItsItemsInOrder) {
  const auto snapshot = current();
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  dashboard.showPage(Page::project("Site"));
  QMenu menu;
  fillAddMenu(menu, dashboard, snapshot->projects[0]);
  EXPECT_EQ(entries(menu), (QStringList{QString::fromUtf8("Log time\u2026"), QString::fromUtf8("Add expense\u2026"),
                                        "—", QString::fromUtf8("Edit project\u2026"), "Project settings",
                                        QString::fromUtf8("Manage GitHub repository\u2026"),
                                        QString::fromUtf8("Integrations settings\u2026")}));
  QMenu unlinked;
  fillAddMenu(unlinked, dashboard, snapshot->projects[1]);
  EXPECT_NE(entry(unlinked, QString::fromUtf8("Link GitHub repository\u2026")), nullptr);

  entry(menu, QString::fromUtf8("Add expense\u2026"))->trigger();
  EXPECT_TRUE(std::get<Sheet::Entry>(dashboard.sheet()->payload).expense);
  EXPECT_EQ(editors.entries.back().currency, "USD");
  dashboard.setSheet(std::nullopt);
  entry(menu, "Project settings")->trigger();
  EXPECT_EQ(dashboard.projectTab(), ProjectTab::settings);
  EXPECT_FALSE(dashboard.sheet());
  entry(menu, QString::fromUtf8("Integrations settings\u2026"))->trigger();
  EXPECT_EQ(settingsOpened, std::vector<std::string>{"Integrations"});
}

TEST_F(DashboardWiring, TheToastShowsTheNoticeElseTheSourceMessageOnItsPagesAndNothingWhileBusy) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  auto* toast = dashboard.findChild<NoticeToast*>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->current(), std::nullopt);
  model.setSourceMessage("Codex history could not be read");
  ASSERT_TRUE(toast->current());
  EXPECT_EQ(toast->current()->symbolName(), "info.circle");
  dashboard.showPage(Page::client("Acme"));
  EXPECT_EQ(toast->current(), std::nullopt);
  model.setNotice("CSV exported");
  ASSERT_TRUE(toast->current());
  EXPECT_EQ(toast->current()->text, "CSV exported");
  EXPECT_EQ(toast->current()->symbolName(), "checkmark.circle");
  model.setBusy("Saving entry\u2026");
  EXPECT_EQ(toast->current(), std::nullopt);
  model.setBusy(std::nullopt);
  EXPECT_TRUE(toast->current());
  model.setNotice(std::nullopt);
}

// The export's file dialog while it is shown.
QFileDialog* shownFileDialog() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// Says yes to the question whether to replace the file, once it is asked.
void confirmReplacing() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* question = qobject_cast<QMessageBox*>(window);
    if (question && question->isVisible() && question->text().contains("already exists")) {
      question->button(QMessageBox::Yes)->click();
      return;
    }
  }
  QTimer::singleShot(10, confirmReplacing);
}

// Answers the export dialog once it is shown: with the path, or cancelled without one.
void answerDialog(std::optional<QString> path, QString* offered, QString* accept,
                  std::function<void()> beforeAccept = {}) {
  QTimer::singleShot(10, [path, offered, accept, beforeAccept] {
    QFileDialog* dialog = shownFileDialog();
    if (!dialog) {
      answerDialog(path, offered, accept, beforeAccept);
      return;
    }
    *offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    *accept = dialog->labelText(QFileDialog::Accept);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"CSV (*.csv)"});
    EXPECT_EQ(dialog->defaultSuffix(), "csv");
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    if (!path) {
      dialog->reject();
      return;
    }
    dialog->selectFile(*path);
    if (beforeAccept) beforeAccept();
    // An existing file is replaced only once the user confirms it.
    if (QFileInfo::exists(*path)) QTimer::singleShot(10, confirmReplacing);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST_F(DashboardWiring, TheCSVExportWritesTheCommandsBytesWholeOrNotAtAll) {
  const auto snapshot = current();
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  dashboard.showPage(Page::client("Acme"));
  runner.answer({"export"}, "date,project\n2025-06-02,Site\n");
  model.setError("Earlier");
  QString offered, accept;

  answerDialog(std::nullopt, &offered, &accept);
  exportCSV(dashboard, *snapshot);
  EXPECT_EQ(offered, QString::fromStdString("Quillfen-" + snapshot->start + ".csv"));
  EXPECT_EQ(accept, "Export");
  // Cancelled: nothing ran and nothing changed.
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_EQ(model.error(), "Earlier");
  EXPECT_EQ(model.busy(), std::nullopt);

  const std::filesystem::path target = folder / "out.csv";
  answerDialog(QString::fromStdString(target.string()), &offered, &accept);
  exportCSV(dashboard, *snapshot);
  EXPECT_EQ(model.busy(), "Exporting CSV\u2026");
  settle();
  EXPECT_EQ(ran(), (Vectors{{"export", "--start=" + snapshot->start, "--end=" + snapshot->endExclusive,
                             "--client=Acme"}}));
  std::ifstream written(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "date,project\n2025-06-02,Site\n");
  EXPECT_EQ(model.notice(), "CSV exported");
  EXPECT_EQ(model.error(), std::nullopt);

  // The folder went before the write: the error shows, and nothing is claimed.
  const std::filesystem::path gone = folder / "gone";
  std::filesystem::create_directory(gone);
  answerDialog(QString::fromStdString((gone / "x.csv").string()), &offered, &accept,
               [gone] { std::filesystem::remove(gone); });
  exportCSV(dashboard, *snapshot);
  settle();
  EXPECT_NE(model.error(), std::nullopt);
  EXPECT_EQ(model.notice(), std::nullopt);
  model.setError(std::nullopt);

  // A failing command leaves an existing file whole.
  runner.fail({"export"}, "The ledger is locked");
  answerDialog(QString::fromStdString(target.string()), &offered, &accept);
  exportCSV(dashboard, *snapshot);
  settle();
  EXPECT_EQ(model.error(), "The ledger is locked");
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "date,project\n2025-06-02,Site\n");
  model.setError(std::nullopt);
}

TEST_F(DashboardWiring, TheSettingsPageIsOneStoreThatTheDashboardReads) {
  Dashboard dashboard(recorder, model, views());
  EXPECT_EQ(dashboard.settingsTab(), "General");
  SettingsTab::shared().set("Integrations");
  EXPECT_EQ(dashboard.settingsTab(), "Integrations");
}

}  // namespace
}  // namespace pendrel
