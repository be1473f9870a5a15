// The built program on a virtual display at its window's default size, over a ledger whose client and projects
// have 500-character names and whose Codex session ran in a long folder: on every page the widgets lie inside the
// page card, and a menu and a sheet inside the screen, as the program's own layout log gives their frames.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>

#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/codex_history.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

QRect rect(const QJsonValue& frame) {
  const QJsonArray values = frame.toArray();
  return {values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt()};
}

// One look at the layout log, once it has been written.
struct Layout {
  QRect screen;
  QJsonArray windows;
  QJsonArray cards;
  QByteArray text;
};

std::optional<Layout> readLayout(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.readAll();
  const QJsonObject root = QJsonDocument::fromJson(text).object();
  if (root.isEmpty()) return std::nullopt;
  return Layout{rect(root["screen"]), root["windows"].toArray(), root["cards"].toArray(), text};
}

// The layout once `holds` is true of it and it stayed the same for a second: the page has loaded and settled.
std::optional<Layout> settled(const std::string& path, const std::function<bool(const Layout&)>& holds) {
  std::optional<Layout> last;
  return test::waitFor<Layout>(
      [&]() -> std::optional<Layout> {
        std::this_thread::sleep_for(1s);
        std::optional<Layout> now = readLayout(path);
        const bool same = now && last && now->text == last->text;
        last = now;
        return same && holds(*now) ? now : std::nullopt;
      },
      60s);
}

std::string described(const QJsonObject& widget) {
  const QRect frame = rect(widget["frame"]);
  std::ostringstream text;
  text << widget["class"].toString().toStdString() << " '" << widget["name"].toString().toStdString() << "' at "
       << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  return text.str();
}

// The widgets of the shown card that reach past its sides, or past its top or bottom outside a scrolling area.
std::vector<std::string> outsideTheCard(const Layout& layout) {
  std::vector<std::string> found;
  for (const QJsonValue& value : layout.cards) {
    const QRect card = rect(value.toObject()["frame"]);
    for (const QJsonValue& item : value.toObject()["widgets"].toArray()) {
      const QJsonObject widget = item.toObject();
      const QRect frame = rect(widget["frame"]);
      const bool sideways = frame.left() < card.left() || frame.right() > card.right();
      const bool upOrDown = !widget.contains("viewport") && (frame.top() < card.top() || frame.bottom() > card.bottom());
      if (sideways || upOrDown) found.push_back(described(widget));
    }
  }
  return found;
}

// The widget of the shown card with the class and object name, the first found.
std::optional<QRect> widgetFrame(const Layout& layout, const QString& className, const QString& name = {}) {
  for (const QJsonValue& value : layout.cards) {
    for (const QJsonValue& item : value.toObject()["widgets"].toArray()) {
      const QJsonObject widget = item.toObject();
      if (widget["class"].toString() == className && (name.isEmpty() || widget["name"].toString() == name)) {
        return rect(widget["frame"]);
      }
    }
  }
  return std::nullopt;
}

// The shown top-level windows whose `key` ("class" or "name") is `value`.
std::vector<QRect> windowsWith(const Layout& layout, const char* key, const QString& value) {
  std::vector<QRect> found;
  for (const QJsonValue& window : layout.windows) {
    if (window.toObject()[QLatin1String(key)].toString() == value) found.push_back(rect(window.toObject()["frame"]));
  }
  return found;
}

// The shown top-level windows of the class.
std::vector<QRect> windowsOf(const Layout& layout, const QString& className) {
  return windowsWith(layout, "class", className);
}

// Every shown menu lies inside the screen, a third of its width at the most.
void expectMenusOnScreen(const Layout& layout) {
  for (const QRect& frame : windowsOf(layout, "pendrel::BoundedMenu")) {
    EXPECT_TRUE(layout.screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                               << frame.height();
    EXPECT_LE(frame.width(), layout.screen.width() / 3);
  }
}

bool clickOnScreen(const QPoint& point) {
  return test::ScreenSession::xdotool({"mousemove", std::to_string(point.x()), std::to_string(point.y()), "click", "1"})
             .status == 0;
}

// 500 characters: words, then one word of 200 letters.
std::string longName(const std::string& start) {
  std::string name = start;
  while (name.size() < 300) name += " Consolidated";
  name += " ";
  while (name.size() < 500) name += "W";
  return name;
}

TEST(LongNamesScreen, EveryPageKeepsItsWidgetsInItsCardAndMenusAndSheetsStayOnTheScreen) {
  test::ScreenSession screen;
  std::string work = screen.home() / "work";
  for (int depth = 0; depth < 8; ++depth) work += "/a-folder-with-a-rather-long-name-" + std::to_string(depth);
  std::filesystem::create_directories(work);
  test::writeCodexHistory(screen.home().path(), work);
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
  std::optional<Layout> diary;
  for (int index = 0; index < 7; ++index) {
    SCOPED_TRACE(pages[index]);
    ASSERT_TRUE(screen.click(100, top + 8 + 30 * index + 14));
    const auto layout = settled(log, [](const Layout& shown) { return !shown.cards.isEmpty(); });
    ASSERT_TRUE(layout) << "no page card";
    const std::string name = std::string("long-names-") + pages[index] + ".png";
    test::ScreenSession::save(screen.grab(), name);
    EXPECT_EQ(outsideTheCard(*layout), std::vector<std::string>{}) << test::artefact(name);
    if (index == 2) diary = layout;
  }
  ASSERT_TRUE(screen.click(57, top + test::sidebarProjectRow(0)));
  const auto projectPage = settled(log, [](const Layout& shown) { return !shown.cards.isEmpty(); });
  ASSERT_TRUE(projectPage);
  test::ScreenSession::save(screen.grab(), "long-names-project.png");
  EXPECT_EQ(outsideTheCard(*projectPage), std::vector<std::string>{}) << test::artefact("long-names-project.png");

  // The details popover of the long folder's activity, from the info button left of its row's Assign button: inside
  // the screen. The row is at least 57 high, its buttons at its middle.
  const std::optional<QRect> list = widgetFrame(*projectPage, "pendrel::ActivityList");
  ASSERT_TRUE(list) << "no activity list";
  std::vector<QRect> details;
  for (int y = list->top() + 28; details.empty() && y <= list->top() + 52; y += 8) {
    ASSERT_TRUE(clickOnScreen({list->right() - 72 - 12 - 8, y}));
    test::waitFor<Layout>(
        [&]() -> std::optional<Layout> {
          std::optional<Layout> now = readLayout(log);
          if (now) details = windowsWith(*now, "name", "activity-details");
          return details.empty() ? std::nullopt : now;
        },
        3s);
  }
  ASSERT_EQ(details.size(), 1u) << "no details popover";
  test::ScreenSession::save(screen.grab(test::Grab::screen), "long-names-details.png");
  EXPECT_TRUE(projectPage->screen.contains(details.front()))
      << details.front().x() << "," << details.front().y() << " " << details.front().width() << "x"
      << details.front().height();
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));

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
  expectMenusOnScreen(*menu);
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));
  ASSERT_TRUE(settled(log, [](const Layout& shown) { return windowsOf(shown, "pendrel::BoundedMenu").empty(); }));

  // The sidebar's menu of the long-named client, opened on its header above the first project: the same.
  ASSERT_TRUE(screen.click(100, top + test::sidebarProjectRow(0) - 14 - 13, 3));
  const auto clientMenu =
      settled(log, [](const Layout& shown) { return !windowsOf(shown, "pendrel::BoundedMenu").empty(); });
  ASSERT_TRUE(clientMenu) << "no client menu";
  test::ScreenSession::save(screen.grab(test::Grab::screen), "long-names-client-menu.png");
  expectMenusOnScreen(*clientMenu);
  ASSERT_TRUE(test::ScreenSession::keys({"Escape"}));
}

}  // namespace
}  // namespace pendrel
