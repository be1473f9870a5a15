// The built program on a virtual display with an XEmbed tray: a click on the tray icon opens the 340-wide quick view
// with today's time split by project, and its assign menu, driven by the keyboard, puts the last block in a project.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <regex>
#include <sstream>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t minute = 60'000;

// The pixels of exactly one colour, as a bounding box.
std::optional<QRect> spotOf(const QImage& image, const QColor& color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    }
  }
  return box.isNull() ? std::nullopt : std::optional(box);
}

std::string block(const std::string& id, std::int64_t start, std::int64_t end, const std::string& project) {
  const std::string match =
      project.empty() ? "" : R"(,"match":{"project":")" + project + R"(","field":"app","keyword":"Editor"})";
  return R"({"id":")" + id + R"(","app_id":"org.example.Editor","app_name":"Editor","started_at":)" +
         std::to_string(start) + R"(,"ended_at":)" + std::to_string(end) + R"(,"closed":true)" + match + "}";
}

// The window's place on the screen, as xwininfo measures it.
std::optional<QRect> placeOf(const std::string& window) {
  const test::ProgramRun info = test::runProgram({"xwininfo", "-id", window});
  const char* patterns[] = {R"(Absolute upper-left X:\s+(-?\d+))", R"(Absolute upper-left Y:\s+(-?\d+))",
                            R"(Width:\s+(\d+))", R"(Height:\s+(\d+))"};
  int values[4];
  for (int i = 0; i < 4; ++i) {
    std::smatch match;
    if (info.status != 0 || !std::regex_search(info.out, match, std::regex(patterns[i]))) return std::nullopt;
    values[i] = std::stoi(match[1]);
  }
  return QRect(values[0], values[1], values[2], values[3]);
}

// A shown window of the program's that is neither the main window nor the small icon window inside the tray.
std::optional<std::string> shownPanel(const std::string& main, std::chrono::milliseconds patience) {
  return test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const test::ProgramRun shown = test::runProgram({"xdotool", "search", "--onlyvisible", "--class", "Quillfen"});
        std::istringstream ids(shown.out);
        for (std::string id; std::getline(ids, id);) {
          const auto place = id.empty() || id == main ? std::nullopt : placeOf(id);
          if (place && place->height() > 100) return id;
        }
        return std::nullopt;
      },
      patience);
}

TEST(MenuBarScreen, TheTrayIconOpensTheQuickViewWhoseMenuAssignsTheLastBlock) {
  test::ScreenSession screen({.screen = "1280x800x24", .windowManager = false, .demo = "1"});
  // The tray: a dock at the top right that embeds icons over XEmbed.
  test::BackgroundProgram tray({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "48",
                                "--height", "32", "--SetDockType", "false", "--transparent", "false", "--tint",
                                "0x808080"});
  const QColor alpha("#FF2D55");
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"project", "add", "Alpha", "--kind", "internal"},
      {"appearance", "--project=Alpha", "--color=" + alpha.name().toStdString()},
  });
  // Two closed blocks of the last hour, the earlier one in Alpha.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int64_t first = std::max(now - now % (24 * 60 * minute), now - 50 * minute);
  test::ProgramOptions input;
  input.input = "[" + block("0b6f4c3e-1d2a-4e5f-8a9b-0c1d2e3f4a5b", first, first + 20 * minute, "Alpha") + "," +
                block("5d7e9f10-2b3c-4d5e-9f60-718293a4b5c6", first + 20 * minute, first + 35 * minute, "") + "]";
  test::ScreenSession::cliOk({"focus", "record"}, input);

  // The tray must be up before the program asks whether there is one.
  const auto trayWindow = test::waitFor<std::string>(
      [] () -> std::optional<std::string> {
        const test::ProgramRun found = test::runProgram({"xdotool", "search", "--onlyvisible", "--class", "trayer"});
        const std::string id = found.out.substr(0, found.out.find('\n'));
        return found.status == 0 && !id.empty() ? std::optional(id) : std::nullopt;
      },
      20s);
  ASSERT_TRUE(trayWindow) << "trayer never showed";
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";

  // The icon sits in the tray once the glyph's pixels differ from the tray's tint.
  const auto trayPlace = placeOf(*trayWindow);
  ASSERT_TRUE(trayPlace);
  const auto glyph = [&](const QImage& image) {
    QRect box;
    const QImage area = image.copy(*trayPlace);
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) {
        if (qGray(area.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
      }
    }
    return box.isNull() ? std::nullopt : std::optional(box.translated(trayPlace->topLeft()));
  };
  const auto iconShown = screen.waitUntil([&](const QImage& image) { return glyph(image).has_value(); }, 30s,
                                          "menu-bar-tray.png", test::Grab::screen);
  ASSERT_TRUE(iconShown) << "no icon in the tray";
  const QPoint icon = glyph(*iconShown)->center();

  // A click on the icon opens the 340-wide panel; its glance bar shows Alpha's colour once the day has loaded.
  std::optional<std::string> panel;
  for (int attempt = 0; attempt < 3 && !panel; ++attempt) {
    test::runProgram({"xdotool", "mousemove", std::to_string(icon.x()), std::to_string(icon.y()), "click", "1"});
    panel = shownPanel(screen.window(), 10s);
  }
  ASSERT_TRUE(panel) << "the quick view never opened";
  const auto panelPlace = placeOf(*panel);
  ASSERT_TRUE(panelPlace);
  EXPECT_EQ(panelPlace->width(), 340);
  const auto loaded = screen.waitUntil(
      [&](const QImage& image) { return spotOf(image.copy(*panelPlace), alpha).has_value(); }, 40s,
      "menu-bar-quick-view.png", test::Grab::screen);
  ASSERT_TRUE(loaded) << "Alpha's colour never showed in the panel";

  // The keyboard: a click inside the panel gives it the keyboard (no window manager runs); the current block's
  // assign menu has the focus, Space opens it, then "This block" → Alpha once the menu shows.
  const auto menuShown = [&] {
    return test::waitFor<std::string>(
        [&]() -> std::optional<std::string> {
          for (const std::string& id : screen.shownWindows()) {
            if (id != screen.window() && id != *panel) return id;
          }
          return std::nullopt;
        },
        10s);
  };
  const auto assigned = test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        screen.xdotool({"mousemove", std::to_string(panelPlace->left() + 150), std::to_string(panelPlace->top() + 110),
                        "click", "1"});
        screen.keys({"space"});
        if (menuShown()) screen.keys({"Down", "Return"});
        const std::string timeline = test::ScreenSession::cliOk({"focus", "timeline"});
        const std::regex inAlpha(R"("project":\s*"Alpha")");
        return std::distance(std::sregex_iterator(timeline.begin(), timeline.end(), inAlpha), std::sregex_iterator()) == 2
                   ? std::optional(true)
                   : std::nullopt;
      },
      60s);
  EXPECT_TRUE(assigned) << test::ScreenSession::cliOk({"focus", "timeline"});
  // The panel reloads after the change: the whole day is Alpha's, one capsule in the glance bar.
  screen.waitUntil(
      [&](const QImage& image) {
        const auto spot = spotOf(image.copy(*panelPlace), alpha);
        return spot && spot->width() > 300;
      },
      20s, "menu-bar-assigned.png", test::Grab::screen);
}

}  // namespace
}  // namespace pendrel
