// The page pieces under the offscreen platform: flow geometry, stat tiles, date strips, the header's pencil.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "app/ui/kit/date_strip.h"
#include "app/ui/kit/flow_layout.h"
#include "app/ui/kit/overview_week_strip.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/stat_tile.h"
#include "app/ui/kit/summary_sentence.h"
#include "app/ui/kit/text_styles.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class PagePiecesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

// A child whose ideal size the test sets, and changes.
class Box : public QWidget {
 public:
  Box(QSize hint, QWidget* parent) : QWidget(parent), hint(hint) {}
  QSize sizeHint() const override { return hint; }
  QSize hint;
};

struct Flow {
  QWidget host;
  FlowLayout* layout = new FlowLayout(&host, 6, 6);
  std::vector<Box*> boxes;

  explicit Flow(const std::vector<QSize>& hints) {
    for (QSize hint : hints) {
      boxes.push_back(new Box(hint, &host));
      layout->addWidget(boxes.back());
    }
  }
  void place(int width) { layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width))); }
};

TEST_F(PagePiecesTest, FlowLayoutWrapsOnlyWhenAChildWouldPassTheWidth) {
  Flow flow({{40, 10}, {40, 10}, {40, 10}});
  EXPECT_EQ(flow.layout->heightForWidth(92), 26);
  flow.place(92);
  EXPECT_EQ(flow.boxes[1]->geometry(), QRect(46, 0, 40, 10));
  EXPECT_EQ(flow.boxes[2]->geometry(), QRect(0, 16, 40, 10));

  EXPECT_EQ(flow.layout->heightForWidth(132), 10);
  flow.place(132);
  EXPECT_EQ(flow.boxes[2]->geometry(), QRect(92, 0, 40, 10));
  // With no width proposed all share one line, as wide as the line.
  EXPECT_EQ(flow.layout->sizeHint(), QSize(132, 10));
  EXPECT_TRUE(flow.layout->hasHeightForWidth());
}

TEST_F(PagePiecesTest, FlowLayoutCentresChildrenAndMeasuresThemOnEveryPass) {
  Flow flow({{40, 20}, {40, 12}, {200, 8}});
  flow.place(100);
  EXPECT_EQ(flow.boxes[1]->y() - flow.boxes[0]->y(), 4);
  // Wider than the width: alone on its line, from the left edge.
  EXPECT_EQ(flow.boxes[2]->geometry(), QRect(0, 26, 200, 8));

  flow.boxes[0]->hint = QSize(60, 30);
  EXPECT_EQ(flow.layout->heightForWidth(100), 30 + 6 + 12 + 6 + 8);
  flow.place(100);
  EXPECT_EQ(flow.boxes[1]->geometry(), QRect(0, 36, 40, 12));

  Flow empty({});
  EXPECT_EQ(empty.layout->heightForWidth(100), 0);
  EXPECT_EQ(empty.layout->flowSize(100), QSizeF(100, 0));
  EXPECT_EQ(empty.layout->sizeHint(), QSize(0, 0));
}

TEST_F(PagePiecesTest, AWindowGivesTheFlowTheHeightItsWidthNeeds) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* sentence = new SummarySentence({SummarySentence::Part::words("Logged three hours on"),
                                        SummarySentence::Part::tinted("Acme", Theme::Tint::green),
                                        SummarySentence::Part::words("and two on the website")},
                                       &window);
  column->addWidget(sentence);
  column->addStretch();
  window.resize(600, 300);
  window.show();
  const int wide = sentence->height();
  window.resize(150, 300);
  QApplication::processEvents();
  EXPECT_GT(sentence->height(), wide);
  for (QWidget* item : sentence->items()) EXPECT_LE(item->geometry().right(), 150 - 16) << item->accessibleName().toStdString();
}

TEST_F(PagePiecesTest, ASentenceIsSplitAtSpacesIntoWordsAndChips) {
  const SummarySentence sentence({SummarySentence::Part::words("two  words "),
                                  SummarySentence::Part::tinted("Acme Corp", Theme::Tint::blue),
                                  SummarySentence::Part::words("   ")});
  const QList<QWidget*> items = sentence.items();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(qobject_cast<QLabel*>(items[0])->text(), "two");
  EXPECT_EQ(qobject_cast<QLabel*>(items[1])->text(), "words");
  EXPECT_EQ(items[2]->accessibleName(), "Acme Corp");
  EXPECT_EQ(sentence.accessibleName(), "two words Acme Corp");
  EXPECT_EQ(sentence.flow()->horizontalGap(), 5);
  EXPECT_EQ(sentence.flow()->lineGap(), 6);
  EXPECT_EQ(sentence.radius(), 12);
}

TEST_F(PagePiecesTest, AStatValueShrinksToSeventyPercentBeforeItIsCut) {
  StatTile tile("Human time", "12,345 h 59 min");
  EXPECT_EQ(tile.detail(), nullptr);
  StatValue& value = *tile.value();
  const int natural = value.sizeHint().width();
  value.resize(natural, value.sizeHint().height());
  EXPECT_EQ(value.shownFont().pixelSize(), 22);
  EXPECT_EQ(value.shownText(), "12,345 h 59 min");

  value.resize(natural * 85 / 100, value.height());
  EXPECT_LT(value.shownFont().pixelSize(), 22);
  EXPECT_GE(value.shownFont().pixelSize(), 16);
  EXPECT_EQ(value.shownText(), "12,345 h 59 min");

  value.resize(natural / 2, value.height());
  EXPECT_EQ(value.shownFont().pixelSize(), 16);
  EXPECT_TRUE(value.shownText().endsWith(QChar(0x2026)));

  StatTile detailed("Agents", "3", QString("2 running"));
  ASSERT_NE(detailed.detail(), nullptr);
  EXPECT_EQ(detailed.detail()->text(), "2 running");
}

TEST_F(PagePiecesTest, DigitsHaveOneWidth) {
  for (const QFont& font : {withTabularDigits(systemFont(22, QFont::Bold)), withTabularDigits(textFont(TextStyle::caption2))}) {
    const QFontMetricsF digits(font);
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    for (QChar digit : QString("0123456789")) EXPECT_EQ(digits.horizontalAdvance(digit), digits.horizontalAdvance('1'));
  }
}

// Days around now in a zone: offset −1 is yesterday, 0 today, 1 tomorrow.
std::int64_t dayStart(const TimeZone& zone, int offset) {
  return Day::local(Values::nowMillis(), zone).adding(offset).midnight(zone);
}

TEST_F(PagePiecesTest, DaysToComeAreDisabledAndFaded) {
  const TimeZone zone = TimeZone::utc();
  std::vector<std::int64_t> picked;
  const std::vector<DateStripDay> days = {
      {dayStart(zone, -1), QString("2 h"), 0.25}, {dayStart(zone, 0), std::nullopt, std::nullopt},
      {dayStart(zone, 1), QString("\u2013"), std::nullopt}};
  DateStrip strip(days, std::nullopt, zone, false, [&](std::int64_t date) { picked.push_back(date); });
  const auto& cells = strip.cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_TRUE(cells[0]->isEnabled());
  EXPECT_TRUE(cells[1]->isEnabled());
  EXPECT_FALSE(cells[2]->isEnabled());
  EXPECT_DOUBLE_EQ(cells[2]->drawnOpacity(), 0.4);
  EXPECT_DOUBLE_EQ(cells[1]->drawnOpacity(), 1.0);
  EXPECT_TRUE(cells[1]->showsTodayDot());
  EXPECT_FALSE(cells[0]->showsTodayDot());

  strip.resize(300, strip.sizeHint().height());
  strip.show();
  for (DateStripCell* cell : cells) QTest::mouseClick(cell, Qt::LeftButton);
  EXPECT_EQ(picked, (std::vector<std::int64_t>{days[0].date, days[1].date}));
  EXPECT_EQ(strip.layout()->spacing(), 2);

  DateStrip inert(days, std::nullopt, zone, true);
  for (DateStripCell* cell : inert.cells()) EXPECT_FALSE(cell->isEnabled());
  EXPECT_EQ(inert.layout()->spacing(), 8);
}

TEST_F(PagePiecesTest, BoxedCellsAreOutlinedExceptTheSelectedOne) {
  const TimeZone zone = TimeZone::utc();
  const std::vector<DateStripDay> days = {{dayStart(zone, -1), std::nullopt, std::nullopt},
                                          {dayStart(zone, 0), std::nullopt, std::nullopt}};
  // A cell's left edge, and a point inside it above its text.
  const auto edgeAndInside = [](DateStrip& strip, std::size_t index) {
    const QImage image = strip.grab().toImage();
    const QRect cell = strip.cells()[index]->geometry();
    return std::pair(image.pixelColor(cell.left(), cell.center().y()), image.pixelColor(cell.center().x(), cell.top() + 3));
  };
  DateStrip boxed(days, dayStart(zone, 0), zone, true, [](std::int64_t) {});
  boxed.resize(200, boxed.sizeHint().height());
  boxed.show();
  const auto [outline, inside] = edgeAndInside(boxed, 0);
  EXPECT_NE(outline, inside);
  const auto [selectedEdge, selectedInside] = edgeAndInside(boxed, 1);
  EXPECT_EQ(selectedEdge, Theme::accent.current());
  EXPECT_EQ(selectedInside, Theme::accent.current());

  DateStrip plain(days, std::nullopt, zone, false, [](std::int64_t) {});
  plain.resize(200, plain.sizeHint().height());
  plain.show();
  const auto [plainEdge, plainInside] = edgeAndInside(plain, 0);
  EXPECT_EQ(plainEdge, plainInside);
}

TEST_F(PagePiecesTest, SelectionIsJudgedInTheStripsZone) {
  const TimeZone tokyo = *TimeZone::named("Asia/Tokyo");
  const std::int64_t today = dayStart(tokyo, 0);
  constexpr std::int64_t minute = 60'000;
  // 23:30 selected, the cell at 00:10: one Tokyo day, two UTC days.
  const std::vector<DateStripDay> days = {{today - 24 * 60 * minute + 10 * minute, std::nullopt, std::nullopt},
                                          {today + 10 * minute, std::nullopt, std::nullopt}};
  DateStrip strip(days, today + (23 * 60 + 30) * minute, tokyo, true, [](std::int64_t) {});
  EXPECT_FALSE(strip.cells()[0]->state().selected);
  EXPECT_TRUE(strip.cells()[1]->state().selected);
  // Selected today: no dot.
  EXPECT_FALSE(strip.cells()[1]->showsTodayDot());

  strip.resize(200, strip.sizeHint().height());
  strip.show();
  const QImage image = strip.grab().toImage();
  const QRect cell = strip.cells()[1]->geometry();
  EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top() + 4), Theme::accent.current());
  EXPECT_NE(image.pixelColor(strip.cells()[0]->geometry().center().x(), cell.top() + 4), Theme::accent.current());
}

TEST_F(PagePiecesTest, ProgressFillsItsShareOfTheTrack) {
  const std::int64_t yesterday = dayStart(TimeZone::utc(), -1);
  const std::pair<std::optional<double>, std::optional<qreal>> cases[] = {
      {0.5, 17}, {1.5, 34}, {-0.3, 0}, {std::nan(""), 0}, {std::nullopt, std::nullopt}};
  for (const auto& [progress, width] : cases) {
    const DateStripCell cell({yesterday, std::nullopt, progress}, std::nullopt, TimeZone::utc(), false, true);
    EXPECT_EQ(cell.barWidth(), width) << progress.value_or(-99);
    EXPECT_FALSE(cell.showsTodayDot());
  }
}

TEST_F(PagePiecesTest, ThePencilKeepsItsPlaceAndFocusWhileHiddenAndLetsClicksThrough) {
  PageHeader plain("Overview", "", nullptr, {}, nullptr);
  EXPECT_EQ(plain.pencil(), nullptr);
  EXPECT_EQ(plain.subtitle(), nullptr);
  EXPECT_EQ(plain.title()->font().pixelSize(), 28);

  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* other = new QLabel("elsewhere", &window);
  other->setFocusPolicy(Qt::StrongFocus);
  int opened = 0;
  auto* header = new PageHeader("Acme site", "Client project", nullptr, [&] { ++opened; }, nullptr, &window);
  column->addWidget(other);
  column->addWidget(header);
  window.resize(500, 200);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  SettingsPencil* pencil = header->pencil();
  ASSERT_NE(pencil, nullptr);
  EXPECT_EQ(header->subtitle()->text(), "Client project");
  EXPECT_EQ(pencil->accessibleName(), "Project settings");
  EXPECT_EQ(pencil->toolTip(), "Open project settings");
  EXPECT_FALSE(pencil->shown());
  EXPECT_TRUE(pencil->isVisible());
  EXPECT_GT(pencil->width(), 0);
  // Hidden, the pencil is not what lies under the pointer there: the title row is.
  const QPoint onPencil = pencil->mapTo(&window, pencil->rect().center());
  EXPECT_EQ(window.childAt(onPencil), header->titleRow());

  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(header->titleRow(), &enter);
  EXPECT_TRUE(pencil->shown());
  EXPECT_EQ(window.childAt(onPencil), pencil);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onPencil);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(pencil->hasFocus());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(header->titleRow(), &leave);
  EXPECT_FALSE(pencil->shown());

  // Tabbing onto the hidden pencil shows it, and the keyboard presses it.
  other->setFocus();
  QTest::keyClick(&window, Qt::Key_Tab);
  EXPECT_TRUE(pencil->hasFocus());
  EXPECT_TRUE(pencil->shown());
  QTest::keyClick(pencil, Qt::Key_Space);
  EXPECT_EQ(opened, 2);
  other->setFocus();
  EXPECT_FALSE(pencil->shown());
}

TEST_F(PagePiecesTest, TheWeekStripOpensPastDaysAndShowsNothingForABadStart) {
  const TimeZone zone = *TimeZone::named("Europe/Berlin");
  const Day today = Day::local(Values::nowMillis(), zone);
  const Day monday = today.adding(-today.weekday());
  std::vector<std::int64_t> opened;
  OverviewWeekStrip week([&](std::int64_t date) { opened.push_back(date); });
  EXPECT_EQ(week.accessibleName(), "Logged human time by day");
  week.setWeek(monday.iso(), "Europe/Berlin", {{today.iso(), 3 * 3'600'000.0}});
  ASSERT_NE(week.strip(), nullptr);
  const auto& cells = week.strip()->cells();
  ASSERT_EQ(cells.size(), 7u);
  const auto todayCell = std::size_t(today.weekday());
  EXPECT_TRUE(cells[todayCell]->state().selected);
  EXPECT_EQ(cells[todayCell]->day().detail, "3 h");
  EXPECT_EQ(cells[todayCell]->barWidth(), 34 * 0.375);
  for (std::size_t i = todayCell + 1; i < 7; ++i) EXPECT_FALSE(cells[i]->isEnabled()) << i;
  EXPECT_GE(week.minimumHeight(), 72);

  week.resize(560, 90);
  week.show();
  QTest::mouseClick(cells[0], Qt::LeftButton);
  EXPECT_EQ(opened, (std::vector<std::int64_t>{monday.midnight(zone)}));

  week.setWeek("2025-02-30", "Europe/Berlin", {});
  EXPECT_EQ(week.strip(), nullptr);
  EXPECT_EQ(week.minimumHeight(), 0);
}

}  // namespace
}  // namespace pendrel
