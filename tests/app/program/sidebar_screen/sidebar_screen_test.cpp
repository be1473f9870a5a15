// The built program on a virtual display with a window manager: the View menu's keys move the sidebar's highlight,
// the window keeps its title, a project's row carries the colour the ledger gives it, and the export key writes
// the shown week's CSV.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <memory>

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

// Quillfen on a virtual display with a window manager, over a ledger made with PendrelCLI in a home of its
// own; its window is found and activated, and grabbed from a second client of the display.
class OnScreen {
 public:
  explicit OnScreen(const std::vector<std::vector<std::string>>& setup) {
    for (auto words : setup) {
      words.insert(words.begin(), program("PendrelCLI"));
      const test::ProgramRun run = test::runProgram(words);
      if (run.status != 0) throw std::runtime_error(run.err);
    }
    quillfen_ = std::make_unique<test::BackgroundProgram>(std::vector<std::string>{program("Quillfen")});
    window = test::waitFor<std::string>(
        []() -> std::optional<std::string> {
          const test::ProgramRun search =
              test::runProgram({"xdotool", "search", "--onlyvisible", "--name", "^Quillfen$"});
          if (search.status != 0 || search.out.empty()) return std::nullopt;
          return search.out.substr(0, search.out.find('\n'));
        },
        30s).value_or("");
  }

  QImage grab() const { return grabber_.primaryScreen()->grabWindow(std::stoul(window)).toImage(); }

  // Waits until the snapshot is shown, which the project's coloured dot in the sidebar's first group tells;
  // the sidebar's top then.
  std::optional<int> waitLoaded(const char* artefact) {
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
    (loaded ? *loaded : grab()).save(QString::fromStdString(test::artefact(artefact)));
    return loaded ? top : std::nullopt;
  }

  static void press(const char* keys) {
    ASSERT_EQ(test::runProgram({"xdotool", "key", "--clearmodifiers", keys}).status, 0);
  }

  // Whether the sidebar's row is drawn highlighted, waiting a while for it.
  bool highlighted(int top, int row, const char* artefact) const {
    const auto shown = test::waitFor<QImage>(
        [&]() -> std::optional<QImage> {
          QImage image = grab();
          if (image.pixelColor(highlightLeft + 4, rowCentre(top, row)) != selected) return std::nullopt;
          return image;
        },
        15s);
    const QImage image = shown.value_or(grab());
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(artefact))));
    return bool(shown);
  }

  std::string title() const { return test::runProgram({"xdotool", "getwindowname", window}).out; }

  const test::VirtualDisplay display{"1280x800x24", true};
  test::TempFolder home;
  std::string window;

 private:
  static inline int argc = 1;
  static inline char name[] = "sidebar-screen-test";
  static inline char* argv[] = {name, nullptr};
  QGuiApplication grabber_{argc, argv};
  const test::ScopedVariable variables_[6] = {{"HOME", home.path()},
                                              {"XDG_CONFIG_HOME", home / ".config"},
                                              {"XDG_DATA_HOME", home / "data"},
                                              {"XDG_CACHE_HOME", home / "cache"},
                                              {"PENDREL_DB", home / "ledger.sqlite3"},
                                              {"QUILLFEN_DEMO", std::optional<std::string>()}};
  std::unique_ptr<test::BackgroundProgram> quillfen_;
};

// Two clients, the first of them in lower case, and a project in a colour of its own.
const std::vector<std::vector<std::string>> twoClientsAndSite = {
    {"init", "--timezone", "UTC"},
    {"client", "save", "--", "beta"},
    {"client", "save", "--", "Alpha"},
    {"project", "add", "Site", "--client", "Alpha", "--kind", "billable"},
    {"appearance", "--project=Site", "--color=#FF2D55"},
};

TEST(SidebarScreen, ViewKeysHighlightClientsThenProjectsAndTheProjectDotHasItsColour) {
  OnScreen screen(twoClientsAndSite);
  ASSERT_FALSE(screen.window.empty()) << "no window titled Quillfen";
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", screen.window}).status, 0);
  const std::optional<int> top = screen.waitLoaded("sidebar-loaded.png");
  ASSERT_TRUE(top) << "the project's dot never showed its colour";

  struct Step {
    const char* keys;
    int row;
    const char* artefact;
  };
  for (const Step& step : {Step{"ctrl+6", 5, "sidebar-clients.png"}, Step{"ctrl+7", 6, "sidebar-projects.png"}}) {
    SCOPED_TRACE(step.keys);
    OnScreen::press(step.keys);
    EXPECT_TRUE(screen.highlighted(*top, step.row, step.artefact));
    const QImage image = screen.grab();
    EXPECT_EQ(image.pixelColor(200, rowCentre(*top, step.row)), selected);
    // Outside the highlight's inset, and on the other rows, the chrome shows.
    EXPECT_EQ(image.pixelColor(highlightLeft - 4, rowCentre(*top, step.row)), chrome);
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, 0)), chrome);
    EXPECT_EQ(image.pixelColor(highlightLeft + 4, rowCentre(*top, step.row == 5 ? 6 : 5)), chrome);
    EXPECT_EQ(screen.title(), "Quillfen\n");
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
  OnScreen screen(setup);
  ASSERT_FALSE(screen.window.empty()) << "no window titled Quillfen";
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", screen.window}).status, 0);
  const std::optional<int> top = screen.waitLoaded("export-loaded.png");
  ASSERT_TRUE(top) << "the project's dot never showed its colour";

  // The shown week: Monday to the next Monday in the ledger's zone.
  const QDate today = QDateTime::currentDateTimeUtc().date();
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  const std::string start = monday.toString(Qt::ISODate).toStdString();
  const std::string end = monday.addDays(7).toString(Qt::ISODate).toStdString();
  const test::ProgramRun expected = test::runProgram(
      {program("PendrelCLI"), "export", "--start", start, "--end", end});
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_NE(expected.out.find("Hosting"), std::string::npos) << expected.out;

  OnScreen::press("ctrl+shift+e");
  const auto dialog = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        const test::ProgramRun active = test::runProgram({"xdotool", "getactivewindow"});
        const std::string id = active.out.substr(0, active.out.find('\n'));
        if (active.status != 0 || id.empty() || id == screen.window) return std::nullopt;
        return id;
      },
      15s);
  ASSERT_TRUE(dialog) << "no dialog asked for the file";
  screen.grab().save(QString::fromStdString(test::artefact("export-dialog.png")));
  const std::string target = screen.home / "week.csv";
  OnScreen::press("ctrl+a");
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "20", target}).status, 0);
  OnScreen::press("Return");
  const auto written = test::waitFor<std::string>(
      [&]() -> std::optional<std::string> {
        if (!std::filesystem::exists(target)) return std::nullopt;
        return fileText(target);
      },
      20s);
  ASSERT_TRUE(written) << "no file was written";
  EXPECT_EQ(*written, expected.out);
  screen.grab().save(QString::fromStdString(test::artefact("export-written.png")));

  OnScreen::press("ctrl+6");
  EXPECT_TRUE(screen.highlighted(*top, 5, "export-clients.png"));
  OnScreen::press("ctrl+7");
  EXPECT_TRUE(screen.highlighted(*top, 6, "export-projects.png"));
  OnScreen::press("ctrl+bracketleft");
  EXPECT_TRUE(screen.highlighted(*top, 5, "export-back-clients.png"));
  EXPECT_EQ(screen.grab().pixelColor(highlightLeft + 4, rowCentre(*top, 6)), chrome);
  EXPECT_EQ(screen.title(), "Quillfen\n");
}

}  // namespace
}  // namespace pendrel
