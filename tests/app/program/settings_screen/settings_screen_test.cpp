// The built program on a virtual display with a window manager: the settings window turns starting at login on and
// off through the autostart entry, maps a Slack workspace typed by hand to a client, and names the Slack workspace of
// a window of class "Slack" in front as the one seen last.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> contents(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The ledger's Slack mappings as "focus config" lists them.
std::optional<JSON> slackMappings() {
  const test::ProgramRun config = test::ScreenSession::cli({"focus", "config"});
  if (config.status != 0) return std::nullopt;
  JSON mappings = JSON::parse(config.out)["slack_workspace_clients"];
  if (!mappings.arrayValue() || mappings.arrayValue()->empty()) return std::nullopt;
  return mappings;
}

TEST(SettingsScreen, LoginItemSlackMappingAndTheWorkspaceSeenLast) {
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  // No system autostart entry of the machine's may decide what turning off does.
  const test::ScopedVariable systemDirs("XDG_CONFIG_DIRS", home / "system");
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"client", "save", "--", "Acme"}});
  // Dark, where the Slack block's fill stands apart from the window's.
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}})) << "no window titled Quillfen";
  // The first snapshot brings the client, and the recorder gets ready.
  std::this_thread::sleep_for(5s);
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+comma"}));
  const auto settings = test::waitForWindow("Settings", 20s);
  ASSERT_TRUE(settings) << "the settings window did not open";
  const auto activate = [](const std::string& window) {
    return test::ScreenSession::xdotool({"windowactivate", "--sync", window}).status == 0;
  };
  ASSERT_TRUE(activate(*settings));
  std::this_thread::sleep_for(1s);
  const auto grab = [&](const std::string& window) { return screen.grabWindow(window); };
  const auto click = [](const std::string& window, int x, int y) { return test::ScreenSession::clickIn(window, x, y); };
  test::ScreenSession::save(grab(*settings), "settings-first.png");

  // "Turn on" writes the autostart entry for the built program; "Turn off" takes it away.
  const std::string entry = home / ".config/autostart/com.velmorrow.pendrel.desktop";
  const std::string built = std::filesystem::canonical(test::ScreenSession::program("Quillfen")).string();
  ASSERT_TRUE(click(*settings, 617, 492));
  const auto written = test::waitFor<std::string>([&] { return contents(entry); }, 10s);
  ASSERT_TRUE(written) << "no autostart entry";
  EXPECT_NE(written->find("Exec=\"" + built + "\"\n"), std::string::npos) << *written;
  EXPECT_NE(written->find("Type=Application\n"), std::string::npos);
  std::this_thread::sleep_for(1s);
  test::ScreenSession::save(grab(*settings), "settings-login-on.png");
  ASSERT_TRUE(click(*settings, 617, 492));
  EXPECT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> { return std::filesystem::exists(entry) ? std::nullopt : std::optional(true); },
      10s));

  // The Slack workspaces are on the Integrations page, below the cards: down the page until the block's fill shows
  // near the top, a wheel step at a time on a fresh grab.
  ASSERT_TRUE(click(*settings, 261, 158));
  std::this_thread::sleep_for(1s);
  const auto slackTop = [&]() -> std::optional<int> {
    const QImage image = grab(*settings);
    const QColor fill("#1E1E1E");
    for (int y = 200; y + 10 < image.height(); ++y) {
      if (image.pixelColor(320, y) == fill && image.pixelColor(320, y + 10) == fill) return y;
    }
    return std::nullopt;
  };
  std::optional<int> top;
  for (int step = 0; step < 40; ++step) {
    top = slackTop();
    if (top && *top <= 320) break;
    ASSERT_TRUE(test::ScreenSession::clickIn(*settings, 340, 400, 5));
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(top && *top <= 320) << "the Slack block never came near the top";
  test::ScreenSession::save(grab(*settings), "settings-integrations-slack.png");

  // "Map workspace…", "Enter name manually…" (the menu's one item, Slack being closed), "Acme HQ", the client, Save.
  ASSERT_TRUE(click(*settings, 573, *top + 29));
  const auto sheet = test::waitForWindow("Map Slack workspace", 10s);
  ASSERT_TRUE(sheet) << "the mapping sheet did not open";
  std::this_thread::sleep_for(1500ms);
  test::ScreenSession::save(grab(*sheet), "settings-map-sheet.png");
  // Opens the menu at the point and takes its first item.
  const auto chooseFirst = [&](int x, int y) {
    if (!click(*sheet, x, y)) return false;
    std::this_thread::sleep_for(800ms);
    const bool chosen = test::ScreenSession::keys({"Down", "Return"});
    std::this_thread::sleep_for(800ms);
    return chosen;
  };
  ASSERT_TRUE(chooseFirst(207, 134));
  test::ScreenSession::save(grab(*sheet), "settings-map-manual.png");
  ASSERT_TRUE(click(*sheet, 260, 200));
  ASSERT_TRUE(test::ScreenSession::type("Acme HQ"));
  ASSERT_TRUE(chooseFirst(260, 358));
  test::ScreenSession::save(grab(*sheet), "settings-map-filled.png");
  ASSERT_TRUE(click(*sheet, 465, 431));
  const auto mappings = test::waitFor<JSON>(slackMappings, 20s);
  ASSERT_TRUE(mappings) << "the mapping was not saved";
  ASSERT_EQ(mappings->arrayValue()->size(), 1u);
  const JSON& mapping = mappings->arrayValue()->front();
  EXPECT_EQ(*mapping["desktop_name"].string(), "Acme HQ");
  EXPECT_EQ(*mapping["client"].string(), "Acme");
  std::this_thread::sleep_for(1s);
  const QImage mapped = grab(*settings);
  test::ScreenSession::save(mapped, "settings-mapped.png");

  // A Slack window in front: the recorder reads its title, and the block names its workspace as the one seen last.
  test::BackgroundProgram slack({test::ScreenSession::program("x11_test_window"), "--class", "slack", "Slack", "--name",
                                 "general - Acme HQ - Slack"});
  ASSERT_TRUE(slack.readLine(20s)) << "the Slack window did not open";
  std::this_thread::sleep_for(4s);
  ASSERT_TRUE(activate(*settings));
  std::this_thread::sleep_for(1500ms);
  const QImage seen = grab(*settings);
  test::ScreenSession::save(seen, "settings-last-seen.png");
  // The block grew by the last-seen line: below the mapping's row it is the block's fill, not the window's.
  EXPECT_NE(seen.pixelColor(320, *top + 152), mapped.pixelColor(320, *top + 152)) << "no last-seen line";
  EXPECT_EQ(seen.pixelColor(320, *top + 152), seen.pixelColor(320, *top + 77));
}

}  // namespace
}  // namespace pendrel
