// The built program on a virtual display, dark: the Pricing page of a ledger with a client's rates, a billable
// project, a plan and three models; " 0,92" typed into the exchange-rate field is saved as the rate 0.92, a project
// row's button opens its billing sheet, and a search narrows the token prices.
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
  // Agent usage of three models, so the token prices list them.
  test::ProgramOptions usage;
  usage.input =
      "{\"id\": \"u1\", \"model\": \"gpt-5\", \"timestamp\": 1765000000, \"input\": 1200, \"output\": 300}\n"
      "{\"id\": \"u2\", \"model\": \"claude-sonnet\", \"timestamp\": 1765000100, \"input\": 800, \"output\": 90}\n"
      "{\"id\": \"u3\", \"model\": \"qwen-coder\", \"timestamp\": 1765000200, \"input\": 50, \"output\": 5}\n";
  test::ScreenSession::cliOk({"import-harness", "my-agent"}, usage);
  test::ScreenSession::cliOk({"model-rate", "--input=0.15", "--cached=0.02", "--cache-write=0.19", "--output=0.60", "--",
                              "my-agent", "gpt-5"});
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

  // Below, the token prices: the search narrows the rows to the models it finds.
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));
  ASSERT_TRUE(test::ScreenSession::xdotool({"windowactivate", "--sync", *settings}).status == 0);
  ASSERT_TRUE(test::ScreenSession::xdotool({"mousemove", "--window", *settings, "340", "400"}).status == 0);
  for (int i = 0; i < 15; ++i) test::ScreenSession::xdotool({"click", "5"});
  std::this_thread::sleep_for(1s);
  const QImage tokens = screen.grabWindow(*settings);
  test::ScreenSession::save(tokens, "settings-pricing-tokens.png");
  // Scrolled to the end: the search field, then the three rows with their buttons.
  const QPoint searchField(300, 451);
  const QPoint secondRowButton(570, 544);
  ASSERT_TRUE(test::ScreenSession::clickIn(*settings, searchField.x(), searchField.y()));
  ASSERT_TRUE(test::ScreenSession::type("QWEN"));
  const auto narrowed = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = screen.grabWindow(*settings);
        if (image.pixelColor(secondRowButton) == tokens.pixelColor(secondRowButton)) return std::nullopt;
        return image;
      },
      10s);
  test::ScreenSession::save(screen.grabWindow(*settings), "settings-pricing-search.png");
  EXPECT_TRUE(narrowed) << "the search did not change the rows";
}

}  // namespace
}  // namespace pendrel
