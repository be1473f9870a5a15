// The main window's shell over a scripted model: the card's states, the router, the sidebar, requests, sheets,
// the welcome screen, notices, the alert and a window opened again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>

#include <chrono>
#include <thread>

#include "app/model/core/snapshot.h"
#include "app/platform/appearance_service.h"
#include "app/ui/kit/application_palette.h"
#include "tests/app/project_fixture.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/client_icon.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/main/back_link.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/main_window.h"
#include "app/ui/main/sheet_presenter.h"
#include "app/ui/main/sidebar.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Request = AppRoute::Request;

// The model whose published state the test sets.
struct ScriptedModel : LedgerModel {
  using LedgerModel::display;
  using LedgerModel::setBusy;
  using LedgerModel::setLoadingPeriod;
};

using test::project;

Activity activity(std::optional<std::string> project) {
  Activity out;
  out.provider = "codex";
  out.folder = "/work/site";
  out.project = std::move(project);
  return out;
}

class ShellTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  FocusRecorder recorder;
  ScriptedModel model;
  // What the views were asked to make.
  std::vector<std::string> made;

  void SetUp() override { AppRoute::shared().setRequest(std::nullopt); }

  // A snapshot of the selected period, in UTC.
  std::shared_ptr<Snapshot> current() const {
    auto snapshot = std::make_shared<Snapshot>();
    const LedgerRange range = model.period().range("UTC");
    snapshot->start = range.start;
    snapshot->endExclusive = range.endExclusive;
    snapshot->timezone = "UTC";
    snapshot->currency = "EUR";
    return snapshot;
  }

  // Each body slot makes a labelled widget and notes what it made.
  DashboardViews views() {
    DashboardViews views;
    const auto page = [this](std::string name) {
      return [this, name](Dashboard&, const Snapshot&) -> QWidget* {
        made.push_back(name);
        return new QLabel(QString::fromStdString(name));
      };
    };
    views.overview = page("overview");
    views.timeline = page("timeline");
    views.review = page("review");
    views.clients = page("clients");
    views.projects = page("projects");
    views.client = [this](Dashboard&, const std::string& name, const Snapshot&) -> QWidget* {
      made.push_back("client " + name);
      return new QLabel;
    };
    views.project = [this](Dashboard&, const Project& project, const Snapshot&) -> QWidget* {
      made.push_back("project " + project.name);
      return new QLabel;
    };
    views.projectEditor = [this](LedgerModel&, const EditorInput::Project& editor) -> QWidget* {
      made.push_back("project editor" + (editor.initialClient ? " for " + *editor.initialClient : std::string()));
      return new QLabel;
    };
    views.clientEditor = [this](LedgerModel&, const EditorInput::Client& editor) -> QWidget* {
      made.push_back("client editor" + (editor.previous ? " of " + *editor.previous : std::string()));
      return new QLabel;
    };
    views.welcome = [this](Dashboard&, std::function<void(const std::string&)> created) -> QWidget* {
      made.push_back("welcome");
      onProjectCreated = std::move(created);
      return new QLabel;
    };
    views.exportCSV = [this](Dashboard&, const Snapshot&) { made.push_back("export"); };
    return views;
  }
  std::function<void(const std::string&)> onProjectCreated;

  static QString headerTitle(const Dashboard& dashboard) {
    QWidget* content = dashboard.content();
    if (!content) return {};
    auto* header = content->findChild<PageHeader*>();
    return header ? header->title()->text() : QString();
  }
  static NavRow* row(const Sidebar& sidebar, const Page& page) {
    for (NavRow* row : sidebar.rows()) {
      if (row->page() == page) return row;
    }
    return nullptr;
  }
  static std::vector<QString> selectedRows(const Sidebar& sidebar) {
    std::vector<QString> out;
    for (NavRow* row : sidebar.rows()) {
      if (row->selected()) out.push_back(row->text());
    }
    return out;
  }
  static QStringList menuTexts(QMenu& menu) {
    QStringList out;
    for (QAction* action : menu.actions()) out << action->text();
    return out;
  }
  static QAction* action(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }
};

TEST_F(ShellTest, TheCardLoadsFailsOrShowsThePage) {
  QSettings().setValue("hasSeenWelcome", true);
  Dashboard dashboard(recorder, model, views());
  EXPECT_EQ(dashboard.cardState(), Dashboard::CardState::failure);
  model.setBusy("Loading usage\u2026");
  EXPECT_EQ(dashboard.cardState(), Dashboard::CardState::loading);
  model.setBusy(std::nullopt);
  EXPECT_EQ(dashboard.cardState(), Dashboard::CardState::failure);
  EXPECT_EQ(dashboard.content(), nullptr);
  auto labels = dashboard.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
    return label->text() == QString::fromUtf8("Quillfen couldn\u2019t load the ledger.") && label->isVisibleTo(label->window());
  }));

  model.display(current());
  EXPECT_EQ(dashboard.cardState(), Dashboard::CardState::pages);
  ASSERT_NE(dashboard.content(), nullptr);
  EXPECT_EQ(dashboard.content()->objectName(), "pendrel-content");
  EXPECT_EQ(headerTitle(dashboard), "Overview");
  EXPECT_EQ(made.back(), "overview");
  // Busy or loading with the selected period's snapshot shown keeps the page as it was built: its controls
  // follow the busy state themselves.
  const QWidget* shown = dashboard.content();
  made.clear();
  model.setBusy("Loading usage\u2026");
  model.setLoadingPeriod(true);
  model.setLoadingPeriod(false);
  EXPECT_EQ(dashboard.cardState(), Dashboard::CardState::pages);
  EXPECT_EQ(dashboard.content(), shown);
  EXPECT_TRUE(made.empty());
}

TEST_F(ShellTest, TryAgainStartsTheModelAgain) {
  Dashboard dashboard(recorder, model, views());
  ASSERT_EQ(dashboard.cardState(), Dashboard::CardState::failure);
  int busy = 0;
  QObject::connect(&model, &LedgerModel::busyChanged, [&] { ++busy; });
  auto* retry = dashboard.findChild<SheetButton*>();
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->text(), "Try again");
  retry->click();
  EXPECT_TRUE(test::processEventsUntil([&] { return busy > 0; }, 5000));
  EXPECT_TRUE(test::processEventsUntil([&] { return !model.busy(); }));
  model.setError(std::nullopt);
}

TEST_F(ShellTest, TheRouterPicksTheBodyAndTheHeader) {
  auto snapshot = current();
  snapshot->clients = {"Acme"};
  snapshot->projects = {project("Site", "Acme")};
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  struct Case {
    Page page;
    std::string body;
    QString header;
    bool backLink;
    bool pencil;
  };
  const Case cases[] = {
      {Page::review(), "review", "Review", false, false},
      {Page::clients(), "clients", "Clients", false, false},
      {Page::projects(), "projects", "Projects", false, false},
      {Page::client("Acme"), "client Acme", "Acme", true, false},
      {Page::project("Site"), "project Site", "Site", false, true},
      {Page::timeline(), "timeline", "", false, false},
      {Page::overview(), "overview", "Overview", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page.title());
    made.clear();
    dashboard.showPage(c.page);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), c.body);
    EXPECT_EQ(headerTitle(dashboard), c.header);
    auto* back = dashboard.content()->findChild<BackLink*>();
    EXPECT_EQ(back != nullptr, c.backLink);
    // Only a client's header carries its icon, 30 across.
    auto* icon = dashboard.content()->findChild<ClientIcon*>();
    EXPECT_EQ(icon != nullptr, c.backLink);
    if (icon) {
      EXPECT_EQ(icon->client(), QString::fromStdString(c.page.name));
      EXPECT_EQ(icon->sizeHint(), QSize(30, 30));
    }
    auto* header = dashboard.content()->findChild<PageHeader*>();
    EXPECT_EQ(header && header->pencil(), c.pencil);
    if (back) {
      EXPECT_EQ(back->text(), "All clients");
      EXPECT_EQ(back->property("symbol").toString(), "chevron.left");
      QTest::mouseClick(back, Qt::LeftButton);
      EXPECT_EQ(dashboard.page(), Page::clients());
    }
  }
  // A name the snapshot does not hold.
  dashboard.showPage(Page::project("Gone"));
  auto* symbol = dashboard.content()->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively);
  ASSERT_NE(symbol, nullptr);
  auto labels = dashboard.content()->findChildren<QLabel*>();
  QStringList texts;
  for (QLabel* label : labels) texts << label->text();
  EXPECT_TRUE(texts.contains("Project not found"));
  EXPECT_TRUE(texts.contains("It may have been renamed. Choose it again in the sidebar."));
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](QLabel* label) { return label->property("symbol").toString() == "folder"; }));
  EXPECT_EQ(headerTitle(dashboard), "Gone");
  // The project-settings pencil switches the project tab.
  dashboard.showPage(Page::project("Site"));
  dashboard.content()->findChild<PageHeader*>()->pencil()->click();
  EXPECT_EQ(dashboard.projectTab(), ProjectTab::settings);
}

TEST_F(ShellTest, AnEmptySlotShowsTheHeaderOverNothing) {
  model.display(current());
  Dashboard dashboard(recorder, model);
  for (const Page& page : {Page::overview(), Page::timeline(), Page::diary(), Page::review()}) {
    dashboard.showPage(page);
    EXPECT_EQ(headerTitle(dashboard), QString::fromStdString(page.title()));
  }
  dashboard.showPage(Page::reports());
  EXPECT_EQ(headerTitle(dashboard), "Reports");
  EXPECT_EQ(dashboard.content()->objectName(), "pendrel-content");
}

TEST_F(ShellTest, APageOfAnotherPeriodWaitsExceptTheTimeline) {
  auto snapshot = current();
  snapshot->start = "2001-01-01";
  snapshot->endExclusive = "2001-01-08";
  model.display(snapshot);
  ASSERT_FALSE(model.showingSelectedPeriod());
  Dashboard dashboard(recorder, model, views());
  made.clear();
  const auto find = [&](const char* name) { return dashboard.content()->findChild<QWidget*>(name); };
  EXPECT_NE(find("reload-time-range"), nullptr);
  EXPECT_EQ(find("loading-time-range"), nullptr);
  EXPECT_EQ(headerTitle(dashboard), "Overview");
  EXPECT_TRUE(made.empty());
  model.setLoadingPeriod(true);
  EXPECT_EQ(find("reload-time-range"), nullptr);
  EXPECT_NE(find("loading-time-range"), nullptr);
  model.setLoadingPeriod(false);
  model.setBusy("Loading usage\u2026");
  EXPECT_NE(find("loading-time-range"), nullptr);
  model.setBusy(std::nullopt);

  dashboard.showPage(Page::timeline());
  EXPECT_EQ(made, std::vector<std::string>{"timeline"});
  EXPECT_EQ(find("reload-time-range"), nullptr);
}

TEST_F(ShellTest, APageChangeResetsTheWindowAndRecordsHistory) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  dashboard.setFilter("site");
  dashboard.setProjectTab(ProjectTab::settings);
  dashboard.showPage(Page::timeline());
  dashboard.inspector().show("block-1", "Code", new QWidget);
  EXPECT_TRUE(dashboard.showsInspectorPanel());
  EXPECT_EQ(dashboard.filter(), "");
  EXPECT_EQ(dashboard.projectTab(), ProjectTab::activity);
  EXPECT_EQ(dashboard.backStack(), std::vector<Page>{Page::overview()});

  // The same page changes nothing.
  dashboard.setFilter("site");
  dashboard.showPage(Page::timeline());
  EXPECT_EQ(dashboard.filter(), "site");
  EXPECT_TRUE(dashboard.inspector().id().has_value());
  EXPECT_EQ(dashboard.backStack().size(), 1u);

  // Leaving the Timeline selects the period again; a Back move records nothing but still resets.
  int loads = 0;
  QObject::connect(&model, &LedgerModel::loadingPeriodChanged, [&] { loads += model.loadingPeriod(); });
  dashboard.goBack();
  EXPECT_EQ(dashboard.page(), Page::overview());
  EXPECT_EQ(dashboard.filter(), "");
  EXPECT_FALSE(dashboard.inspector().id().has_value());
  EXPECT_TRUE(dashboard.backStack().empty());
  EXPECT_EQ(dashboard.forwardStack(), std::vector<Page>{Page::timeline()});
  EXPECT_FALSE(dashboard.movingInHistory());
  EXPECT_EQ(loads, 1);
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.loadingPeriod(); }));
  // Between two other pages the period stays.
  dashboard.showPage(Page::clients());
  dashboard.showPage(Page::projects());
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(dashboard.forwardStack().empty());
  // A new period is selected at once.
  model.setPeriod(Period(Period::Kind::month));
  EXPECT_EQ(loads, 2);
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.loadingPeriod(); }));
  model.setError(std::nullopt);
}

TEST_F(ShellTest, TheTodayPanelStandsOnlyBesideTheOverview) {
  Dashboard dashboard(recorder, model, views());
  EXPECT_FALSE(dashboard.rightColumn()->isVisibleTo(&dashboard));
  model.display(current());
  EXPECT_TRUE(dashboard.rightColumn()->isVisibleTo(&dashboard));
  EXPECT_FALSE(dashboard.showsInspectorPanel());
  dashboard.inspector().show("block-1", "Code", new QWidget);
  EXPECT_FALSE(dashboard.showsInspectorPanel());
  dashboard.showPage(Page::clients());
  EXPECT_FALSE(dashboard.rightColumn()->isVisibleTo(&dashboard));
  dashboard.showPage(std::nullopt);
  EXPECT_TRUE(dashboard.rightColumn()->isVisibleTo(&dashboard));
  EXPECT_EQ(dashboard.pageTitle(), "Overview");

  QSettings().setValue("showInspector", false);
  Dashboard without(recorder, model, views());
  EXPECT_FALSE(without.rightColumn()->isVisibleTo(&without));
}

TEST_F(ShellTest, TheSidebarListsSevenRowsThenTheGroups) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  Dashboard dashboard(recorder, model, views());
  Sidebar& sidebar = *dashboard.sidebar();
  EXPECT_EQ(sidebar.objectName(), "pendrel-navigation");
  std::vector<std::pair<QString, std::string>> rows;
  for (NavRow* row : sidebar.rows()) rows.emplace_back(row->text(), row->symbol());
  const std::vector<std::pair<QString, std::string>> seven = {
      {"Overview", "chart.bar"}, {"Timeline", "calendar"}, {"Diary", "book"},     {"Review", "tray"},
      {"Reports", "doc.text"},   {"Clients", "person"},    {"Projects", "folder"},
  };
  EXPECT_EQ(rows, seven);
  EXPECT_EQ(row(sidebar, Page::review())->badge(), "");

  auto snapshot = current();
  snapshot->clients = {"beta", "Alpha"};
  snapshot->projects = {project("Site", "Alpha"), project("Notes", std::nullopt, "personal")};
  snapshot->activity.assign(1234, activity(std::nullopt));
  snapshot->activity.push_back(activity("Site"));
  model.display(snapshot);
  EXPECT_EQ(row(sidebar, Page::review())->badge(), "1,234");
  std::vector<QString> titles;
  for (GroupSection* section : sidebar.sections()) titles.push_back(section->header()->text());
  EXPECT_EQ(titles, (std::vector<QString>{"Alpha", "beta", "Personal"}));
  EXPECT_EQ(sidebar.rows().size(), 9u);
  EXPECT_TRUE(row(sidebar, Page::project("Site"))->project().has_value());

  snapshot = current();
  model.display(snapshot);
  EXPECT_EQ(row(sidebar, Page::review())->badge(), "");
  EXPECT_TRUE(sidebar.sections().empty());
  QLocale::setDefault(QLocale::c());
}

TEST_F(ShellTest, TheSidebarsScrollBarIsDarkInTheLightAppearanceToo) {
  AppearanceService::shared().force(false);
  const QPalette before = QApplication::palette();
  QApplication::setPalette(ApplicationPalette::make(false));
  Dashboard dashboard(recorder, model, views());
  // Many projects: the list scrolls.
  auto snapshot = current();
  snapshot->clients = {"Acme"};
  for (int i = 0; i < 40; ++i) snapshot->projects.push_back(project("Project " + std::to_string(i), "Acme"));
  model.display(snapshot);
  dashboard.resize(1100, 700);
  dashboard.show();
  QScrollBar* bar = dashboard.sidebar()->list()->verticalScrollBar();
  ASSERT_TRUE(test::processEventsUntil([&] { return bar->isVisible(); }));
  const QImage drawn = bar->grab().toImage();
  long long lightness = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) lightness += drawn.pixelColor(x, y).lightness();
  }
  // The light card is near white; the scroll bar of the dark chrome is dark but for its arrows.
  EXPECT_LT(lightness / (drawn.width() * drawn.height()), 80);
  QApplication::setPalette(before);
}

TEST_F(ShellTest, TheSidebarHighlightsThePageShown) {
  auto snapshot = current();
  snapshot->projects = {project("Site", "Acme"), project("App", "Acme")};
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  Sidebar& sidebar = *dashboard.sidebar();
  struct Case {
    std::optional<Page> page;
    std::vector<QString> selected;
  };
  const Case cases[] = {
      {std::nullopt, {"Overview"}},
      {Page::client("Acme"), {"Clients"}},
      {Page::project("Site"), {"Site"}},
      {Page::review(), {"Review"}},
      {Page::project("Gone"), {}},
  };
  for (const Case& c : cases) {
    dashboard.showPage(c.page);
    EXPECT_EQ(selectedRows(sidebar), c.selected) << (c.page ? c.page->title() : "none");
  }
  // A row shows its page even when it is shown already; busy leaves rows active.
  model.setBusy("Saving\u2026");
  EXPECT_FALSE(sidebar.addButton()->isEnabled());
  QTest::mouseClick(row(sidebar, Page::clients()), Qt::LeftButton);
  EXPECT_EQ(dashboard.page(), Page::clients());
  QTest::mouseClick(row(sidebar, Page::project("App")), Qt::LeftButton);
  EXPECT_EQ(dashboard.page(), Page::project("App"));
  model.setBusy(std::nullopt);
  EXPECT_TRUE(sidebar.addButton()->isEnabled());
}

TEST_F(ShellTest, GroupsCollapseByIdInTheSettings) {
  const auto stored = [] {
    std::set<QString> ids;
    for (const QJsonValue& value : QJsonDocument::fromJson(QSettings().value("collapsedSidebarGroups").toByteArray()).array()) {
      ids.insert(value.toString());
    }
    return ids;
  };
  QSettings().setValue("collapsedSidebarGroups", QByteArray("[1, \"client:Internal\"]"));
  auto snapshot = current();
  snapshot->clients = {"Internal"};
  snapshot->projects = {project("Ops", std::nullopt, "internal"), project("Tools", "Internal")};
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  const auto sections = dashboard.sidebar()->sections();
  ASSERT_EQ(sections.size(), 2u);
  // Undecodable: everything expanded.
  EXPECT_TRUE(sections[0]->body()->isVisibleTo(sections[0]));
  EXPECT_TRUE(sections[1]->body()->isVisibleTo(sections[1]));

  QTest::mouseClick(sections[0]->header(), Qt::LeftButton);
  EXPECT_EQ(stored(), std::set<QString>{"client:Internal"});
  EXPECT_FALSE(sections[0]->body()->isVisibleTo(sections[0]));
  EXPECT_TRUE(sections[1]->body()->isVisibleTo(sections[1]));
  QTest::mouseClick(sections[1]->header(), Qt::LeftButton);
  EXPECT_EQ(stored(), (std::set<QString>{"client:Internal", "kind:Internal"}));
  QTest::mouseClick(sections[0]->header(), Qt::LeftButton);
  EXPECT_EQ(stored(), std::set<QString>{"kind:Internal"});
  QTest::mouseClick(sections[1]->header(), Qt::LeftButton);
  EXPECT_EQ(QSettings().value("collapsedSidebarGroups").toByteArray(), QByteArray("[]"));

  // A stored set is read when the sections are made.
  QSettings().setValue("collapsedSidebarGroups", QByteArray("[\"kind:Internal\"]"));
  Dashboard other(recorder, model, views());
  EXPECT_TRUE(other.sidebar()->sections()[0]->body()->isVisibleTo(other.sidebar()->sections()[0]));
  EXPECT_FALSE(other.sidebar()->sections()[1]->body()->isVisibleTo(other.sidebar()->sections()[1]));
}

TEST_F(ShellTest, TheSidebarMenusOpenPagesAndEditors) {
  auto snapshot = current();
  snapshot->clients = {"Acme", "Empty"};
  snapshot->projects = {project("Site", "Acme")};
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  Sidebar& sidebar = *dashboard.sidebar();
  const auto sections = sidebar.sections();
  ASSERT_EQ(sections.size(), 2u);

  auto clientMenu = sidebar.contextMenu(sections[0]->header());
  ASSERT_TRUE(clientMenu);
  EXPECT_EQ(menuTexts(*clientMenu),
            (QStringList{"Show Acme", QString::fromUtf8("New project for Acme\u2026"), QString::fromUtf8("Edit client\u2026")}));
  action(*clientMenu, "Show Acme")->trigger();
  EXPECT_EQ(dashboard.page(), Page::client("Acme"));
  action(*clientMenu, QString::fromUtf8("New project for Acme\u2026"))->trigger();
  EXPECT_EQ(made.back(), "project editor for Acme");
  ASSERT_TRUE(dashboard.sheet());
  EXPECT_EQ(std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload).client, "Acme");

  // A client without projects shows one line, with the client's menu.
  auto* none = sections[1]->body()->findChild<QLabel*>("no-projects");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), "No projects");
  auto noneMenu = sidebar.contextMenu(none);
  ASSERT_TRUE(noneMenu);
  EXPECT_EQ(menuTexts(*noneMenu).front(), "Show Empty");

  auto projectMenu = sidebar.contextMenu(row(sidebar, Page::project("Site")));
  ASSERT_TRUE(projectMenu);
  EXPECT_EQ(menuTexts(*projectMenu), (QStringList{QString::fromUtf8("Edit project\u2026"), QString::fromUtf8("Billing rates\u2026")}));
  // The page rows have no menu.
  EXPECT_FALSE(sidebar.contextMenu(row(sidebar, Page::overview())));

  EXPECT_EQ(menuTexts(*sidebar.addMenu()), (QStringList{QString::fromUtf8("New project\u2026"), QString::fromUtf8("New client\u2026")}));
  EXPECT_EQ(sidebar.addButton()->toolTip(), "Add a project or client");
  EXPECT_EQ(sidebar.settingsButton()->toolTip(), "Settings (Ctrl+,)");
  EXPECT_EQ(sidebar.settingsButton()->accessibleName(), "Settings");
}

TEST_F(ShellTest, SheetsAreKeyedByKindAndClearedWhenClosedOrWithoutAnEditor) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  AppRoute::shared().setRequest(Request::of(Request::Kind::newProject));
  ASSERT_TRUE(dashboard.sheet());
  EXPECT_EQ(dashboard.sheet()->id(), "project");
  EXPECT_EQ(dashboard.sheetPresenter()->shown(), "project");
  QDialog* first = dashboard.sheetPresenter()->dialog();

  AppRoute::shared().setRequest(Request::of(Request::Kind::newClient));
  EXPECT_EQ(dashboard.sheet()->id(), "client");
  EXPECT_NE(dashboard.sheetPresenter()->dialog(), first);
  EXPECT_EQ(made.back(), "client editor");

  // The user closes it.
  dashboard.sheetPresenter()->dialog()->reject();
  EXPECT_FALSE(dashboard.sheet());
  EXPECT_FALSE(dashboard.sheetPresenter()->shown());

  // No editor for billing: nothing stays open.
  dashboard.setSheet(Sheet{Sheet::Billing{BillingEditor::Scope::client, "Acme"}});
  EXPECT_FALSE(dashboard.sheet());
  EXPECT_FALSE(dashboard.sheetPresenter()->shown());
}

TEST_F(ShellTest, RequestsShowPagesAndExportOnlyWhenIdleWithASnapshot) {
  Dashboard dashboard(recorder, model, views());
  AppRoute::shared().setRequest(Request::of(Request::Kind::exportCSV));
  QCoreApplication::processEvents();
  EXPECT_TRUE(made.empty());

  model.display(current());
  model.setBusy("Saving\u2026");
  AppRoute::shared().setRequest(Request::of(Request::Kind::exportCSV));
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(made.begin(), made.end(), "export"), 0);
  model.setBusy(std::nullopt);
  AppRoute::shared().setRequest(Request::of(Request::Kind::exportCSV));
  // Posted, not run at once.
  EXPECT_EQ(std::count(made.begin(), made.end(), "export"), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(std::count(made.begin(), made.end(), "export"), 1);
  EXPECT_EQ(AppRoute::shared().request(), std::nullopt);

  AppRoute::shared().setDiarySetup(false);
  AppRoute::shared().setRequest(Request::of(Request::Kind::diarySetup));
  EXPECT_EQ(dashboard.page(), Page::diary());
  EXPECT_TRUE(AppRoute::shared().diarySetup());
  AppRoute::shared().setDiarySetup(false);
}

TEST_F(ShellTest, TheWelcomeCheckRunsWhenASnapshotAppears) {
  Dashboard dashboard(recorder, model, views());
  EXPECT_FALSE(dashboard.showWelcome());
  // An empty ledger opens the welcome screen.
  model.display(current());
  EXPECT_TRUE(dashboard.showWelcome());
  EXPECT_EQ(dashboard.welcomePresenter()->shown(), "welcome");
  EXPECT_FALSE(dashboard.hasSeenWelcome());
  // Its project leads to the project's page; closing it in any way marks it seen.
  onProjectCreated("Site");
  EXPECT_EQ(dashboard.page(), Page::project("Site"));
  dashboard.welcomePresenter()->dialog()->reject();
  EXPECT_FALSE(dashboard.showWelcome());
  EXPECT_TRUE(dashboard.hasSeenWelcome());
  // The request opens it again, seen or not.
  AppRoute::shared().setRequest(Request::of(Request::Kind::welcome));
  EXPECT_TRUE(dashboard.showWelcome());
  dashboard.setShowWelcome(false);
  EXPECT_FALSE(dashboard.welcomePresenter()->shown());
}

TEST_F(ShellTest, ALedgerWithProjectsOrNoWelcomeViewShowsNoWelcome) {
  auto snapshot = current();
  snapshot->projects = {project("Site", std::nullopt)};
  {
    Dashboard dashboard(recorder, model, views());
    model.display(snapshot);
    EXPECT_FALSE(dashboard.showWelcome());
    EXPECT_TRUE(dashboard.hasSeenWelcome());
  }
  QSettings().clear();
  Dashboard dashboard(recorder, model);
  model.display(current());
  EXPECT_FALSE(dashboard.showWelcome());
  EXPECT_FALSE(dashboard.hasSeenWelcome());
}

TEST_F(ShellTest, TheErrorAlertClearsTheErrorHoweverDismissed) {
  Dashboard dashboard(recorder, model, views());
  EXPECT_EQ(dashboard.alert(), nullptr);
  model.setError("The ledger is locked.");
  ASSERT_NE(dashboard.alert(), nullptr);
  EXPECT_EQ(dashboard.alert()->windowTitle(), "Quillfen");
  EXPECT_EQ(dashboard.alert()->text(), "The ledger is locked.");
  ASSERT_NE(dashboard.alert()->button(QMessageBox::Ok), nullptr);
  EXPECT_EQ(dashboard.alert()->button(QMessageBox::Ok)->text(), "OK");
  dashboard.alert()->button(QMessageBox::Ok)->click();
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_EQ(dashboard.alert(), nullptr);

  model.setError("Again");
  dashboard.alert()->reject();
  EXPECT_EQ(model.error(), std::nullopt);
  // Cleared elsewhere: the alert goes.
  model.setError("Third");
  model.setError(std::nullopt);
  EXPECT_EQ(dashboard.alert(), nullptr);
}

TEST_F(ShellTest, ANoticeStaysFourSecondsAfterItsLastChange) {
  using namespace std::chrono;
  Dashboard dashboard(recorder, model, views());
  const auto start = steady_clock::now();
  const auto until = [&](milliseconds at) {
    test::processEventsUntil([&] { return steady_clock::now() - start >= at; }, 10000);
  };
  model.setNotice("Saved");
  until(3s);
  model.setNotice("Saved again");
  // The first notice's four seconds are over; the new one stays.
  until(4500ms);
  EXPECT_EQ(model.notice(), "Saved again");
  until(6500ms);
  EXPECT_EQ(model.notice(), "Saved again");
  EXPECT_TRUE(test::processEventsUntil([&] { return !model.notice(); }, 2000));
  EXPECT_LT(steady_clock::now() - start, 8000ms);

  // Cleared by other code, the notice is not touched again.
  model.setNotice("Gone");
  model.setNotice(std::nullopt);
  int changes = 0;
  QObject::connect(&model, &LedgerModel::noticeChanged, [&] { ++changes; });
  until(11500ms);
  EXPECT_EQ(changes, 0);
}

TEST_F(ShellTest, AReopenedWindowStartsAfresh) {
  model.display(current());
  MainWindow window(recorder, model, views());
  window.show();
  Dashboard* first = &window.dashboard();
  EXPECT_TRUE(qobject_cast<QSplitter*>(first->splitter()));
  EXPECT_EQ(first->sidebar()->width(), 220);
  first->showPage(Page::clients());
  first->setFilter("x");
  QSettings().setValue("showInspector", false);
  window.close();
  EXPECT_FALSE(window.hasDashboard());
  QPointer<Dashboard> ended = first;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ended.isNull());

  window.show();
  ASSERT_TRUE(window.hasDashboard());
  Dashboard& again = window.dashboard();
  EXPECT_EQ(again.page(), Page::overview());
  EXPECT_TRUE(again.backStack().empty());
  EXPECT_TRUE(again.filter().isEmpty());
  EXPECT_FALSE(again.sheet());
  EXPECT_FALSE(again.showsTodayPanel());
  EXPECT_EQ(window.windowTitle(), "Quillfen");
  window.close();
  model.setError(std::nullopt);
}

}  // namespace
}  // namespace pendrel
