// Painted activity rows: the GitHub mark, repository links, row heights, dots, clicks, chats and the details popover.
#include "app/ui/main/activity_list.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/theme.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

const std::string uuidA = "0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";
const std::string uuidB = "1F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A61";
const std::string uuidC = "2F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A62";

TEST(GitHubMarkTest, ThirtyFiveCubicsScaledIntoTheTopLeftSquare) {
  const QPainterPath path = GitHubMark::path(QRectF(3, 5, 12, 20));
  // One move, then three elements per cubic; the closing line adds none when it is back at the start.
  int cubics = 0;
  for (int i = 0; i < path.elementCount(); ++i) cubics += path.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
  EXPECT_EQ(cubics, 35);
  const QRectF bounds = path.boundingRect();
  EXPECT_NEAR(bounds.left(), 3, 0.01);
  EXPECT_NEAR(bounds.top(), 5, 0.01);
  EXPECT_NEAR(bounds.width(), 12, 0.01);
  // The bottom of the disc is cut out below the cat, so the mark stops short of it.
  EXPECT_GT(bounds.height(), 11.5);
  EXPECT_LE(bounds.bottom(), 5 + 12);
  // Starts at the top centre; the first cubic ends at the right middle.
  EXPECT_EQ(path.elementAt(0), QPointF(3 + 6, 5));
  EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(3 + 12.42 * 0.75, 5));
  EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(3 + 12, 5 + 6));
  // The cut-out cat: the centre of the disc is not inside the mark, a point near its edge is.
  EXPECT_FALSE(path.contains(QPointF(3 + 6, 5 + 7)));
  EXPECT_TRUE(path.contains(QPointF(3 + 1, 5 + 6)));
}

TEST(RepoLineTest, LinksOnlyWhereTheAddressIsAWebAddress) {
  const PullRequest pr{42, "Add login", "open", "https://github.com/acme/site/pull/42"};
  RepoLine line = RepoLine::make("acme/site", pr, "0123456789abcdef");
  ASSERT_TRUE(line.repository);
  EXPECT_EQ(line.repository->title, "acme/site");
  EXPECT_EQ(line.repository->url, "https://github.com/acme/site");
  ASSERT_TRUE(line.detail);
  EXPECT_EQ(line.detail->kind, RepoLink::Kind::pullRequest);
  EXPECT_EQ(line.detail->title, "#42 Add login");

  line = RepoLine::make("acme/site", std::nullopt, "0123456789abcdef");
  ASSERT_TRUE(line.detail);
  EXPECT_EQ(line.detail->title, "0123456");
  EXPECT_EQ(line.detail->url, "https://github.com/acme/site/commit/0123456789abcdef");
  EXPECT_EQ(RepoLine::make("acme/site", std::nullopt, "abc").detail->title, "abc");
  EXPECT_FALSE(RepoLine::make("acme/site", std::nullopt, std::nullopt).detail);

  // No web address from the repository: no repository or commit link, the pull request keeps its own.
  line = RepoLine::make("acme site", pr, "0123456789abcdef");
  EXPECT_FALSE(line.repository);
  ASSERT_TRUE(line.detail);
  EXPECT_EQ(line.detail->kind, RepoLink::Kind::pullRequest);
  EXPECT_FALSE(RepoLine::make("acme site", std::nullopt, "0123456789abcdef").detail);
  // A pull request address that is not https is no link.
  const PullRequest plain{7, "Old", "open", "http://github.com/acme/site/pull/7"};
  EXPECT_FALSE(RepoLine::make("acme/site", plain, std::nullopt).detail);
}

class ActivityRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::application();
    AppearanceService::shared().force(true);
  }
  void TearDown() override { AppearanceService::shared().force(std::nullopt); }

  static Activity activity(std::optional<std::string> project, std::vector<std::string> chats = {}) {
    Activity a;
    a.provider = "codex";
    a.folder = "/work/site";
    a.project = std::move(project);
    a.lastAt = 1.7e12;
    if (!chats.empty()) {
      a.sessions = std::vector<AgentChat>{};
      for (const std::string& id : chats) a.sessions->push_back({id, 1.7e12, "Chat " + id.substr(0, 1), std::nullopt, std::nullopt});
    }
    return a;
  }

  // A list of the activities, laid out 700 wide.
  static std::unique_ptr<ActivityList> list(std::vector<Activity> activities, bool compact) {
    auto made = std::make_unique<ActivityList>(compact);
    made->activities().setActivities(std::move(activities), "EUR");
    made->resize(700, made->sizeHint().height());
    made->show();
    QCoreApplication::processEvents();
    return made;
  }

  static ActivityRow::Geometry geometry(ActivityList& list, int row) {
    const ActivityListModel::Row& entry = list.activities().prepared(row);
    const ActivityRow shown{entry.activity, *entry.texts, entry.repo, list.compact(), list.disabled()};
    return shown.layout(QRectF(list.visualRect(list.model()->index(row, 0)).adjusted(0, 0, 0, -1)));
  }
};

TEST_F(ActivityRowTest, RowsAreAtLeast57HighAndEachHasADivider) {
  auto made = list({activity(std::nullopt), activity("Site"), activity(std::nullopt)}, false);
  EXPECT_GE(ActivityRow::height(false), 57);
  EXPECT_GT(ActivityRow::height(true), ActivityRow::height(false));
  EXPECT_EQ(made->sizeHint().height(), 3 * (ActivityRow::height(false) + 1));
  const QImage image = made->grab().toImage();
  // The hairline under the last row, too.
  const int last = 3 * (ActivityRow::height(false) + 1) - 1;
  EXPECT_NE(image.pixelColor(350, last), image.pixelColor(350, last - 2));
}

TEST_F(ActivityRowTest, UnassignedRowsHaveAGreyDotAndTheirTagOnlyInFull) {
  auto full = list({activity(std::nullopt)}, false);
  const ActivityRow::Geometry g = geometry(*full, 0);
  EXPECT_FALSE(g.tag.isNull());
  QImage image(full->viewport()->size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  const ActivityListModel::Row& entry = full->activities().prepared(0);
  ActivityRow{entry.activity, *entry.texts, entry.repo, false, false}.paint(
      painter, QRectF(full->visualRect(full->model()->index(0, 0)).adjusted(0, 0, 0, -1)));
  painter.end();
  const QColor grey = Theme::secondary.current();
  const QColor dot = image.pixelColor(g.dot.center().toPoint());
  // Half the secondary colour over black.
  EXPECT_NEAR(dot.red(), grey.red() / 2, 3);
  EXPECT_NEAR(dot.blue(), grey.blue() / 2, 3);
  auto compact = list({activity(std::nullopt)}, true);
  EXPECT_TRUE(geometry(*compact, 0).tag.isNull());
  EXPECT_TRUE(geometry(*compact, 0).assign.isNull());
  EXPECT_TRUE(geometry(*compact, 0).info.isNull());
  auto assigned = list({activity("Site")}, true);
  EXPECT_FALSE(geometry(*assigned, 0).tag.isNull());
}

TEST_F(ActivityRowTest, CompactRowsAssignFromAnywhereUnlessAnOperationRuns) {
  auto compact = list({activity(std::nullopt)}, true);
  QSignalSpy assigned(compact.get(), &ActivityList::assign);
  QTest::mouseClick(compact->viewport(), Qt::LeftButton, {}, QPoint(300, 20));
  EXPECT_EQ(assigned.count(), 1);
  compact->setDisabled(true);
  compact->clickAt(QPoint(300, 20));
  EXPECT_EQ(assigned.count(), 1);
}

TEST_F(ActivityRowTest, FullRowsActOnlyThroughTheirButtons) {
  auto full = list({activity("Site")}, false);
  QSignalSpy assigned(full.get(), &ActivityList::assign);
  const ActivityRow::Geometry g = geometry(*full, 0);
  full->clickAt(QPoint(300, static_cast<int>(g.dot.center().y())));
  full->clickAt(g.dot.center().toPoint());
  EXPECT_EQ(assigned.count(), 0);
  full->clickAt(g.assign.center().toPoint());
  ASSERT_EQ(assigned.count(), 1);
  EXPECT_EQ(assigned[0][0].value<Activity>().project, "Site");
  EXPECT_EQ(full->activities().prepared(0).texts->assignTitle, "Move…");
  full->setDisabled(true);
  full->clickAt(g.assign.center().toPoint());
  EXPECT_EQ(assigned.count(), 1);
}

TEST_F(ActivityRowTest, OneChatOpensAtOnce) {
  auto full = list({activity(std::nullopt, {uuidA, "not-a-uuid"})}, false);
  QSignalSpy opened(full.get(), &ActivityList::openChat);
  const ActivityRow::Geometry g = geometry(*full, 0);
  ASSERT_FALSE(g.chats.isNull());
  full->clickAt(g.chats.center().toPoint());
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened[0][0].toString().toStdString(), "codex://threads/" + uuidA);
  EXPECT_EQ(opened[0][1].toString(), "Codex");
  // Without an address no chat control shows.
  auto none = list({activity(std::nullopt, {"not-a-uuid"})}, false);
  EXPECT_TRUE(geometry(*none, 0).chats.isNull());
}

TEST_F(ActivityRowTest, ThreeChatsOpenFromAMenuInChatOrder) {
  auto full = list({activity(std::nullopt, {uuidC, uuidA, uuidB})}, false);
  QSignalSpy opened(full.get(), &ActivityList::openChat);
  const ActivityRow::Geometry g = geometry(*full, 0);
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->data().toString().toStdString(), uuidC);
    EXPECT_EQ(actions[2]->data().toString().toStdString(), uuidB);
    EXPECT_TRUE(actions[1]->text().startsWith("Chat 0 · "));
    actions[2]->trigger();
    menu->close();
  });
  full->clickAt(g.chats.center().toPoint());
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened[0][0].toString().toStdString(), "codex://threads/" + uuidB);
}

TEST_F(ActivityRowTest, TheInfoButtonTogglesTheDetails) {
  Activity a = activity(std::nullopt);
  a.task = "Launch";
  auto full = list({a}, false);
  const ActivityRow::Geometry g = geometry(*full, 0);
  full->clickAt(g.info.center().toPoint());
  ASSERT_NE(full->detailsPopover(), nullptr);
  EXPECT_EQ(full->openDetails(), a.id());
  EXPECT_EQ(full->detailsPopover()->width(), 310);
  // The folder, a path from outside, is the one line to select.
  QStringList lines;
  for (QLabel* label : full->detailsPopover()->findChildren<QLabel*>()) lines << label->text();
  EXPECT_EQ(lines.value(0), "site");
  EXPECT_EQ(lines.value(1), "Task Launch");
  const QList<SelectableText*> selectable = full->detailsPopover()->findChildren<SelectableText*>();
  ASSERT_EQ(selectable.size(), 1);
  EXPECT_EQ(selectable[0]->text(), "/work/site");
  full->clickAt(g.info.center().toPoint());
  EXPECT_EQ(full->openDetails(), std::nullopt);
}

TEST_F(ActivityRowTest, TheDetailsOfALongFolderStayOnTheScreen) {
  Activity a = activity(std::nullopt);
  a.folder = "/work/" + std::string(500, 'w');
  a.task = std::string(500, 't');
  a.branch = std::string(300, 'b');
  auto full = list({a}, false);
  full->clickAt(geometry(*full, 0).info.center().toPoint());
  const QFrame* popover = full->detailsPopover();
  ASSERT_NE(popover, nullptr);
  EXPECT_TRUE(popover->screen()->availableGeometry().contains(popover->frameGeometry()))
      << popover->frameGeometry().x() << "," << popover->frameGeometry().y() << " " << popover->frameGeometry().width()
      << "x" << popover->frameGeometry().height();
}

TEST_F(ActivityRowTest, AssistiveToolsSeeEachRowAndItsPaintedControls) {
  auto full = list({activity(std::nullopt, {uuidA})}, false);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(full.get());
  ASSERT_TRUE(face);
  EXPECT_EQ(face->role(), QAccessible::List);
  std::vector<QAccessibleInterface*> parts;
  for (int i = 0; i < face->childCount(); ++i) {
    if (QAccessibleInterface* child = face->child(i); child && !child->object()) parts.push_back(child);
  }
  ASSERT_EQ(parts.size(), 4u);
  const ActivityListModel::Row& entry = full->activities().prepared(0);
  EXPECT_EQ(parts[0]->role(), QAccessible::ListItem);
  EXPECT_EQ(parts[0]->text(QAccessible::Name).toStdString(), entry.texts->title);
  EXPECT_EQ(parts[1]->text(QAccessible::Name).toStdString(), entry.texts->chatLabel);
  EXPECT_EQ(parts[2]->role(), QAccessible::Button);
  EXPECT_EQ(parts[2]->text(QAccessible::Name), "Details for site");
  EXPECT_EQ(parts[3]->text(QAccessible::Name), QString::fromUtf8("Assign\u2026"));
  const ActivityRow::Geometry g = geometry(*full, 0);
  const QRect assign = g.assign.toAlignedRect().translated(full->viewport()->mapTo(full.get(), QPoint(0, 0)));
  EXPECT_EQ(parts[3]->rect(), QRect(full->mapToGlobal(assign.topLeft()), assign.size()));
  QSignalSpy assigned(full.get(), &ActivityList::assign);
  parts[3]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(assigned.count(), 1);
  parts[2]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(full->detailsPopover());
  if (full->detailsPopover()) full->detailsPopover()->close();
  full->setDisabled(true);
  EXPECT_TRUE(parts[3]->actionInterface()->actionNames().isEmpty());
}

}  // namespace
}  // namespace pendrel
