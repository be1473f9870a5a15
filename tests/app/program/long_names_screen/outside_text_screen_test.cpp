// The built program on a virtual display at its window's default size, over a ledger whose client's 500-character
// name holds markup, "&" and right-to-left words, whose project earns a figure beside its long name, and whose
// Codex session ran in a long folder: names shorten beside whole figures, ordinary texts stay whole, markup shows
// as written, and menus and pop-ups stay on the screen, as the program's own layout log gives them.
#include <gtest/gtest.h>

#include "tests/app/program/long_names_screen/layout_log.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::cardTexts;
using test::clickOnScreen;
using test::cutLabels;
using test::described;
using test::Layout;
using test::longName;
using test::rect;
using test::settled;
using test::widgetFrame;

// Where the sidebar's first client header lies, below the seven pages.
constexpr int clientHeaderRow = 8 + 7 * 30 + 8 + 13;

bool hasCard(const Layout& shown) { return !shown.cards.isEmpty(); }

// The shown windows other than the main window, whose classes end in `kind` ("Menu", "TipLabel").
std::vector<QJsonObject> popups(const Layout& layout, const QString& kind) {
  std::vector<QJsonObject> found;
  for (const QJsonValue& value : layout.windows) {
    if (value.toObject()["class"].toString().endsWith(kind)) found.push_back(value.toObject());
  }
  return found;
}

TEST(OutsideTextScreen, NamesShortenBesideWholeFiguresAndMarkupMenusAndPopupsStayInPlace) {
  test::ScreenSession screen;
  test::longFolderSession(screen);
  const std::string client = longName("<b>bold</b><i>x</i> R&D \u05e4\u05e8\u05d5\u05d9\u05e7\u05d8 \u05d0\u05dc\u05e4\u05d0");
  const std::string project = longName("Project");
  test::ScreenSession::prepare({
      {"init", "--timezone", "UTC"},
      {"client", "save", "--", client},
      {"project", "add", project, "--client", client, "--kind", "billable"},
      {"billing", "set", "--client=" + client, "--human-rate=150.00"},
      {"time", project, "--minutes", "90"},
      {"sync"},
  });
  const std::string log = screen.home() / "layout.json";
  ASSERT_TRUE(screen.start({{"QUILLFEN_TEST_LAYOUT_LOG", log}})) << "no window titled Quillfen";
  const auto first = screen.waitUntil([](const QImage& image) { return test::sidebarTop(image).has_value(); }, 30s,
                                      "outside-text-start.png");
  ASSERT_TRUE(first);
  const int top = *test::sidebarTop(*first);

  // Overview (its Billing line), Timeline (its Agent totals), Diary (its header) and Review: no label cut off at
  // its edge, no figure cut short.
  const char* pages[] = {"overview", "timeline", "diary", "review"};
  std::optional<Layout> review;
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(pages[index]);
    ASSERT_TRUE(screen.click(100, top + 8 + 30 * index + 14));
    const auto layout = settled(log, hasCard);
    ASSERT_TRUE(layout) << "no page card";
    const std::string name = std::string("outside-text-") + pages[index] + ".png";
    test::ScreenSession::save(screen.grab(), name);
    EXPECT_EQ(cutLabels(*layout), std::vector<std::string>{}) << test::artefact(name);
    if (index == 2) {
      bool header = false;
      for (const QString& text : cardTexts(*layout)) {
        if (!text.startsWith("No agent connect") && !text.contains("workday ends at")) continue;
        header = true;
        EXPECT_FALSE(text.endsWith(QChar(0x2026))) << text.toStdString() << " " << test::artefact(name);
      }
      EXPECT_TRUE(header) << "no Diary header text " << test::artefact(name);
    }
    if (index == 3) review = layout;
  }

  // Review ▸ ⓘ on the long-folder row: the details pop-up lies inside the screen.
  const std::optional<QRect> list = widgetFrame(*review, "pendrel::ActivityList");
  ASSERT_TRUE(list) << "no activity list";
  // The ⓘ lies 92 pixels left of the row's end, level with the row's middle: a row with a repository line is
  // taller than one without.
  const auto detailsShown = [](const Layout& shown) {
    for (const QJsonValue& value : shown.windows) {
      if (value.toObject()["name"].toString() == "activity-details") return true;
    }
    return false;
  };
  std::optional<Layout> details;
  for (const int middle : {36, 28}) {
    ASSERT_TRUE(clickOnScreen(QPoint(list->right() - 92, list->top() + middle)));
    details = settled(log, [](const Layout&) { return true; });
    if (details && detailsShown(*details)) break;
    details.reset();
  }
  test::ScreenSession::save(screen.grab(test::Grab::screen), "outside-text-details.png");
  ASSERT_TRUE(details) << "no details pop-up " << test::artefact("outside-text-details.png");
  for (const QJsonValue& value : details->windows) {
    if (value.toObject()["name"].toString() != "activity-details") continue;
    EXPECT_TRUE(details->screen.contains(rect(value.toObject()["frame"]))) << described(value.toObject());
  }
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));

  // The sidebar's client menu: a third of the screen wide at most, inside it. Its first item shows the client.
  ASSERT_TRUE(screen.click(100, top + clientHeaderRow, 3));
  const auto menu = settled(log, [](const Layout& shown) { return !popups(shown, "Menu").empty(); });
  test::ScreenSession::save(screen.grab(test::Grab::screen), "outside-text-client-menu.png");
  ASSERT_TRUE(menu) << "no client menu " << test::artefact("outside-text-client-menu.png");
  for (const QJsonObject& shown : popups(*menu, "Menu")) {
    const QRect frame = rect(shown["frame"]);
    EXPECT_TRUE(menu->screen.contains(frame)) << described(shown);
    EXPECT_LE(frame.width(), menu->screen.width() / 3) << described(shown);
  }
  ASSERT_TRUE(test::ScreenSession::keys({"Down", "Return"}));

  // The client's page: its action's tooltip shows the name's markup as written.
  const auto clientPage = settled(log, [](const Layout& shown) {
    return popups(shown, "Menu").empty() && widgetFrame(shown, "pendrel::SymbolPill", "new-project").has_value();
  });
  test::ScreenSession::save(screen.grab(), "outside-text-client.png");
  ASSERT_TRUE(clientPage) << "no client page " << test::artefact("outside-text-client.png");
  EXPECT_EQ(cutLabels(*clientPage), std::vector<std::string>{}) << test::artefact("outside-text-client.png");
  const QRect newProject = *widgetFrame(*clientPage, "pendrel::SymbolPill", "new-project");
  ASSERT_EQ(test::ScreenSession::xdotool({"mousemove", std::to_string(newProject.center().x()),
                                          std::to_string(newProject.center().y())})
                .status,
            0);
  const auto tip = settled(log, [](const Layout& shown) { return !popups(shown, "TipLabel").empty(); });
  test::ScreenSession::save(screen.grab(test::Grab::screen), "outside-text-tooltip.png");
  ASSERT_TRUE(tip) << "no tooltip " << test::artefact("outside-text-tooltip.png");
  for (const QJsonObject& shown : popups(*tip, "TipLabel")) {
    EXPECT_TRUE(shown["text"].toString().contains("<b>bold</b><i>x</i> R&D")) << shown["text"].toString().toStdString();
    EXPECT_TRUE(tip->screen.contains(rect(shown["frame"]))) << described(shown);
  }

  // The Projects page filtered to the client: its filter pill keeps to one line inside the card, beside New project.
  ASSERT_TRUE(screen.click(100, top + 8 + 30 * 6 + 14));
  const auto projects = settled(log, hasCard);
  ASSERT_TRUE(projects);
  const std::optional<QRect> filter = widgetFrame(*projects, "pendrel::SymbolPill", "client-filter");
  ASSERT_TRUE(filter) << "no client filter";
  ASSERT_TRUE(clickOnScreen(filter->center()));
  const auto choices = settled(log, [](const Layout& shown) { return !popups(shown, "Menu").empty(); });
  ASSERT_TRUE(choices) << "no filter menu";
  // Its second line, below "All clients", is the client.
  const QRect choiceFrame = rect(popups(*choices, "Menu").front()["frame"]);
  ASSERT_TRUE(clickOnScreen(QPoint(choiceFrame.left() + 60, choiceFrame.top() + 37)));
  const auto filtered = settled(log, [](const Layout& shown) { return hasCard(shown) && popups(shown, "Menu").empty(); });
  test::ScreenSession::save(screen.grab(), "outside-text-projects.png");
  ASSERT_TRUE(filtered) << "not filtered to the client " << test::artefact("outside-text-projects.png");
  EXPECT_EQ(test::outsideTheCard(*filtered), std::vector<std::string>{}) << test::artefact("outside-text-projects.png");
  EXPECT_EQ(cutLabels(*filtered), std::vector<std::string>{}) << test::artefact("outside-text-projects.png");
  const std::optional<QRect> pill = widgetFrame(*filtered, "pendrel::SymbolPill", "client-filter");
  ASSERT_TRUE(pill);
  EXPECT_LE(pill->height(), 30) << test::artefact("outside-text-projects.png");
  EXPECT_GT(pill->width(), filter->width()) << "the filter still shows All clients";
  EXPECT_LE(pill->width(), 400) << test::artefact("outside-text-projects.png");
}

}  // namespace
}  // namespace pendrel
