// One Slack workspace discovery over a fake desktop: the four outcomes, the first Slack process walked off the GUI
// thread with the time-out, and nothing kept from one discovery to the next.
#include "app/ui/rules/slack_workspace_discovery.h"

#include <gtest/gtest.h>

#include <QTest>
#include <thread>

#include "core/tracking/slack.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/rules/core/menu_tree.h"

namespace pendrel {
namespace {

using Kind = SlackWorkspaceDiscovery::Kind;

SlackWorkspaceDiscovery outcome(QFuture<SlackWorkspaceDiscovery> future) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
  return future.result();
}

TEST(SlackDiscovery, FourOutcomes) {
  test::application();
  test::FakeDesktopProbe probe;
  const std::string slack(SlackTrackingContext::desktopAppID);

  struct Walk {
    pid_t pid = 0;
    std::chrono::milliseconds timeout{0};
    std::thread::id thread;
  };
  std::vector<Walk> walks;
  test::MenuTree::Element tree =
      test::MenuTree::application({test::MenuTree::fileMenu(test::MenuTree::workspaces({"Acme HQ", "Side"}))});
  const SlackDiscovery::Applications fake = [&](pid_t pid, std::chrono::milliseconds timeout) {
    walks.push_back({pid, timeout, std::this_thread::get_id()});
    return tree;
  };

  // Slack closed: whether or not the desktop can be looked into.
  EXPECT_EQ(outcome(SlackDiscovery::discover(probe, fake)), SlackWorkspaceDiscovery::of(Kind::slackClosed));
  // No display: nothing can be seen, Slack included.
  probe.reason = "no display";
  EXPECT_EQ(outcome(SlackDiscovery::discover(probe, fake)), SlackWorkspaceDiscovery::of(Kind::needsAccessibility));
  probe.reason.reset();

  // Slack runs: the first process is walked, away from this thread.
  probe.running[slack] = {31, 32};
  EXPECT_EQ(outcome(SlackDiscovery::discover(probe, fake)), SlackWorkspaceDiscovery::found({"Acme HQ", "Side"}));
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ(walks[0].pid, 31);
  EXPECT_EQ(walks[0].timeout, std::chrono::milliseconds(100));
  EXPECT_NE(walks[0].thread, std::this_thread::get_id());

  // Asked again, the walk runs again and sees the menus as they are now.
  tree = test::MenuTree::application({test::MenuTree::fileMenu(test::MenuTree::workspaces({"Other"}))});
  EXPECT_EQ(outcome(SlackDiscovery::discover(probe, fake)), SlackWorkspaceDiscovery::found({"Other"}));
  EXPECT_EQ(walks.size(), 2u);

  // This desktop hands out no menus: Slack runs, but nothing can be read.
  EXPECT_EQ(outcome(SlackDiscovery::discover(probe)), SlackWorkspaceDiscovery::of(Kind::unavailable));
}

}  // namespace
}  // namespace pendrel
