// The painted parts of the day calendar and the week grid as assistive tools see them: names, roles, rects, presses.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "app/ui/kit/inspector.h"
#include "app/ui/timeline/activity_week.h"
#include "app/ui/timeline/day_calendar_view.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

constexpr double hour = 3'600'000;

// The children of a widget's interface that have no widget of their own: its painted parts.
std::vector<QAccessibleInterface*> paintedChildren(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  std::vector<QAccessibleInterface*> out;
  if (!face) return out;
  for (int i = 0; i < face->childCount(); ++i) {
    QAccessibleInterface* child = face->child(i);
    if (child && !child->object()) out.push_back(child);
  }
  return out;
}

TEST(PaintedAccessibility, CalendarBlocksAreButtonsThatOpenTheirDetailAndHeadersNameTheirColumns) {
  test::freshApplication();
  Inspector inspector;
  auto day = std::make_shared<DayActivity>();
  day->day = "1970-01-01";
  day->dayEnd = 24 * hour;
  day->blocks = {{.id = "a", .recordedAppName = "Editor", .startedAt = 9 * hour, .endedAt = 10 * hour, .closed = true,
                  .project = "Site"}};
  DayCalendarView view(&inspector, DateTexts("en_US", *TimeZone::named("UTC")), nullptr, [] { return 15 * hour; });
  view.resize(700, 500);
  view.setCalendar(DayCalendar::Model(day, DayCalendar::Editing{}, false, "en_US"));
  view.setDetailProvider([](const DayCalendar::Item&, const DayCalendar::Model&) { return new QWidget; });
  view.show();
  CalendarTrack* track = view.tracks().front();
  const auto blocks = paintedChildren(track);
  ASSERT_EQ(blocks.size(), 1u);
  QAccessibleInterface* block = blocks.front();
  EXPECT_EQ(block->role(), QAccessible::Button);
  EXPECT_TRUE(block->text(QAccessible::Name).startsWith("Site, ")) << block->text(QAccessible::Name).toStdString();
  EXPECT_TRUE(block->text(QAccessible::Name).endsWith("9:00\u202fAM to 10:00\u202fAM") ||
              block->text(QAccessible::Name).endsWith("9:00 AM to 10:00 AM"))
      << block->text(QAccessible::Name).toStdString();
  EXPECT_EQ(block->rect(), QRect(track->mapToGlobal(track->frameOf(0).toAlignedRect().topLeft()),
                                 track->frameOf(0).toAlignedRect().size()));
  EXPECT_EQ(block->parent(), QAccessible::queryAccessibleInterface(track));
  QAccessibleActionInterface* actions = block->actionInterface();
  ASSERT_TRUE(actions);
  EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(inspector.id(), QString("a"));

  const auto headers = paintedChildren(view.header());
  ASSERT_EQ(headers.size(), view.tracks().size());
  EXPECT_EQ(headers.front()->role(), QAccessible::ColumnHeader);
  EXPECT_TRUE(headers.front()->text(QAccessible::Name).startsWith("You, "));
}

TEST(PaintedAccessibility, ThePreviewsBlocksAreTextOnly) {
  test::freshApplication();
  auto day = std::make_shared<DayActivity>();
  day->day = "1970-01-01";
  day->dayEnd = 24 * hour;
  day->blocks = {{.id = "a", .recordedAppName = "Editor", .startedAt = 9 * hour, .endedAt = 10 * hour, .closed = true}};
  DayCalendarView view(nullptr, DateTexts("en_US", *TimeZone::named("UTC")), nullptr, [] { return 15 * hour; });
  view.resize(300, 400);
  view.setCalendar(DayCalendar::Model(day, DayCalendar::Source::you, "", "en_US"));
  view.show();
  const auto blocks = paintedChildren(view.tracks().front());
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks.front()->role(), QAccessible::StaticText);
  EXPECT_FALSE(blocks.front()->actionInterface() && !blocks.front()->actionInterface()->actionNames().isEmpty());
}

TEST(PaintedAccessibility, AWeekColumnSaysItsDayCountsAndWhatItOpens) {
  test::freshApplication();
  const TimeZone utc = *TimeZone::named("UTC");
  std::vector<DayActivity> days(1);
  days[0].day = "1970-01-01";
  days[0].dayEnd = 24 * hour;
  days[0].blocks = {{.id = "a", .startedAt = hour, .endedAt = 2 * hour, .closed = true}};
  double opened = -1;
  ActivityWeekView week(days, DateTexts("en_US", utc), 30 * hour, [&](double day) { opened = day; });
  week.resize(500, 400);
  week.show();
  QAccessibleInterface* column = QAccessible::queryAccessibleInterface(week.columns().front());
  ASSERT_TRUE(column);
  EXPECT_EQ(column->role(), QAccessible::Button);
  EXPECT_EQ(column->text(QAccessible::Name), "Thursday, January 1");
  EXPECT_EQ(column->text(QAccessible::Value), "Auto-tracked, 1 entry");
  EXPECT_EQ(column->text(QAccessible::Description), "Opens the daily timeline");
  column->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace pendrel
