// Slack workspace and channel recognition in titles, addresses, menus and typed input.
#include "core/tracking/slack.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Context = SlackTrackingContext;
using Rule = SlackTrackingContext::ChannelRule;

Context desktopContext(std::string name, std::optional<Rule> rule = std::nullopt) {
  return Context{std::nullopt, std::move(name), std::move(rule)};
}

Context webContext(std::string id, std::optional<Rule> rule = std::nullopt) {
  return Context{std::move(id), std::nullopt, std::move(rule)};
}

TEST(SlackRuleTitleTest, RemovesUnreadDecorations) {
  struct Case {
    std::string title;
    std::string normalised;
  };
  const Case cases[] = {
      {"* #general - Acme - Slack\U0001F514", "#general - Acme - Slack"},
      {"* #general - Acme - Slack", "#general - Acme - Slack"},
      {"#general - Acme - Slack!", "#general - Acme - Slack"},
      {"2 new items - #general - Acme - Slack", "#general - Acme - Slack"},
      {"Notes - 1 NEW ITEM - Slack", "Notes - Slack"},
      {"#general - Acme - Slack Beta", "#general - Acme - Slack Beta"},
      {"* #general - Acme - Slacker", "* #general - Acme - Slacker"},  // letters after Slack: untouched
      {"*  notes", "*  notes"},
      {"3 new items", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Context::ruleTitle(c.title), c.normalised) << c.title;
}

TEST(SlackDesktopTest, ReadsWorkspaceAndChannelFromTitles) {
  const Rule general = Rule::windowTitle("#general - Acme - Slack");
  std::string longName(150, 'w');
  struct Case {
    std::string title;
    std::optional<Context> context;
  };
  const Case cases[] = {
      {"#general - Acme - Slack", desktopContext("Acme", general)},
      {"(3) #general - Acme - Slack", desktopContext("Acme", general)},
      {"* #general - Acme - Slack\U0001F514", desktopContext("Acme", general)},
      {"2 new items - #general - Acme - Slack", desktopContext("Acme", general)},
      {"#general -  Acme  - Slack", desktopContext("Acme", general)},
      {"Design (Channel) - Acme - Slack",
       desktopContext("Acme", Rule::windowTitle("Design (Channel) - Acme - Slack"))},
      {"Activity - Acme - Slack", desktopContext("Acme")},
      {"Notes - Team - Ops - Slack", desktopContext("Team - Ops")},
      {"#design - Cafe\u0301 - Slack", desktopContext("Caf\u00E9", Rule::windowTitle("#design - Caf\u00E9 - Slack"))},
      {"Activity - " + longName + " - Slack", desktopContext(longName)},
      {"Activity - " + longName + "w - Slack", std::nullopt},
      {"Activity - Ac\u200Bme - Slack", std::nullopt},  // a format character
      {"Activity -   - Slack", std::nullopt},
      {"   - Acme - Slack", std::nullopt},
      {"Acme - Slack", std::nullopt},
      {"#general - Acme - Slack Beta", std::nullopt},
      {"#general - Acme - slack", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Context::desktop(c.title), c.context) << c.title;
}

TEST(SlackBrowserTest, ReadsWorkspaceAndChannelFromWebClientAddresses) {
  const std::string channel = "https://app.slack.com/client/T0123ABC/C0456DEF";
  struct Case {
    std::string address;
    std::optional<Context> context;
  };
  const Case cases[] = {
      {"https://app.slack.com/client/T0123ABC/C0456DEF/thread/x?y=1#z", webContext("T0123ABC", Rule::website(channel))},
      {"https://app.slack.com/client/T0123ABC/C0456DEF#frag", webContext("T0123ABC", Rule::website(channel))},
      {"HTTPS://APP.Slack.COM:443/client/T0123ABC/C0456DEF", webContext("T0123ABC", Rule::website(channel))},
      {"https://app.slack.com/client/E0123ABC/G0456DEF",
       webContext("E0123ABC", Rule::website("https://app.slack.com/client/E0123ABC/G0456DEF"))},
      {"https://app.slack.com/client/T0123ABC", webContext("T0123ABC")},
      {"https://app.slack.com/client/T0123ABC/", webContext("T0123ABC")},
      {"https://app.slack.com/client/T0123ABC/C1", webContext("T0123ABC")},
      {"https://app.slack.com/client/T0123ABC/D0456DEF", webContext("T0123ABC")},
      {"https://app.slack.com/client/T" + std::string(31, '9'), webContext("T" + std::string(31, '9'))},
      {"https://app.slack.com/client/T" + std::string(32, '9'), std::nullopt},
      {"https://app.slack.com/client/t0123abc", std::nullopt},
      {"http://app.slack.com/client/T0123ABC", std::nullopt},
      {"https://app.slack.com:8443/client/T0123ABC", std::nullopt},
      {"https://app.slack.com:443x/client/T0123ABC", std::nullopt},
      {"https://someone@app.slack.com/client/T0123ABC", std::nullopt},
      {"https://someone:secret@app.slack.com/client/T0123ABC", std::nullopt},
      {"https://acme.slack.com/client/T0123ABC", std::nullopt},
      {"https://app.slack.com/Client/T0123ABC", std::nullopt},
      {"https://app.slack.com//client/T0123ABC", std::nullopt},
      {"https://app.slack.com/client/", std::nullopt},
      {"app.slack.com/client/T0123ABC", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Context::browser(c.address), c.context) << c.address;
}

TEST(SlackInputTest, ReadsTypedWorkspaceIDsAndNames) {
  struct IDCase {
    std::string input;
    std::optional<std::string> id;
  };
  const IDCase ids[] = {
      {"t0123abc", "T0123ABC"},
      {"  E0123ABC\n", "E0123ABC"},
      {" https://app.slack.com/client/T0123ABC/C0456DEF ", "T0123ABC"},
      {"https://other.test/client/T0123ABC", std::nullopt},
      {"T0", std::nullopt},
      {"acme", std::nullopt},
  };
  for (const auto& c : ids) EXPECT_EQ(Context::workspaceIDFromInput(c.input), c.id) << c.input;

  std::string flags;
  for (int i = 0; i < 150; ++i) flags += "\U0001F1E9\U0001F1EA";  // a flag is two scalars, one character
  struct NameCase {
    std::string input;
    std::optional<std::string> name;
  };
  const NameCase names[] = {
      {" Acme \n", "Acme"},
      {"Cafe\u0301", "Caf\u00E9"},
      {flags, flags},
      {flags + "x", std::nullopt},
      {"", std::nullopt},
      {" \t\u3000", std::nullopt},
      {"Ac\u0007me", std::nullopt},
  };
  for (const auto& c : names) EXPECT_EQ(Context::workspaceName(c.input), c.name) << c.input;
}

TEST(SlackWorkspaceMenuTest, ListsNamesBeforeTheSeparator) {
  using Names = std::optional<std::vector<std::string>>;
  struct Case {
    std::vector<std::string> titles;
    Names names;
  };
  const Case cases[] = {
      {{"Acme", "acme", "", "Other Co"}, Names({"Acme"})},
      {{" Acme ", "Beta", "ACME", "", "Preferences"}, Names({"Acme", "Beta"})},
      {{"Straße", "STRASSE", ""}, Names({"Straße"})},  // compared by case folding
      {{"Acme", "Ac\u0007me", ""}, Names({"Acme"})},
      {{"Acme", "Other Co"}, std::nullopt},
      {{"", "Acme"}, std::nullopt},
      {{"\u0007", " ", ""}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SlackWorkspaceMenu::names(c.titles), c.names);
}

TEST(SlackWorkspaceClientTest, MatchesByIDElseByTheOnlyDesktopName) {
  const SlackWorkspaceClient byID{"1", "T0123ABC", std::nullopt, "Acme GmbH"};
  const SlackWorkspaceClient byIDAgain{"2", "T0123ABC", std::nullopt, "Other"};
  const SlackWorkspaceClient byName{"3", std::nullopt, "ACME", "Acme GmbH"};
  const SlackWorkspaceClient byNameLower{"4", std::nullopt, "acme", "Other"};
  const SlackWorkspaceClient both{"5", "E0999ZZZ", "Beta", "Beta Ltd"};
  struct Case {
    Context context;
    std::vector<SlackWorkspaceClient> mappings;
    std::optional<SlackWorkspaceClient> found;
  };
  const Case cases[] = {
      {webContext("T0123ABC"), {byName, byID, byIDAgain}, byID},
      {webContext("T0123ABC"), {byName}, std::nullopt},  // names are not consulted for an id
      {webContext("t0123abc"), {byID}, std::nullopt},
      {desktopContext("Acme"), {byID, byName}, byName},
      {desktopContext("acme"), {byName, byNameLower}, std::nullopt},
      {desktopContext("Beta"), {byID, both}, both},
      {desktopContext("Gamma"), {byName, both}, std::nullopt},
      {Context{}, {byID, byName}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SlackWorkspaceClient::match(c.context, c.mappings), c.found);
}

TEST(SlackWorkspaceClientTest, JSONFormLeavesOutAbsentMembers) {
  EXPECT_EQ(SlackWorkspaceClient({"m1", "T0123ABC", std::nullopt, "Acme"}).toJSON().pythonText(std::nullopt),
            R"({"id": "m1", "workspace_id": "T0123ABC", "client": "Acme"})");
  EXPECT_EQ(SlackWorkspaceClient({"m2", std::nullopt, "Acme", "Acme"}).toJSON().pythonText(std::nullopt),
            R"({"id": "m2", "desktop_name": "Acme", "client": "Acme"})");

  struct Case {
    std::string json;
    std::optional<SlackWorkspaceClient> mapping;
  };
  const Case cases[] = {
      {R"({"client": "Acme", "id": "m1", "workspace_id": "T0123ABC", "desktop_name": null})",
       SlackWorkspaceClient{"m1", "T0123ABC", std::nullopt, "Acme"}},
      {R"({"id": "m2", "desktop_name": "Acme", "client": "Acme", "extra": 1})",
       SlackWorkspaceClient{"m2", std::nullopt, "Acme", "Acme"}},
      {R"({"id": "m3", "client": "Acme", "workspace_id": 5})", std::nullopt},
      {R"({"id": "m4", "workspace_id": "T0123ABC"})", std::nullopt},
      {R"({"id": 4, "client": "Acme"})", std::nullopt},
      {R"(["m5", "Acme"])", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SlackWorkspaceClient::fromJSON(JSON::parse(c.json)), c.mapping) << c.json;
}

}  // namespace
}  // namespace pendrel
