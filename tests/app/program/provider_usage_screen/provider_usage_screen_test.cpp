// The built program on a virtual display: a ledger with fal usage of two keys, one routed to Alpha, shows the fal card
// on the Overview with both keys, on Alpha's page with the routed key alone, and no section on Beta's page.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <thread>

#include "core/all/core.h"
#include "core/billing/provider_usage.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The cards' control background, dark and light, and the page's card colour they stand on.
const QColor cardColors[] = {QColor("#1E1E1E"), QColor("#FFFFFF")};
bool isPage(const QColor& color) { return color == QColor("#1C1C1F") || color == QColor("#FBFAF8"); }

// A provider card on the page: the first row below the menu bar and the toolbar holding 400 pixels of the card
// colour beside the sidebar, and how far the colour reaches down its left margin, where no text stands.
struct Card {
  int left;
  int top;
  int height;
};

std::optional<Card> findCard(const QImage& image) {
  for (int y = 80; y < image.height(); ++y) {
    for (const QColor& color : cardColors) {
      int run = 0;
      for (int x = 300; x < image.width(); ++x) {
        run = image.pixelColor(x, y) == color ? run + 1 : 0;
        if (run < 400) continue;
        // The card's own left edge, below its rounded corner: the page may scroll it past the sidebar's edge.
        int left = x - run + 1;
        while (left > 0 && y + 10 < image.height() && image.pixelColor(left - 1, y + 10) == color) --left;
        // A card stands on the page's own colour; a band of the same colour reaching the page's edge is none.
        if (left == 0 || !isPage(image.pixelColor(left - 1, y + 10))) break;
        int height = 0;
        while (y + 8 + height < image.height() && image.pixelColor(left + 4, y + 8 + height) == color) ++height;
        return Card{left, y, height + 8};
      }
    }
  }
  return std::nullopt;
}

// fal's cache of two keys, used today, stored as the core stores a fetch, and k1 routed to Alpha.
void storeFalUsage(const std::string& ledger) {
  Core::operations();
  Database db = Schema::open(ledger);
  const Day today = Day::local(Values::nowMillis(), TimeZone::utc());
  const auto spend = [](const char* amount) {
    return ProviderUsage::Metrics{{{"USD", *PyDecimal::fromText(amount)}}, {{"images", PyDecimal(4)}}, false};
  };
  ProviderUsage::Cache cache;
  cache.start = today.adding(-30).iso();
  cache.end = today.adding(1).iso();
  cache.fetchedAt = static_cast<double>(Values::nowMillis()) / 1000;
  cache.records = {{today.iso(), "k1", "fal-ai/flux/dev", spend("2.50")},
                   {today.iso(), "k2", "fal-ai/kling-video", spend("1.25")}};
  cache.keys = {{"k1", "Production"}, {"k2", "Staging"}};
  ProviderUsage::replace(db, AIProvider::fal, cache);
  ProviderUsage::assign(db, AIProvider::fal, "k1", std::string("Alpha"), std::nullopt);
}

TEST(ProviderUsageScreen, TheFalCardOnTheOverviewAndOnlyTheRoutedKeyOnItsProject) {
  test::ScreenSession screen({.screen = "1280x900x24"});
  test::ScreenSession::prepare({{"init", "--timezone", "UTC"},
                                {"client", "save", "--", "Acme"},
                                {"project", "add", "--kind", "billable", "--client=Acme", "--", "Alpha"},
                                {"project", "add", "--kind", "billable", "--client=Acme", "--", "Beta"}});
  storeFalUsage(screen.home() / "ledger.sqlite3");
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  const auto shownCard = [&] {
    return test::waitFor<Card>([&] { return findCard(screen.grab()); }, 30s);
  };

  // The Overview's section, its fal card closed until a click on its header.
  const auto closed = shownCard();
  test::ScreenSession::save(screen.grab(), "provider-usage-overview-closed.png");
  ASSERT_TRUE(closed) << "no provider card on the Overview";
  const std::optional<int> top = test::sidebarTop(screen.grab());
  ASSERT_TRUE(top);
  // A snapshot that lands meanwhile builds the page again and can swallow the click: the header found on a fresh
  // grab is clicked again then.
  std::optional<Card> opened;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    const auto card = findCard(screen.grab());
    const Card header = card ? *card : *closed;
    ASSERT_TRUE(screen.click(header.left + 80, header.top + 20));
    opened = test::waitFor<Card>(
        [&]() -> std::optional<Card> {
          const auto shown = findCard(screen.grab());
          return shown && shown->height > closed->height + 100 ? shown : std::nullopt;
        },
        10s);
  }
  test::ScreenSession::save(screen.grab(), "provider-usage-overview.png");
  ASSERT_TRUE(opened) << "the card did not open";

  // Alpha's page: the card again, closed, opening to the routed key alone (no unassigned usage, no models: see
  // the screenshot; the section's widget test checks the rows).
  ASSERT_TRUE(screen.click(57, *top + test::sidebarProjectRow(0)));
  std::this_thread::sleep_for(3s);
  const auto alpha = shownCard();
  ASSERT_TRUE(alpha) << "no provider card on Alpha's page";
  const QImage alphaClosed = screen.grab();
  test::ScreenSession::save(alphaClosed, "provider-usage-alpha-closed.png");
  // The key's rows push what follows the card down, for good.
  ASSERT_TRUE(screen.click(alpha->left + 80, alpha->top + 20));
  const auto alphaOpened = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = screen.grab();
        int changed = 0;
        for (int y = alpha->top + 60; y < std::min(alpha->top + 160, image.height()); ++y) {
          for (int x = alpha->left; x < alpha->left + 400; ++x) changed += image.pixel(x, y) != alphaClosed.pixel(x, y);
        }
        if (changed < 500) return std::nullopt;
        std::this_thread::sleep_for(1s);
        return screen.grab() == image ? std::optional(image) : std::nullopt;
      },
      10s);
  test::ScreenSession::save(screen.grab(), "provider-usage-alpha.png");
  ASSERT_TRUE(alphaOpened) << "Alpha's card did not open";

  // Beta has no routed key: no section at all.
  ASSERT_TRUE(screen.click(57, *top + test::sidebarProjectRow(1)));
  std::this_thread::sleep_for(2500ms);
  const QImage beta = screen.grab();
  test::ScreenSession::save(beta, "provider-usage-beta.png");
  EXPECT_FALSE(findCard(beta));
}

}  // namespace
}  // namespace pendrel
