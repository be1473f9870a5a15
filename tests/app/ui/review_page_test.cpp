// The Review page: empty states, search through the window's filter, busy rows, the assignment sheet, chat failures and refreshes.
#include "app/ui/main/review_page.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include "app/model/core/snapshot.h"
#include "app/ui/main/activity_list.h"
#include "app/ui/main/dashboard.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

struct ScriptedModel : LedgerModel {
  using LedgerModel::display;
  using LedgerModel::setBusy;
};

const std::string uuidA = "0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";

Activity activity(std::string provider, std::string folder, std::optional<std::string> project = std::nullopt) {
  Activity a;
  a.provider = std::move(provider);
  a.folder = std::move(folder);
  a.project = std::move(project);
  a.lastAt = 1.7e12;
  return a;
}

class ReviewPageTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  FocusRecorder recorder;
  ScriptedModel model;

  void SetUp() override {
    QSettings().setValue("hasSeenWelcome", true);
    AppRoute::shared().setRequest(std::nullopt);
  }
  void TearDown() override { model.setError(std::nullopt); }

  std::shared_ptr<Snapshot> snapshot(std::vector<Activity> activities) const {
    auto made = std::make_shared<Snapshot>();
    const LedgerRange range = model.period().range("UTC");
    made->start = range.start;
    made->endExclusive = range.endExclusive;
    made->timezone = "UTC";
    made->currency = "EUR";
    made->activity = std::move(activities);
    return made;
  }

  static DashboardViews views() {
    DashboardViews views;
    views.review = reviewPage;
    views.assignEditor = [](LedgerModel&, const EditorInput::Assign&) -> QWidget* { return new QLabel("assign"); };
    return views;
  }

  // Shows the window; its first show loads the selected period from the test ledger, which `shown` then replaces.
  void showWith(Dashboard& dashboard, const std::shared_ptr<Snapshot>& shown) {
    dashboard.resize(1000, 700);
    dashboard.show();
    test::processEventsUntil([this] { return !model.busy() && !model.loadingPeriod(); }, 10000);
    model.display(shown);
    dashboard.showPage(Page::review());
    QCoreApplication::processEvents();
  }

  static ActivityList* list(Dashboard& dashboard) { return dashboard.content()->findChild<ActivityList*>(); }
  static bool shows(Dashboard& dashboard, const QString& text) {
    for (QLabel* label : dashboard.content()->findChildren<QLabel*>()) {
      if (label->text() == text && label->isVisibleTo(dashboard.content())) return true;
    }
    return false;
  }
  static QLineEdit* search(Dashboard& dashboard) { return dashboard.content()->findChild<QLineEdit*>("review-search"); }

  std::vector<Activity> three() const {
    Activity chat = activity("claude", "/srv/api");
    chat.sessions = std::vector<AgentChat>{{uuidA, 1.7e12, "Fix the login flow", std::nullopt, std::nullopt}};
    return {activity("codex", "/home/ada/cafe-menu"), chat, activity("opencode", "/srv/tools"),
            activity("codex", "/home/ada/site", "Site")};
  }
};

TEST_F(ReviewPageTest, NothingToReviewHasNoSearchField) {
  model.display(snapshot({activity("codex", "/work/site", "Site")}));
  Dashboard dashboard(recorder, model, views());
  dashboard.showPage(Page::review());
  dashboard.setFilter("zzz");
  EXPECT_TRUE(shows(dashboard, "Nothing to review"));
  EXPECT_TRUE(shows(dashboard, "Agent runs without a project appear here. Review unassigned app time on the Timeline."));
  EXPECT_EQ(search(dashboard), nullptr);
  EXPECT_EQ(list(dashboard), nullptr);
}

TEST_F(ReviewPageTest, SearchNarrowsTheListThroughTheWindowsFilter) {
  model.display(snapshot(three()));
  Dashboard dashboard(recorder, model, views());
  dashboard.showPage(Page::review());
  ASSERT_NE(list(dashboard), nullptr);
  ASSERT_NE(search(dashboard), nullptr);
  EXPECT_EQ(search(dashboard)->placeholderText(), "Search chats, folders, branches or agents");
  EXPECT_EQ(list(dashboard)->model()->rowCount(), 3);

  // Typing in the field is the window's filter, and the toolbar's pill shows it.
  QTest::keyClicks(search(dashboard), "CAFE");
  EXPECT_EQ(dashboard.filter(), "CAFE");
  EXPECT_EQ(list(dashboard)->model()->rowCount(), 1);
  dashboard.setFilter("login");
  EXPECT_EQ(search(dashboard)->text(), "login");
  EXPECT_EQ(list(dashboard)->activities().activity(0).provider, "claude");
  dashboard.setFilter("claude code");
  EXPECT_EQ(list(dashboard)->model()->rowCount(), 1);
  dashboard.setFilter("café");
  EXPECT_FALSE(list(dashboard)->isVisibleTo(dashboard.content()));
  EXPECT_TRUE(shows(dashboard, "No matching activity"));
  EXPECT_TRUE(shows(dashboard, "Try another search."));
  EXPECT_TRUE(search(dashboard)->isVisibleTo(dashboard.content()));

  // Leaving the page empties the search; coming back shows every row.
  dashboard.showPage(Page::clients());
  dashboard.showPage(Page::review());
  EXPECT_TRUE(search(dashboard)->text().isEmpty());
  EXPECT_EQ(list(dashboard)->model()->rowCount(), 3);
}

TEST_F(ReviewPageTest, RowsFollowTheBusyStateAndOpenTheAssignmentSheet) {
  model.display(snapshot(three()));
  Dashboard dashboard(recorder, model, views());
  dashboard.showPage(Page::review());
  model.setBusy("Working…");
  EXPECT_TRUE(list(dashboard)->disabled());
  model.setBusy(std::nullopt);
  EXPECT_FALSE(list(dashboard)->disabled());

  emit list(dashboard)->assign(list(dashboard)->activities().activity(2));
  ASSERT_TRUE(dashboard.sheet().has_value());
  const auto* assign = std::get_if<Sheet::Assign>(&dashboard.sheet()->payload);
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->activity.provider, "opencode");
  dashboard.setSheet(std::nullopt);
}

TEST_F(ReviewPageTest, AChatWithoutAHandlerSaysSo) {
  model.display(snapshot(three()));
  Dashboard dashboard(recorder, model, views());
  dashboard.showPage(Page::review());
  emit list(dashboard)->openChat(QString::fromStdString("codex://threads/" + uuidA), "Codex");
  EXPECT_EQ(model.error(), "Couldn’t open this chat. Check that Codex is installed.");
}

TEST_F(ReviewPageTest, OpenDetailsSurviveARefreshOfThePeriod) {
  model.display(snapshot(three()));
  Dashboard dashboard(recorder, model, views());
  showWith(dashboard, snapshot(three()));
  const Activity::ID id = list(dashboard)->activities().activity(1).id();
  list(dashboard)->showDetails(id);
  QFrame* popover = list(dashboard)->detailsPopover();
  ASSERT_NE(popover, nullptr);

  model.display(snapshot(three()));
  QCoreApplication::processEvents();
  EXPECT_EQ(list(dashboard)->openDetails(), id);
  EXPECT_EQ(list(dashboard)->detailsPopover(), popover);

  // The activity gone: its details close.
  std::vector<Activity> fewer = three();
  fewer.erase(fewer.begin() + 1);
  model.display(snapshot(fewer));
  QCoreApplication::processEvents();
  EXPECT_EQ(list(dashboard)->openDetails(), std::nullopt);
}

TEST_F(ReviewPageTest, TheListPositionSurvivesARefreshOfThePeriod) {
  std::vector<Activity> many;
  for (int i = 0; i < 30; ++i) many.push_back(activity("codex", "/srv/repo-" + std::to_string(i)));
  model.display(snapshot(many));
  Dashboard dashboard(recorder, model, views());
  showWith(dashboard, snapshot(many));
  const auto scrollBar = [&] { return static_cast<QScrollArea*>(dashboard.content())->verticalScrollBar(); };
  ASSERT_GT(scrollBar()->maximum(), 500);
  scrollBar()->setValue(500);

  model.display(snapshot(many));
  QCoreApplication::processEvents();
  EXPECT_EQ(scrollBar()->value(), 500);
}

}  // namespace
}  // namespace pendrel
