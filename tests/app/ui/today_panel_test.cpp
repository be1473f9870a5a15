// The Today panel over a scripted runner and a fake clock, beside the main window's other column content, and drawn.
#include "app/ui/main/today_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QLabel>
#include <QSettings>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/platform/appearance_service.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/search_pill.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/surfaces.h"
#include "app/ui/main/main_window.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/scripted_runner.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using Arguments = std::vector<std::string>;

constexpr std::int64_t minute = 60'000;
constexpr std::int64_t hour = 60 * minute;

struct TestRecorder : FocusRecorder {
  using FocusRecorder::setRevision;
};

struct TestModel : LedgerModel {
  using LedgerModel::display;
  using LedgerModel::setRevision;
};

using test::ScriptedRunner;

Arguments timelineOf(const std::string& day) { return {"focus", "timeline", "--day", day}; }

// The day in Berlin with one hour of Terminal from 09:00.
std::string document(const std::string& day) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const std::int64_t start = Day::parse(day).midnight(berlin);
  const std::int64_t end = Day::parse(day).adding(1).midnight(berlin);
  return R"({"day":")" + day + R"(","day_start":)" + std::to_string(start) + R"(,"day_end":)" + std::to_string(end) +
         R"(,"agents":[],"blocks":[{"id":"b1","app_name":"Terminal","closed":true,"ignored":false,"started_at":)" +
         std::to_string(start + 9 * hour) + R"(,"ended_at":)" + std::to_string(start + 10 * hour) +
         R"(,"time_source":"automatic"}]})";
}

// The day in Berlin without activity.
std::string emptyDocument(const std::string& day) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  return R"({"day":")" + day + R"(","day_start":)" + std::to_string(Day::parse(day).midnight(berlin)) +
         R"(,"day_end":)" + std::to_string(Day::parse(day).adding(1).midnight(berlin)) + R"(,"agents":[],"blocks":[]})";
}

class TodayPanelTest : public ::testing::Test {
 protected:
  // Made first: the recorder and the model read the user settings.
  QApplication& app = test::freshApplication();
  TestRecorder recorder;
  TestModel model;
  ScriptedRunner runner;
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  // Wednesday 26 March 2025, 15:00 in Berlin; tests move it.
  std::int64_t now = Day{2025, 3, 26}.midnight(berlin) + 15 * hour;
  int opened = 0;

  std::unique_ptr<TodayPanel> makePanel() {
    auto panel = std::make_unique<TodayPanel>(
        recorder, model, [this] { ++opened; }, nullptr, runner.runner(), [this] { return now; });
    panel->resize(300, 600);
    return panel;
  }

  // What the panel shows: the error block, the calendar, the busy row.
  static std::tuple<bool, bool, bool> shown(const TodayPanel& panel) {
    return {panel.errorBlock()->isVisibleTo(&panel), panel.calendar()->isVisibleTo(&panel),
            panel.loadingRow()->isVisibleTo(&panel)};
  }
};

TEST_F(TodayPanelTest, TheHeaderOpensTheTimelineAndSwitchesSourcesWithoutReloading) {
  auto panel = makePanel();
  panel->setTimezone("Europe/Berlin");
  panel->show();
  ASSERT_EQ(runner.calls.size(), 1u);

  const auto titles = panel->findChildren<QLabel*>();
  const auto heading = std::find_if(titles.begin(), titles.end(), [](QLabel* label) { return label->text() == "Today"; });
  ASSERT_NE(heading, titles.end());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(*heading)->role(), QAccessible::Heading);
  EXPECT_EQ((*heading)->font().pixelSize(), 22);
  EXPECT_TRUE((*heading)->font().bold());

  PillButton* open = panel->openButton();
  EXPECT_EQ(open->text(), "Open");
  EXPECT_EQ(open->accessibleName(), "Open today\u2019s timeline");
  EXPECT_EQ(open->toolTip(), "Open today\u2019s timeline");
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(opened, 1);

  SheetSegments* segments = panel->segments();
  EXPECT_EQ(segments->accessibleName(), "Activity source");
  const QStringList expected = {"You", "Codex", "Claude"};
  ASSERT_EQ(segments->segments().size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(segments->segments()[i]->text(), expected[i]);
  EXPECT_EQ(panel->source(), DayCalendar::Source::you);
  EXPECT_TRUE(segments->segments()[0]->selected());

  runner.answer(0, document("2025-03-26"));
  QTest::mouseClick(segments->segments()[2], Qt::LeftButton);
  EXPECT_EQ(panel->source(), DayCalendar::Source::claude);
  EXPECT_TRUE(segments->segments()[2]->selected());
  EXPECT_EQ(runner.calls.size(), 1u);
  EXPECT_TRUE(panel->calendar()->isVisibleTo(panel.get()));

  panel->setFilter("deploy");
  EXPECT_EQ(panel->filter(), "deploy");
  EXPECT_EQ(runner.calls.size(), 1u);
}

TEST_F(TodayPanelTest, ItLoadsTodayOnceShownWithAZoneAndShowsTheDay) {
  auto panel = makePanel();
  panel->show();
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_EQ(shown(*panel), std::make_tuple(false, false, true));
  const auto labels = panel->loadingRow()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "Loading today\u2019s activity\u2026");

  // 23:30 UTC is already Thursday in Berlin.
  now = Day{2025, 3, 26}.midnight(TimeZone::utc()) + 23 * hour + 30 * minute;
  panel->hide();
  panel->setTimezone("Europe/Berlin");
  EXPECT_TRUE(runner.calls.empty());
  panel->show();
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].arguments, timelineOf("2025-03-27"));

  runner.answer(0, document("2025-03-27"));
  EXPECT_EQ(shown(*panel), std::make_tuple(false, true, false));
  ASSERT_TRUE(panel->state().day());
  EXPECT_EQ(panel->state().day()->blocks.size(), 1u);
}

TEST_F(TodayPanelTest, ARevisionChangeSupersedesTheRunningLoad) {
  auto panel = makePanel();
  panel->setTimezone("Europe/Berlin");
  panel->show();
  recorder.setRevision(1);
  model.setRevision(1);
  ASSERT_EQ(runner.calls.size(), 3u);
  for (const auto& call : runner.calls) EXPECT_EQ(call.arguments, timelineOf("2025-03-26"));
  // An unchanged revision set again starts nothing.
  recorder.setRevision(1);
  EXPECT_EQ(runner.calls.size(), 3u);

  // The late results of the first two are dropped, failure or not.
  runner.fail(0, "database is locked");
  EXPECT_EQ(shown(*panel), std::make_tuple(false, false, true));
  runner.answer(2, emptyDocument("2025-03-26"));
  runner.answer(1, document("2025-03-26"));
  EXPECT_EQ(shown(*panel), std::make_tuple(false, true, false));
  EXPECT_TRUE(panel->state().day()->blocks.empty());
}

TEST_F(TodayPanelTest, AFailedReloadPutsRetryAboveTheCalendar) {
  auto panel = makePanel();
  panel->setTimezone("Europe/Berlin");
  panel->show();
  runner.fail(0, "Quillfen doesn't know the command focus timeline.");
  EXPECT_EQ(shown(*panel), std::make_tuple(true, false, false));
  // No text of the error reaches the panel.
  for (QLabel* label : panel->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains("know")) << label->text().toStdString();
  const auto lines = panel->errorBlock()->findChildren<QLabel*>();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]->text(), "Couldn\u2019t load today\u2019s activity.");
  EXPECT_EQ(panel->retryButton()->text(), "Retry");
  EXPECT_EQ(panel->retryButton()->kind(), SheetButton::Kind::link);

  QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[1].arguments, timelineOf("2025-03-26"));
  EXPECT_EQ(shown(*panel), std::make_tuple(true, false, false));
  runner.answer(1, document("2025-03-26"));
  EXPECT_EQ(shown(*panel), std::make_tuple(false, true, false));

  // The recorder saved; this reload's document is not today's timeline.
  recorder.setRevision(4);
  runner.answer(2, R"({"day":"2025-03-26"})");
  EXPECT_EQ(shown(*panel), std::make_tuple(true, true, false));
  EXPECT_LT(panel->errorBlock()->y(), panel->calendar()->y());
  QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
  runner.answer(3, document("2025-03-26"));
  EXPECT_EQ(shown(*panel), std::make_tuple(false, true, false));
}

TEST_F(TodayPanelTest, JustAfterMidnightItLoadsTheNewDayInsteadOfShowingTheOld) {
  now = Day{2025, 3, 26}.midnight(berlin) + 24 * hour - 150;
  auto panel = makePanel();
  panel->setTimezone("Europe/Berlin");
  panel->show();
  runner.answer(0, document("2025-03-26"));
  ASSERT_EQ(shown(*panel), std::make_tuple(false, true, false));

  // The minute clock fires at the next whole minute, 150 ms on, and finds the new day.
  now = Day{2025, 3, 27}.midnight(berlin) + 20;
  ASSERT_TRUE(test::processEventsUntil([&] { return runner.calls.size() == 2; }, 5000));
  EXPECT_EQ(runner.calls[1].arguments, timelineOf("2025-03-27"));
  EXPECT_EQ(shown(*panel), std::make_tuple(false, false, true));
  runner.answer(1, document("2025-03-27"));
  EXPECT_EQ(shown(*panel), std::make_tuple(false, true, false));
}

TEST_F(TodayPanelTest, AHiddenPanelDropsItsLoadAndLoadsAgainWhenShown) {
  auto panel = makePanel();
  panel->setTimezone("Europe/Berlin");
  panel->show();
  panel->hide();
  runner.answer(0, document("2025-03-26"));
  EXPECT_FALSE(panel->state().day());
  recorder.setRevision(2);
  EXPECT_EQ(runner.calls.size(), 1u);
  panel->show();
  ASSERT_EQ(runner.calls.size(), 2u);
  runner.answer(1, document("2025-03-26"));
  EXPECT_TRUE(panel->state().day());
}

TEST_F(TodayPanelTest, ThroughTheLedgerRunnerItShowsTheLedgersDay) {
  TodayPanel panel(recorder, model, [] {});
  panel.setTimezone("UTC");
  panel.show();
  ASSERT_TRUE(test::processEventsUntil([&] { return panel.calendar()->isVisibleTo(&panel); }));
  EXPECT_EQ(panel.state().day()->day, Day::local(Values::nowMillis(), TimeZone::utc()).iso());
  EXPECT_FALSE(panel.errorBlock()->isVisibleTo(&panel));
}

TEST_F(TodayPanelTest, TheMainWindowShowsItBesideTheOverviewAndTheInspectorBesideTheTimeline) {
  Dashboard dashboard(recorder, model);
  dashboard.resize(1100, 750);
  dashboard.show();
  TodayPanel* panel = dashboard.todayPanel();
  ASSERT_NE(panel, nullptr);
  // Only once a snapshot is shown.
  EXPECT_FALSE(panel->isVisible());
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->timezone = "Europe/Berlin";
  model.display(snapshot);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->window(), &dashboard);
  EXPECT_EQ(dashboard.rightColumn()->width(), 300);

  dashboard.showPage(Page::timeline());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(dashboard.rightColumn()->isVisible());
  dashboard.inspector().show("block-1", "Code", new QWidget);
  EXPECT_TRUE(dashboard.showsInspectorPanel());
  dashboard.inspector().close();
  EXPECT_FALSE(dashboard.rightColumn()->isVisible());
  dashboard.showPage(Page::overview());
  EXPECT_TRUE(panel->isVisible());

  // The search text narrows the calendar.
  auto* field = dashboard.searchPill()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  field->setText("deploy");
  EXPECT_EQ(panel->filter(), "deploy");

  // "Open" shows the timeline at the current moment.
  const std::int64_t before = Values::nowMillis();
  QTest::mouseClick(panel->openButton(), Qt::LeftButton);
  EXPECT_EQ(dashboard.page(), Page::timeline());
  ASSERT_TRUE(dashboard.timelineJump());
  EXPECT_GE(*dashboard.timelineJump(), before);
  EXPECT_LE(*dashboard.timelineJump(), Values::nowMillis());

  QSettings().setValue("showInspector", false);
  Dashboard hidden(recorder, model);
  hidden.show();
  EXPECT_FALSE(hidden.todayPanel()->isVisible());
  model.setError(std::nullopt);
}

// The panel in its three states, in both appearances, on the card the main window puts it on.
TEST_F(TodayPanelTest, Screenshots) {
  struct Case {
    const char* name;
    std::function<void(TodayPanel&)> reach;
  };
  const Case cases[] = {
      {"shown", [&](TodayPanel&) { runner.answer(runner.calls.size() - 1, document("2025-03-26")); }},
      {"loading", [](TodayPanel&) {}},
      {"error",
       [&](TodayPanel&) {
         runner.answer(runner.calls.size() - 1, document("2025-03-26"));
         recorder.setRevision(recorder.revision() + 1);
         runner.fail(runner.calls.size() - 1, "database is locked");
       }},
  };
  for (bool dark : {true, false}) {
    AppearanceService::shared().force(dark);
    for (const Case& c : cases) {
      const std::string file = std::string("today-panel-") + c.name + (dark ? "-dark" : "-light") + ".png";
      SCOPED_TRACE(file);
      FilledSurface window(Theme::chrome);
      auto* card = new CardSurface(&window);
      auto* layout = new QVBoxLayout(card);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* panel = new TodayPanel(recorder, model, [] {}, card, runner.runner(), [this] { return now; });
      layout->addWidget(panel);
      card->setGeometry(8, 8, 300, 560);
      window.resize(316, 576);
      panel->setTimezone("Europe/Berlin");
      window.show();
      c.reach(*panel);
      // The layout follows the state on the next turn, as it does before a repaint.
      QCoreApplication::processEvents();
      const QImage image = window.grab().toImage();
      EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(file))));
      EXPECT_EQ(image.pixelColor(panel->mapTo(&window, QPoint(150, 2))), Theme::card.resolve(dark));
      if (panel->calendar()->isVisibleTo(panel)) {
        // The calendar takes the column's height below the header, on the card colour.
        EXPECT_EQ(panel->calendarView()->mapTo(panel, QPoint(0, panel->calendarView()->height())).y(),
                  panel->height() - 8);
        const QPoint bottom = panel->mapTo(&window, QPoint(150, panel->height() - 12));
        EXPECT_EQ(image.pixelColor(bottom), Theme::card.resolve(dark));
      }
    }
  }
  AppearanceService::shared().force(std::nullopt);
}

// The main window on a fresh ledger: the overview card with the Today panel beside it, once the day has loaded.
TEST_F(TodayPanelTest, MainWindowScreenshots) {
  for (bool dark : {true, false}) {
    AppearanceService::shared().force(dark);
    MainWindow window(recorder, model);
    window.show();
    TodayPanel* panel = window.dashboard().todayPanel();
    ASSERT_TRUE(test::processEventsUntil([&] { return panel->calendar()->isVisibleTo(panel); }));
    QCoreApplication::processEvents();
    const QImage image = window.grab().toImage();
    const std::string file = std::string("main-window-today-") + (dark ? "dark" : "light") + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(file))));
    EXPECT_EQ(image.pixelColor(panel->mapTo(&window, QPoint(150, 2))), Theme::card.resolve(dark)) << file;
  }
  AppearanceService::shared().force(std::nullopt);
}

}  // namespace
}  // namespace pendrel
