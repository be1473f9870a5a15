// The built program on a virtual display over a ledger with two clients and synced Codex history: the Overview's
// share bar for codex in the accent colour, and two folders added to a project through the folder dialog by
// typed paths, then one removed, as the ledger's project list shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <thread>

#include "core/engine/base/json.h"
#include "tests/support/codex_history.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

const QColor accent("#5856D6");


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

std::vector<std::string> siteFolders() {
  const test::ProgramRun list = test::ScreenSession::cli({"project", "list"});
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
  test::ScreenSession screen;
  const std::string work = screen.home() / "work";
  for (const char* folder : {"site", "api", "docs"}) std::filesystem::create_directories(work + "/" + folder);
  test::writeCodexHistory(screen.home().path(), work + "/site");
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", "Acme"},
      {"client", "save", "--", "Globex"},
      {"project", "add", "Site", "--client", "Acme", "--kind", "billable"},
      {"project", "add", "App", "--client", "Globex", "--kind", "billable"},
      {"billing", "set", "--client=Acme", "--human-rate=80"},
      {"time", "Site", "--minutes", "90"},
      {"project", "map", "--", "Site", work + "/site"},
      {"sync"},
  });

  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";

  // The Overview, once the synced snapshot shows: codex's share bar in the accent colour.
  const auto overview = screen.waitUntil(hasAccentBar, 60s, "pages-overview.png");
  ASSERT_TRUE(overview) << "no share bar in the accent colour";
  const std::optional<int> top = test::sidebarTop(*overview);
  ASSERT_TRUE(top);

  // The project's page (its title replaces the Overview's), its Settings tab (the lighter, chosen segment), and
  // "Add folder…" (the folder dialog takes the focus, which takes a while on a loaded machine).
  const QRect title(250, *top + 66, 400, 40);
  const QImage before = overview->copy(title);
  ASSERT_TRUE(screen.clickUntil(57, *top + test::sidebarProjectRow(0), [&] { return screen.grab().copy(title) != before; }, 60s))
      << "no project page";
  const auto settingsChosen = [&] {
    const QImage image = screen.grab();
    return image.pixelColor(360, *top + 163).lightness() > image.pixelColor(275, *top + 163).lightness();
  };
  ASSERT_TRUE(screen.clickUntil(394, *top + 166, settingsChosen, 60s)) << "no Settings tab";
  test::ScreenSession::save(screen.grab(), "pages-project-settings.png");
  const int right = screen.grab().width();
  ASSERT_TRUE(screen.clickUntil(right - 92, *top + 270, [&] { return screen.waitForOtherWindow(1s).has_value(); },
                                60s))
      << "no folder dialog";
  std::this_thread::sleep_for(1s);

  // The dialog's name field has the focus: the folder is typed first so that its listing is loaded, then both paths.
  ASSERT_TRUE(test::ScreenSession::type(work + "/", 20));
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(screen.keys({"ctrl+a"}));
  ASSERT_TRUE(test::ScreenSession::type("\"" + work + "/api\" \"" + work + "/docs\"", 20));
  std::this_thread::sleep_for(1s);
  // The name completion's list, when it shows (beside the main window and the dialog), would take a Return
  // for its own first entry: Escape closes it alone.
  const auto completion = test::waitFor<bool>(
      [&]() -> std::optional<bool> { return screen.shownWindows().size() > 2 ? std::optional(true) : std::nullopt; },
      3s);
  if (completion) {
    ASSERT_TRUE(screen.keys({"Escape"}));
  }
  std::optional<std::vector<std::string>> added;
  for (int tries = 0; tries < 2 && !added; ++tries) {
    ASSERT_TRUE(screen.keys({"Return"}));
    added = test::waitFor<std::vector<std::string>>(
        [&]() -> std::optional<std::vector<std::string>> {
          std::vector<std::string> folders = siteFolders();
          return folders.size() == 3 ? std::optional(folders) : std::nullopt;
        },
        10s);
  }
  test::ScreenSession::save(screen.grab(), "pages-folders-added.png");
  ASSERT_TRUE(added) << "the folders were not mapped";
  EXPECT_EQ(*added, (std::vector<std::string>{work + "/api", work + "/docs", work + "/site"}));

  // The first folder row's remove button, at the trailing edge of the row: the first circle below "Add folder…" in
  // its column, found on the screen since the rows' height follows the font. It stays disabled while the sync that
  // followed the mapping runs, which takes longer on a loaded machine, so a click that did nothing is repeated.
  const QImage rows = screen.grab();
  const int column = right - 46;
  int ring = *top + 305;
  while (ring < rows.height() && rows.pixelColor(column, ring) == rows.pixelColor(column, *top + 305)) ++ring;
  ASSERT_LT(ring, rows.height()) << "no remove button below the folders' heading";
  std::optional<std::vector<std::string>> removed;
  for (int tries = 0; tries < 4 && !removed; ++tries) {
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(screen.click(column, ring + 7));
    removed = test::waitFor<std::vector<std::string>>(
        [&]() -> std::optional<std::vector<std::string>> {
          std::vector<std::string> folders = siteFolders();
          return folders.size() == 2 ? std::optional(folders) : std::nullopt;
        },
        10s);
  }
  test::ScreenSession::save(screen.grab(), "pages-folder-removed.png");
  ASSERT_TRUE(removed) << "the folder was not removed";
  EXPECT_EQ(*removed, (std::vector<std::string>{work + "/docs", work + "/site"}));
}

}  // namespace
}  // namespace pendrel
