// The Slack settings block's last-seen name, current mapping, prefill and row titles.
#include "app/ui/rules/core/slack_settings_view.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

const std::vector<SlackWorkspaceClient> mappings{
    {"m1", std::nullopt, "Acme HQ", "Acme"}, {"m2", "T0ACME", std::nullopt, "Acme"},
    {"m3", "T0BOTH", "Both Names", "Beta"},  {"m4", std::nullopt, "twice", "Beta"},
    {"m5", std::nullopt, "Twice", "Gamma"},
};

TEST(SlackSettingsView, LastSeenNameAndTheMappingItFinds) {
  struct Case {
    const char* what;
    std::optional<SlackTrackingContext> context;
    std::optional<std::string> mapping;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"nothing seen", std::nullopt, std::nullopt, std::nullopt},
      {"a desktop name, mapped in other case", SlackTrackingContext{std::nullopt, "acme hq", std::nullopt}, "m1",
       "Acme HQ"},
      {"a desktop name, not mapped", SlackTrackingContext{std::nullopt, "New Co", std::nullopt}, std::nullopt,
       "New Co"},
      {"a desktop name two mappings share", SlackTrackingContext{std::nullopt, "TWICE", std::nullopt}, std::nullopt,
       "TWICE"},
      {"an id mapped without a name", SlackTrackingContext{"T0ACME", std::nullopt, std::nullopt}, "m2", "T0ACME"},
      {"an id whose mapping has a name", SlackTrackingContext{"T0BOTH", std::nullopt, std::nullopt}, "m3",
       "Both Names"},
      {"an id not mapped", SlackTrackingContext{"T0NEW", std::nullopt, std::nullopt}, std::nullopt, "T0NEW"},
      {"an id not mapped wins over a mapped name", SlackTrackingContext{"T0NEW", "Acme HQ", std::nullopt}, std::nullopt,
       "Acme HQ"},
      {"neither", SlackTrackingContext{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto mapping = SlackSettingsView::currentMapping(c.context, mappings);
    EXPECT_EQ(mapping ? std::optional(mapping->id) : std::nullopt, c.mapping);
    EXPECT_EQ(SlackSettingsView::lastSeenName(c.context, mappings), c.name);
    // A workspace mapped already opens an empty sheet; any other is offered filled in.
    EXPECT_EQ(SlackSettingsView::newMappingContext(c.context, mappings), mapping ? std::nullopt : c.context);
  }
  EXPECT_EQ(SlackSettingsView::lastSeenText("Acme HQ"), "Last seen \u00B7 Acme HQ");
}

TEST(SlackSettingsView, RowTitles) {
  EXPECT_EQ(SlackSettingsView::rowTitle(mappings[0]), "Acme HQ");
  EXPECT_EQ(SlackSettingsView::rowTitle(mappings[1]), "T0ACME");
  EXPECT_EQ(SlackSettingsView::rowTitle(mappings[2]), "Both Names");
  EXPECT_EQ(SlackSettingsView::rowTitle({"m9", std::nullopt, std::nullopt, "Acme"}), "Slack workspace");
  EXPECT_EQ(SlackSettingsView::editHint(mappings[2]), "Edit the Slack workspace assigned to Beta");
}

}  // namespace
}  // namespace pendrel
