// The Slack workspace client editor's start values, save test, workspace menu and discovery line.
#include "app/ui/rules/core/slack_client_form.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Kind = SlackWorkspaceDiscovery::Kind;

const SlackWorkspaceClient mapped{"m1", "T0ACME", "Acme HQ", "Acme"};

TEST(SlackClientForm, StartValuesFromTheMappingOrTheContext) {
  struct Case {
    const char* what;
    std::optional<SlackWorkspaceClient> mapping;
    std::optional<SlackTrackingContext> context;
    SlackClientForm form;
  };
  const Case cases[] = {
      {"new, nothing seen", std::nullopt, std::nullopt, {}},
      {"a mapping", mapped, std::nullopt, {"T0ACME", WorkspaceSelection::discovered("Acme HQ"), "Acme HQ", "Acme"}},
      {"a mapping by id alone",
       SlackWorkspaceClient{"m2", "T0B", std::nullopt, "Beta"},
       std::nullopt,
       {"T0B", std::nullopt, "", "Beta"}},
      {"a context with a name",
       std::nullopt,
       SlackTrackingContext{std::nullopt, " Side ", std::nullopt},
       {"", WorkspaceSelection::discovered(" Side "), " Side ", ""}},
      {"a context with both",
       std::nullopt,
       SlackTrackingContext{"T0SIDE", "Side", std::nullopt},
       {"T0SIDE", WorkspaceSelection::discovered("Side"), "Side", ""}},
      {"the mapping's values win",
       SlackWorkspaceClient{"m3", std::nullopt, std::nullopt, "Acme"},
       SlackTrackingContext{"T0SIDE", "Side", std::nullopt},
       {"T0SIDE", WorkspaceSelection::discovered("Side"), "Side", "Acme"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SlackClientForm::opened(c.mapping, c.context), c.form) << c.what;
}

TEST(SlackClientForm, DesktopNameWorkspaceAndTheSaveTest) {
  struct Case {
    const char* what;
    SlackClientForm form;
    std::optional<std::string> desktop;
    std::optional<std::string> workspace;
    bool canSave;
  };
  const Case cases[] = {
      {"nothing", {}, std::nullopt, std::nullopt, false},
      {"a client alone", {.client = "Acme"}, std::nullopt, std::nullopt, false},
      {"a chosen name, kept as it is",
       {.selection = WorkspaceSelection::discovered(" Acme "), .client = "Acme"},
       " Acme ",
       std::nullopt,
       true},
      {"a typed name, trimmed",
       {.selection = WorkspaceSelection::manual(), .manualName = "  Acme HQ\n", .client = "Acme"},
       "Acme HQ",
       std::nullopt,
       true},
      {"a blank typed name",
       {.selection = WorkspaceSelection::manual(), .manualName = " \t", .client = "Acme"},
       std::nullopt,
       std::nullopt,
       false},
      {"a typed name waiting while a name is chosen",
       {.selection = WorkspaceSelection::discovered("Acme"), .manualName = "Other", .client = "Acme"},
       "Acme",
       std::nullopt,
       true},
      {"a typed name while nothing is chosen",
       {.manualName = "Acme", .client = "Acme"},
       std::nullopt,
       std::nullopt,
       false},
      {"a browser id, trimmed", {.workspace = " T0ACME ", .client = "Acme"}, std::nullopt, "T0ACME", true},
      {"a blank browser field", {.workspace = "  ", .client = "Acme"}, std::nullopt, std::nullopt, false},
      {"no client",
       {.workspace = "T0ACME", .selection = WorkspaceSelection::discovered("Acme")},
       "Acme",
       "T0ACME",
       false},
      {"a client of spaces counts", {.workspace = "T0ACME", .client = "  "}, std::nullopt, "T0ACME", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.form.desktopName(), c.desktop);
    EXPECT_EQ(c.form.workspaceValue(), c.workspace);
    EXPECT_EQ(c.form.canSave(), c.canSave);
  }
}

TEST(SlackClientForm, WorkspaceMenuGroups) {
  const WorkspaceOption manual{WorkspaceSelection::manual(), "Enter name manually\u2026"};
  const WorkspaceOption clear{std::nullopt, "Clear selection"};
  const auto name = [](std::string text) { return WorkspaceOption{WorkspaceSelection::discovered(text), text}; };
  using Groups = std::vector<std::vector<WorkspaceOption>>;
  const auto found = SlackWorkspaceDiscovery::found({"Acme HQ", "Side"});

  SlackClientForm form;
  EXPECT_EQ(form.workspaceMenu(std::nullopt), (Groups{{manual}}));
  EXPECT_EQ(form.workspaceMenu(found), (Groups{{name("Acme HQ"), name("Side")}, {manual}}));
  EXPECT_EQ(form.accessibilityValue(), "No desktop workspace selected");

  // A chosen name the discovery does not list (exactly) comes last; one it lists stays in place.
  form.selection = WorkspaceSelection::discovered("acme hq");
  EXPECT_EQ(form.workspaceMenu(found), (Groups{{name("Acme HQ"), name("Side"), name("acme hq")}, {manual, clear}}));
  EXPECT_EQ(form.workspaceMenu(SlackWorkspaceDiscovery::of(Kind::slackClosed)),
            (Groups{{name("acme hq")}, {manual, clear}}));
  EXPECT_EQ(form.accessibilityValue(), "acme hq");
  form.selection = WorkspaceSelection::discovered("Side");
  EXPECT_EQ(form.workspaceMenu(found), (Groups{{name("Acme HQ"), name("Side")}, {manual, clear}}));

  form.selection = WorkspaceSelection::manual();
  EXPECT_EQ(form.workspaceMenu(std::nullopt), (Groups{{manual, clear}}));
  EXPECT_EQ(form.accessibilityValue(), "Enter name manually");
}

TEST(SlackClientForm, DiscoveryLine) {
  struct Case {
    bool refreshing;
    std::optional<SlackWorkspaceDiscovery> discovery;
    DiscoveryLine line;
  };
  const Case cases[] = {
      {false, std::nullopt, DiscoveryLine::none},
      {true, std::nullopt, DiscoveryLine::finding},
      {true, SlackWorkspaceDiscovery::of(Kind::slackClosed), DiscoveryLine::finding},
      {false, SlackWorkspaceDiscovery::found({"Acme"}), DiscoveryLine::none},
      {false, SlackWorkspaceDiscovery::of(Kind::slackClosed), DiscoveryLine::slackClosed},
      {false, SlackWorkspaceDiscovery::of(Kind::needsAccessibility), DiscoveryLine::needsAccessibility},
      {false, SlackWorkspaceDiscovery::of(Kind::unavailable), DiscoveryLine::unavailable},
  };
  for (const Case& c : cases) EXPECT_EQ(discoveryLine(c.refreshing, c.discovery), c.line);
}

}  // namespace
}  // namespace pendrel
