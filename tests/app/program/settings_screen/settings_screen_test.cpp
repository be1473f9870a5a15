// The built program on a virtual display with a window manager: the settings window turns starting at login on and
// off through the autostart entry, maps a Slack workspace typed by hand to a client, and names the Slack workspace of
// a window of class "Slack" in front as the one seen last.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

std::optional<std::string> contents(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The ledger's Slack mappings as "focus config" lists them.
std::optional<JSON> slackMappings() {
  const test::ProgramRun config = test::runProgram({program("PendrelCLI"), "focus", "config"});
  if (config.status != 0) return std::nullopt;
  JSON mappings = JSON::parse(config.out)["slack_workspace_clients"];
  if (!mappings.arrayValue() || mappings.arrayValue()->empty()) return std::nullopt;
  return mappings;
}

TEST(SettingsScreen, LoginItemSlackMappingAndTheWorkspaceSeenLast) {
  const test::VirtualDisplay display("1280x800x24", true);
  static int argc = 1;
  static char name[] = "settings-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  // No system autostart entry of the machine's may decide what turning off does.
  const test::ScopedVariable systemDirs("XDG_CONFIG_DIRS", home / "system");
  for (std::vector<std::string> words :
       std::vector<std::vector<std::string>>{{"init", "--timezone", "UTC"}, {"client", "save", "--", "Acme"}}) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto main = test::waitForWindow("Quillfen", 30s);
  ASSERT_TRUE(main) << "no window titled Quillfen";
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *main}).status, 0);
  // The first snapshot brings the client, and the recorder gets ready.
  std::this_thread::sleep_for(5s);
  ASSERT_EQ(test::runProgram({"xdotool", "key", "ctrl+comma"}).status, 0);
  const auto settings = test::waitForWindow("Settings", 20s);
  ASSERT_TRUE(settings) << "the settings window did not open";
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *settings}).status, 0);
  std::this_thread::sleep_for(1s);
  const auto grab = [&](const std::string& window) {
    return grabber.primaryScreen()->grabWindow(std::stoul(window)).toImage();
  };
  const auto click = [&](const std::string& window, int x, int y) {
    return test::runProgram(
               {"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"})
        .status;
  };
  grab(*settings).save(QString::fromStdString(test::artefact("settings-first.png")));

  // "Turn on" writes the autostart entry for the built program; "Turn off" takes it away.
  const std::string entry = home / ".config/autostart/com.velmorrow.pendrel.desktop";
  const std::string built = std::filesystem::canonical(program("Quillfen")).string();
  ASSERT_EQ(click(*settings, 577, 125), 0);
  const auto written = test::waitFor<std::string>([&] { return contents(entry); }, 10s);
  ASSERT_TRUE(written) << "no autostart entry";
  EXPECT_NE(written->find("Exec=\"" + built + "\"\n"), std::string::npos) << *written;
  EXPECT_NE(written->find("Type=Application\n"), std::string::npos);
  std::this_thread::sleep_for(1s);
  grab(*settings).save(QString::fromStdString(test::artefact("settings-login-on.png")));
  ASSERT_EQ(click(*settings, 577, 125), 0);
  EXPECT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> { return std::filesystem::exists(entry) ? std::nullopt : std::optional(true); },
      10s));

  // "Map workspace…", "Enter name manually…" (the menu's one item, Slack being closed), "Acme HQ", the client, Save.
  ASSERT_EQ(click(*settings, 533, 192), 0);
  const auto sheet = test::waitForWindow("Map Slack workspace", 10s);
  ASSERT_TRUE(sheet) << "the mapping sheet did not open";
  std::this_thread::sleep_for(1500ms);
  grab(*sheet).save(QString::fromStdString(test::artefact("settings-map-sheet.png")));
  // Opens the menu at the point and takes its first item.
  const auto chooseFirst = [&](int x, int y) {
    if (click(*sheet, x, y) != 0) return false;
    std::this_thread::sleep_for(800ms);
    const bool chosen = test::runProgram({"xdotool", "key", "--delay", "150", "Down", "Return"}).status == 0;
    std::this_thread::sleep_for(800ms);
    return chosen;
  };
  ASSERT_TRUE(chooseFirst(207, 134));
  grab(*sheet).save(QString::fromStdString(test::artefact("settings-map-manual.png")));
  ASSERT_EQ(click(*sheet, 260, 200), 0);
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "40", "Acme HQ"}).status, 0);
  ASSERT_TRUE(chooseFirst(260, 358));
  grab(*sheet).save(QString::fromStdString(test::artefact("settings-map-filled.png")));
  ASSERT_EQ(click(*sheet, 465, 431), 0);
  const auto mappings = test::waitFor<JSON>(slackMappings, 20s);
  ASSERT_TRUE(mappings) << "the mapping was not saved";
  ASSERT_EQ(mappings->arrayValue()->size(), 1u);
  const JSON& mapping = mappings->arrayValue()->front();
  EXPECT_EQ(*mapping["desktop_name"].string(), "Acme HQ");
  EXPECT_EQ(*mapping["client"].string(), "Acme");
  std::this_thread::sleep_for(1s);
  const QImage mapped = grab(*settings);
  mapped.save(QString::fromStdString(test::artefact("settings-mapped.png")));

  // A Slack window in front: the recorder reads its title, and the block names its workspace as the one seen last.
  test::BackgroundProgram slack(
      {program("x11_test_window"), "--class", "slack", "Slack", "--name", "general - Acme HQ - Slack"});
  ASSERT_TRUE(slack.readLine(20s)) << "the Slack window did not open";
  std::this_thread::sleep_for(4s);
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *settings}).status, 0);
  std::this_thread::sleep_for(1500ms);
  const QImage seen = grab(*settings);
  seen.save(QString::fromStdString(test::artefact("settings-last-seen.png")));
  // The block grew by the last-seen line: below the mapping's row it is the block's fill, not the window's.
  EXPECT_NE(seen.pixelColor(320, 315), mapped.pixelColor(320, 315)) << "no last-seen line";
  EXPECT_EQ(seen.pixelColor(320, 315), seen.pixelColor(320, 240));
}

}  // namespace
}  // namespace pendrel
