// The built program on a virtual display with a window manager: the View menu's keys move the sidebar's highlight,
// the window keeps its title, a project's row carries the colour the ledger gives it, and the export key writes
// the shown week's CSV.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>

#include <filesystem>
#include <fstream>

#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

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

// Waits until the snapshot is shown, which the project's coloured dot in the sidebar's first group tells; the
// sidebar's top then.
std::optional<int> waitLoaded(const test::ScreenSession& screen, const char* artefact) {
  std::optional<int> top;
  const auto loaded = screen.waitUntil(
      [&](const QImage& image) {
        top = test::sidebarTop(image);
        if (!top) return false;
        const int site = *top + listTop + 7 * rowPitch + groupTop + groupHeader + rowHeight / 2;
        return image.pixelColor(dotX, site) == coloured;
      },
      40s, artefact);
  return loaded ? top : std::nullopt;
}

// Whether the sidebar's row is drawn highlighted, waiting a while for it.
bool highlighted(const test::ScreenSession& screen, int top, int row, const char* artefact) {
  return screen
      .waitUntil(
          [&](const QImage& image) { return image.pixelColor(highlightLeft + 4, rowCentre(top, row)) == selected; },
          15s, artefact)
      .has_value();
}

std::string title(const test::ScreenSession& screen) {
  return test::ScreenSession::xdotool({"getwindowname", screen.window()}).out;
}

// Two clients, the first of them in lower case, and a project in a colour of its own.
const std::vector<std::vector<std::string>> twoClientsAndSite = {
    {"init", "--timezone", "UTC"},
    {"client", "save", "--", "beta"},
    {"client", "save", "--", "Alpha"},
    {"project", "add", "Site", "--client", "Alpha", "--kind", "billable"},
    {"appearance", "--project=Site", "--color=#FF2D55"},
};

TEST(SidebarScreen, ViewKeysHighlightClientsThenProjectsAndTheProjectDotHasItsColour) {
  test::ScreenSession screen;
  test::ScreenSession::prepare(twoClientsAndSite);
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  const std::optional<int> top = waitLoaded(screen, "sidebar-loaded.png");
  ASSERT_TRUE(top) << "the project's dot never showed its colour";

  struct Step {
    const char* keys;
    int row;
    const char* artefact;
  };
  for (const Step& step : {Step{"ctrl+6", 5, "sidebar-clients.png"}, Step{"ctrl+7", 6, "sidebar-projects.png"}}) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(screen.keys({step.keys}));
    EXPECT_TRUE(highlighted(screen, *top, step.row, step.artefact));
    const QImage image = screen.grab();
    EXPECT_EQ(image.pixelColor(200, rowCentre(*top, step.row)), selected);
    // Outside the highlight's inset, and on the other rows, the chrome shows.
    EXPECT_EQ(image.pixelColor(highlightLeft - 4, rowCentre(*top, step.row)), chrome);
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, 0)), chrome);
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, step.row == 5 ? 6 : 5)), chrome);
    EXPECT_EQ(title(screen), "Quillfen\n");
  }
}

std::string fileText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Ctrl+Shift+E asks for the file, a typed path and Return write the week's CSV as the command line exports it;
// Back then returns from Projects to Clients.
TEST(SidebarScreen, ExportKeyWritesTheShownWeekAndBackReturnsToClients) {
  std::vector<std::vector<std::string>> setup = twoClientsAndSite;
  setup.push_back({"time", "Site", "--minutes", "90", "--activity", "reviewing"});
  setup.push_back({"expense", "Site", "Hosting", "--amount", "12.50"});
  test::ScreenSession screen;
  test::ScreenSession::prepare(setup);
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";
  const std::optional<int> top = waitLoaded(screen, "export-loaded.png");
  ASSERT_TRUE(top) << "the project's dot never showed its colour";

  // The shown week: Monday to the next Monday in the ledger's zone.
  const QDate today = QDateTime::currentDateTimeUtc().date();
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  const std::string start = monday.toString(Qt::ISODate).toStdString();
  const std::string end = monday.addDays(7).toString(Qt::ISODate).toStdString();
  const std::string expected = test::ScreenSession::cliOk({"export", "--start", start, "--end", end});
  ASSERT_NE(expected.find("Hosting"), std::string::npos) << expected;

  ASSERT_TRUE(screen.keys({"ctrl+shift+e"}));
  const auto dialog = screen.waitForOtherWindow(15s);
  ASSERT_TRUE(dialog) << "no dialog asked for the file";
  test::ScreenSession::save(screen.grab(), "export-dialog.png");
  const std::string target = screen.home() / "week.csv";
  ASSERT_TRUE(screen.keys({"ctrl+a"}));
  ASSERT_TRUE(test::ScreenSession::type(target, 20));
  ASSERT_TRUE(screen.keys({"Return"}));
  const auto written = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        if (!std::filesystem::exists(target)) return std::nullopt;
        return fileText(target);
      },
      20s);
  ASSERT_TRUE(written) << "no file was written";
  EXPECT_EQ(*written, expected);
  test::ScreenSession::save(screen.grab(), "export-written.png");

  ASSERT_TRUE(screen.keys({"ctrl+6"}));
  EXPECT_TRUE(highlighted(screen, *top, 5, "export-clients.png"));
  ASSERT_TRUE(screen.keys({"ctrl+7"}));
  EXPECT_TRUE(highlighted(screen, *top, 6, "export-projects.png"));
  ASSERT_TRUE(screen.keys({"ctrl+bracketleft"}));
  EXPECT_TRUE(highlighted(screen, *top, 5, "export-back-clients.png"));
  EXPECT_EQ(screen.grab().pixelColor(highlightLeft + 4, rowCentre(*top, 6)), chrome);
  EXPECT_EQ(title(screen), "Quillfen\n");
}

}  // namespace
}  // namespace pendrel
