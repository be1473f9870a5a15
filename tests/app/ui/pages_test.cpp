// The Overview, Clients, Projects, client and project pages over hand-made snapshots, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/settings_tab.h"
#include "app/ui/kit/font_warmup.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/stat_tile.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/client_page.h"
#include "app/ui/main/dashboard.h"
#include "app/ui/main/list_pages.h"
#include "app/ui/main/overview_page.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/main/project_page.h"
#include "app/ui/main/project_sources.h"
#include "app/ui/main/totals_table.h"
#include "app/ui/main/usage_figures.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/ui/page_views.h"
#include "tests/app/process_events_until.h"
#include "tests/app/project_fixture.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using test::project;

struct ScriptedModel : LedgerModel {
  using LedgerModel::display;
  using LedgerModel::setBusy;
};

Activity activity(std::optional<std::string> project) {
  Activity out;
  out.provider = "codex";
  out.folder = "/work/site";
  out.project = std::move(project);
  return out;
}

Summary summary(std::string hours, std::optional<std::string> usd, std::int64_t tokens) {
  Summary out;
  out.humanHours = std::move(hours);
  out.providerExpenses = "0";
  out.estimatedTokenValue = "0";
  out.apiEquivalentUsd = std::move(usd);
  if (tokens > 0) out.agents["codex"].tokens.input = tokens;
  return out;
}

BillingSummary::ClientBill bill(std::optional<std::string> client, std::string project,
                                std::vector<BillingSummary::Line> lines) {
  BillingSummary::ClientBill out;
  out.client = std::move(client);
  out.projects.push_back({std::move(project), "time", std::move(lines), "10"});
  out.total = "10";
  return out;
}

QStringList texts(const QWidget* root, const QString& name = {}) {
  QStringList out;
  for (const QLabel* label : root->findChildren<QLabel*>(name)) out << label->text();
  return out;
}

QStringList rowTitles(const QWidget* root) {
  QStringList out;
  for (const TotalsRow* row : root->findChildren<TotalsRow*>()) out << row->title();
  return out;
}

class PagesTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  FocusRecorder recorder;
  ScriptedModel model;
  std::vector<std::string> settingsOpened;

  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // A snapshot of the selected period, in UTC.
  std::shared_ptr<Snapshot> current() const {
    auto snapshot = std::make_shared<Snapshot>();
    const LedgerRange range = model.period().range("UTC");
    snapshot->start = range.start;
    snapshot->endExclusive = range.endExclusive;
    snapshot->timezone = "UTC";
    snapshot->currency = "EUR";
    snapshot->totals = summary("0", std::nullopt, 0);
    return snapshot;
  }

  DashboardViews views() {
    DashboardViews views = test::pageBodies();
    views.openSettings = [this] { settingsOpened.push_back(SettingsTab::shared().value().toStdString()); };
    views.billingEditor = [](LedgerModel&, const EditorInput::Billing&) -> QWidget* { return new QLabel("billing"); };
    views.projectEditor = [](LedgerModel&, const EditorInput::Project&) -> QWidget* { return new QLabel("project"); };
    return views;
  }
};

TEST_F(PagesTest, TheAgentsBlockListsCodexAndClaudeBeforeTheOthers) {
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  snapshot->totals.agents["opencode"].tokens.input = 400;
  snapshot->totals.tokensWithoutApiPrice = 1500;
  snapshot->totals.tokensWithoutPrice = 400;
  std::unique_ptr<QWidget> page(overviewPage(dashboard, *snapshot));

  std::vector<std::string> agents;
  for (const UsageRow* row : page->findChildren<UsageRow*>()) agents.push_back(row->agent());
  EXPECT_EQ(agents, (std::vector<std::string>{"codex", "claude", "opencode"}));
  const auto rows = page->findChildren<UsageRow*>();
  EXPECT_EQ(rows[0]->bar()->share(), 0);
  EXPECT_EQ(rows[0]->bar()->opacity(), 1.0);
  EXPECT_EQ(rows[1]->icon()->property("symbol"), "asterisk");
  EXPECT_EQ(rows[2]->icon()->property("symbol"), "terminal");
  EXPECT_EQ(rows[2]->bar()->opacity(), 0.75);
  EXPECT_DOUBLE_EQ(rows[2]->bar()->share(), 1.0);
  EXPECT_EQ(rows[0]->tokens()->text(), "0 tokens");
  EXPECT_EQ(rows[0]->apiValue()->text(), "\u2014");
  // No token has a manual price: no manual-rate line.
  EXPECT_EQ(page->findChild<QLabel*>("manual-rate-estimate"), nullptr);

  // The tiles: unpriced tokens in the API detail, no detail without a bill.
  const auto tiles = page->findChildren<StatTile*>();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_EQ(tiles[0]->detail(), nullptr);
  EXPECT_EQ(tiles[2]->value()->shownText(), "\u2014");
  EXPECT_EQ(tiles[2]->detail()->text(), "1.5K unpriced tokens \u00B7 USD");
  // Nothing to say, no sentence; no activity, the clock empty state; the week shows its strip.
  EXPECT_EQ(page->findChild<QWidget*>("summary-sentence"), nullptr);
  EXPECT_NE(page->findChild<QWidget*>("overview-week-strip"), nullptr);
  EXPECT_TRUE(texts(page.get()).contains("No agent activity in this period"));
  EXPECT_EQ(page->findChild<QWidget*>("billing-section"), nullptr);
  EXPECT_EQ(page->findChild<QWidget*>("openrouter-activity"), nullptr);

  model.setPeriod(Period(Period::Kind::month));
  std::unique_ptr<QWidget> month(overviewPage(dashboard, *snapshot));
  EXPECT_EQ(month->findChild<QWidget*>("overview-week-strip"), nullptr);
}

TEST_F(PagesTest, TheOverviewBillsEveryClientWithHeadingsAndTotals) {
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  snapshot->billing = BillingSummary{};
  snapshot->billing->currency = "EUR";
  BillingSummary::ClientBill capped = bill(std::nullopt, "Tools", {{"agent_usage"}});
  capped.capReduction = "5";
  snapshot->billing->clients = {bill("Acme", "Site", {{"you", "1.5", "80", {}, {}, {}, "120"}}), capped};
  snapshot->billing->needsExchangeRate = true;
  std::unique_ptr<QWidget> page(overviewPage(dashboard, *snapshot));

  EXPECT_EQ(texts(page.get(), "client-heading"), (QStringList{"Acme", "No client"}));
  EXPECT_EQ(page->findChildren<QWidget*>("total-row").size(), 2);
  EXPECT_EQ(page->findChild<QWidget*>("billing-rates"), nullptr);
  // A reduction without a cap: no parentheses.
  const QWidget* cap = page->findChild<QWidget*>("cap-row");
  ASSERT_NE(cap, nullptr);
  EXPECT_TRUE(texts(cap).contains("Monthly cap on agents"));
  EXPECT_TRUE(texts(cap).contains("\u2212\u20AC5.00"));
  EXPECT_EQ(page->findChildren<StatTile*>()[0]->detail()->text(), "1 h 30 min billable");

  auto* link = page->findChild<SheetButton*>("exchange-rate-link");
  ASSERT_NE(link, nullptr);
  link->click();
  EXPECT_EQ(settingsOpened, (std::vector<std::string>{"Pricing"}));
}

TEST_F(PagesTest, OpenRouterWithoutARangeAndUsageByModelKeptAcrossSnapshots) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  snapshot->openrouterAccount = OpenRouterAccount{};
  std::unique_ptr<QWidget> none(overviewPage(dashboard, *snapshot));
  EXPECT_NE(none->findChild<QLabel*>("openrouter-no-days"), nullptr);
  EXPECT_NE(none->findChild<QLabel*>("openrouter-synced"), nullptr);
  EXPECT_EQ(none->findChild<QWidget*>("usage-by-model"), nullptr);

  snapshot->openrouterAccount->start = "2025-03-01";
  snapshot->openrouterAccount->endExclusive = "2025-04-01";
  snapshot->openrouterAccount->models = {{"gpt-5", "1.5", 1200, 3000}};
  model.display(snapshot);
  auto* toggle = dashboard.content()->findChild<QToolButton*>("usage-by-model-toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(dashboard.content()->findChild<QWidget*>("usage-by-model-lines")->isVisibleTo(dashboard.content()));
  toggle->click();
  // A new snapshot of the period keeps it open; another page closes it.
  model.display(snapshot);
  EXPECT_TRUE(dashboard.content()->findChild<QWidget*>("usage-by-model-lines")->isVisibleTo(dashboard.content()));
  EXPECT_TRUE(texts(dashboard.content()).contains("1,200 requests \u00B7 3K tokens"));
  dashboard.showPage(Page::clients());
  dashboard.showPage(Page::overview());
  EXPECT_FALSE(dashboard.content()->findChild<QWidget*>("usage-by-model-lines")->isVisibleTo(dashboard.content()));
}

TEST_F(PagesTest, TheOverviewListsTheFirstTwelveActivitiesCompactWithTheReviewButton) {
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  for (int i = 0; i < 13; ++i) snapshot->activity.push_back(activity(i < 3 ? std::nullopt : std::optional<std::string>("Site")));
  snapshot->activity[0].folder = "/work/first";
  std::unique_ptr<QWidget> page(overviewPage(dashboard, *snapshot));
  auto* list = page->findChild<ActivityList*>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->compact());
  EXPECT_EQ(list->activities().rowCount(), 12);
  EXPECT_EQ(list->activities().activity(0).folder, "/work/first");
  EXPECT_FALSE(texts(page.get()).contains("No agent activity in this period"));

  auto* review = page->findChild<QAbstractButton*>("review-unassigned");
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->text(), "Review 3 unassigned");
  review->click();
  EXPECT_EQ(dashboard.page(), Page::review());
}

TEST_F(PagesTest, ClientsWithoutProjects) {
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  snapshot->clients = {"beta", "Alpha", "gamma"};
  snapshot->selfClient = "gamma";
  std::unique_ptr<QWidget> clients(clientsPage(dashboard, *snapshot));
  EXPECT_EQ(rowTitles(clients.get()), (QStringList{"Alpha", "beta", "gamma"}));
  for (const TotalsRow* row : clients->findChildren<TotalsRow*>()) {
    EXPECT_EQ(row->cells(), (QStringList{"\u2014", "\u2014", "\u2014"}));
  }
  EXPECT_EQ(clients->findChildren<TotalsRow*>()[2]->subtitle(), "Your own work \u00B7 No projects yet");
  // The row is a button, yet its labels draw in their own theme colours.
  for (const QLabel* label : clients->findChildren<TotalsRow*>()[0]->findChildren<QLabel*>()) {
    EXPECT_EQ(label->foregroundRole(), QPalette::WindowText);
  }
  EXPECT_EQ(clients->findChild<SheetButton*>("no-client-link"), nullptr);

  std::unique_ptr<QWidget> projects(projectsPage(dashboard, *snapshot));
  EXPECT_TRUE(texts(projects.get()).contains("No projects yet"));
  EXPECT_EQ(projects->findChildren<QWidget*>("project-group").size(), 0);
}

TEST_F(PagesTest, AClientNamedOnlyByAProjectAndTheNoClientFilter) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  snapshot->clients = {"Acme"};
  snapshot->projects = {project("Site", "Zeta"), project("Notes", std::nullopt, "personal")};
  snapshot->projectTotals["Site"] = summary("1.5", "0.50", 1500);
  model.display(snapshot);
  dashboard.showPage(Page::clients());
  QWidget* clients = dashboard.content();
  EXPECT_EQ(rowTitles(clients), (QStringList{"Acme", "Zeta"}));
  EXPECT_EQ(clients->findChildren<TotalsRow*>()[1]->cells(), (QStringList{"1 h 30 min", "1.5K", "$0.50"}));
  auto* link = clients->findChild<SheetButton*>("no-client-link");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->text(), "1 internal or personal project has no client");
  link->click();

  EXPECT_EQ(dashboard.page(), Page::projects());
  QWidget* projects = dashboard.content();
  EXPECT_EQ(projects->findChild<QAbstractButton*>("client-filter")->text(), "No client");
  EXPECT_EQ(rowTitles(projects), (QStringList{"Notes"}));
  QStringList options;
  for (QAction* action : projects->findChild<QMenu*>("client-filter-menu")->actions()) {
    if (!action->isSeparator()) options << action->text();
  }
  EXPECT_EQ(options, (QStringList{"All clients", "Acme", "Zeta", "No client"}));

  // The empty client group invites a project with the client preset.
  dashboard.setProjectFilter("Acme");
  auto* add = dashboard.content()->findChild<SheetButton*>("add-project-for");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), "Add a project for Acme\u2026");
  add->click();
  ASSERT_TRUE(dashboard.sheet());
  EXPECT_EQ(std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload).client, "Acme");
  // A filter is kept across snapshots.
  model.display(snapshot);
  EXPECT_EQ(dashboard.projectFilter(), "Acme");
}

TEST_F(PagesTest, TheSelfClientsPageHasNoBillAndAnotherShowsItsOwn) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  snapshot->selfClient = "Me";
  snapshot->projects = {project("Home", "Me"), project("Site", "Acme"), project("App", "Acme")};
  snapshot->projectTotals["Site"] = summary("1", "0.50", 100);
  snapshot->projectTotals["App"] = summary("0.5", "0.25", 50);
  snapshot->billing = BillingSummary{};
  snapshot->billing->currency = "EUR";
  snapshot->billing->needsExchangeRate = true;
  snapshot->billing->clients = {bill("Me", "Home", {{"you", "1"}})};

  std::unique_ptr<QWidget> self(clientPage(dashboard, "Me", *snapshot));
  EXPECT_EQ(self->findChild<QWidget*>("billing-section"), nullptr);

  std::unique_ptr<QWidget> acme(clientPage(dashboard, "Acme", *snapshot));
  EXPECT_EQ(texts(acme->findChild<QWidget*>("figure-band"), "figure-value"),
            (QStringList{"1 h 30 min", "150", "$0.75"}));
  const QWidget* billing = acme->findChild<QWidget*>("billing-section");
  ASSERT_NE(billing, nullptr);
  EXPECT_TRUE(texts(billing).contains("No billable time or agent work in this period."));
  EXPECT_NE(billing->findChild<SheetButton*>("exchange-rate-link"), nullptr);
  EXPECT_EQ(rowTitles(acme.get()), (QStringList{"Site", "App"}));

  // While busy both new-project buttons and the rates button are disabled.
  model.setBusy("Saving\u2026");
  std::unique_ptr<QWidget> busy(clientPage(dashboard, "Acme", *snapshot));
  for (const SheetButton* button : busy->findChildren<SheetButton*>("new-project")) EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(busy->findChild<SheetButton*>("billing-rates")->isEnabled());
  model.setBusy(std::nullopt);
  // A page built before follows the busy state live.
  const auto enabled = [](const QWidget& page) {
    QList<bool> states;
    for (const SheetButton* button : page.findChildren<SheetButton*>()) {
      if (button->objectName() == "new-project" || button->objectName() == "billing-rates") {
        states.append(button->isEnabled());
      }
    }
    return states;
  };
  ASSERT_EQ(enabled(*acme).size(), 2);
  EXPECT_EQ(enabled(*acme), (QList<bool>{true, true}));
  model.setBusy("Saving\u2026");
  EXPECT_EQ(enabled(*acme), (QList<bool>{false, false}));
  model.setBusy(std::nullopt);
  EXPECT_EQ(enabled(*acme), (QList<bool>{true, true}));

  std::unique_ptr<QWidget> unknown(clientPage(dashboard, "Gone", *snapshot));
  EXPECT_TRUE(texts(unknown.get()).contains("Create the first project for Gone."));
  auto* create = unknown->findChild<SheetButton*>("new-project");
  ASSERT_NE(create, nullptr);
  create->click();
  EXPECT_EQ(std::get<Sheet::ProjectEditor>(dashboard.sheet()->payload).client, "Gone");
}

TEST_F(PagesTest, AProjectListsOnlyItsOwnActivityAndBillsOnItsSettingsTab) {
  model.display(current());
  Dashboard dashboard(recorder, model, views());
  auto snapshot = current();
  Project tools = project("Tools", std::nullopt);
  tools.folders = {"/w/tools"};
  snapshot->projects = {tools, project("Site", "Acme")};
  snapshot->activity = {activity("tools")};
  snapshot->projectTotals["Tools"] = summary("2", std::nullopt, 10);
  snapshot->billing = BillingSummary{};
  snapshot->billing->currency = "EUR";
  BillingSummary::ClientBill loose = bill(std::nullopt, "Tools", {{"you", "2", {}, {}, {}, {}, {}}});
  loose.capReduction = "3";
  snapshot->billing->clients = {bill("Acme", "Tools", {{"agent_time"}}), loose};
  model.display(snapshot);
  dashboard.showPage(Page::project("Tools"));

  QWidget* page = dashboard.content();
  EXPECT_NE(page->findChild<QWidget*>("usage-summary"), nullptr);
  // An activity of "tools" is not the project "Tools".
  EXPECT_TRUE(texts(page).contains("Assign work from Review to see it here."));
  EXPECT_EQ(page->findChild<ActivityList*>(), nullptr);
  snapshot->activity.push_back(activity("Tools"));
  model.display(snapshot);
  auto* list = dashboard.content()->findChild<ActivityList*>();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->compact());
  EXPECT_EQ(list->activities().rowCount(), 1);
  page = dashboard.content();

  page->findChild<SheetSegments*>("project-tabs")->segments()[1]->click();
  EXPECT_EQ(dashboard.projectTab(), ProjectTab::settings);
  page = dashboard.content();
  const QWidget* billing = page->findChild<QWidget*>("billing-section");
  ASSERT_NE(billing, nullptr);
  EXPECT_EQ(texts(billing, "line-title"), (QStringList{"Tools \u00B7 Your time"}));
  EXPECT_EQ(texts(billing, "line-detail"), (QStringList{"2 h \u00D7 no rate set"}));
  EXPECT_EQ(billing->findChild<QWidget*>("cap-row"), nullptr);
  EXPECT_EQ(billing->findChild<QWidget*>("total-row"), nullptr);
  EXPECT_EQ(billing->findChild<QWidget*>("client-heading"), nullptr);
  billing->findChild<SheetButton*>("billing-rates")->click();
  EXPECT_EQ(std::get<Sheet::Billing>(dashboard.sheet()->payload).name, "Tools");

  // A new snapshot keeps the tab; a project of another kind has no bill.
  model.display(snapshot);
  EXPECT_EQ(dashboard.projectTab(), ProjectTab::settings);
  snapshot->projects[0].kind = "internal";
  model.display(snapshot);
  EXPECT_EQ(dashboard.content()->findChild<QWidget*>("billing-section"), nullptr);
  EXPECT_NE(dashboard.content()->findChild<QWidget*>("project-sources"), nullptr);
}

TEST_F(PagesTest, ANewSnapshotKeepsTheScrollPosition) {
  auto snapshot = current();
  for (int i = 0; i < 60; ++i) snapshot->clients.push_back("Client " + std::to_string(i));
  model.display(snapshot);
  Dashboard dashboard(recorder, model, views());
  dashboard.resize(1000, 600);
  dashboard.show();
  dashboard.showPage(Page::clients());
  QCoreApplication::processEvents();
  auto* area = qobject_cast<QScrollArea*>(dashboard.content());
  ASSERT_NE(area, nullptr);
  ASSERT_GT(area->verticalScrollBar()->maximum(), 400);
  area->verticalScrollBar()->setValue(400);

  model.display(snapshot);
  // The new page takes the position as soon as it is laid out.
  const auto scrolled = [&] { return qobject_cast<QScrollArea*>(dashboard.content())->verticalScrollBar()->value(); };
  EXPECT_TRUE(test::processEventsUntil([&] { return scrolled() == 400; }));

  dashboard.showPage(Page::projects());
  dashboard.showPage(Page::clients());
  test::processEventsUntil([] { return false; }, 100);
  EXPECT_EQ(scrolled(), 0);
}

// Every font the Overview's widgets are set in is loaded before the first page is built, or is the application's own.
TEST_F(PagesTest, TheOverviewIsSetInTheApplicationFontOrAWarmedOne) {
  auto snapshot = current();
  snapshot->totals = summary("12.5", "41.5", 120000);
  snapshot->totals.agents["claude"].tokens.input = 5000;
  snapshot->openrouterAccount = OpenRouterAccount{};
  snapshot->openrouterAccount->start = snapshot->start;
  snapshot->openrouterAccount->endExclusive = snapshot->endExclusive;
  snapshot->openrouterAccount->models = {{"gpt-5", "1.5", 1200, 3000}};
  snapshot->billing = BillingSummary{};
  snapshot->billing->currency = "EUR";
  snapshot->billing->clients = {bill("Acme", "Site", {{"you", "1.5", "80", {}, {}, {}, "120"}})};
  snapshot->activity = {activity("Site"), activity(std::nullopt)};
  Dashboard dashboard(recorder, model, views());
  model.display(snapshot);
  ASSERT_NE(dashboard.content(), nullptr);
  ASSERT_NE(dashboard.content()->findChild<QWidget*>("summary-sentence"), nullptr);

  const std::vector<QFont> warmed = pageFonts();
  for (const QWidget* widget : dashboard.content()->findChildren<QWidget*>()) {
    const QFont font = widget->font();
    const bool known = font == QApplication::font() || std::find(warmed.begin(), warmed.end(), font) != warmed.end();
    EXPECT_TRUE(known) << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " in "
                       << font.toString().toStdString();
  }
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

// A window whose model runs its commands through the scripted runner.
class FolderActionsTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::FakeLedgerRunner runner;
  FocusRecorder recorder;
  LedgerModel model{std::make_shared<LedgerSnapshots>(
                        "/nonexistent/ledger.sqlite3", std::nullopt,
                        [](const std::vector<std::string>&) -> std::optional<std::string> { return std::nullopt; },
                        [](LedgerSnapshots::Priority, std::function<void()> work) { work(); }),
                    runner.runner(), ProviderUsageStore::ofLedger()};
  Dashboard dashboard{recorder, model};
  FolderChooser kept = folderChooser();
  std::vector<QString> asked;

  ~FolderActionsTest() override { folderChooser() = kept; }

  void choose(std::optional<QStringList> folders) {
    folderChooser() = [this, folders](QWidget*, const QString& project) {
      asked.push_back(project);
      return folders;
    };
  }
};

TEST_F(FolderActionsTest, CancellingRunsNothingAndChosenFoldersAreMappedInOrder) {
  Project site = project("Site", "Acme");
  site.folderSources = std::vector<FolderSource>{{"/w/site", "acme/site"}};
  std::unique_ptr<QWidget> list(projectSources(dashboard, site));
  auto* add = list->findChild<SheetButton*>("add-folder");
  ASSERT_NE(add, nullptr);

  choose(std::nullopt);
  add->click();
  EXPECT_EQ(asked, (std::vector<QString>{"Site"}));
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_EQ(model.busy(), std::nullopt);

  choose(QStringList{"/w/b", "/w/a"});
  add->click();
  EXPECT_EQ(model.busy(), "Adding folders\u2026");
  ASSERT_TRUE(test::processEventsUntil([&] { return runner.ran({"github", "autolink"}); }));
  EXPECT_EQ(runner.vectors(), (std::vector<std::vector<std::string>>{{"project", "map", "--", "Site", "/w/b"},
                                                                      {"project", "map", "--", "Site", "/w/a"},
                                                                      {"github", "autolink", "--project=Site"}}));
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.busy(); }));
}

TEST_F(FolderActionsTest, AFolderRowOffersItsRepositoryAndRemovesItself) {
  Project site = project("Site", "Acme");
  site.folderSources = std::vector<FolderSource>{{"/w/site", "Acme/Site"}, {"/w/plain", std::nullopt}};
  std::unique_ptr<QWidget> list(projectSources(dashboard, site));
  auto* link = list->findChild<SheetButton*>("link-folder-repo");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->text(), "Link Acme/Site");
  const auto removes = list->findChildren<SymbolButton*>("remove-folder");
  ASSERT_EQ(removes.size(), 2);
  EXPECT_EQ(removes[1]->accessibleName(), "Remove folder /w/plain");
  EXPECT_EQ(removes[1]->toolTip(), "Stop sending this folder's work to Site");
  removes[1]->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return !runner.calls.empty(); }));
  EXPECT_EQ(runner.vectors()[0], (std::vector<std::string>{"project", "unmap", "--", "Site", "/w/plain"}));
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.busy(); }));

  // Linked to the folder's repository, whatever its case: a checkmark and no button.
  site.githubRepo = "acme/site";
  std::unique_ptr<QWidget> linked(projectSources(dashboard, site));
  EXPECT_EQ(linked->findChild<SheetButton*>("link-folder-repo"), nullptr);
  EXPECT_NE(linked->findChild<QWidget*>("folder-repo-linked"), nullptr);

  // While busy, every button of the list is disabled.
  model.perform("Saving\u2026", [](LedgerModel::Done) {});
  site.githubRepo.reset();
  std::unique_ptr<QWidget> busy(projectSources(dashboard, site));
  EXPECT_FALSE(busy->findChild<SheetButton*>("add-folder")->isEnabled());
  EXPECT_FALSE(busy->findChild<SheetButton*>("link-folder-repo")->isEnabled());
  for (const SymbolButton* remove : busy->findChildren<SymbolButton*>("remove-folder")) EXPECT_FALSE(remove->isEnabled());
}

}  // namespace
}  // namespace pendrel
