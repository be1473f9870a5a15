// The built program on a virtual X display: its window, its size and what it draws.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <regex>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

struct Window {
  unsigned long id = 0;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
};

// The mapped window titled "Quillfen" as xwininfo measures it. Qt's own
// helper windows may carry the same name, but they are never mapped.
std::optional<Window> quillfenWindow() {
  const test::ProgramRun search = test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
  if (search.status != 0 || search.out.empty()) return std::nullopt;
  const std::string id = search.out.substr(0, search.out.find('\n'));
  const test::ProgramRun info = test::runProgram({"xwininfo", "-id", id});
  std::smatch width, height, x, y;
  if (info.status != 0 || info.out.find("IsViewable") == std::string::npos ||
      !std::regex_search(info.out, width, std::regex("Width: ([0-9]+)")) ||
      !std::regex_search(info.out, height, std::regex("Height: ([0-9]+)")) ||
      !std::regex_search(info.out, x, std::regex("Absolute upper-left X: +(-?[0-9]+)")) ||
      !std::regex_search(info.out, y, std::regex("Absolute upper-left Y: +(-?[0-9]+)"))) {
    return std::nullopt;
  }
  return Window{std::stoul(id), std::stoi(width[1]), std::stoi(height[1]), std::stoi(x[1]), std::stoi(y[1])};
}

// The test's own application on the virtual display, to grab what the program draws there.
class Grabber : public QGuiApplication {
 public:
  Grabber() : QGuiApplication(argc, argv) {}

 private:
  static inline int argc = 1;
  static inline char name[] = "screen-test";
  static inline char* argv[] = {name, nullptr};
};

TEST(Screenshot, QuillfenOpensItsMainWindowAndDrawsTheChrome) {
  const test::VirtualDisplay display("1600x1000x24");
  Grabber grabber;

  struct Case {
    const char* appearance;
    QColor card;
  };
  for (const Case& c : {Case{"dark", QColor("#1C1C1F")}, Case{"light", QColor("#FBFAF8")}}) {
    SCOPED_TRACE(c.appearance);
    test::TempFolder home;
    const test::ScopedVariable homeVariable("HOME", home.path());
    const test::ScopedVariable config("XDG_CONFIG_HOME", home / ".config");
    const test::ScopedVariable ledger("PENDREL_DB", home / "ledger.sqlite3");
    const test::ScopedVariable appearance("QUILLFEN_APPEARANCE", c.appearance);
    QImage image;
    {
      test::BackgroundProgram quillfen({std::string(PENDREL_BIN_DIR) + "/Quillfen"});
      const auto window = test::waitFor<Window>(quillfenWindow, 30s);
      ASSERT_TRUE(window) << "no window titled Quillfen";
      EXPECT_EQ(window->width, 1100);
      EXPECT_EQ(window->height, 750);
      // The first frame may still be on its way: grab until the sidebar is drawn.
      const auto grabbed = test::waitFor<QImage>(
          [&]() -> std::optional<QImage> {
            QImage grab = grabber.primaryScreen()->grabWindow(window->id).toImage();
            if (grab.isNull() || grab.pixelColor(100, 400) != QColor("#111113")) return std::nullopt;
            return grab;
          },
          15s);
      image = grabbed.value_or(grabber.primaryScreen()->grabWindow(window->id).toImage());
      // The program ends with the object, by its process id.
    }
    ASSERT_FALSE(image.isNull());
    const std::string path = test::artefact(std::string("quillfen-") + c.appearance + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    EXPECT_EQ(image.size(), QSize(1100, 750));
    EXPECT_EQ(image.pixelColor(100, 400), QColor("#111113")) << path;
    EXPECT_EQ(image.pixelColor(500, 420), c.card) << path;
  }
}

TEST(Screenshot, AnOpenMenuIsDrawnInTheDarkAppearance) {
  const test::VirtualDisplay display("1600x1000x24");
  Grabber grabber;

  test::TempFolder home;
  const test::ScopedVariable homeVariable("HOME", home.path());
  const test::ScopedVariable config("XDG_CONFIG_HOME", home / ".config");
  const test::ScopedVariable ledger("PENDREL_DB", home / "ledger.sqlite3");
  const test::ScopedVariable appearance("QUILLFEN_APPEARANCE", "dark");
  test::BackgroundProgram quillfen({std::string(PENDREL_BIN_DIR) + "/Quillfen"});
  const auto window = test::waitFor<Window>(quillfenWindow, 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  ASSERT_TRUE(test::waitFor<bool>(
      [&]() -> std::optional<bool> {
        const QImage grab = grabber.primaryScreen()->grabWindow(window->id).toImage();
        return !grab.isNull() && grab.pixelColor(100, 400) == QColor("#111113") ? std::optional(true) : std::nullopt;
      },
      15s));

  // "File", the first menu of the menu bar, opened with the pointer.
  const std::string id = std::to_string(window->id);
  ASSERT_EQ(test::runProgram({"xdotool", "mousemove", "--window", id, "18", "10", "click", "1"}).status, 0);
  // The menu is a window of its own: the screen is grabbed around the main window. Where the menu lies over the
  // sidebar (#111113), its background is the card's, a shade lighter as the style draws menus.
  const int cardLightness = QColor("#1C1C1F").lightness();
  const auto opened = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage grab = grabber.primaryScreen()->grabWindow(0, window->x, window->y, window->width, window->height).toImage();
        if (grab.isNull() || std::abs(grab.pixelColor(150, 100).lightness() - cardLightness) > 4) return std::nullopt;
        return grab;
      },
      15s);
  const QImage image =
      opened.value_or(grabber.primaryScreen()->grabWindow(0, window->x, window->y, window->width, window->height).toImage());
  const std::string path = test::artefact("quillfen-menu-dark.png");
  EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
  EXPECT_TRUE(opened) << "no dark menu over the sidebar: " << path;
}

}  // namespace
}  // namespace pendrel
