// The built program on a virtual display at its window's default size, over a ledger whose client and projects
// have 500-character names and whose Codex session ran in a long folder: on every page the widgets lie inside the
// page card, and a menu and a sheet inside the screen, as the program's own layout log gives their frames.
#include <gtest/gtest.h>

#include "tests/app/program/long_names_screen/layout_log.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::Layout;
using test::clickOnScreen;
using test::described;
using test::longName;
using test::outsideTheCard;
using test::rect;
using test::settled;
using test::widgetFrame;
using test::windowsOf;

TEST(LongNamesScreen, EveryPageKeepsItsWidgetsInItsCardAndMenusAndSheetsStayOnTheScreen) {
  test::ScreenSession screen;
  const std::string work = test::longFolderSession(screen);
  const std::string client = longName("Client");
  const std::string project = longName("Project");
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", client},
      {"project", "add", project, "--client", client, "--kind", "billable"},
      {"project", "add", "Second\nline " + longName("Other"), "--client", client, "--kind", "billable"},
      {"time", project, "--minutes", "90"},
      {"project", "map", "--", project, work},
      {"sync"},
  });
  const std::string log = screen.home() / "layout.json";
  ASSERT_TRUE(screen.start({{"QUILLFEN_TEST_LAYOUT_LOG", log}})) << "no window titled Quillfen";
  const auto geometry = screen.geometry();
  ASSERT_TRUE(geometry);
  ASSERT_EQ(geometry->size(), QSize(1100, 750));
  const auto first = screen.waitUntil([](const QImage& image) { return test::sidebarTop(image).has_value(); }, 30s,
                                      "long-names-start.png");
  ASSERT_TRUE(first);
  const int top = *test::sidebarTop(*first);

  // The seven pages of the sidebar, then the project's page and the client's.
  const char* pages[] = {"overview", "timeline", "diary", "review", "reports", "clients", "projects"};
  for (int index = 0; index < 7; ++index) {
    SCOPED_TRACE(pages[index]);
    ASSERT_TRUE(screen.click(100, top + 8 + 30 * index + 14));
    const auto layout = settled(log, [](const Layout& shown) { return !shown.cards.isEmpty(); });
    ASSERT_TRUE(layout) << "no page card";
    const std::string name = std::string("long-names-") + pages[index] + ".png";
    test::ScreenSession::save(screen.grab(), name);
    EXPECT_EQ(outsideTheCard(*layout), std::vector<std::string>{}) << test::artefact(name);
  }
  ASSERT_TRUE(screen.click(57, top + test::sidebarProjectRow(0)));
  const auto projectPage = settled(log, [](const Layout& shown) { return !shown.cards.isEmpty(); });
  ASSERT_TRUE(projectPage);
  test::ScreenSession::save(screen.grab(), "long-names-project.png");
  EXPECT_EQ(outsideTheCard(*projectPage), std::vector<std::string>{}) << test::artefact("long-names-project.png");

  // The New Project sheet, whose client choice holds the long name: inside the screen.
  ASSERT_TRUE(screen.activate());
  ASSERT_TRUE(test::ScreenSession::keys({"ctrl+n"}));
  const auto sheet = settled(log, [](const Layout& shown) { return shown.windows.size() > 1; });
  ASSERT_TRUE(sheet) << "no New Project sheet";
  test::ScreenSession::save(screen.grab(test::Grab::screen), "long-names-sheet.png");
  for (const QJsonValue& window : sheet->windows) {
    const QRect frame = rect(window.toObject()["frame"]);
    EXPECT_GE(frame.left(), sheet->screen.left()) << described(window.toObject());
    EXPECT_LE(frame.right(), sheet->screen.right()) << described(window.toObject());
  }
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));
  ASSERT_TRUE(settled(log, [](const Layout& shown) { return shown.windows.size() == 1; })) << "the sheet stayed";

  // The Diary's project filter menu lists both names: a third of the screen wide at most, inside it.
  ASSERT_TRUE(screen.click(100, top + 8 + 30 * 2 + 14));
  const auto diaryAgain = settled(log, [](const Layout& shown) { return !shown.cards.isEmpty(); });
  ASSERT_TRUE(diaryAgain);
  const std::optional<QRect> filter = widgetFrame(*diaryAgain, "pendrel::SymbolPill");
  ASSERT_TRUE(filter) << "no filter";
  ASSERT_TRUE(clickOnScreen(filter->center()));
  const auto menu = settled(log, [](const Layout& shown) { return !windowsOf(shown, "pendrel::BoundedMenu").empty(); });
  ASSERT_TRUE(menu) << "no filter menu";
  test::ScreenSession::save(screen.grab(test::Grab::screen), "long-names-menu.png");
  for (const QRect& frame : windowsOf(*menu, "pendrel::BoundedMenu")) {
    EXPECT_TRUE(menu->screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LE(frame.width(), menu->screen.width() / 3);
  }
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));
}

}  // namespace
}  // namespace pendrel
