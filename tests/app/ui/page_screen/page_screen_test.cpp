// The page pieces drawn on a virtual X display in the dark and the light appearance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/date_strip.h"
#include "app/ui/kit/overview_week_strip.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/stat_tile.h"
#include "app/ui/kit/summary_sentence.h"
#include "app/ui/kit/surfaces.h"
#include "core/engine/base/day.h"
#include "core/engine/base/values.h"
#include "tests/support/virtual_display.h"

namespace pendrel {
namespace {

using Tint = Theme::Tint;

constexpr std::int64_t hour = 3'600'000;

// A page as the main window shows one: the chrome around a card holding a
// header, the week, a sentence, a section of tiles, chips and a plain strip.
struct SamplePage {
  FilledSurface window{Theme::chrome};
  CardSurface* card = new CardSurface(&window);
  PageHeader* header;
  OverviewWeekStrip* week;
  SummarySentence* sentence;
  std::vector<StatTile*> tiles;
  PillButton* prominent = new PillButton("New entry", true);

  SamplePage() {
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(card);
    auto* page = new QVBoxLayout(card);
    page->setContentsMargins(24, 20, 24, 20);
    page->setSpacing(14);

    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(6);
    actionRow->addWidget(new PillButton("Export CSV"));
    actionRow->addWidget(prominent);
    actionRow->addWidget(new CircleButton("magnifyingglass", "Search"));
    header = new PageHeader("Acme website", "Client project \u00b7 this week", nullptr, [] {}, actions);
    header->pencil()->setTitleHovered(true);
    page->addWidget(header);

    const TimeZone zone = *TimeZone::named("Europe/Berlin");
    const Day today = Day::local(Values::nowMillis(), zone);
    const Day monday = today.adding(-today.weekday());
    std::map<std::string, double, std::less<>> logged;
    const double hours[] = {9.5, 6.25, 0, 3.75, 7, 2, 1};
    for (int i = 0; i < 7; ++i) logged[monday.adding(i).iso()] = hours[i] * hour;
    week = new OverviewWeekStrip([](std::int64_t) {});
    week->setWeek(monday.iso(), zone.identifier(), logged);
    page->addWidget(week);

    sentence = new SummarySentence({SummarySentence::Part::words("You logged"),
                                    SummarySentence::Part::tinted("29 h 30 min", Tint::blue),
                                    SummarySentence::Part::words("this week, most of it for"),
                                    SummarySentence::Part::tinted("Acme", Tint::green),
                                    SummarySentence::Part::words("and agents ran"),
                                    SummarySentence::Part::tinted("14 threads", Tint::purple),
                                    SummarySentence::Part::words("of which"),
                                    SummarySentence::Part::tinted("3 failed", Tint::red),
                                    SummarySentence::Part::words("while"),
                                    SummarySentence::Part::tinted("2 h", Tint::amber),
                                    SummarySentence::Part::words("stayed"),
                                    SummarySentence::Part::tinted("unassigned", Tint::neutral)});
    page->addWidget(sentence);

    page->addWidget(new SectionTitle("Totals", QString("Updated 2 min ago")));
    auto* tileRow = new QHBoxLayout;
    tileRow->setSpacing(8);
    tiles = {new StatTile("Human time", "29 h 30 min", QString("5 days")), new StatTile("Agent time", "12 h 5 min"),
             new StatTile("API usage", "$1,234,567.89", QString("Shrunk to fit"))};
    tiles[2]->setFixedWidth(150);
    for (StatTile* tile : tiles) tileRow->addWidget(tile);
    page->addLayout(tileRow);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(6);
    chipRow->addWidget(new Chip("Billable", Tint::green, QColor("#30D158")));
    chipRow->addWidget(new Chip("Acme", Tint::blue));
    chipRow->addWidget(new Chip("Internal"));
    chipRow->addStretch();
    page->addLayout(chipRow);

    std::vector<DateStripDay> days;
    for (int i = -3; i <= 3; ++i) {
      days.push_back({today.adding(i).midnight(zone), std::nullopt, i <= 0 ? std::optional(0.3 * (i + 4)) : std::nullopt});
    }
    page->addWidget(new DateStrip(days, today.adding(-1).midnight(zone), zone, false, [](std::int64_t) {}));
    page->addStretch();
    window.resize(900, 720);
  }

  QPoint at(QWidget* widget, QPoint point) const { return widget->mapTo(&window, point); }
};

TEST(PageScreenshot, PagePiecesInTheDarkAndTheLightAppearance) {
  const test::VirtualDisplay display("1200x900x24");
  static int argc = 1;
  static char name[] = "page-screen-test";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  struct Case {
    bool dark;
    const char* file;
    QColor card;
    QColor block;
    QColor text;
    QColor greenFill;
  };
  const Case cases[] = {
      {true, "page-pieces-dark.png", QColor("#1C1C1F"), QColor("#2A2A2E"), QColor("#F2F2F3"), QColor("#1C3326")},
      {false, "page-pieces-light.png", QColor("#FBFAF8"), QColor("#EFEEEB"), QColor("#18181B"), QColor("#E2F3E8")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AppearanceService::shared().force(c.dark);
    SamplePage page;
    page.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.window));
    QTest::qWait(200);
    const QImage image = application.primaryScreen()->grabWindow(page.window.winId()).toImage();
    const std::string path = test::artefact(c.file);
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    ASSERT_EQ(image.size(), QSize(900, 720));

    EXPECT_EQ(image.pixelColor(3, 3), QColor("#111113")) << path;
    EXPECT_EQ(image.pixelColor(page.at(page.card, QPoint(10, page.card->height() / 2))), c.card) << path;
    for (StatTile* tile : page.tiles) {
      EXPECT_EQ(image.pixelColor(page.at(tile, QPoint(5, tile->height() - 5))), c.block) << path;
    }
    EXPECT_EQ(image.pixelColor(page.at(page.prominent, QPoint(6, 13))), c.text) << path;
    const QWidget* acme = page.sentence->items()[9];
    ASSERT_EQ(acme->accessibleName(), "Acme");
    EXPECT_EQ(image.pixelColor(page.at(const_cast<QWidget*>(acme), QPoint(2, acme->height() / 2))), c.greenFill)
        << path;
    ASSERT_NE(page.week->strip(), nullptr);
    for (DateStripCell* cell : page.week->strip()->cells()) {
      if (!cell->state().selected) continue;
      EXPECT_EQ(image.pixelColor(page.at(cell, QPoint(cell->width() / 2, 4))), QColor("#5856D6")) << path;
    }
  }
}

}  // namespace
}  // namespace pendrel
