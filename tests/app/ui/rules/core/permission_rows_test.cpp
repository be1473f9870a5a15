// The permissions panel's rows for what the system answered.
#include "app/ui/rules/core/permission_rows.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using PermissionRows::Action;
using PermissionRows::Row;
using Access = ChromeTabs::Access;

const Row titlesAllowed{.name = "window-titles",
                        .symbol = "macwindow",
                        .title = "Window titles: allowed",
                        .detail = "Lets rules and automatic name matching read the front window\u2019s title.",
                        .ok = true};
const Row loginOff{.name = "login",
                   .symbol = "power",
                   .title = "Open at login",
                   .detail = "Tracking is always on, so Quillfen should start with your computer.",
                   .action = Action::toggleLogin,
                   .actionTitle = "Turn on"};

TEST(PermissionRows, WindowTitlesAndLoginItem) {
  EXPECT_EQ(PermissionRows::rows({}), (std::vector<Row>{titlesAllowed, loginOff}));

  // Nothing can be granted: the row gives the reason and no button.
  const auto without = PermissionRows::rows({.titlesUnavailable = "Activity recording needs an X11 display."});
  ASSERT_EQ(without.size(), 2u);
  EXPECT_EQ(without[0], (Row{.name = "window-titles",
                             .symbol = "macwindow",
                             .title = "Window titles need an X11 display",
                             .detail = "Activity recording needs an X11 display."}));

  Row loginOn = loginOff;
  loginOn.title = "Opens at login";
  loginOn.ok = true;
  loginOn.actionTitle = "Turn off";
  EXPECT_EQ(PermissionRows::rows({.loginEnabled = true})[1], loginOn);
  EXPECT_EQ(PermissionRows::loginFailure("Permission denied"),
            "Couldn\u2019t update the autostart entry. Permission denied");
}

TEST(PermissionRows, ChromeRowOnlyWithAnAnswer) {
  struct Case {
    Access access;
    bool checking;
    std::string title;
    Action action;
    std::string button;
    bool enabled;
  };
  const Case cases[] = {
      {Access::allowed, false, "Chrome Automation: allowed", Action::none, "", true},
      {Access::allowed, true, "Chrome Automation: allowed", Action::none, "", true},
      {Access::needsPermission, false, "Chrome Automation (optional)", Action::allowChrome, "Allow\u2026", true},
      {Access::denied, true, "Chrome Automation (optional)", Action::allowChrome, "Checking\u2026", false},
      {Access::notRunning, false, "Chrome Automation (optional)", Action::allowChrome, "Allow\u2026", true},
      {Access::unavailable, false, "Chrome Automation (optional)", Action::allowChrome, "Allow\u2026", true},
  };
  for (const Case& c : cases) {
    const auto rows = PermissionRows::rows({.chromeAccess = c.access, .checkingChrome = c.checking});
    ASSERT_EQ(rows.size(), 3u);
    const Row& chrome = rows[1];
    EXPECT_EQ(chrome.name, "chrome");
    EXPECT_EQ(chrome.symbol, "safari");
    EXPECT_EQ(chrome.title, c.title);
    EXPECT_EQ(chrome.detail, "Reads the active Chrome tab when the Quillfen extension isn\u2019t installed.");
    EXPECT_EQ(chrome.ok, c.access == Access::allowed);
    EXPECT_EQ(chrome.action, c.action);
    EXPECT_EQ(chrome.actionTitle, c.button);
    EXPECT_EQ(chrome.actionEnabled, c.enabled);
  }
}

}  // namespace
}  // namespace pendrel
