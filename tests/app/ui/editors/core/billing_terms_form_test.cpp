#include "app/ui/editors/core/billing_terms_form.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Scope = BillingEditor::Scope;
using Words = std::vector<std::string>;

BillingTermsForm clientForm(const BillingTerms& existing = BillingTerms::empty) {
  return BillingTermsForm(Scope::client, "Acme", std::nullopt, existing, BillingTerms::empty);
}

BillingTermsForm projectForm(std::optional<std::string> client, const BillingTerms& inherited,
                             const BillingTerms& existing = BillingTerms::empty) {
  return BillingTermsForm(Scope::project, "Site", std::move(client), existing, inherited);
}

TEST(BillingTermsFormTest, SendsEveryOptionEvenBlank) {
  EXPECT_EQ(clientForm().arguments(),
            (Words{"billing", "set", "--client=Acme", "--human-rate=", "--agent-mode=", "--agent-rate=", "--markup=",
                   "--cap="}));
  EXPECT_EQ(projectForm("Acme", BillingTerms::empty).arguments(),
            (Words{"billing", "set", "--project=Site", "--human-rate=", "--agent-mode=", "--agent-rate=",
                   "--markup="}));
}

// What each field holds, and the word it is sent as (nothing when Save stays disabled).
struct FieldCase {
  const char* field;
  const char* typed;
  std::optional<const char*> sent;
};

class BillingFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BillingFieldTest, ChecksAndNormalisesTheField) {
  const FieldCase& c = GetParam();
  BillingTermsForm form = clientForm();
  const std::string field = c.field;
  std::string* text = field == "human-rate"   ? &form.humanRate
                      : field == "agent-rate" ? &form.agentRate
                      : field == "markup"     ? &form.markup
                                              : &form.cap;
  *text = c.typed;
  EXPECT_EQ(form.canSave(), c.sent.has_value()) << c.field << " '" << c.typed << "'";
  if (!c.sent) return;
  const Words words = form.arguments();
  EXPECT_NE(std::find(words.begin(), words.end(), "--" + field + "=" + *c.sent), words.end()) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BillingFieldTest,
    ::testing::Values(FieldCase{"human-rate", "12,5", "12.5"}, FieldCase{"human-rate", " 120.00 ", "120.00"},
                      FieldCase{"human-rate", "12.345", std::nullopt}, FieldCase{"human-rate", "abc", std::nullopt},
                      FieldCase{"human-rate", "-1", std::nullopt}, FieldCase{"human-rate", "  ", ""},
                      FieldCase{"agent-rate", " 80 ", "80"}, FieldCase{"agent-rate", "1e2", std::nullopt},
                      FieldCase{"cap", "500", "500"}, FieldCase{"cap", "12.345", std::nullopt},
                      FieldCase{"cap", "nan", std::nullopt}, FieldCase{"markup", "0", std::nullopt},
                      FieldCase{"markup", "100", "100"}, FieldCase{"markup", "100.5", std::nullopt},
                      FieldCase{"markup", "1,25", "1.25"}, FieldCase{"markup", " 1.5\n", "1.5"},
                      FieldCase{"markup", "", ""}, FieldCase{"markup", "abc", std::nullopt},
                      FieldCase{"markup", "-1", std::nullopt}, FieldCase{"markup", "1e2", "1e2"},
                      FieldCase{"markup", "1e3", std::nullopt}, FieldCase{"markup", "nan", std::nullopt},
                      FieldCase{"markup", "inf", std::nullopt}, FieldCase{"markup", "0.001", "0.001"},
                      FieldCase{"markup", "2x", std::nullopt}, FieldCase{"markup", "+5", std::nullopt}));

TEST(BillingTermsFormTest, HiddenFieldsStillCountAndAreStillSent) {
  BillingTermsForm form = clientForm();
  form.agentMode = "time";
  form.agentRate = "80";
  form.agentMode = "usage";
  EXPECT_FALSE(form.showsAgentRate());
  EXPECT_TRUE(form.showsMarkup());
  EXPECT_EQ(form.arguments()[5], "--agent-rate=80");
  EXPECT_EQ(form.arguments()[4], "--agent-mode=usage");
  form.agentRate = "12.345";
  EXPECT_FALSE(form.canSave());
  // A hidden invalid markup blocks Save as well.
  form.agentRate = "";
  form.agentMode = "time";
  form.markup = "0";
  EXPECT_FALSE(form.showsMarkup());
  EXPECT_FALSE(form.canSave());
}

TEST(BillingTermsFormTest, SendsTheModeAsHeldUntrimmed) {
  BillingTermsForm form = clientForm();
  form.agentMode = " time";
  EXPECT_EQ(form.arguments()[4], "--agent-mode= time");
}

TEST(BillingTermsFormTest, ShowsStoredTermsAsStoredAndKeepsAClientsStoredNone) {
  BillingTerms stored;
  stored.humanRate = "120.00";
  stored.agentMode = "none";
  stored.agentRate = "80.00";
  stored.usageMarkup = "1.5";
  stored.monthlyCap = "1000.00";
  const BillingTermsForm form = clientForm(stored);
  EXPECT_EQ(form.humanRate, "120.00");
  EXPECT_EQ(form.agentRate, "80.00");
  EXPECT_EQ(form.markup, "1.5");
  EXPECT_EQ(form.cap, "1000.00");
  // No client entry carries "none", yet it is kept and sent.
  const std::vector<BillingModeOption> options = form.modeOptions();
  EXPECT_TRUE(std::none_of(options.begin(), options.end(), [](const auto& o) { return o.value == "none"; }));
  EXPECT_EQ(form.arguments(), (Words{"billing", "set", "--client=Acme", "--human-rate=120.00", "--agent-mode=none",
                                     "--agent-rate=80.00", "--markup=1.5", "--cap=1000.00"}));
}

TEST(BillingTermsFormTest, ModeMenusOfAClientAndAProject) {
  EXPECT_EQ(clientForm().modeOptions(), (std::vector<BillingModeOption>{
                                            {"", "Not billed"}, {"time", "Time"}, {"usage", "Usage"},
                                            {"hybrid", "Time + usage"}}));
  BillingTerms usage;
  usage.agentMode = "usage";
  EXPECT_EQ(projectForm("Acme", usage).modeOptions(),
            (std::vector<BillingModeOption>{{"", "Same as client (Usage)"},
                                            {"none", "Not billed"},
                                            {"time", "Time"},
                                            {"usage", "Usage"},
                                            {"hybrid", "Time + usage"}}));
  BillingTerms unknown;
  unknown.agentMode = "barter";
  EXPECT_EQ(projectForm("Acme", unknown).modeOptions().front().label, "Same as client (Not billed)");
  EXPECT_EQ(projectForm(std::nullopt, BillingTerms::empty).modeOptions().front().label,
            "Same as client (Not billed)");
}

TEST(BillingTermsFormTest, AProjectOfAUsageClientShowsTheClientsTermsAsPlaceholders) {
  BillingTerms acme;
  acme.agentMode = "usage";
  acme.usageMarkup = "1.5";
  acme.humanRate = "120";
  const BillingTermsForm form = projectForm("Acme", acme);
  EXPECT_EQ(form.effectiveMode(), "usage");
  EXPECT_FALSE(form.showsAgentRate());
  EXPECT_TRUE(form.showsMarkup());
  EXPECT_FALSE(form.showsCap());
  EXPECT_EQ(form.markupPlaceholder(), "Acme: 1.5\u00D7");
  EXPECT_EQ(form.humanRatePlaceholder(), "Acme: 120");
  EXPECT_EQ(form.agentRatePlaceholder(), "Not set on Acme");
  EXPECT_EQ(form.agentHelp(),
            "The API-credit value of the tokens (OpenRouter rates, in USD) \u00D7 the markup, converted with the "
            "exchange rate in Settings \u2192 AI costs.");
  EXPECT_EQ(form.subtitle(), "Leave a field blank to use Acme\u2019s terms.");
  EXPECT_EQ(form.arguments()[4], "--agent-mode=");
}

TEST(BillingTermsFormTest, AProjectWithoutAClientNamesTheClient) {
  BillingTerms inherited;
  inherited.agentRate = "80";
  const BillingTermsForm form = projectForm(std::nullopt, inherited);
  EXPECT_EQ(form.subtitle(), "Leave a field blank to use the client\u2019s terms.");
  EXPECT_EQ(form.humanRatePlaceholder(), "Not set on the client");
  EXPECT_EQ(form.agentRatePlaceholder(), "Client: 80");
  EXPECT_EQ(form.markupPlaceholder(), "1 (at cost)");
  EXPECT_EQ(form.effectiveMode(), "none");
}

TEST(BillingTermsFormTest, AClientsPlaceholdersIgnoreItsTerms) {
  BillingTerms stored;
  stored.humanRate = "120";
  stored.usageMarkup = "2";
  // Openers pass a client empty inherited terms; even given some they are not shown.
  const BillingTermsForm form(Scope::client, "Acme", std::nullopt, stored, stored);
  EXPECT_EQ(form.humanRatePlaceholder(), "Not set");
  EXPECT_EQ(form.agentRatePlaceholder(), "Not set");
  EXPECT_EQ(form.markupPlaceholder(), "1 (at cost)");
  EXPECT_EQ(form.subtitle(), "Applies to every project of this client unless a project overrides it.");
  EXPECT_TRUE(form.showsCap());
}

TEST(BillingTermsFormTest, EffectiveModeAndItsHelp) {
  BillingTerms time;
  time.agentMode = "time";
  BillingTermsForm form = projectForm("Acme", time);
  EXPECT_EQ(form.effectiveMode(), "time");
  EXPECT_TRUE(form.showsAgentRate());
  EXPECT_EQ(form.agentHelp(), "Agent hours \u00D7 the agent rate. Each thread bills its running time, so parallel "
                              "threads add up.");
  form.agentMode = "none";
  EXPECT_FALSE(form.showsAgentRate());
  EXPECT_EQ(form.agentHelp(), "Agents stay off the invoice. Their time and tokens are still tracked.");
  EXPECT_EQ(form.arguments()[4], "--agent-mode=none");
  form.agentMode = "hybrid";
  EXPECT_TRUE(form.showsAgentRate());
  EXPECT_TRUE(form.showsMarkup());
  EXPECT_EQ(form.agentHelp(),
            "Two invoice lines: agent hours \u00D7 the agent rate, plus the API-credit value \u00D7 the markup.");
  // A client without a mode bills no agents, whatever its inherited terms say.
  const BillingTermsForm client(Scope::client, "Acme", std::nullopt, BillingTerms::empty, time);
  EXPECT_EQ(client.effectiveMode(), "none");
}

}  // namespace
}  // namespace pendrel
