// DayCalendarView offscreen: frame sizes, scroll anchoring, clicks into the inspector, the outline, colours and the alert.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/kit/project_color.h"
#include "app/ui/kit/theme.h"
#include "app/ui/timeline/day_calendar_view.h"
#include "tests/app/qt_application.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using namespace DayCalendar;

constexpr double minute = 60000;
constexpr double hour = 3'600'000;

FocusRow row(std::string id, double start, double end, std::optional<std::string> project = std::nullopt) {
  return {.id = std::move(id), .recordedAppName = "Editor", .startedAt = start, .endedAt = end, .closed = true,
          .project = std::move(project)};
}

std::shared_ptr<DayActivity> dayOf(std::string name, std::vector<FocusRow> rows) {
  auto day = std::make_shared<DayActivity>();
  day->day = std::move(name);
  day->dayEnd = 24 * hour;
  day->blocks = std::move(rows);
  return day;
}

class DayCalendarViewTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  Inspector inspector;
  // 15:00 on the test days, which start at the epoch.
  double now = 15 * hour;

  std::unique_ptr<DayCalendarView> makeView(int width = 600, int height = 400) {
    auto view = std::make_unique<DayCalendarView>(&inspector, DateTexts("en_US", *TimeZone::named("UTC")), nullptr,
                                                  [this] { return now; });
    view->resize(width, height);
    return view;
  }

  Model timeline(std::shared_ptr<DayActivity> day) { return Model(std::move(day), Editing{}, false, "en_US"); }

  static QPoint centreOf(const CalendarTrack& track, std::size_t index) { return track.frameOf(index).center().toPoint(); }
};

TEST_F(DayCalendarViewTest, AnEmptyTimelineDayShowsElevenHoursAndNarrowColumns) {
  auto day = dayOf("1970-01-01", {});
  day->billing = DayBilling{};
  auto view = makeView(700);
  view->setCalendar(timeline(day));
  view->show();
  EXPECT_EQ(view->range(), (HourRange{8, 19}));
  EXPECT_EQ(view->header()->height(), 40);
  EXPECT_EQ(view->header()->height() + view->scrollArea()->height(), 568);
  ASSERT_EQ(view->tracks().size(), 2u);
  for (CalendarTrack* track : view->tracks()) {
    EXPECT_LE(track->width(), 120);
    EXPECT_EQ(track->height(), 528);
  }
  EXPECT_FALSE(view->emptyText()->isVisibleTo(view.get()));
}

TEST_F(DayCalendarViewTest, ThePreviewSaysWhenNothingIsThereOrNothingMatches) {
  auto view = makeView();
  view->setCalendar(Model(dayOf("1970-01-01", {}), Source::you, "", "en_US"));
  view->show();
  EXPECT_TRUE(view->emptyText()->isVisibleTo(view.get()));
  EXPECT_EQ(view->emptyText()->text(), "No activity here today.");
  view->setCalendar(Model(dayOf("1970-01-01", {row("a", 9 * hour, 10 * hour, "Site")}), Source::you, "zebra", "en_US"));
  EXPECT_EQ(view->emptyText()->text(), "No matching activity.");
  view->setCalendar(Model(dayOf("1970-01-01", {row("a", 9 * hour, 10 * hour, "Site")}), Source::you, "site", "en_US"));
  EXPECT_FALSE(view->emptyText()->isVisibleTo(view.get()));
  EXPECT_EQ(view->header()->height(), 34);
}

TEST_F(DayCalendarViewTest, ItScrollsWhenShownWhenTheDayChangesAndWhenTheSourceChangesOnly) {
  auto view = makeView(300, 300);
  // Today at 15:00 with a block from 11:00: the anchor is 10, two hours below the range's 8.
  const auto day = dayOf("1970-01-01", {row("a", 11 * hour, 12 * hour, "Site"), row("b", 20 * hour, 21 * hour)});
  // Codex ran from 08:00, which the preview opens at its top row.
  day->agentThreads = std::vector<AgentThread>{
      {.id = "t", .provider = "codex", .runs = {{8 * hour, 9 * hour, 10}, {20 * hour, 21 * hour, 10}}}};
  view->setCalendar(Model(day, Source::you, "", "en_US"));
  view->show();
  QCoreApplication::processEvents();
  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  EXPECT_EQ(view->anchor(), "hour-10");
  EXPECT_EQ(bar->value(), 1 + 2 * 48);

  bar->setValue(200);
  view->setCalendar(Model(day, Source::you, "sit", "en_US"));
  EXPECT_EQ(bar->value(), 200) << "a keystroke keeps the scroll";
  view->setCalendar(Model(day, Source::codex, "", "en_US"));
  EXPECT_EQ(view->anchor(), "calendar-top");
  EXPECT_EQ(bar->value(), 0) << "a source switch scrolls";
  bar->setValue(150);
  auto next = dayOf("1970-01-02", {});
  next->agentThreads = std::vector<AgentThread>{
      {.id = "u", .provider = "codex", .runs = {{11 * hour, 12 * hour, 10}, {20 * hour, 21 * hour, 10}}}};
  view->setCalendar(Model(next, Source::codex, "", "en_US"));
  EXPECT_EQ(bar->value(), 0 + 1 + 2 * 48) << "another day scrolls";
}

TEST_F(DayCalendarViewTest, AClickShowsTheDetailAndASecondClickClosesIt) {
  auto view = makeView();
  int made = 0;
  view->setDetailProvider([&](const Item& item, const Model&) {
    ++made;
    return new QLabel(QString::fromStdString("detail of " + item.id));
  });
  view->setCalendar(timeline(dayOf("1970-01-01", {row("a", 9 * hour, 10 * hour, "Site"),
                                                  row("b", 12 * hour, 13 * hour, "Garden")})));
  view->show();
  CalendarTrack* you = view->tracks().front();
  ASSERT_EQ(you->column().items.size(), 2u);
  EXPECT_EQ(you->itemAt(you->frameOf(0).center()), 0u);
  EXPECT_EQ(you->itemAt(QPointF(you->frameOf(0).center().x(), you->frameOf(0).bottom() + 10)), std::nullopt);

  QTest::mouseClick(you, Qt::LeftButton, {}, centreOf(*you, 0));
  EXPECT_EQ(inspector.id(), "a");
  EXPECT_EQ(inspector.title(), "Site");
  ASSERT_TRUE(inspector.content());
  EXPECT_EQ(static_cast<QLabel*>(inspector.content())->text(), "detail of a");

  QTest::mouseClick(you, Qt::LeftButton, {}, centreOf(*you, 1));
  EXPECT_EQ(inspector.id(), "b");
  QTest::mouseClick(you, Qt::LeftButton, {}, centreOf(*you, 1));
  EXPECT_EQ(inspector.id(), std::nullopt);
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(you->toolTip().isEmpty());
  EXPECT_EQ(you->tooltipOf(0), "Site \u00b7 Editor \u00b7 9:00\u202fAM\u201310:00\u202fAM");
}

TEST_F(DayCalendarViewTest, TheSelectionOutlineFollowsTheInspector) {
  auto view = makeView();
  view->setCalendar(timeline(dayOf("1970-01-01", {row("a", 9 * hour, 10 * hour, "Site")})));
  view->show();
  CalendarTrack* you = view->tracks().front();
  const QRectF frame = you->frameOf(0);
  // A point on the outline's band, halfway down the block's left edge.
  const QPoint edge(int(frame.left() + 1), int(frame.center().y()));
  const QColor accent = Theme::accent.current();
  EXPECT_NE(you->grab().toImage().pixelColor(edge), accent);
  inspector.show("a", "Site", nullptr);
  EXPECT_EQ(you->grab().toImage().pixelColor(edge), accent);
  inspector.show("other", "Other", nullptr);
  EXPECT_NE(you->grab().toImage().pixelColor(edge), accent);
}

TEST_F(DayCalendarViewTest, APreviewBlockDoesNothingWhenClicked) {
  auto view = makeView();
  view->setCalendar(Model(dayOf("1970-01-01", {row("a", 9 * hour, 10 * hour, "Site")}), Source::you, "", "en_US"));
  view->show();
  CalendarTrack* you = view->tracks().front();
  QTest::mouseClick(you, Qt::LeftButton, {}, centreOf(*you, 0));
  EXPECT_EQ(inspector.id(), std::nullopt);
}

TEST_F(DayCalendarViewTest, AChosenProjectColourShowsAtTheNextPaint) {
  auto day = dayOf("1970-01-01", {});
  day->billing = DayBilling{.you = {{.project = "Paint", .startedAt = 9 * hour, .endedAt = 11 * hour,
                                     .billedMillis = 2 * hour, .amount = "10", .lane = 0}}};
  auto view = makeView();
  view->setCalendar(timeline(day));
  view->show();
  CalendarTrack* billing = view->tracks().back();
  ASSERT_EQ(billing->column().id, "billing-you");
  const QPoint inside = (billing->frameOf(0).bottomRight() - QPointF(12, 12)).toPoint();
  const QColor before = billing->grab().toImage().pixelColor(inside);
  ProjectColor::choices().update({{"project", "Paint", "#FF0000", std::nullopt}});
  const QColor after = billing->grab().toImage().pixelColor(inside);
  ProjectColor::choices().update({});
  EXPECT_NE(before, after);
  EXPECT_GT(after.red(), after.green());
}

TEST_F(DayCalendarViewTest, TheRuleSaveAlertShowsTheErrorUntilDismissed) {
  auto view = makeView();
  view->setCalendar(timeline(dayOf("1970-01-01", {})));
  view->show();
  view->setRuleSaveError("Unknown project: Site");
  ASSERT_TRUE(view->alert());
  EXPECT_EQ(view->alert()->text(), "Couldn\u2019t save tracking rule");
  EXPECT_EQ(view->alert()->informativeText(), "Unknown project: Site");
  EXPECT_EQ(view->ruleSaveError(), "Unknown project: Site");
  view->alert()->button(QMessageBox::Ok)->click();
  EXPECT_EQ(view->ruleSaveError(), std::nullopt);
  view->setRuleSaveError("second failure");
  ASSERT_TRUE(view->alert());
  EXPECT_TRUE(view->alert()->isVisible());
  view->alert()->reject();
  EXPECT_EQ(view->ruleSaveError(), std::nullopt);
}

// A busy editable day in both appearances, kept to look at: sessions, review time, imports, agents and billing.
TEST_F(DayCalendarViewTest, TimelineScreenshots) {
  auto day = dayOf("1970-01-01", {row("a", 9 * hour, 9 * hour + 40 * minute, "Site"),
                                  row("b", 9 * hour + 45 * minute, 10 * hour + 30 * minute, "Site"),
                                  row("c", 11 * hour, 11 * hour + 10 * minute),
                                  row("d", 13 * hour, 14 * hour + 30 * minute, "Garden")});
  day->blocks.push_back({.id = "toggl:1", .recordedAppName = "Toggl Track", .startedAt = 10 * hour,
                         .endedAt = 12 * hour, .closed = true, .project = "Site", .timeSource = TimeSource::toggl});
  day->agentThreads = std::vector<AgentThread>{
      {.id = "t1", .provider = "codex", .project = "Site", .folder = "/w/site", .branch = "main",
       .runs = {{9 * hour, 10.5 * hour, 12000}}, .runtimeMillis = 1.5 * hour, .lane = 0},
      {.id = "t2", .provider = "codex", .folder = "/w/api", .runs = {{10 * hour, 11 * hour, 800}},
       .runtimeMillis = hour, .lane = 1}};
  day->billing = DayBilling{.you = {{.project = "Site", .startedAt = 9 * hour, .endedAt = 10.5 * hour,
                                     .billedMillis = 1.5 * hour, .amount = "90.00", .lane = 0}}};
  for (bool dark : {true, false}) {
    AppearanceService::shared().force(dark);
    auto view = makeView(1000, 620);
    view->setCalendar(timeline(day));
    view->show();
    inspector.show("a", "Site", nullptr);
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    EXPECT_TRUE(image.save(QString::fromStdString(test::artefact(dark ? "day-calendar-dark.png" : "day-calendar-light.png"))));
    EXPECT_EQ(image.pixelColor(view->width() - 5, 5), Theme::card.resolve(dark));
  }
  AppearanceService::shared().force(std::nullopt);
}

}  // namespace
}  // namespace pendrel
