// The assign menu of the tray panel: its target, its entries by row state and the project order.
#include "app/ui/menubar/core/assign_menu.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

FocusRow chromeRow() {
  FocusRow row;
  row.id = "b1";
  row.appID = "com.google.Chrome";
  row.recordedAppName = "Google Chrome";
  row.closed = true;
  return row;
}

TEST(AssignMenu, AChromeBlockWithoutProfileTakesTheLastTabsHost) {
  const AlwaysSendTarget site = AssignMenu::target(chromeRow(), "docs.example.com", std::nullopt);
  EXPECT_EQ(site, (AlwaysSendTarget{"docs.example.com", "domain", "docs.example.com", std::nullopt, std::nullopt,
                                    std::nullopt, true}));
  // Without a last tab, with a profile or with a Slack workspace the block's own target applies.
  const FocusRow chrome = chromeRow();
  EXPECT_EQ(AssignMenu::target(chrome, std::nullopt, std::nullopt),
            AlwaysSendTarget::make("Google Chrome", chrome.appID, std::nullopt, std::nullopt, std::nullopt));
  FocusRow profiled = chromeRow();
  profiled.chromeProfileID = "Profile 1";
  EXPECT_EQ(AssignMenu::target(profiled, "docs.example.com", "Work"),
            AlwaysSendTarget::make("Google Chrome", profiled.appID, std::nullopt, "Profile 1", "Work"));
  FocusRow slack = chromeRow();
  slack.slackWorkspaceID = "T123";
  slack.slackWorkspaceName = "Acme";
  const AlwaysSendTarget workspace = AssignMenu::target(slack, "docs.example.com", std::nullopt);
  EXPECT_EQ(workspace, AlwaysSendTarget::make("Google Chrome", slack.appID, SlackWorkspace{"T123", "Acme"},
                                              std::nullopt, std::nullopt));
  EXPECT_NE(workspace.field, "domain");
  FocusRow app;
  app.appID = "org.gnome.Terminal";
  app.recordedAppName = "Terminal";
  const AlwaysSendTarget whole = AssignMenu::target(app, "docs.example.com", std::nullopt);
  EXPECT_EQ(whole.field, "app");
  EXPECT_EQ(whole.label, "Terminal");
}

TEST(AssignMenu, EntriesFollowTheRowsState) {
  const AlwaysSendTarget target{"Terminal", "app", "Terminal"};
  FocusRow open;
  open.closed = false;
  FocusRow unassigned;
  unassigned.closed = true;
  FocusRow assigned = unassigned;
  assigned.project = "Alpha";
  FocusRow ignored = unassigned;
  ignored.ignored = true;
  const struct {
    const char* name;
    FocusRow row;
    const char* label;
    bool thisBlock, unassign, ignore;
  } cases[] = {
      {"open", open, "Assign to project", false, false, false},
      {"closed unassigned", unassigned, "Assign to project", true, false, true},
      {"closed assigned", assigned, "Change project", true, true, true},
      {"ignored", ignored, "Assign to project", true, true, false},
  };
  for (const auto& c : cases) {
    const auto menu = AssignMenu::entries(c.row, target, true);
    EXPECT_EQ(menu.label, c.label) << c.name;
    EXPECT_EQ(menu.thisBlock, c.thisBlock) << c.name;
    EXPECT_EQ(menu.unassign, c.unassign) << c.name;
    EXPECT_EQ(menu.ignore, c.ignore) << c.name;
    EXPECT_EQ(menu.alwaysHeading, "Always send Terminal to") << c.name;
    EXPECT_FALSE(menu.createProject) << c.name;
    EXPECT_TRUE(AssignMenu::entries(c.row, target, false).createProject) << c.name;
  }
  EXPECT_TRUE(AssignMenu::classifiesRow(unassigned));
  EXPECT_FALSE(AssignMenu::classifiesRow(open));
  EXPECT_FALSE(AssignMenu::classifiesRow(assigned));
  EXPECT_FALSE(AssignMenu::classifiesRow(ignored));
}

TEST(AssignMenu, ProjectsInFileManagerOrder) {
  EXPECT_EQ(AssignMenu::sortedProjects({"item 10", "beta", "Item 2", "alpha", "Beta 1"}),
            (std::vector<std::string>{"alpha", "beta", "Beta 1", "Item 2", "item 10"}));
  FocusRow row;
  row.id = "b7";
  EXPECT_EQ(AssignMenu::classifyArguments(row, {"--project=Alpha"}),
            (std::vector<std::string>{"focus", "classify", "b7", "--project=Alpha"}));
}

}  // namespace
}  // namespace pendrel
