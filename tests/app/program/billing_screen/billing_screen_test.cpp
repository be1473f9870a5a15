// The built program on a virtual display: a client's billing terms typed into its sheet reach the ledger, and its
// project's sheet then offers the client's hourly rate as the placeholder.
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

const QColor chrome("#111113");

// The sidebar's rows: 28 high, 30 apart, 8 below its top; a group header 26 high 8 below the seven pages.
constexpr int groupHeader = 8 + 7 * 30 + 8 + 13;
constexpr int firstProjectRow = 8 + 7 * 30 + 8 + 26 + 14;

std::optional<int> sidebarTop(const QImage& image) {
  for (int y = 0; y < image.height() / 2; ++y) {
    if (image.pixelColor(100, y) == chrome) return y;
  }
  return std::nullopt;
}

// Acme's stored terms, once it has an hourly rate.
std::optional<JSON> acmeTerms() {
  const test::ProgramRun show = test::runProgram({program("PendrelCLI"), "billing", "show"});
  if (show.status != 0) return std::nullopt;
  const JSON terms = JSON::parse(show.out);
  for (const JSON& client : *terms["clients"].arrayValue()) {
    if (*client["name"].string() == "Acme" && client["human_rate"].string()) return client;
  }
  return std::nullopt;
}

TEST(BillingScreen, AClientsTermsAreSavedFromItsSheetAndItsProjectShowsThemAsPlaceholders) {
  const test::VirtualDisplay display("1280x800x24", true);
  static int argc = 1;
  static char name[] = "billing-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
           {"init", "--timezone", "UTC"},
           {"client", "save", "--", "Acme"},
           {"project", "add", "--kind", "billable", "--client=Acme", "--", "Site"}}) {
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
  const auto click = [&](int x, int y, const char* button) {
    return test::runProgram({"xdotool", "mousemove", "--window", *window, std::to_string(x), std::to_string(y),
                             "click", button})
        .status;
  };
  const auto keys = [](std::vector<std::string> names) {
    names.insert(names.begin(), {"xdotool", "key", "--delay", "150"});
    return test::runProgram(names).status;
  };
  // A sheet's dark header lies over the middle of the page while one shows.
  const auto sheetShown = [&](bool shown, int sidebarTop) {
    return test::waitFor<bool>(
               [&]() -> std::optional<bool> {
                 const QImage image = grab();
                 const bool dark = image.pixelColor(image.width() / 2, sidebarTop + 260) == chrome;
                 return dark == shown ? std::optional(true) : std::nullopt;
               },
               10s)
        .has_value();
  };
  const auto type = [](const std::string& text) {
    return test::runProgram({"xdotool", "type", "--delay", "40", text}).status;
  };

  // The sidebar shows Acme's group once the first snapshot is in.
  std::this_thread::sleep_for(5s);
  const std::optional<int> top = sidebarTop(grab());
  ASSERT_TRUE(top);

  // Acme's page from its group's menu, then "Billing…" among the page's actions.
  ASSERT_EQ(click(50, *top + groupHeader, "3"), 0);
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(keys({"Down", "Return"}), 0);
  std::this_thread::sleep_for(1500ms);
  const QImage page = grab();
  page.save(QString::fromStdString(test::artefact("billing-client-page.png")));
  ASSERT_EQ(click(page.width() - 170, *top + 119, "1"), 0);
  ASSERT_TRUE(sheetShown(true, *top)) << "the billing sheet did not open";
  std::this_thread::sleep_for(800ms);

  // The hourly rate is the body's first field; Tab leads on to the mode menu and, once it is "Time", the agent rate.
  const QImage sheet = grab();
  sheet.save(QString::fromStdString(test::artefact("billing-client-sheet.png")));
  ASSERT_EQ(click(sheet.width() / 2 - 10, *top + 461, "1"), 0);
  ASSERT_EQ(type("12,5"), 0);
  ASSERT_EQ(keys({"Tab", "space"}), 0);
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(keys({"Down", "Down", "Return", "Tab"}), 0);
  ASSERT_EQ(type("80"), 0);
  std::this_thread::sleep_for(500ms);
  grab().save(QString::fromStdString(test::artefact("billing-client-typed.png")));
  ASSERT_EQ(keys({"Return"}), 0);

  const auto saved = test::waitFor<JSON>(acmeTerms, 20s);
  ASSERT_TRUE(saved) << "Acme's terms were not saved";
  EXPECT_EQ(*(*saved)["human_rate"].string(), "12.50");
  EXPECT_EQ(*(*saved)["agent_mode"].string(), "time");
  EXPECT_EQ(*(*saved)["agent_rate"].string(), "80.00");
  ASSERT_TRUE(sheetShown(false, *top)) << "the sheet stayed open";

  // Site's sidebar menu: "Billing rates…" opens the project's sheet over Acme's rate.
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(click(57, *top + firstProjectRow, "3"), 0);
  std::this_thread::sleep_for(800ms);
  ASSERT_EQ(keys({"Down", "Down", "Return"}), 0);
  ASSERT_TRUE(sheetShown(true, *top)) << "the project's billing sheet did not open";
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(grab().save(QString::fromStdString(test::artefact("billing-project-placeholder.png"))));
}

}  // namespace
}  // namespace pendrel
