// The built program on a virtual X display: its window, its size and what it draws.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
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
};

// The mapped window titled "Quillfen" as xwininfo measures it. Qt's own
// helper windows may carry the same name, but they are never mapped.
std::optional<Window> quillfenWindow() {
  const test::ProgramRun search = test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
  if (search.status != 0 || search.out.empty()) return std::nullopt;
  const std::string id = search.out.substr(0, search.out.find('\n'));
  const test::ProgramRun info = test::runProgram({"xwininfo", "-id", id});
  std::smatch width, height;
  if (info.status != 0 || info.out.find("IsViewable") == std::string::npos ||
      !std::regex_search(info.out, width, std::regex("Width: ([0-9]+)")) ||
      !std::regex_search(info.out, height, std::regex("Height: ([0-9]+)"))) {
    return std::nullopt;
  }
  return Window{std::stoul(id), std::stoi(width[1]), std::stoi(height[1])};
}

TEST(Screenshot, QuillfenOpensItsMainWindowAndDrawsTheChrome) {
  const test::VirtualDisplay display("1600x1000x24");

  static int argc = 1;
  static char name[] = "screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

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

}  // namespace
}  // namespace pendrel
