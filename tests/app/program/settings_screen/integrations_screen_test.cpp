// The built program on a virtual display, dark: Settings → Integrations, chosen in the page picker, shows GitHub signed in through the gh on
// PATH, the tab host found in the runtime folder, and both Chrome profiles named "Work" with their ids; picking
// Acme for the first one stores it in the ledger.
#include <gtest/gtest.h>

#include <QImage>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/engine/base/json.h"
#include "tests/support/fake_gh.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The badge green of the dark appearance, and the pickers' field box on the card.
const QColor badgeGreen("#30D158");
const QColor pickerField("#26262A");
// A column through the pickers, left of their right edge and clear of the scroll bar.
constexpr int pickerColumn = 560;
// The top of the scrolled page, under the header and the page picker.
constexpr int pageTop = 195;

bool hasGreen(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = image.width() / 2; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == badgeGreen) return true;
    }
  }
  return false;
}

// The vertical middles of the picker fields down the column: runs of the field colour at least 20 high.
std::vector<int> pickerMiddles(const QImage& image) {
  std::vector<int> middles;
  int start = -1;
  // Below the page picker, whose cards share the colour; a field cut off by the bottom edge is not counted.
  for (int y = pageTop; y < image.height(); ++y) {
    const bool field = image.pixelColor(pickerColumn, y) == pickerField;
    if (field && start < 0) start = y;
    if (!field && start >= 0) {
      if (y - start >= 20) middles.push_back((start + y) / 2);
      start = -1;
    }
  }
  return middles;
}

std::optional<std::string> profileClient(const std::string& profile) {
  const test::ProgramRun config = test::ScreenSession::cli({"focus", "config"});
  if (config.status != 0) return std::nullopt;
  return JSON::parse(config.out)["chrome_profile_clients"][profile].stringValue();
}

TEST(IntegrationsScreen, AChromeProfileTakesItsClientFromThePicker) {
  test::FakeGh gh;
  gh.answer({"auth", "status", "--hostname", "github.com"}, test::FakeGh::Answer{"Logged in to github.com\n"});
  gh.answer({"api", "user", "--jq", ".login"}, test::FakeGh::Answer{"octo\n"});
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"client", "save", "--", "Acme"}});
  std::filesystem::create_directories(home / ".config/google-chrome");
  std::ofstream(home / ".config/google-chrome/Local State")
      << R"({"profile": {"info_cache": {"Profile 1": {"name": "Work"}, "Default": {"name": "Work"}}}})";
  // A live tab host's socket name, in a private runtime folder of its own.
  const std::string runtime = home / "run";
  std::filesystem::create_directories(runtime + "/pendrel-chrome");
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::filesystem::permissions(runtime + "/pendrel-chrome", std::filesystem::perms::owner_all);
  std::ofstream(runtime + "/pendrel-chrome/s-" + std::to_string(::getpid()) + "-0123ABCD");

  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}, {"XDG_RUNTIME_DIR", runtime}}))
      << "no window titled Quillfen";
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+comma"}));
  const auto settings = test::waitForWindow("Settings", 20s);
  ASSERT_TRUE(settings) << "the settings window did not open";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowactivate", "--sync", *settings}).status, 0);
  const auto grab = [&] { return screen.grabWindow(*settings); };
  // Settings opens on General; the picker's second card is Integrations.
  ASSERT_TRUE(test::ScreenSession::clickIn(*settings, 262, 160));

  ASSERT_TRUE(test::waitFor<bool>([&]() -> std::optional<bool> { return hasGreen(grab()) ? std::optional(true) : std::nullopt; },
                                  40s))
      << "GitHub never showed as signed in";
  test::ScreenSession::save(grab(), "settings-integrations-top.png");

  // Down the page until both profile pickers show, each wheel step on a fresh grab.
  std::optional<QImage> both;
  for (int step = 0; step < 40 && !both; ++step) {
    const QImage image = grab();
    if (pickerMiddles(image).size() >= 2) {
      both = image;
      break;
    }
    ASSERT_TRUE(test::ScreenSession::clickIn(*settings, 340, 400, 5));
    test::waitFor<bool>([] { return std::optional<bool>(); }, 150ms);
  }
  ASSERT_TRUE(both) << "the profile pickers never came into view";
  // Once the recorder is ready and the client is known the pickers are enabled: wait for a click to open one.
  const int first = pickerMiddles(*both)[0];
  const auto popup = [&]() -> std::optional<std::string> {
    for (const std::string& id : screen.shownWindows()) {
      if (id != screen.window() && id != *settings) return id;
    }
    return std::nullopt;
  };
  std::optional<std::string> menu;
  for (int attempt = 0; attempt < 20 && !menu; ++attempt) {
    ASSERT_TRUE(test::ScreenSession::clickIn(*settings, pickerColumn, first));
    menu = test::waitFor<std::string>(popup, 1500ms);
  }
  ASSERT_TRUE(menu) << "the first profile's picker did not open";
  ASSERT_TRUE(test::ScreenSession::keys({"Down", "Down", "Return"}));
  const auto stored = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> { return profileClient("Default"); }, 20s);
  ASSERT_EQ(stored, "Acme") << "focus config has no client for the first profile";
  EXPECT_EQ(profileClient("Profile 1"), std::nullopt);

  // The menu gone and the stored choice drawn: both rows with their ids and pickers.
  const auto kept = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        if (popup()) return std::nullopt;
        QImage image = grab();
        return pickerMiddles(image).size() >= 2 ? std::optional(image) : std::nullopt;
      },
      10s);
  ASSERT_TRUE(kept) << "the pickers did not come back";
  test::ScreenSession::save(*kept, "settings-integrations.png");
}

}  // namespace
}  // namespace pendrel
