// The built program on a virtual display, dark: the settings window opens on the Privacy page chosen last time, at
// its fixed size on the sheet's body colour, and its switch keeps window titles and page addresses in the ledger.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The switch's track, right of its title on the page, and the knob at either end.
const QPoint knobOff(619, 371);
const QPoint knobOn(633, 371);
// Body left bare by the page: below the last text, right of the scroll bar's track.
const QPoint bareBody(650, 215);

std::optional<bool> keepsDetails() {
  const test::ProgramRun config = test::ScreenSession::cli({"focus", "config"});
  if (config.status != 0) return std::nullopt;
  return JSON::parse(config.out)["keep_details"].boolValue();
}

TEST(SettingsScreen, PrivacyKeepsWindowTitlesThroughTheRecorder) {
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}});
  std::ofstream(home / test::ScreenHome::settingsFile) << "[General]\nhasSeenWelcome=true\nsettingsTab=Privacy\n";
  const std::optional<bool> before = keepsDetails();
  ASSERT_TRUE(before) << "focus config names no keep_details";

  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}})) << "no window titled Quillfen";
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+comma"}));
  const auto settings = test::waitForWindow("Settings", 20s);
  ASSERT_TRUE(settings) << "the settings window did not open";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowactivate", "--sync", *settings}).status, 0);

  const test::ProgramRun info = test::runProgram({"xwininfo", "-id", *settings});
  ASSERT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("Width: 680\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Height: 640\n"), std::string::npos) << info.out;

  // Once the recorder is ready the switch is drawn at full strength: a white knob.
  const QPoint knob = *before ? knobOn : knobOff;
  const auto grab = [&] { return screen.grabWindow(*settings); };
  const auto ready = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = grab();
        return image.pixelColor(knob) == QColor(Qt::white) ? std::optional(image) : std::nullopt;
      },
      40s);
  test::ScreenSession::save(grab(), "settings-privacy.png");
  ASSERT_TRUE(ready) << "the switch never became usable";
  EXPECT_EQ(ready->pixelColor(bareBody), QColor("#1C1C1F"));

  ASSERT_TRUE(test::ScreenSession::clickIn(*settings, knobOff.x() + (knobOn.x() - knobOff.x()) / 2, knobOff.y()));
  const auto changed = test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        const std::optional<bool> now = keepsDetails();
        return now && *now != *before ? now : std::nullopt;
      },
      20s);
  ASSERT_TRUE(changed) << "keep_details did not change";
  const QPoint moved = *changed ? knobOn : knobOff;
  const auto shown = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = grab();
        return image.pixelColor(moved) == QColor(Qt::white) ? std::optional(image) : std::nullopt;
      },
      20s);
  ASSERT_TRUE(shown) << "the switch does not show the new setting";
  test::ScreenSession::save(*shown, "settings-privacy-toggled.png");
}

}  // namespace
}  // namespace pendrel
