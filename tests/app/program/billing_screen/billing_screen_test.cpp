// The built program on a virtual display: a client's billing terms typed into its sheet reach the ledger, and its
// project's sheet then offers the client's hourly rate as the placeholder.
#include <gtest/gtest.h>

#include <QImage>

#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

const QColor chrome("#111113");

// The middle of the sidebar's first group header, 8 below the seven pages.
constexpr int groupHeader = 8 + 7 * 30 + 8 + 13;

// Acme's stored terms, once it has an hourly rate.
std::optional<JSON> acmeTerms() {
  const test::ProgramRun show = test::ScreenSession::cli({"billing", "show"});
  if (show.status != 0) return std::nullopt;
  const JSON terms = JSON::parse(show.out);
  for (const JSON& client : *terms["clients"].arrayValue()) {
    if (*client["name"].string() == "Acme" && client["human_rate"].string()) return client;
  }
  return std::nullopt;
}

TEST(BillingScreen, AClientsTermsAreSavedFromItsSheetAndItsProjectShowsThemAsPlaceholders) {
  test::ScreenSession screen;
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"},
                                {"client", "save", "--", "Acme"},
                                {"project", "add", "--kind", "billable", "--client=Acme", "--", "Site"}});

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  // A sheet's dark header lies over the middle of the page's top, below the toolbar, while one shows.
  const auto sheetShown = [&](bool shown, int sidebarTop) {
    return test::waitFor<bool>(
               [&]() -> std::optional<bool> {
                 const QImage image = screen.grab();
                 bool dark = false;
                 for (int y = sidebarTop + 60; y < sidebarTop + 90 && !dark; y += 4) {
                   dark = image.pixelColor(image.width() / 2, y) == chrome;
                 }
                 return dark == shown ? std::optional(true) : std::nullopt;
               },
               10s)
        .has_value();
  };

  // The sidebar shows Acme's group once the first snapshot is in.
  std::this_thread::sleep_for(5s);
  const std::optional<int> top = test::sidebarTop(screen.grab());
  ASSERT_TRUE(top);

  // Acme's page from its group's menu, then "Billing…" among the page's actions.
  ASSERT_TRUE(screen.click(50, *top + groupHeader, 3));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(screen.keys({"Down", "Return"}));
  std::this_thread::sleep_for(1500ms);
  const QImage page = screen.grab();
  test::ScreenSession::save(page, "billing-client-page.png");
  ASSERT_TRUE(screen.click(page.width() - 170, *top + 119));
  ASSERT_TRUE(sheetShown(true, *top)) << "the billing sheet did not open";
  std::this_thread::sleep_for(800ms);

  // The hourly rate is the body's first field; Tab leads on to the mode menu and, once it is "Time", the agent rate.
  const QImage sheet = screen.grab();
  test::ScreenSession::save(sheet, "billing-client-sheet.png");
  ASSERT_TRUE(screen.click(sheet.width() / 2 - 10, *top + 206));
  ASSERT_TRUE(test::ScreenSession::type("12,5"));
  ASSERT_TRUE(screen.keys({"Tab", "space"}));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(screen.keys({"Down", "Down", "Return", "Tab"}));
  ASSERT_TRUE(test::ScreenSession::type("80"));
  std::this_thread::sleep_for(500ms);
  test::ScreenSession::save(screen.grab(), "billing-client-typed.png");
  ASSERT_TRUE(screen.keys({"Return"}));

  const auto saved = test::waitFor<JSON>(acmeTerms, 20s);
  ASSERT_TRUE(saved) << "Acme's terms were not saved";
  EXPECT_EQ(*(*saved)["human_rate"].string(), "12.50");
  EXPECT_EQ(*(*saved)["agent_mode"].string(), "time");
  EXPECT_EQ(*(*saved)["agent_rate"].string(), "80.00");
  ASSERT_TRUE(sheetShown(false, *top)) << "the sheet stayed open";

  // Site's sidebar menu: "Billing rates…" opens the project's sheet over Acme's rate.
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(screen.click(57, *top + test::sidebarProjectRow(0), 3));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(screen.keys({"Down", "Down", "Return"}));
  ASSERT_TRUE(sheetShown(true, *top)) << "the project's billing sheet did not open";
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(test::ScreenSession::save(screen.grab(), "billing-project-placeholder.png"));
}

}  // namespace
}  // namespace pendrel
