// The built program on a virtual display, dark: the Pricing page of a ledger with a client's rates, a billable
// project and a plan; " 0,92" typed into the exchange-rate field is saved as the rate 0.92.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The exchange-rate field and its Save button on the page, and bare body on their row between them.
const QPoint rateField(125, 427);
const QPoint saveButton(612, 427);
const QPoint bareRow(400, 427);
// The Website project's "Override…", drawn in its row of the billing rates.
const QPoint overrideButton(594, 330);

std::optional<std::string> storedRate() {
  const test::ProgramRun billing = test::ScreenSession::cli({"billing", "show"});
  if (billing.status != 0) return std::nullopt;
  const JSON shown = JSON::parse(billing.out);
  const std::string* rate = shown["usd_exchange_rate"].string();
  return rate ? std::optional<std::string>(*rate) : std::nullopt;
}

TEST(SettingsScreen, PricingSavesTheExchangeRateTypedWithACommaAndBlanks) {
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "Acme"},
      {"billing", "set", "--client=Acme", "--human-rate=120", "--agent-mode=time", "--agent-rate=60", "--markup=",
       "--cap=900"},
      {"project", "add", "--kind=billable", "--client=Acme", "--", "Website"},
      {"subscription", "set", "--monthly", "20", "--provider=OpenAI", "--", "Pro"},
  });
  std::filesystem::create_directories(home / ".config/velmorrow");
  std::ofstream(home / ".config/velmorrow/Quillfen.conf") << "[General]\nsettingsTab=Pricing\n";

  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}})) << "no window titled Quillfen";
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+comma"}));
  const auto settings = test::waitForWindow("Settings", 20s);
  ASSERT_TRUE(settings) << "the settings window did not open";
  ASSERT_EQ(test::ScreenSession::xdotool({"windowactivate", "--sync", *settings}).status, 0);
  // The page is drawn once the Save button's fill stands apart from the body.
  const auto drawn = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = screen.grabWindow(*settings);
        if (image.pixelColor(saveButton + QPoint(-20, 0)) == image.pixelColor(bareRow)) return std::nullopt;
        return image;
      },
      30s);
  ASSERT_TRUE(drawn) << "the Pricing page did not show";
  test::ScreenSession::save(*drawn, "settings-pricing.png");
  EXPECT_EQ(storedRate(), std::nullopt);

  ASSERT_TRUE(test::ScreenSession::clickIn(*settings, rateField.x(), rateField.y()));
  ASSERT_TRUE(test::ScreenSession::type(" 0,92"));
  std::this_thread::sleep_for(500ms);
  test::ScreenSession::save(screen.grabWindow(*settings), "settings-pricing-typed.png");
  ASSERT_TRUE(test::ScreenSession::clickIn(*settings, saveButton.x(), saveButton.y()));
  const auto saved = test::waitFor<std::string>(storedRate, 20s);
  ASSERT_TRUE(saved) << "no exchange rate was stored";
  EXPECT_EQ(*saved, "0.92");
  std::this_thread::sleep_for(1s);
  test::ScreenSession::save(screen.grabWindow(*settings), "settings-pricing-saved.png");

  // The project row's button opens the project's billing sheet over the window.
  ASSERT_TRUE(test::ScreenSession::clickIn(*settings, overrideButton.x(), overrideButton.y()));
  const auto sheet = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const test::ProgramRun active = test::ScreenSession::xdotool({"getactivewindow"});
        const std::string id = active.out.substr(0, active.out.find('\n'));
        if (active.status != 0 || id.empty() || id == *settings) return std::nullopt;
        return id;
      },
      10s);
  ASSERT_TRUE(sheet) << "no billing sheet opened";
  std::this_thread::sleep_for(1s);
  test::ScreenSession::save(screen.grabWindow(*sheet), "settings-pricing-override.png");
}

}  // namespace
}  // namespace pendrel
