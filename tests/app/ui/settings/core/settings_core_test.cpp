// The pages' raw values and texts, and the editor sheets' ids.
#include <gtest/gtest.h>

#include "app/ui/settings/core/integration_badge.h"
#include "app/ui/settings/core/settings_section.h"
#include "app/ui/settings/core/settings_sheet.h"

namespace pendrel {
namespace {

TEST(SettingsSection, StoredValuesNameAPageOnlyWhenTheyMatchExactly) {
  struct Case {
    std::string raw;
    std::optional<SettingsSection> page;
  };
  const std::vector<Case> cases = {
      {"General", SettingsSection::general},
      {"Integrations", SettingsSection::integrations},
      {"Pricing", SettingsSection::ai},
      {"Privacy", SettingsSection::privacy},
      {"privacy", std::nullopt},
      {"PRICING", std::nullopt},
      {"ai", std::nullopt},
      {" General", std::nullopt},
      {"Privacy ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(SettingsSections::parse(c.raw), c.page);
    EXPECT_EQ(SettingsSections::stored(c.raw), c.page.value_or(SettingsSection::general));
  }
}

TEST(SettingsSection, PagesInPickerOrderWithTheirTexts) {
  struct Case {
    std::string_view raw, detail, icon, summary;
  };
  const std::vector<Case> cases = {
      {"General", "Tracking and startup", "gearshape", "How Quillfen tracks your time, and the permissions it needs."},
      {"Integrations", "Services and agents", "link",
       "Connect the services and agents Quillfen reads from. Keys stay in the keyring."},
      {"Pricing", "Rates and AI costs", "creditcard", "What you bill clients, and what your AI tools cost."},
      {"Privacy", "Your data", "lock.shield", "Where your ledger lives and what leaves this computer."},
  };
  ASSERT_EQ(SettingsSections::all.size(), cases.size());
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const SettingsSection section = SettingsSections::all[index];
    SCOPED_TRACE(cases[index].raw);
    EXPECT_EQ(SettingsSections::rawValue(section), cases[index].raw);
    EXPECT_EQ(SettingsSections::parse(cases[index].raw), section);
    EXPECT_EQ(SettingsSections::detail(section), cases[index].detail);
    EXPECT_EQ(SettingsSections::icon(section), cases[index].icon);
    EXPECT_EQ(SettingsSections::summary(section), cases[index].summary);
  }
}

TEST(SettingsSheet, IdsNameTheEditorAndOnlyTheProvidersAndKeysTheyAreFor) {
  ProviderUsage::Line line;
  line.id = "k-7";
  Subscription plan;
  plan.name = "Pro";
  ModelPrice price;
  price.provider = "codex";
  price.model = "gpt-5";
  const std::vector<std::pair<SettingsSheet, std::string>> cases = {
      {{SettingsSheet::Price{price}}, "price"},
      {{SettingsSheet::Price{}}, "price"},
      {{SettingsSheet::Plan{plan}}, "subscription"},
      {{SettingsSheet::Plan{std::nullopt}}, "subscription"},
      {{SettingsSheet::ProviderCredential{AIProvider::fal}}, "credential-fal"},
      {{SettingsSheet::ProviderCredential{AIProvider::openrouter}}, "credential-openrouter"},
      {{SettingsSheet::ProviderKey{AIProvider::replicate, line}}, "key-replicate-k-7"},
      {{SettingsSheet::ProviderKey{AIProvider::ollama, {}}}, "key-ollama-"},
      {{SettingsSheet::Billing{BillingEditor::Scope::client, "Acme"}}, "billing"},
      {{SettingsSheet::Billing{BillingEditor::Scope::project, "Site"}}, "billing"},
      {{SettingsSheet::OpenRouter{}}, "openrouter"},
      {{SettingsSheet::TogglKey{}}, "toggl-key"},
      {{SettingsSheet::TogglImport{}}, "toggl-import"},
      {{SettingsSheet::AgentSetup{}}, "agent-setup"},
  };
  for (const auto& [sheet, id] : cases) EXPECT_EQ(sheet.id(), id);
}

TEST(IntegrationBadge, ConnectedAndProblemChooseTextSymbolToneAndTooltip) {
  using Tone = IntegrationBadge::Tone;
  struct Case {
    bool connected;
    std::optional<std::string> problem;
    std::string text, symbol;
    Tone tone;
    std::string tooltip;
  };
  const std::vector<Case> cases = {
      {false, std::nullopt, "Not connected", "circle.dashed", Tone::notConnected, "Not connected yet"},
      {false, "Token expired", "Not connected", "circle.dashed", Tone::notConnected, "Token expired"},
      {true, "Token expired", "Needs attention", "exclamationmark.triangle.fill", Tone::attention, "Token expired"},
      {true, "", "Needs attention", "exclamationmark.triangle.fill", Tone::attention, ""},
      {true, std::nullopt, "Active", "checkmark.circle.fill", Tone::active, "Connected and working"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.problem.value_or("(none)"));
    const IntegrationBadge badge = IntegrationBadge::of(c.connected, c.problem);
    EXPECT_EQ(badge.text, c.text);
    EXPECT_EQ(badge.symbol, c.symbol);
    EXPECT_EQ(badge.tone, c.tone);
    EXPECT_EQ(badge.tooltip, c.tooltip);
    EXPECT_EQ(badge.accessibleName("GitHub"), "GitHub: " + c.text);
  }
}

}  // namespace
}  // namespace pendrel
