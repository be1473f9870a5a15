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

// The columns of the picker field through the row `y`, on either side of the picker column.
std::pair<int, int> pickerSpan(const QImage& image, int y) {
  int left = pickerColumn;
  int right = pickerColumn;
  while (left > 0 && image.pixelColor(left - 1, y) == pickerField) --left;
  while (right + 1 < image.width() && image.pixelColor(right + 1, y) == pickerField) ++right;
  return {left, right};
}

// The vertical middles of the picker fields down the column: runs of the field colour at least 20 high and, unlike
// the Copy buttons, 150 wide.
std::vector<int> pickerMiddles(const QImage& image) {
  std::vector<int> middles;
  int start = -1;
  // Below the page picker, whose cards share the colour; a field cut off by the bottom edge is not counted.
  for (int y = pageTop; y < image.height(); ++y) {
    const bool field = image.pixelColor(pickerColumn, y) == pickerField;
    if (field && start < 0) start = y;
    if (!field && start >= 0) {
      // Measured above the field's text and chevron.
      const auto [left, right] = pickerSpan(image, start + 4);
      if (y - start >= 20 && right - left >= 150) middles.push_back((start + y) / 2);
      start = -1;
    }
  }
  return middles;
}

// Settings opened, and Integrations chosen in its page picker (Settings opens on General; the second card).
std::optional<std::string> openIntegrations() {
  if (!test::ScreenSession::keys({"ctrl+comma"})) return std::nullopt;
  const auto settings = test::waitForWindow("Settings", 20s);
  if (!settings || test::ScreenSession::xdotool({"windowactivate", "--sync", *settings}).status != 0) return std::nullopt;
  if (!test::ScreenSession::clickIn(*settings, 262, 160)) return std::nullopt;
  return settings;
}

// Down the page until `count` profile pickers show, each wheel step on a fresh grab of the window.
std::optional<QImage> scrollToPickers(const test::ScreenSession& screen, const std::string& settings, std::size_t count) {
  for (int step = 0; step < 40; ++step) {
    const QImage image = screen.grabWindow(settings);
    if (pickerMiddles(image).size() >= count) return image;
    if (!test::ScreenSession::clickIn(settings, 340, 400, 5)) return std::nullopt;
    test::waitFor<bool>([] { return std::optional<bool>(); }, 150ms);
  }
  return std::nullopt;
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
  const auto settings = openIntegrations();
  ASSERT_TRUE(settings) << "the settings window did not open";
  const auto grab = [&] { return screen.grabWindow(*settings); };

  ASSERT_TRUE(test::waitFor<bool>([&]() -> std::optional<bool> { return hasGreen(grab()) ? std::optional(true) : std::nullopt; },
                                  40s))
      << "GitHub never showed as signed in";
  test::ScreenSession::save(grab(), "settings-integrations-top.png");

  const std::optional<QImage> both = scrollToPickers(screen, *settings, 2);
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

// A profile whose name in Local State is 300 characters and holds a line feed: the browser card keeps to the window,
// and the profile's picker stays at its place with its width of 180.
TEST(IntegrationsScreen, ALongProfileNameLeavesThePickerInItsPlace) {
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"client", "save", "--", "Acme"}});
  std::string name = "Work\\nat home";
  while (name.size() < 300) name += " Consolidated";
  std::filesystem::create_directories(home / ".config/google-chrome");
  std::ofstream(home / ".config/google-chrome/Local State")
      << R"({"profile": {"info_cache": {"Default": {"name": ")" << name.substr(0, 300) << R"("}}}})";

  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}})) << "no window titled Quillfen";
  const auto settings = openIntegrations();
  ASSERT_TRUE(settings) << "the settings window did not open";
  const std::optional<QImage> shown = scrollToPickers(screen, *settings, 1);
  ASSERT_TRUE(shown) << "the profile picker never came into view at its place";
  test::ScreenSession::save(*shown, "settings-integrations-long-profile.png");
  const auto [left, right] = pickerSpan(*shown, pickerMiddles(*shown).front() - 10);
  EXPECT_NEAR(right - left + 1, 180, 4) << left << " to " << right;
  EXPECT_LT(right, shown->width() - 24) << "the picker reaches the window's edge";
}

}  // namespace
}  // namespace pendrel
