// The built program on a virtual display with a window manager: the View menu's keys move the sidebar's highlight,
// the window keeps its title, and a project's row carries the colour the ledger gives it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

// The sidebar's layout: rows 28 high, 2 apart, the list 8 below the sidebar's top, the highlight 10 in from
// each side; a group 8 below the rows with a header 26 high; the dot's centre 27 from the left edge.
constexpr int listTop = 8;
constexpr int rowPitch = 30;
constexpr int rowHeight = 28;
constexpr int highlightLeft = 10;
constexpr int groupTop = 8;
constexpr int groupHeader = 26;
constexpr int dotX = 27;

const QColor chrome("#111113");
const QColor selected("#2A2A2E");
const QColor coloured("#FF2D55");

int rowCentre(int top, int row) { return top + listTop + row * rowPitch + rowHeight / 2; }

// The top of the sidebar: the first line below the menu bar drawn in the chrome colour at the sidebar's middle.
std::optional<int> sidebarTop(const QImage& image) {
  for (int y = 0; y < image.height() / 2; ++y) {
    if (image.pixelColor(100, y) == chrome) return y;
  }
  return std::nullopt;
}

TEST(SidebarScreen, ViewKeysHighlightClientsThenProjectsAndTheProjectDotHasItsColour) {
  const test::VirtualDisplay display("1280x800x24", true);
  static int argc = 1;
  static char name[] = "sidebar-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  test::TempFolder home;
  const test::ScopedVariable variables[] = {{"HOME", home.path()},
                                            {"XDG_CONFIG_HOME", home / ".config"},
                                            {"XDG_DATA_HOME", home / "data"},
                                            {"XDG_CACHE_HOME", home / "cache"},
                                            {"PENDREL_DB", home / "ledger.sqlite3"},
                                            {"QUILLFEN_DEMO", std::optional<std::string>()}};
  const std::vector<std::vector<std::string>> setup = {
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "beta"},
      {"client", "save", "--", "Alpha"},
      {"project", "add", "Site", "--client", "Alpha", "--kind", "billable"},
      {"appearance", "--project=Site", "--color=#FF2D55"},
  };
  for (auto words : setup) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto window = test::waitFor<std::string>(
      []() -> std::optional<std::string> {
        const test::ProgramRun search = test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
        if (search.status != 0 || search.out.empty()) return std::nullopt;
        return search.out.substr(0, search.out.find('\n'));
      },
      30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  const unsigned long id = std::stoul(*window);
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
  const auto grab = [&] { return grabber.primaryScreen()->grabWindow(id).toImage(); };

  // The snapshot is shown once the project's group is drawn.
  std::optional<int> top;
  const auto loaded = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = grab();
        top = sidebarTop(image);
        if (!top) return std::nullopt;
        const int site = *top + listTop + 7 * rowPitch + groupTop + groupHeader + rowHeight / 2;
        if (image.pixelColor(dotX, site) != coloured) return std::nullopt;
        return image;
      },
      40s);
  if (!loaded) grab().save(QString::fromStdString(test::artefact("sidebar-not-loaded.png")));
  ASSERT_TRUE(loaded) << "the project's dot never showed its colour";
  EXPECT_TRUE(loaded->save(QString::fromStdString(test::artefact("sidebar-loaded.png"))));

  struct Step {
    const char* keys;
    int row;
    const char* artefact;
  };
  for (const Step& step : {Step{"ctrl+6", 5, "sidebar-clients.png"}, Step{"ctrl+7", 6, "sidebar-projects.png"}}) {
    SCOPED_TRACE(step.keys);
    ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", step.keys}).status, 0);
    const auto shown = test::waitFor<QImage>(
        [&]() -> std::optional<QImage> {
          QImage image = grab();
          if (image.pixelColor(highlightLeft + 4, rowCentre(*top, step.row)) != selected) return std::nullopt;
          return image;
        },
        15s);
    const QImage image = shown.value_or(grab());
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(step.artefact))));
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, step.row)), selected);
    EXPECT_EQ(image.pixelColor(200, rowCentre(*top, step.row)), selected);
    // Outside the highlight's inset, and on the other rows, the chrome shows.
    EXPECT_EQ(image.pixelColor(highlightLeft - 4, rowCentre(*top, step.row)), chrome);
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, 0)), chrome);
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, step.row == 5 ? 6 : 5)), chrome);
    const test::ProgramRun title = test::runProgram({"xdotool", "getwindowname", *window});
    EXPECT_EQ(title.out, "Quillfen\n");
  }
}

}  // namespace
}  // namespace pendrel
