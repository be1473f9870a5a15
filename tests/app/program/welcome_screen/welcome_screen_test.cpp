// The built program on a virtual display, started on a ledger without projects as on a first run: the welcome screen
// shows over the main window, Return walks it to the project step, and the first project typed there is made
// billable for its client at its rate; closing it marks the welcome as seen.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <sstream>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The window is drawn once its sidebar shows.
bool drawn(const QImage& image) { return image.pixelColor(100, 400) == QColor("#111113"); }

std::string contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The sheet is drawn once its primary button shows in the accent at the footer's right end.
bool sheetDrawn(const QImage& image) {
  if (image.isNull() || image.width() != 560) return false;
  const QColor accent("#5856D6");
  for (int y = image.height() - 50; y < image.height() - 16; ++y) {
    for (int x = image.width() - 120; x < image.width() - 28; ++x) {
      if (image.pixelColor(x, y) == accent) return true;
    }
  }
  return false;
}

TEST(WelcomeScreen, AFirstRunLeadsToABillableProjectAtItsRate) {
  test::ScreenSession screen({.firstRun = true});
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"}});
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}})) << "no window titled Quillfen";
  ASSERT_TRUE(screen.waitUntil(drawn, 30s, "welcome-start.png"));

  // The first snapshot finds no project, and the welcome sheet takes the focus.
  const auto sheet = test::waitForWindow("Welcome to Quillfen", 30s);
  ASSERT_TRUE(sheet) << "the welcome screen did not show";
  const auto grabSheet = [&](const std::string& name) {
    std::optional<QImage> shown = test::waitFor<QImage>(
        [&]() -> std::optional<QImage> {
          QImage image = screen.grabWindow(*sheet);
          return sheetDrawn(image) ? std::optional(image) : std::nullopt;
        },
        15s);
    test::ScreenSession::save(shown.value_or(screen.grabWindow(*sheet)), name);
    return shown;
  };
  const auto first = grabSheet("welcome-step1.png");
  ASSERT_TRUE(first) << "the sheet was not drawn";

  // Return moves on; the permissions step looks the sources up when it shows.
  ASSERT_TRUE(test::ScreenSession::keys({"Return"}));
  const auto second = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = screen.grabWindow(*sheet);
        return sheetDrawn(image) && image != *first ? std::optional(image) : std::nullopt;
      },
      15s);
  ASSERT_TRUE(second) << "Return did not move to the second step";
  std::this_thread::sleep_for(1500ms);
  test::ScreenSession::save(screen.grabWindow(*sheet), "welcome-step2.png");

  ASSERT_TRUE(test::ScreenSession::keys({"Return"}));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(test::ScreenSession::type("Website redesign"));
  ASSERT_TRUE(test::ScreenSession::keys({"Tab"}));
  ASSERT_TRUE(test::ScreenSession::type("Acme"));
  ASSERT_TRUE(test::ScreenSession::keys({"Tab"}));
  ASSERT_TRUE(test::ScreenSession::type("85,5"));
  test::ScreenSession::save(screen.grabWindow(*sheet), "welcome-step3.png");
  ASSERT_TRUE(test::ScreenSession::keys({"Return"}));

  const auto listed = test::waitFor<JSON>(
      [&]() -> std::optional<JSON> {
        JSON list = JSON::parse(test::ScreenSession::cliOk({"project", "list"}));
        if (!list.arrayValue() || list.arrayValue()->empty()) return std::nullopt;
        return list;
      },
      20s);
  ASSERT_TRUE(listed) << "no project was made";
  ASSERT_EQ(listed->arrayValue()->size(), 1u);
  const JSON& project = listed->arrayValue()->front();
  EXPECT_EQ(*project["name"].string(), "Website redesign");
  EXPECT_EQ(*project["client"].string(), "Acme");
  EXPECT_EQ(*project["kind"].string(), "billable");
  const JSON terms = JSON::parse(test::ScreenSession::cliOk({"billing", "show"}));
  ASSERT_EQ(terms["projects"].arrayValue()->size(), 1u);
  EXPECT_EQ(*terms["projects"].arrayValue()->front()["human_rate"].string(), "85.50");

  // The sheet closes and the window opens the new project's page; the welcome counts as seen.
  const std::string settings = screen.home() / test::ScreenHome::settingsFile;
  EXPECT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        return contents(settings).find("hasSeenWelcome=true") != std::string::npos ? std::optional(true)
                                                                                   : std::nullopt;
      },
      20s))
      << contents(settings);
  std::this_thread::sleep_for(1500ms);
  test::ScreenSession::save(screen.grab(), "welcome-project-page.png");
}

}  // namespace
}  // namespace pendrel
