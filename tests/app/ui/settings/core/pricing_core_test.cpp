// The pricing page's logic: terms summaries, the clients and projects it lists, the exchange rate's Save rule,
// the pricing commands, the token price search and texts, and the settings sheets' inputs.
#include <gtest/gtest.h>

#include "app/ui/kit/core/date_texts.h"
#include "app/ui/settings/core/pricing_commands.h"
#include "app/ui/settings/core/pricing_models.h"
#include "app/ui/settings/core/pricing_plans.h"
#include "app/ui/settings/core/pricing_rate.h"
#include "app/ui/settings/core/pricing_terms.h"
#include "app/ui/settings/core/settings_editor_inputs.h"
#include "app/model/core/display_format.h"
#include "core/platform/collation.h"
#include "tests/app/project_fixture.h"

namespace pendrel {
namespace {

using Vector = std::vector<std::string>;

BillingTerms terms(std::optional<std::string> human, std::optional<std::string> mode,
                   std::optional<std::string> agentRate, std::optional<std::string> markup,
                   std::optional<std::string> cap) {
  return {std::nullopt, std::move(human), std::move(mode), std::move(agentRate), std::move(markup), std::move(cap)};
}

TEST(PricingTerms, SummaryJoinsThePartsInOrderAndReadsNoRatesWithoutAny) {
  struct Case {
    std::optional<BillingTerms> terms;
    std::string summary;
  };
  const std::vector<Case> cases = {
      {terms("120", "time", "60", std::nullopt, "900"),
       "You €120.00/h · Agents by time €60.00/h · cap €900.00/month"},
      {std::nullopt, "No rates set"},
      {BillingTerms::empty, "No rates set"},
      {terms(std::nullopt, "retainer", std::nullopt, std::nullopt, std::nullopt), "No rates set"},
      {terms("120", "Time", "60", std::nullopt, std::nullopt), "You €120.00/h"},
      {terms(std::nullopt, "time", std::nullopt, std::nullopt, std::nullopt), "Agents by time"},
      {terms(std::nullopt, "usage", "60", "1.25", std::nullopt), "Agents by usage ×1.25"},
      {terms(std::nullopt, "usage", std::nullopt, "1.250", std::nullopt), "Agents by usage ×1.250"},
      {terms(std::nullopt, "usage", std::nullopt, std::nullopt, std::nullopt), "Agents by usage ×1"},
      {terms(std::nullopt, "hybrid", "60", "2", std::nullopt), "Agents by time + usage"},
      {terms("95.5", "none", "60", std::nullopt, std::nullopt), "You €95.50/h · Agents not billed"},
      {terms(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "900"), "cap €900.00/month"},
      {terms("abc", "time", "sixty", std::nullopt, "1,000"), "You —/h · Agents by time —/h · cap —/month"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    EXPECT_EQ(PricingTerms::summary(c.terms, "EUR", "en_US"), c.summary);
  }
  EXPECT_EQ(PricingTerms::summary(terms("120", std::nullopt, std::nullopt, std::nullopt, std::nullopt), "USD", "en_US"),
            "You $120.00/h");
}

TEST(PricingTerms, AProjectReadsItsOwnTermsElseUsesTheClients) {
  BillingTermsListing listing;
  listing.projects = {terms("80", std::nullopt, std::nullopt, std::nullopt, std::nullopt), BillingTerms::empty};
  listing.projects[0].name = "Site";
  listing.projects[1].name = "Blank";
  EXPECT_EQ(PricingTerms::projectSummary(&listing, "Site", "EUR", "en_US"), "You €80.00/h");
  EXPECT_EQ(PricingTerms::projectSummary(&listing, "Blank", "EUR", "en_US"), "No rates set");
  EXPECT_EQ(PricingTerms::projectSummary(&listing, "site", "EUR", "en_US"), "Uses the client's rates");
  EXPECT_EQ(PricingTerms::projectSummary(nullptr, "Site", "EUR", "en_US"), "Uses the client's rates");
}

TEST(PricingTerms, RateClientsLeaveOutExactlyTheOwnClient) {
  const Vector clients = {"Acme", "me", "Me", "Zeta"};
  EXPECT_EQ(PricingTerms::rateClients(clients, "Me"), (Vector{"Acme", "me", "Zeta"}));
  EXPECT_EQ(PricingTerms::rateClients(clients, std::nullopt), clients);
  EXPECT_TRUE(PricingTerms::rateClients({"Me"}, "Me").empty());
  EXPECT_EQ(PricingTerms::noClientsNote(std::nullopt), "Create a client to set rates. Your own work (Me) is never billed.");
  EXPECT_EQ(PricingTerms::noClientsNote("Ann"), "Create a client to set rates. Your own work (Ann) is never billed.");
}

TEST(PricingTerms, AClientListsOnlyItsBillableProjectsInOrder) {
  const std::vector<Project> projects = {
      test::project("Api", "Acme"),           test::project("Docs", "Acme", "internal"),
      test::project("Loose", std::nullopt),   test::project("Other", "Beta"),
      test::project("Shop", "acme"),          test::project("Site", "Acme"),
      test::project("Mine", "Me"),
  };
  const auto names = [&](std::string_view client) {
    Vector out;
    for (const Project* project : PricingTerms::clientProjects(projects, client)) out.push_back(project->name);
    return out;
  };
  EXPECT_EQ(names("Acme"), (Vector{"Api", "Site"}));
  EXPECT_EQ(names("Beta"), (Vector{"Other"}));
  EXPECT_TRUE(names("Nobody").empty());
}

TEST(PricingRate, TheEnteredRateIsTrimmedWithCommasMadePoints) {
  EXPECT_EQ(PricingRate::entered(" 0,92 \n"), "0.92");
  EXPECT_EQ(PricingRate::entered("\t1,000,5"), "1.000.5");
  EXPECT_EQ(PricingRate::entered("   "), "");
  EXPECT_TRUE(PricingRate::shown("EUR"));
  EXPECT_TRUE(PricingRate::shown("usd"));
  EXPECT_FALSE(PricingRate::shown("USD"));
  BillingTermsListing listing;
  EXPECT_EQ(PricingRate::stored(nullptr), "");
  EXPECT_EQ(PricingRate::stored(&listing), "");
  listing.usdExchangeRate = "0.92";
  EXPECT_EQ(PricingRate::stored(&listing), "0.92");
}

TEST(PricingRate, SaveWaitsForAChangedPositiveNumberOrAClearedRate) {
  struct Case {
    std::string typed;
    std::string stored;
    bool canSave;
  };
  const std::vector<Case> cases = {
      {"", "", false},         {"", "0.92", true},       {"0.92", "0.92", false}, {" 0,92 ", "0.92", false},
      {" 0,92 ", "", true},    {"0,93", "0.92", true},   {"0", "", false},        {"-1", "", false},
      {"abc", "", false},      {"1500", "", true},       {"inf", "", true},       {"nan", "", false},
      {"1e3", "", true},       {"+1", "", true},         {"0x1p3", "", true},     {"1.5.2", "", false},
      {"1 5", "", false},      {"-0", "", false},        {"1e-400", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\" over \"" + c.stored + "\"");
    EXPECT_EQ(PricingRate::canSave(false, PricingRate::entered(c.typed), c.stored), c.canSave);
    EXPECT_FALSE(PricingRate::canSave(true, PricingRate::entered(c.typed), c.stored));
  }
  EXPECT_FALSE(PricingRate::positiveNumber(" 1"));
  EXPECT_FALSE(PricingRate::positiveNumber("1 "));
}

TEST(PricingCommands, EachSaveIsOneVectorWithItsTexts) {
  const ModelPrice price{"P", "M", std::nullopt, std::nullopt};
  struct Case {
    PricingCommand command;
    PricingCommand expected;
  };
  const std::vector<Case> cases = {
      {PricingCommands::prices(price, {"0.15", "0.02", "0.19", "0.60"}),
       {"Saving token prices…",
        {"model-rate", "--input=0.15", "--cached=0.02", "--cache-write=0.19", "--output=0.60", "--", "P", "M"},
        "Token prices saved"}},
      {PricingCommands::prices({"-p", "--model", std::nullopt, std::nullopt}, {"1", "2"}),
       {"Saving token prices…", {"model-rate", "--input=1", "--cached=2", "--", "-p", "--model"}, "Token prices saved"}},
      {PricingCommands::plan("Pro", "20.00", "OpenAI", true),
       {"Saving subscription…",
        {"subscription", "set", "--monthly=20.00", "--provider=OpenAI", "--new-only", "--", "Pro"},
        "Subscription saved"}},
      {PricingCommands::plan("Pro", "20.00", "OpenAI", false),
       {"Saving subscription…", {"subscription", "set", "--monthly=20.00", "--provider=OpenAI", "--", "Pro"},
        "Subscription saved"}},
      {PricingCommands::plan("-Pro", "5", "", false),
       {"Saving subscription…", {"subscription", "set", "--monthly=5", "--provider=", "--", "-Pro"},
        "Subscription saved"}},
      {PricingCommands::plan("Pro", std::nullopt, "OpenAI", false),
       {"Saving subscription…", {"subscription", "remove", "--", "Pro"}, "Subscription removed"}},
      {PricingCommands::billing({"billing", "set", "--client=Acme", "--human-rate=120"}),
       {"Saving billing rates…", {"billing", "set", "--client=Acme", "--human-rate=120"}, "Billing rates saved"}},
      {PricingCommands::exchangeRate("0.92"),
       {"Saving exchange rate…", {"billing", "exchange-rate", "--", "0.92"}, "Exchange rate saved"}},
      {PricingCommands::exchangeRate(""),
       {"Saving exchange rate…", {"billing", "exchange-rate", "--", ""}, "Exchange rate saved"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expected.arguments));
    EXPECT_EQ(c.command, c.expected);
  }
}

std::vector<ModelPrice> trackedModels() {
  return {
      {"claude", "claude-opus-4", Tokens{15, 1, 18, 75}, "anthropic/claude-opus-4"},
      {"claude", "sonnet", std::nullopt, std::nullopt},
      {"codex", "gpt-5", std::nullopt, "openai/gpt-5"},
      {"codex", "gpt-5-Claude-tuned", std::nullopt, std::nullopt},
      {"opencode", "Résumé-large", std::nullopt, std::nullopt},
      {"my-agent", "tiny", std::nullopt, std::nullopt},
  };
}

std::vector<std::string> shownModels(const std::string& search) {
  const std::vector<ModelPrice> models = trackedModels();
  Vector out;
  for (std::size_t i : ModelSearch(models).shown(search)) out.push_back(models[i].model);
  return out;
}

TEST(ModelSearch, MatchesTheModelOrTheProvidersDisplayNameIgnoringCase) {
  struct Case {
    std::string search;
    Vector shown;
  };
  const std::vector<Case> cases = {
      {"", {"claude-opus-4", "sonnet", "gpt-5", "gpt-5-Claude-tuned", "Résumé-large", "tiny"}},
      {"CLAUDE", {"claude-opus-4", "sonnet", "gpt-5-Claude-tuned"}},
      {"code", {"claude-opus-4", "sonnet", "gpt-5", "gpt-5-Claude-tuned", "Résumé-large"}},
      {"GPT-5", {"gpt-5", "gpt-5-Claude-tuned"}},
      // A provider without a display name goes by its identifier.
      {"my-agent", {"tiny"}},
      {"opencode", {"Résumé-large"}},
      // Typed text is not trimmed.
      {" gpt", {}},
      {"résumé", {"Résumé-large"}},
      {"resume", {}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_EQ(shownModels(c.search), c.shown);
  }
}

TEST(ModelSearch, AgreesWithTheCollatorsContains) {
  const unicode::Collator collator(unicode::Collator::Strength::secondary);
  const std::vector<ModelPrice> models = trackedModels();
  const ModelSearch search(models);
  for (const std::string pattern : {"CLAUDE", "code", "5-c", "É", "-", "gpt-5-claude-tuned!", "x"}) {
    SCOPED_TRACE(pattern);
    Vector expected;
    for (const ModelPrice& price : models) {
      if (collator.contains(price.model, pattern) || collator.contains(providerName(price.provider), pattern)) {
        expected.push_back(price.model);
      }
    }
    EXPECT_EQ(shownModels(pattern), expected);
  }
}

TEST(TokenPriceTexts, RowsNameTheCatalogMatchAndTheManualRate) {
  const std::vector<ModelPrice> models = trackedModels();
  EXPECT_EQ(TokenPriceTexts::detail(models[0]), "Claude Code · anthropic/claude-opus-4");
  EXPECT_EQ(TokenPriceTexts::detail(models[1]), "Claude Code · No catalog match");
  EXPECT_EQ(TokenPriceTexts::detail(models[5]), "my-agent · No catalog match");
  EXPECT_EQ(TokenPriceTexts::button(models[0]), "Edit manual rate…");
  EXPECT_EQ(TokenPriceTexts::button(models[1]), "Set manual rate…");
  EXPECT_EQ(TokenPriceTexts::accessibleName(models[1]), "Edit manual token rate for sonnet");
  EXPECT_EQ(TokenPriceTexts::explanation("EUR"),
            "API equivalent uses OpenRouter’s public USD catalog. Quillfen downloads it without sending your model "
            "usage. Manual rates are in EUR per million tokens.");
  // 2025-12-08 14:12:30 UTC is 9:12 AM in New York.
  const DateTexts dates("en_US", *TimeZone::named("America/New_York"));
  EXPECT_EQ(TokenPriceTexts::catalogUpdated(1765203150.5, dates), "Catalog updated Dec 8, 2025, 9:12\u202FAM");
}

TEST(PlanTexts, TheTotalAndEditLabel) {
  EXPECT_EQ(PlanTexts::monthlyTotal("45.5", "EUR", "en_US"), "€45.50 / month");
  EXPECT_EQ(PlanTexts::monthlyTotal("x", "EUR", "en_US"), "— / month");
  EXPECT_EQ(PlanTexts::editLabel("ChatGPT Pro"), "Edit ChatGPT Pro");
}

TEST(SettingsEditorInputs, TogglSourcesFollowTheChosenWorkspace) {
  const std::vector<TogglProject> loaded = {
      {1, "Site", false, 7}, {2, "Old", true, 7}, {3, "Free", false, std::nullopt}, {4, "Elsewhere", false, 9}};
  const auto ids = [&](const std::optional<TogglAccount>& account) {
    std::vector<std::int64_t> out;
    for (const TogglProject& project : SettingsEditorInputs::togglSources(loaded, account)) out.push_back(project.id);
    return out;
  };
  TogglAccount account;
  EXPECT_EQ(ids(std::nullopt), (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(ids(account), (std::vector<std::int64_t>{1, 2, 3, 4}));
  account.workspaceId = 7;
  EXPECT_EQ(ids(account), (std::vector<std::int64_t>{1, 2, 3}));
  account.workspaceId = 5;
  EXPECT_EQ(ids(account), (std::vector<std::int64_t>{3}));
}

TEST(SettingsEditorInputs, ConnectedStatesAndCurrencyWithAndWithoutASnapshot) {
  EXPECT_EQ(SettingsEditorInputs::currency(nullptr), "EUR");
  EXPECT_FALSE(SettingsEditorInputs::providerConnected(nullptr, AIProvider::fal));
  EXPECT_FALSE(SettingsEditorInputs::openRouterConnected(false, nullptr));
  EXPECT_TRUE(SettingsEditorInputs::openRouterConnected(true, nullptr));
  Snapshot shown;
  shown.currency = "CHF";
  EXPECT_EQ(SettingsEditorInputs::currency(&shown), "CHF");
  EXPECT_FALSE(SettingsEditorInputs::providerConnected(&shown, AIProvider::fal));
  shown.providerUsage = std::vector<ProviderUsage::Account>(1);
  shown.providerUsage->front().provider = AIProvider::replicate;
  EXPECT_FALSE(SettingsEditorInputs::providerConnected(&shown, AIProvider::fal));
  EXPECT_TRUE(SettingsEditorInputs::providerConnected(&shown, AIProvider::replicate));
  EXPECT_FALSE(SettingsEditorInputs::openRouterConnected(false, &shown));
  shown.openrouterAccount = OpenRouterAccount{};
  EXPECT_TRUE(SettingsEditorInputs::openRouterConnected(false, &shown));
}

}  // namespace
}  // namespace pendrel
