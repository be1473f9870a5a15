// The built program on a virtual display over a ledger with two clients and synced Codex history: the Overview's
// share bar for codex in the accent colour, and two folders added to a project through the folder dialog by
// typed paths, then one removed, as the ledger's project list shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_home.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_for.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

const QColor chrome("#111113");
const QColor accent("#5856D6");

// The sidebar's rows: 28 high, 30 apart, 8 below its top; a group header 26 high 8 below the seven pages.
constexpr int siteRow = 8 + 7 * 30 + 8 + 26 + 14;

std::optional<int> sidebarTop(const QImage& image) {
  for (int y = 0; y < image.height() / 2; ++y) {
    if (image.pixelColor(100, y) == chrome) return y;
  }
  return std::nullopt;
}

// A run of accent pixels at most 6 high and at least 4 wide: a share bar, not the week strip's selected day.
bool hasAccentBar(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x + 4 < image.width(); ++x) {
      if (image.pixelColor(x, y) != accent || image.pixelColor(x + 4, y) != accent) continue;
      int height = 0;
      while (y + height < image.height() && image.pixelColor(x, y + height) == accent) ++height;
      if (height <= 6) return true;
      x += 4;
    }
  }
  return false;
}

// Today's Codex history in `work`, from the session fixture.
void writeHistory(const std::filesystem::path& home, const std::string& work) {
  std::ifstream fixture(std::string(PENDREL_SOURCE_DIR) + "/tests/fixtures/agents/codex/rollout.jsonl");
  std::stringstream text;
  text << fixture.rdbuf();
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
  std::string history = std::regex_replace(text.str(), std::regex("2025-04-01"), today);
  history = std::regex_replace(history, std::regex("/nonexistent-quillfen/codex"), work);
  std::filesystem::create_directories(home / ".codex/sessions/fixture");
  std::ofstream(home / ".codex/sessions/fixture/rollout-site.jsonl") << history;
}

std::vector<std::string> siteFolders() {
  const test::ProgramRun list = test::runProgram({program("PendrelCLI"), "project", "list"});
  std::vector<std::string> folders;
  if (list.status != 0) return folders;
  const JSON projects = JSON::parse(list.out);
  for (const JSON& project : *projects.arrayValue()) {
    if (*project["name"].string() != "Site") continue;
    for (const JSON& folder : *project["folders"].arrayValue()) folders.push_back(*folder.string());
  }
  return folders;
}

TEST(PagesScreen, TheOverviewBarsCodexAndFoldersAreAddedAndRemoved) {
  const test::VirtualDisplay display("1280x800x24", true);
  static int argc = 1;
  static char name[] = "pages-screen-test";
  static char* argv[] = {name, nullptr};
  QGuiApplication grabber(argc, argv);

  const test::ScreenHome home;
  const std::string work = home / "work";
  for (const char* folder : {"site", "api", "docs"}) std::filesystem::create_directories(work + "/" + folder);
  writeHistory(home.path(), work + "/site");
  const std::vector<std::vector<std::string>> setup = {
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "Acme"},
      {"client", "save", "--", "Globex"},
      {"project", "add", "Site", "--client", "Acme", "--kind", "billable"},
      {"project", "add", "App", "--client", "Globex", "--kind", "billable"},
      {"billing", "set", "--client=Acme", "--human-rate=80"},
      {"time", "Site", "--minutes", "90"},
      {"project", "map", "--", "Site", work + "/site"},
      {"sync"},
  };
  for (auto words : setup) {
    words.insert(words.begin(), program("PendrelCLI"));
    const test::ProgramRun run = test::runProgram(words);
    ASSERT_EQ(run.status, 0) << run.err;
  }

  test::BackgroundProgram quillfen({program("Quillfen")});
  const auto window = test::waitForWindow("Quillfen", 30s);
  ASSERT_TRUE(window) << "no window titled Quillfen";
  const unsigned long id = std::stoul(*window);
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", *window}).status, 0);
  const auto grab = [&] { return grabber.primaryScreen()->grabWindow(id).toImage(); };
  const auto click = [&](int x, int y) {
    return test::runProgram({"xdotool", "mousemove", "--window", *window, std::to_string(x), std::to_string(y),
                             "click", "1"})
        .status;
  };

  // The Overview, once the synced snapshot shows: codex's share bar in the accent colour.
  const auto overview = test::waitFor<QImage>(
      [&]() -> std::optional<QImage> {
        QImage image = grab();
        return hasAccentBar(image) ? std::optional<QImage>(image) : std::nullopt;
      },
      60s);
  const QImage shown = overview.value_or(grab());
  EXPECT_TRUE(shown.save(QString::fromStdString(test::artefact("pages-overview.png"))));
  ASSERT_TRUE(overview) << "no share bar in the accent colour";
  const std::optional<int> top = sidebarTop(shown);
  ASSERT_TRUE(top);

  // The project's page, its Settings tab, and "Add folder…".
  ASSERT_EQ(click(57, *top + siteRow), 0);
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(click(394, *top + 166), 0);
  std::this_thread::sleep_for(1500ms);
  grab().save(QString::fromStdString(test::artefact("pages-project-settings.png")));
  const int right = grab().width();
  ASSERT_EQ(click(right - 92, *top + 270), 0);
  std::this_thread::sleep_for(2s);

  // The dialog's name field has the focus: the folder is typed first so that its listing is loaded, then both paths.
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "20", work + "/"}).status, 0);
  std::this_thread::sleep_for(2s);
  ASSERT_EQ(test::runProgram({"xdotool", "key", "ctrl+a"}).status, 0);
  ASSERT_EQ(test::runProgram({"xdotool", "type", "--delay", "20", "\"" + work + "/api\" \"" + work + "/docs\""}).status, 0);
  std::this_thread::sleep_for(1s);
  // A first Return may only close the name completion's list.
  std::optional<std::vector<std::string>> added;
  for (int tries = 0; tries < 2 && !added; ++tries) {
    ASSERT_EQ(test::runProgram({"xdotool", "key", "Return"}).status, 0);
    added = test::waitFor<std::vector<std::string>>(
        [&]() -> std::optional<std::vector<std::string>> {
          std::vector<std::string> folders = siteFolders();
          return folders.size() == 3 ? std::optional(folders) : std::nullopt;
        },
        10s);
  }
  grab().save(QString::fromStdString(test::artefact("pages-folders-added.png")));
  ASSERT_TRUE(added) << "the folders were not mapped";
  EXPECT_EQ(*added, (std::vector<std::string>{work + "/api", work + "/docs", work + "/site"}));

  // The first folder row's remove button, at the trailing edge of the row: the first circle below "Add folder…" in
  // its column, found on the screen since the rows' height follows the font. It stays disabled while the sync that
  // followed the mapping runs, which takes longer on a loaded machine, so a click that did nothing is repeated.
  const QImage rows = grab();
  const int column = right - 46;
  int ring = *top + 305;
  while (ring < rows.height() && rows.pixelColor(column, ring) == rows.pixelColor(column, *top + 305)) ++ring;
  ASSERT_LT(ring, rows.height()) << "no remove button below the folders' heading";
  std::optional<std::vector<std::string>> removed;
  for (int tries = 0; tries < 4 && !removed; ++tries) {
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(click(column, ring + 7), 0);
    removed = test::waitFor<std::vector<std::string>>(
        [&]() -> std::optional<std::vector<std::string>> {
          std::vector<std::string> folders = siteFolders();
          return folders.size() == 2 ? std::optional(folders) : std::nullopt;
        },
        10s);
  }
  grab().save(QString::fromStdString(test::artefact("pages-folder-removed.png")));
  ASSERT_TRUE(removed) << "the folder was not removed";
  EXPECT_EQ(*removed, (std::vector<std::string>{work + "/docs", work + "/site"}));
}

}  // namespace
}  // namespace pendrel
