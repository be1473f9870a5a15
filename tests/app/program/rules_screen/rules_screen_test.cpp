// The built program on a virtual display: an app rule for a desktop entry of the user's, made from the Timeline's
// rules sheet through the installed-app picker, reaches the ledger with the entry's id and shows in the list.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

// The saved app rule for the entry, once the ledger holds one.
std::optional<JSON> alphaRule() {
  const test::ProgramRun config = test::runProgram({program("PendrelCLI"), "focus", "config"});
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
  const test::VirtualDisplay display("1280x900x24", true);
  static int argc = 1;
  static char name[] = "rules-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  home.write("data/applications/alpha-editor.desktop",
             "[Desktop Entry]\nType=Application\nName=Alpha Editor\nExec=alpha-editor %F\n");
  for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
           {"init", "--timezone", "UTC"}, {"project", "add", "--kind", "internal", "--", "Site"}}) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto window = test::waitForWindow("Quillfen", 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  const unsigned long id = std::stoul(*window);
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
  const auto grab = [&] { return grabber.primaryScreen()->grabWindow(id).toImage(); };
  // The whole screen: the picker is a popup window of its own.
  const auto keep = [&](const std::string& name, QImage image = {}) {
    if (image.isNull()) image = grabber.primaryScreen()->grabWindow(0).toImage();
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact("rules-screen-" + name + ".png"))));
  };
  const auto click = [&](int x, int y) {
    const test::ProgramRun run = test::runProgram(
        {"xdotool", "mousemove", "--window", *window, std::to_string(x), std::to_string(y), "click", "1"});
    if (run.status != 0) ADD_FAILURE() << run.err;
    return run.status;
  };
  const auto keys = [](std::vector<std::string> names) {
    names.insert(names.begin(), {"xdotool", "key", "--delay", "150"});
    return test::runProgram(names).status;
  };

  // The places below are those of the window's first layout on this screen, in its coordinates.
  std::this_thread::sleep_for(4s);
  ASSERT_EQ(keys({"ctrl+2"}), 0);
  std::this_thread::sleep_for(3s);
  ASSERT_EQ(click(912, 115), 0);  // "Rules" in the page's header
  std::this_thread::sleep_for(1500ms);
  keep("list-empty");
  ASSERT_EQ(keys({"Return"}), 0);  // "New rule…"
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(click(547, 195), 0);  // "App" among the kinds
  std::this_thread::sleep_for(1000ms);
  ASSERT_EQ(click(547, 272), 0);  // the app chooser
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "60", "alpha"}).status, 0);
  std::this_thread::sleep_for(500ms);
  keep("picker");
  ASSERT_EQ(keys({"Return"}), 0);
  std::this_thread::sleep_for(1000ms);
  // The project menu's first item is Site; Return then adds the rule.
  ASSERT_EQ(click(456, 468), 0);
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(keys({"Down", "Return"}), 0);
  std::this_thread::sleep_for(800ms);
  keep("filled");
  ASSERT_EQ(keys({"Return"}), 0);

  const auto saved = test::waitFor<JSON>(alphaRule, 20s);
  ASSERT_TRUE(saved) << "no rule for the entry in the ledger";
  EXPECT_EQ((*saved)["field"].stringValue(), "app");
  EXPECT_EQ((*saved)["keyword"].stringValue(), "Alpha Editor");
  EXPECT_EQ((*saved)["project"].stringValue(), "Site");
  const auto listed = test::waitFor<QImage>([&]() -> std::optional<QImage> {
    QImage image = grab();
    if (!projectChip(image)) return std::nullopt;
    return image;
  }, 20s);
  keep("list-added", listed.value_or(grab()));
  EXPECT_TRUE(listed) << "the list shows no row with the project's chip";
}

}  // namespace
}  // namespace pendrel
