// The settings window: the remembered page, a fresh page per change, loading, the busy pill, the alert, the
// agent set-up route and the editor sheets the pages ask for.
#include "app/ui/settings/settings_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTest>

#include "app/model/app_route.h"
#include "app/ui/diary/agent_mcp_setup.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_mode_picker.h"
#include "app/ui/settings/busy_pill.h"
#include "app/ui/settings/pendrel_settings.h"
#include "app/ui/settings/pricing_exchange_rate.h"
#include "app/ui/settings/pricing_page.h"
#include "app/ui/settings/pricing_rows.h"
#include "app/ui/settings/pricing_token_prices.h"
#include "tests/app/ui/settings/widgets/settings_fixture.h"

namespace pendrel {
namespace {

using SettingsWindowTest = test::SettingsFixture;

TEST_F(SettingsWindowTest, OpensOnGeneralFirstAndOnThePageChosenLast) {
  showSnapshot();
  {
    auto window = makeWindow();
    window->open();
    EXPECT_EQ(window->size(), QSize(680, 640));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->tab(), SettingsSection::general);
    ASSERT_NE(window->page(), nullptr);
    EXPECT_EQ(window->page()->section(), SettingsSection::general);
    EXPECT_EQ(window->header()->titleLabel()->fullText(), "Settings");
    EXPECT_EQ(window->header()->subtitleLabel()->fullText(),
              "How Quillfen tracks your time, and the permissions it needs.");
    ASSERT_EQ(window->picker()->cards().size(), 4);
    window->picker()->cards()[3]->click();
    EXPECT_EQ(QSettings().value("settingsTab").toString(), "Privacy");
    EXPECT_EQ(window->page()->section(), SettingsSection::privacy);
    EXPECT_EQ(window->header()->subtitleLabel()->fullText(), "Where your ledger lives and what leaves this computer.");
  }
  auto again = makeWindow();
  again->open();
  EXPECT_EQ(again->tab(), SettingsSection::privacy);
  EXPECT_EQ(again->page()->section(), SettingsSection::privacy);
  EXPECT_TRUE(again->picker()->cards()[3]->current());
}

TEST_F(SettingsWindowTest, AStoredValueThatNamesNoPageShowsGeneral) {
  showSnapshot();
  for (const QString stored : {"privacy", "Settings", ""}) {
    SCOPED_TRACE(stored.toStdString());
    QSettings().setValue("settingsTab", stored);
    auto window = makeWindow();
    window->open();
    EXPECT_EQ(window->tab(), SettingsSection::general);
    EXPECT_EQ(window->page()->section(), SettingsSection::general);
    EXPECT_TRUE(window->picker()->cards()[0]->current());
  }
}

TEST_F(SettingsWindowTest, AWriteToTheStoreSwitchesAnOpenWindowToAFreshPage) {
  showSnapshot();
  auto window = makeWindow();
  window->open();
  const QPointer<PendrelSettings> general = window->page();
  SettingsTab::shared().set("Pricing");
  EXPECT_EQ(window->tab(), SettingsSection::ai);
  EXPECT_TRUE(general.isNull());
  EXPECT_EQ(window->page()->section(), SettingsSection::ai);
  EXPECT_TRUE(window->picker()->cards()[2]->current());
  EXPECT_EQ(window->scrollArea()->widget(), window->page());
  // Each change makes the page anew, also back to one shown before.
  const QPointer<PendrelSettings> pricing = window->page();
  SettingsTab::shared().set("General");
  EXPECT_TRUE(pricing.isNull());
  EXPECT_EQ(window->page()->section(), SettingsSection::general);
}

TEST_F(SettingsWindowTest, ThePricingPagesTypedRateAndModelSearchOutliveAChangeOfPageButNotTheWindow) {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->currency = "EUR";
  snapshot->models = {{"claude", "claude-opus-4", std::nullopt, std::nullopt}, {"codex", "gpt-5", std::nullopt, std::nullopt}};
  model.display(snapshot);
  SettingsTab::shared().set("Pricing");
  auto window = makeWindow();
  window->open();
  const auto pricing = [&] { return window->page()->findChild<PricingPage*>(); };
  ASSERT_NE(pricing(), nullptr);
  QTest::keyClicks(pricing()->exchangeRate()->field(), "0.9");
  QTest::keyClicks(pricing()->tokenPrices()->searchField(), "opus");
  ASSERT_EQ(pricing()->tokenPrices()->list()->rows()->rowCount(), 1);

  for (const char* page : {"General", "Integrations", "Privacy"}) {
    SCOPED_TRACE(page);
    SettingsTab::shared().set(page);
    SettingsTab::shared().set("Pricing");
    ASSERT_NE(pricing(), nullptr);
    EXPECT_EQ(pricing()->exchangeRate()->field()->text(), "0.9");
    EXPECT_TRUE(pricing()->exchangeRate()->saveButton()->isEnabled());
    EXPECT_EQ(pricing()->tokenPrices()->searchField()->text(), "opus");
    EXPECT_EQ(pricing()->tokenPrices()->list()->rows()->rowCount(), 1);
  }
  // Cleared by hand, the search stays cleared.
  pricing()->tokenPrices()->searchField()->clear();
  SettingsTab::shared().set("General");
  SettingsTab::shared().set("Pricing");
  EXPECT_EQ(pricing()->tokenPrices()->searchField()->text(), "");
  EXPECT_EQ(pricing()->tokenPrices()->list()->rows()->rowCount(), 2);

  // A closed window opens afresh.
  QTest::keyClicks(pricing()->tokenPrices()->searchField(), "gpt");
  window->close();
  window->open();
  ASSERT_NE(pricing(), nullptr);
  EXPECT_EQ(pricing()->exchangeRate()->field()->text(), "");
  EXPECT_EQ(pricing()->tokenPrices()->searchField()->text(), "");
}

TEST_F(SettingsWindowTest, AClosedWindowHoldsNoPageAndOpeningMakesOne) {
  auto window = makeWindow();
  showSnapshot();
  EXPECT_EQ(window->page(), nullptr);
  window->open();
  const QPointer<PendrelSettings> shown = window->page();
  ASSERT_FALSE(shown.isNull());
  window->close();
  EXPECT_TRUE(shown.isNull());
  showSnapshot("/elsewhere.sqlite3");
  SettingsTab::shared().set("Privacy");
  EXPECT_EQ(window->page(), nullptr);
  window->open();
  ASSERT_NE(window->page(), nullptr);
  EXPECT_EQ(window->page()->section(), SettingsSection::privacy);
}

TEST_F(SettingsWindowTest, ReadsLoadingUntilTheFirstSnapshotAndThenShowsThePage) {
  auto window = makeWindow();
  window->open();
  EXPECT_TRUE(window->loading()->isVisible());
  EXPECT_FALSE(window->scrollArea()->isVisible());
  EXPECT_EQ(window->page(), nullptr);
  // The picker works meanwhile.
  window->picker()->cards()[1]->click();
  EXPECT_EQ(window->tab(), SettingsSection::integrations);
  EXPECT_TRUE(window->loading()->isVisible());
  showSnapshot();
  EXPECT_FALSE(window->loading()->isVisible());
  EXPECT_TRUE(window->scrollArea()->isVisible());
  ASSERT_NE(window->page(), nullptr);
  EXPECT_EQ(window->page()->section(), SettingsSection::integrations);
  // A later snapshot keeps the page: its parts follow the model themselves.
  const QPointer<PendrelSettings> page = window->page();
  showSnapshot("/elsewhere.sqlite3");
  EXPECT_EQ(window->page(), page.data());
}

TEST_F(SettingsWindowTest, ThePillShowsTheBusyTextOverTheBottomOfThePage) {
  auto window = makeWindow();
  window->open();
  model.setBusy("Loading usage…");
  // Not over "Loading…".
  EXPECT_FALSE(window->busyPill()->isVisible());
  showSnapshot();
  ASSERT_TRUE(window->busyPill()->isVisible());
  EXPECT_EQ(window->busyPill()->text(), "Loading usage…");
  const QRect pill = window->busyPill()->geometry();
  const QWidget* area = window->busyPill()->parentWidget();
  EXPECT_EQ(pill.bottom() + 1, area->height() - 12);
  EXPECT_LE(std::abs(pill.center().x() - area->width() / 2), 1);
  model.setBusy("Saving billing rates…");
  EXPECT_EQ(window->busyPill()->text(), "Saving billing rates…");
  model.setBusy(std::nullopt);
  EXPECT_FALSE(window->busyPill()->isVisible());
}

TEST_F(SettingsWindowTest, TheAlertShowsTheErrorAsWrittenFollowsItAndClearsItHoweverItCloses) {
  showSnapshot();
  auto window = makeWindow();
  // A hidden window shows no alert.
  model.setError("hidden");
  EXPECT_EQ(window->alert(), nullptr);
  window->open();
  ASSERT_NE(window->alert(), nullptr);
  EXPECT_EQ(window->alert()->text(), "hidden");
  window->alert()->button(QMessageBox::Ok)->click();
  EXPECT_FALSE(model.error());

  for (const bool pressOK : {true, false}) {
    SCOPED_TRACE(pressOK);
    model.setError("<b>Ledger is locked</b>");
    QMessageBox* alert = window->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), "Quillfen");
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->text(), "<b>Ledger is locked</b>");
    EXPECT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->button(QMessageBox::Ok)->text(), "OK");
    model.setError("A later failure");
    EXPECT_EQ(window->alert(), alert);
    EXPECT_EQ(alert->text(), "A later failure");
    if (pressOK) {
      alert->button(QMessageBox::Ok)->click();
    } else {
      alert->reject();
    }
    EXPECT_FALSE(model.error());
    EXPECT_EQ(window->alert(), nullptr);
  }
}

TEST_F(SettingsWindowTest, TheAgentSetUpAskedBeforeTheWindowExistedOpensWhenItShows) {
  showSnapshot("/data/ann.sqlite3");
  SettingsTab::shared().set("Privacy");
  AppRoute::shared().setShowAgentSetup(true);
  auto window = makeWindow();
  EXPECT_EQ(window->shownSheet(), nullptr);
  window->open();
  EXPECT_EQ(window->tab(), SettingsSection::integrations);
  EXPECT_EQ(window->page()->section(), SettingsSection::integrations);
  ASSERT_TRUE(window->sheet());
  EXPECT_EQ(window->sheet()->id(), "agent-setup");
  auto* sheet = qobject_cast<AgentMCPSetup*>(window->shownSheet());
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([] { return !AppRoute::shared().showAgentSetup(); }));
  // Closing the sheet leaves none chosen.
  sheet->reject();
  EXPECT_FALSE(window->sheet());
  EXPECT_EQ(window->shownSheet(), nullptr);
}

TEST_F(SettingsWindowTest, TheAgentSetUpAskedWhileTheWindowShowsTurnsToIntegrations) {
  showSnapshot();
  SettingsTab::shared().set("Privacy");
  auto window = makeWindow();
  window->open();
  EXPECT_EQ(window->tab(), SettingsSection::privacy);
  AppRoute::shared().setShowAgentSetup(true);
  EXPECT_EQ(window->tab(), SettingsSection::integrations);
  EXPECT_EQ(QSettings().value("settingsTab").toString(), "Integrations");
  ASSERT_NE(qobject_cast<AgentMCPSetup*>(window->shownSheet()), nullptr);
  // Reset on the next turn of the event loop, not at once.
  EXPECT_TRUE(AppRoute::shared().showAgentSetup());
  EXPECT_TRUE(QTest::qWaitFor([] { return !AppRoute::shared().showAgentSetup(); }));
  EXPECT_EQ(window->findChildren<AgentMCPSetup*>().size(), 1);
  window->shownSheet()->reject();
}

TEST_F(SettingsWindowTest, EachPageRequestChoosesItsSheetAndANewSheetReplacesTheShownOne) {
  showSnapshot();
  auto window = makeWindow();
  window->open();
  const SettingsRequests& asks = window->page()->requests();
  ProviderUsage::Line line;
  line.id = "key-1";
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { asks.editPlan(std::nullopt); }, "subscription"},
      {[&] { asks.editPrice(ModelPrice{.provider = "codex", .model = "gpt-5"}); }, "price"},
      {[&] { asks.editBilling(BillingEditor::Scope::project, "Site"); }, "billing"},
      {[&] { asks.manageOpenRouter(); }, "openrouter"},
      {[&] { asks.manageProvider(AIProvider::fal); }, "credential-fal"},
      {[&] { asks.assignProviderKey(AIProvider::openrouter, line); }, "key-openrouter-key-1"},
      {[&] { asks.manageToggl(); }, "toggl-key"},
      {[&] { asks.importToggl(); }, "toggl-import"},
      {[&] { asks.showAgentSetup(); }, "agent-setup"},
  };
  for (const auto& [ask, id] : cases) {
    SCOPED_TRACE(id);
    ask();
    ASSERT_TRUE(window->sheet());
    EXPECT_EQ(window->sheet()->id(), id);
  }
  const QPointer<QDialog> agent = window->shownSheet();
  ASSERT_FALSE(agent.isNull());
  // The same sheet again keeps the one shown; another closes it.
  asks.showAgentSetup();
  EXPECT_EQ(window->shownSheet(), agent.data());
  asks.manageToggl();
  EXPECT_FALSE(agent->isVisible());
  EXPECT_EQ(window->sheet()->id(), "toggl-key");
  window->setSheet(std::nullopt);
  EXPECT_FALSE(window->sheet());
}

}  // namespace
}  // namespace pendrel
