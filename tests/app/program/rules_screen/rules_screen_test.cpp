// The built program on a virtual display: an app rule for a desktop entry of the user's, made from the Timeline's
// rules sheet through the installed-app picker, reaches the ledger with the entry's id and shows in the list.
#include <gtest/gtest.h>

#include <QImage>

#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The saved app rule for the entry, once the ledger holds one.
std::optional<JSON> alphaRule() {
  const test::ProgramRun config = test::ScreenSession::cli({"focus", "config"});
  if (config.status != 0) return std::nullopt;
  const JSON parsed = JSON::parse(config.out);
  for (const JSON& rule : *parsed["rules"].arrayValue()) {
    if (rule["app_id"].stringValue() == "alpha-editor") return rule;
  }
  return std::nullopt;
}

// Whether the rules list shows a row's project chip: green in the list's right half, where the empty list has none.
bool projectChip(const QImage& image) {
  for (int y = 360; y < 520; ++y) {
    for (int x = 600; x < 760; ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.green() > pixel.red() + 40 && pixel.green() > pixel.blue() + 40) return true;
    }
  }
  return false;
}

TEST(RulesScreen, AnAppRuleForAnInstalledEntryIsAddedFromTheTimeline) {
  test::ScreenSession screen({.screen = "1280x900x24"});
  screen.home().write("data/applications/alpha-editor.desktop",
                      "[Desktop Entry]\nType=Application\nName=Alpha Editor\nExec=alpha-editor %F\n");
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}, {"project", "add", "--kind", "internal", "--", "Site"}});
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  // The whole screen: the picker is a popup window of its own.
  const auto keep = [&](const std::string& name) {
    EXPECT_TRUE(test::ScreenSession::save(screen.grab(test::Grab::screen), "rules-screen-" + name + ".png"));
  };
  const auto keys = test::ScreenSession::keys;

  // The places below are those of the window's first layout on this screen, in its coordinates.
  std::this_thread::sleep_for(4s);
  ASSERT_TRUE(keys({"ctrl+2"}));
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(screen.click(912, 115));  // "Rules" in the page's header
  std::this_thread::sleep_for(1500ms);
  keep("list-empty");
  ASSERT_TRUE(keys({"Return"}));  // "New rule…"
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(screen.click(547, 153));  // "App" among the kinds
  std::this_thread::sleep_for(1000ms);
  ASSERT_TRUE(screen.click(547, 230));  // the app chooser
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(test::ScreenSession::type("alpha", 60));
  std::this_thread::sleep_for(500ms);
  keep("picker");
  ASSERT_TRUE(keys({"Return"}));
  std::this_thread::sleep_for(1000ms);
  // The project menu's first item is Site; Return then adds the rule.
  ASSERT_TRUE(screen.click(456, 426));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(keys({"Down", "Return"}));
  std::this_thread::sleep_for(800ms);
  keep("filled");
  ASSERT_TRUE(keys({"Return"}));

  const auto saved = test::waitFor<JSON>(alphaRule, 20s);
  ASSERT_TRUE(saved) << "no rule for the entry in the ledger";
  EXPECT_EQ((*saved)["field"].stringValue(), "app");
  EXPECT_EQ((*saved)["keyword"].stringValue(), "Alpha Editor");
  EXPECT_EQ((*saved)["project"].stringValue(), "Site");
  const auto listed = screen.waitUntil(projectChip, 20s, "rules-screen-list-added.png");
  EXPECT_TRUE(listed) << "the list shows no row with the project's chip";
}

}  // namespace
}  // namespace pendrel
