// The Pricing page over a scripted model: billing rate rows and their scopes, the exchange rate's field, Save and
// save, the subscriptions, the token price search and rows, and every button waiting while the model is busy.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "app/ui/kit/core/date_texts.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/settings/core/pricing_models.h"
#include "app/ui/settings/pendrel_settings.h"
#include "app/ui/settings/pricing_billing_rates.h"
#include "app/ui/settings/pricing_exchange_rate.h"
#include "app/ui/settings/pricing_page.h"
#include "app/ui/settings/pricing_rows.h"
#include "app/ui/settings/pricing_subscriptions.h"
#include "app/ui/settings/pricing_token_prices.h"
#include "tests/app/project_fixture.h"
#include "tests/app/ui/settings/widgets/pricing_fixture.h"

namespace pendrel {
namespace {

using Vector = std::vector<std::string>;

class PricingPageTest : public test::PricingFixture {
 protected:
  std::vector<std::pair<BillingEditor::Scope, std::string>> billings;
  std::vector<std::optional<Subscription>> plans;
  std::vector<ModelPrice> prices;
  SettingsViewState state;
  QWidget host;
  std::unique_ptr<PricingPage> page;

  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override {
    page.reset();
    QLocale::setDefault(QLocale::system());
  }

  PricingPage& made() {
    SettingsRequests requests;
    requests.editBilling = [this](BillingEditor::Scope scope, std::string name) { billings.emplace_back(scope, name); };
    requests.editPlan = [this](std::optional<Subscription> plan) { plans.push_back(std::move(plan)); };
    requests.editPrice = [this](ModelPrice price) { prices.push_back(std::move(price)); };
    page = std::make_unique<PricingPage>(model, requests, state, &host);
    host.resize(632, 900);
    page->resize(632, 900);
    host.show();
    return *page;
  }

  static std::shared_ptr<Snapshot> shown(std::string currency = "EUR") {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->currency = std::move(currency);
    snapshot->clients = {"Acme", "Beta", "Me"};
    snapshot->selfClient = "Me";
    snapshot->projects = {test::project("Api", "Acme"), test::project("Docs", "Acme", "internal"),
                          test::project("Loose", std::nullopt), test::project("Mine", "Me"),
                          test::project("Site", "Acme")};
    BillingTermsListing listing;
    listing.clients = {{"Acme", "120", "time", "60", std::nullopt, "900"}};
    listing.projects = {{"Site", "150", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    snapshot->billingTerms = listing;
    snapshot->subscriptions = {{{"ChatGPT Pro", "200", "OpenAI"}, {"Cursor", "20", std::nullopt}}, "220"};
    snapshot->models = {{"claude", "claude-opus-4", Tokens{15, 1, 18, 75}, "anthropic/claude-opus-4"},
                        {"claude", "sonnet", std::nullopt, std::nullopt},
                        {"codex", "gpt-5", std::nullopt, "openai/gpt-5"}};
    return snapshot;
  }

  // Clicks the button drawn in the row.
  static void pressRow(PricingRowList* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->buttonRect(row).center());
  }
  static Vector titles(PricingRowList* list) {
    Vector out;
    for (int row = 0; row < list->rows()->rowCount(); ++row) out.push_back(list->rows()->row(row).title.toStdString());
    return out;
  }
  static Vector details(PricingRowList* list) {
    Vector out;
    for (int row = 0; row < list->rows()->rowCount(); ++row) out.push_back(list->rows()->row(row).detail.toStdString());
    return out;
  }
};

TEST_F(PricingPageTest, BillingRatesListTheBillableClientsAndTheirBillableProjects) {
  model.display(shown());
  PricingRowList* list = made().billingRates()->list();
  EXPECT_EQ(titles(list), (Vector{"Acme", "Api", "Site", "Beta"}));
  EXPECT_EQ(details(list), (Vector{"You €120.00/h · Agents by time €60.00/h · cap €900.00/month",
                                   "Uses the client's rates", "You €150.00/h", "No rates set"}));
  EXPECT_EQ(list->rows()->row(0).button, "Edit…");
  EXPECT_EQ(list->rows()->row(1).button, "Override…");
  EXPECT_EQ(list->rows()->row(1).indent, 16);
  EXPECT_TRUE(list->rows()->row(1).dot.has_value());
  EXPECT_FALSE(list->rows()->row(0).dot.has_value());
  EXPECT_FALSE(page->billingRates()->noClientsNote()->isVisible());

  pressRow(list, 2);
  pressRow(list, 3);
  EXPECT_EQ(billings, (std::vector<std::pair<BillingEditor::Scope, std::string>>{
                          {BillingEditor::Scope::project, "Site"}, {BillingEditor::Scope::client, "Beta"}}));
  // Beside the button nothing is pressed.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->visualRect(list->rows()->index(0)).center().y()));
  EXPECT_EQ(billings.size(), 2u);

  model.setBusy("Saving billing rates…");
  pressRow(list, 0);
  EXPECT_EQ(billings.size(), 2u);
  model.setBusy(std::nullopt);
  pressRow(list, 0);
  EXPECT_EQ(billings.back(), std::make_pair(BillingEditor::Scope::client, std::string("Acme")));
}

TEST_F(PricingPageTest, WithoutAClientToBillOnlyTheNoteShows) {
  auto snapshot = shown();
  snapshot->clients = {"Me"};
  model.display(snapshot);
  BillingRatesSection* rates = made().billingRates();
  EXPECT_TRUE(rates->noClientsNote()->isVisible());
  EXPECT_EQ(rates->noClientsNote()->text(), "Create a client to set rates. Your own work (Me) is never billed.");
  EXPECT_EQ(rates->list()->rows()->rowCount(), 0);
  snapshot = shown();
  snapshot->clients = {};
  snapshot->selfClient = std::nullopt;
  model.display(snapshot);
  EXPECT_EQ(rates->noClientsNote()->text(), "Create a client to set rates. Your own work (Me) is never billed.");
}

TEST_F(PricingPageTest, ALedgerInUSDHasNoExchangeRate) {
  model.display(shown("USD"));
  EXPECT_FALSE(made().exchangeRate()->isVisible());
  model.display(shown("EUR"));
  EXPECT_TRUE(page->exchangeRate()->isVisible());
  EXPECT_EQ(page->exchangeRate()->currencyLabel()->text(), "EUR");
}

TEST_F(PricingPageTest, TheRateSavesOnlyAChangedPositiveNumberAndHandsTheFieldBackAfterSuccess) {
  model.display(shown());
  ExchangeRateSection* rate = made().exchangeRate();
  EXPECT_EQ(rate->field()->text(), "");
  EXPECT_EQ(rate->field()->placeholderText(), "0.92");
  EXPECT_FALSE(rate->saveButton()->isEnabled());
  for (const char* word : {"0", "-1", "abc"}) {
    rate->field()->clear();
    QTest::keyClicks(rate->field(), word);
    EXPECT_FALSE(rate->saveButton()->isEnabled()) << word;
  }
  rate->field()->clear();
  QTest::keyClicks(rate->field(), " 0,92 ");
  EXPECT_TRUE(rate->saveButton()->isEnabled());
  // Return in the field runs nothing.
  QTest::keyClick(rate->field(), Qt::Key_Return);
  test::processEventsUntil([] { return false; }, 50);
  EXPECT_TRUE(runner.calls.empty());
  // Typed text outlives a reload.
  model.display(shown());
  EXPECT_EQ(rate->field()->text(), " 0,92 ");
  model.setBusy("Refreshing OpenRouter prices…");
  EXPECT_FALSE(rate->saveButton()->isEnabled());
  model.setBusy(std::nullopt);
  EXPECT_TRUE(rate->saveButton()->isEnabled());

  QTest::mouseClick(rate->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return model.notice().has_value() || model.error().has_value(); }));
  settle();
  EXPECT_EQ(runner.vectors(), (std::vector<Vector>{{"billing", "exchange-rate", "--", "0.92"}}));
  EXPECT_EQ(model.notice(), "Exchange rate saved");
  // The rebuilt snapshot's stored rate, which equals what was entered.
  EXPECT_EQ(rate->field()->text(), "0.92");
  EXPECT_FALSE(rate->saveButton()->isEnabled());
}

TEST_F(PricingPageTest, ARefusedRateKeepsTheFieldAndShowsTheCommandsError) {
  runner.fail({"billing", "exchange-rate"}, "The exchange rate must be a number above 0 and at most 1000");
  model.display(shown());
  ExchangeRateSection* rate = made().exchangeRate();
  QTest::keyClicks(rate->field(), "1500");
  ASSERT_TRUE(rate->saveButton()->isEnabled());
  const int builds = snapshotCommand.calls();
  QTest::mouseClick(rate->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return model.error().has_value(); }));
  settle();
  EXPECT_EQ(model.error(), "The exchange rate must be a number above 0 and at most 1000");
  EXPECT_EQ(model.notice(), std::nullopt);
  EXPECT_EQ(snapshotCommand.calls(), builds);
  EXPECT_EQ(rate->field()->text(), "1500");
}

TEST_F(PricingPageTest, ClearingAStoredRateSavesItEmpty) {
  auto snapshot = shown();
  snapshot->billingTerms->usdExchangeRate = "0.91";
  model.display(snapshot);
  ExchangeRateSection* rate = made().exchangeRate();
  EXPECT_EQ(rate->field()->text(), "0.91");
  EXPECT_FALSE(rate->saveButton()->isEnabled());
  rate->field()->selectAll();
  QTest::keyClick(rate->field(), Qt::Key_Backspace);
  ASSERT_TRUE(rate->saveButton()->isEnabled());
  QTest::mouseClick(rate->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return model.notice().has_value(); }));
  EXPECT_EQ(runner.vectors(), (std::vector<Vector>{{"billing", "exchange-rate", "--", ""}}));
}

TEST_F(PricingPageTest, SubscriptionsShowTheTotalAndEditEachPlan) {
  model.display(shown());
  SubscriptionsSection* section = made().subscriptions();
  EXPECT_TRUE(section->totalLabel()->isVisible());
  EXPECT_EQ(section->totalLabel()->text(), "€220.00 / month");
  EXPECT_FALSE(section->hint()->isVisible());
  ASSERT_EQ(section->editButtons().size(), 2u);
  EXPECT_EQ(section->editButtons()[0]->accessibleName(), "Edit ChatGPT Pro");
  EXPECT_EQ(section->editButtons()[1]->accessibleName(), "Edit Cursor");
  QTest::mouseClick(section->editButtons()[1], Qt::LeftButton);
  QTest::mouseClick(section->addButton(), Qt::LeftButton);
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0]->name, "Cursor");
  EXPECT_EQ(plans[1], std::nullopt);

  model.setBusy("Saving subscription…");
  EXPECT_FALSE(section->addButton()->isEnabled());
  EXPECT_FALSE(section->editButtons()[0]->isEnabled());
  model.setBusy(std::nullopt);

  auto none = shown();
  none->subscriptions = {};
  model.display(none);
  EXPECT_FALSE(section->totalLabel()->isVisible());
  EXPECT_TRUE(section->hint()->isVisible());
  EXPECT_TRUE(section->editButtons().empty());
}

TEST_F(PricingPageTest, TheModelSearchNarrowsTheRowsAndSurvivesReloads) {
  auto snapshot = shown();
  snapshot->apiPricesFetchedAt = 1765203150;
  model.display(snapshot);
  TokenPricesSection* section = made().tokenPrices();
  EXPECT_TRUE(section->searchField()->isVisible());
  EXPECT_FALSE(section->emptyLabel()->isVisible());
  EXPECT_EQ(section->updatedLabel()->text().toStdString(),
            TokenPriceTexts::catalogUpdated(1765203150, DateTexts("en_US", TimeZone::current())));
  PricingRowList* list = section->list();
  EXPECT_EQ(titles(list), (Vector{"claude-opus-4", "sonnet", "gpt-5"}));
  EXPECT_EQ(list->rows()->row(0).button, "Edit manual rate…");
  EXPECT_EQ(list->rows()->row(1).button, "Set manual rate…");
  EXPECT_EQ(list->rows()->data(list->rows()->index(1), Qt::AccessibleTextRole).toString(),
            "Edit manual token rate for sonnet");

  QTest::keyClicks(section->searchField(), "GPT");
  EXPECT_EQ(titles(list), (Vector{"gpt-5"}));
  pressRow(list, 0);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0].id(), "codex:gpt-5");
  model.display(shown());
  EXPECT_EQ(section->searchField()->text(), "GPT");
  EXPECT_EQ(titles(list), (Vector{"gpt-5"}));
  EXPECT_FALSE(section->updatedLabel()->isVisible());

  section->searchField()->setText("CLAUDE");
  EXPECT_EQ(titles(list), (Vector{"claude-opus-4", "sonnet"}));
  EXPECT_FALSE(section->noMatchLabel()->isVisible());
  section->searchField()->setText("zzz");
  EXPECT_TRUE(titles(list).empty());
  EXPECT_TRUE(section->noMatchLabel()->isVisible());
  EXPECT_TRUE(section->searchField()->isVisible());
}

TEST_F(PricingPageTest, WithoutModelsThereIsNoSearchAndButtonsWaitWhileBusy) {
  auto snapshot = shown();
  snapshot->models = {};
  model.display(snapshot);
  TokenPricesSection* section = made().tokenPrices();
  EXPECT_TRUE(section->emptyLabel()->isVisible());
  EXPECT_FALSE(section->searchField()->isVisible());
  EXPECT_FALSE(section->noMatchLabel()->isVisible());
  EXPECT_FALSE(section->updatedLabel()->isVisible());

  model.display(shown());
  model.setBusy("Saving token prices…");
  EXPECT_FALSE(section->refreshButton()->isEnabled());
  pressRow(section->list(), 0);
  EXPECT_TRUE(prices.empty());
  model.setBusy(std::nullopt);
  EXPECT_TRUE(section->refreshButton()->isEnabled());
  QTest::mouseClick(section->refreshButton(), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return runner.ran({"refresh-prices"}); }));
}

TEST_F(PricingPageTest, TheSettingsWindowShowsThePageUnderPricing) {
  SettingsTab::shared().set("Pricing");
  model.display(shown());
  SettingsWindow window(recorder, model, nullptr, [](const std::string&) {});
  window.open();
  ASSERT_NE(window.page(), nullptr);
  EXPECT_NE(qobject_cast<PricingPage*>(window.page()->content()), nullptr);
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

TEST_F(PricingPageTest, ReturnOnTheCurrentRowPressesItsButtonUnlessBusy) {
  model.display(shown());
  PricingRowList* list = made().tokenPrices()->list();
  list->setCurrentIndex(list->rows()->index(2));
  model.setBusy("Refreshing OpenRouter prices…");
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(prices.empty());
  model.setBusy(std::nullopt);
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Space);
  ASSERT_EQ(prices.size(), 2u);
  EXPECT_EQ(prices[0].model, "gpt-5");
  EXPECT_EQ(prices[1].model, "sonnet");
}

TEST_F(PricingPageTest, EachRowDrawsItsButton) {
  model.display(shown());
  PricingRowList* list = made().billingRates()->list();
  const QImage image = list->viewport()->grab().toImage();
  const QRect button = list->buttonRect(0);
  const QColor inside = image.pixelColor(button.left() + 4, button.center().y());
  const QColor outside = image.pixelColor(button.left() - 20, button.center().y());
  EXPECT_NE(inside, outside) << button.x() << "," << button.y();
}

}  // namespace
}  // namespace pendrel
