// The built program on a virtual X display: its window, its size and what it draws.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

const QColor sidebar("#111113");

// The first frame may still be on its way: the sidebar's colour tells that the window is drawn.
bool drawn(const QImage& image) { return image.pixelColor(100, 400) == sidebar; }

TEST(Screenshot, QuillfenOpensItsMainWindowAndDrawsTheChrome) {
  struct Case {
    const char* appearance;
    QColor card;
  };
  for (const Case& c : {Case{"dark", QColor("#1C1C1F")}, Case{"light", QColor("#FBFAF8")}}) {
    SCOPED_TRACE(c.appearance);
    test::ScreenSession screen({.screen = "1600x1000x24", .windowManager = false});
    ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", c.appearance}})) << "no window titled Quillfen";
    const auto geometry = screen.geometry();
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->size(), QSize(1100, 750));
    const std::string name = std::string("quillfen-") + c.appearance + ".png";
    const QImage image = screen.waitUntil(drawn, 15s, name).value_or(screen.grab());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1100, 750));
    EXPECT_EQ(image.pixelColor(100, 400), sidebar) << test::artefact(name);
    EXPECT_EQ(image.pixelColor(500, 420), c.card) << test::artefact(name);
  }
}

TEST(Screenshot, AnOpenMenuIsDrawnInTheDarkAppearance) {
  test::ScreenSession screen({.screen = "1600x1000x24", .windowManager = false});
  ASSERT_TRUE(screen.start({{"QUILLFEN_APPEARANCE", "dark"}})) << "no window titled Quillfen";
  ASSERT_TRUE(screen.waitUntil(drawn, 15s, "quillfen-menu-closed.png"));

  // "File", the first menu of the menu bar, opened with the pointer.
  ASSERT_TRUE(screen.click(18, 10));
  // The menu is a window of its own: the screen is grabbed around the main window. Where the menu lies over the
  // sidebar (#111113), its background is the card's, a shade lighter as the style draws menus.
  const int cardLightness = QColor("#1C1C1F").lightness();
  const auto opened = screen.waitUntil(
      [&](const QImage& image) { return std::abs(image.pixelColor(150, 100).lightness() - cardLightness) <= 4; }, 15s,
      "quillfen-menu-dark.png", test::Grab::area);
  EXPECT_TRUE(opened) << "no dark menu over the sidebar: " << test::artefact("quillfen-menu-dark.png");
}

}  // namespace
}  // namespace pendrel
