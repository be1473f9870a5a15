#include "app/ui/kit/sheet_controls.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_theme.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/kit/text_styles.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class SheetControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

TEST_F(SheetControlsTest, ACaptionCarriesItsNoteAfterADot) {
  SheetField plain("Name", std::nullopt, new QWidget);
  EXPECT_EQ(plain.caption()->text().count("<span"), 1);
  EXPECT_FALSE(plain.caption()->text().contains(QChar(0x00B7)));
  SheetField noted("Rate", QString("per hour, <net>"), new QWidget);
  EXPECT_TRUE(noted.caption()->text().contains(QString(" \u00B7 per hour, &lt;net&gt;")));
  EXPECT_TRUE(noted.caption()->text().contains(SheetTheme::muted.current().name()));
}

TEST_F(SheetControlsTest, AClickAnywhereInTheBoxFocusesTheFieldAndRingsIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(24, 24, 24, 24);
  auto* other = new QLineEdit(&window);
  auto* amount = new SheetTextField("0.00", "", {"\u20AC", "per hour"}, &window);
  layout->addWidget(other);
  layout->addWidget(new SheetField("Rate", std::nullopt, amount));
  window.resize(400, 200);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();

  EXPECT_EQ(amount->box()->height(), 40);
  EXPECT_FALSE(amount->box()->focused());
  EXPECT_TRUE(amount->box()->ringRect().isEmpty());
  QTest::mouseClick(amount->suffixLabel(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(amount->lineEdit()->hasFocus());
  EXPECT_TRUE(amount->box()->focused());
  EXPECT_EQ(amount->box()->ringRect(), amount->box()->rect().adjusted(-3, -3, 3, 3));
  // The ring shows around the box, in a wrapper that leaves it no room of its own.
  const QImage image = window.grab().toImage();
  const QPoint outside = amount->box()->mapTo(&window, QPoint(20, -2));
  EXPECT_NE(image.pixelColor(outside), window.grab().toImage().pixelColor(2, 2));

  QTest::keyClicks(amount->lineEdit(), "abc");
  EXPECT_EQ(amount->text(), "abc");  // a numeric look refuses nothing
  other->setFocus();
  EXPECT_FALSE(amount->box()->focused());
  EXPECT_TRUE(amount->box()->ringRect().isEmpty());
}

TEST_F(SheetControlsTest, AutofocusWaitsForTheNextTurnOfTheEventLoop) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* field = new SheetTextField("Name", "", {.autofocus = true}, &window);
  layout->addWidget(new QLineEdit(&window));
  layout->addWidget(field);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(QTest::qWaitFor([&] { return field->lineEdit()->hasFocus(); }));
  EXPECT_TRUE(field->box()->focused());
}

TEST_F(SheetControlsTest, TextFieldVariantsSetFontAndAlignment) {
  struct Case {
    SheetTextField::Options options;
    QFont font;
    Qt::Alignment horizontal;
  };
  const Case cases[] = {
      {{}, systemFont(14), Qt::AlignLeft},
      {{.numeric = true}, systemFont(15, QFont::DemiBold), Qt::AlignRight},
      {{.mono = true}, monospacedFont(12), Qt::AlignLeft},
      {{.mono = true, .numeric = true}, monospacedFont(12), Qt::AlignRight},
  };
  for (const Case& c : cases) {
    SheetTextField field("", "42", c.options);
    EXPECT_EQ(field.lineEdit()->font(), c.font);
    EXPECT_EQ(field.lineEdit()->alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
    EXPECT_EQ(field.prefixLabel(), nullptr);
  }
  // Book and Bold are the only weights drawn.
  EXPECT_EQ(systemFont(13, QFont::Medium).weight(), QFont::Normal);
  EXPECT_EQ(systemFont(13, QFont::DemiBold).weight(), QFont::Bold);
}

TEST_F(SheetControlsTest, AMenuShowsTheFirstMatchOrItsPlaceholder) {
  const QList<SheetMenuGroup> groups = {{{1, "Acme"}, {2, "Globex"}}, {{2, "Globex again"}, {3, "Initech"}}};
  const auto dot = [](const QVariant& value) -> std::optional<QColor> {
    if (value.toInt() == 2) return QColor(Qt::green);
    return std::nullopt;
  };
  SheetMenu none(groups, 9, QStringLiteral("Choose\u2026"), dot);
  EXPECT_EQ(none.shownText(), QString("Choose\u2026"));
  EXPECT_EQ(none.shownColor(), SheetTheme::muted.current());
  EXPECT_EQ(none.shownFont().weight(), QFont::Normal);
  EXPECT_EQ(none.shownDot(), std::nullopt);
  EXPECT_EQ(SheetMenu({}, 1).shownText(), QString("Choose\u2026"));

  SheetMenu twice(groups, 2, "Pick", dot);
  EXPECT_EQ(twice.shownText(), "Globex");
  EXPECT_EQ(twice.shownColor(), Theme::text.current());
  EXPECT_EQ(twice.shownDot(), QColor(Qt::green));
  SheetMenu noDot(groups, 1, "Pick", dot);
  EXPECT_EQ(noDot.shownText(), "Acme");
  EXPECT_EQ(noDot.shownDot(), std::nullopt);
  EXPECT_EQ(noDot.height(), 40);
}

TEST_F(SheetControlsTest, AMenuDividesEveryGroupAfterTheFirstAndMarksNothing) {
  SheetMenu menu({{{1, "One"}}, {}, {{3, "Three"}, {4, "Four"}}}, 3);
  QSignalSpy picked(&menu, &SheetMenu::selectionChanged);
  QMenu* items = menu.buildMenu(&menu);
  QStringList shape;
  for (QAction* action : items->actions()) {
    shape << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_FALSE(action->isCheckable());
    EXPECT_TRUE(action->icon().isNull());
  }
  EXPECT_EQ(shape, QStringList({"One", "-", "-", "Three", "Four"}));
  EXPECT_FALSE(items->separatorsCollapsible());

  items->actions()[3]->trigger();  // the value already chosen is written again
  items->actions()[0]->trigger();
  ASSERT_EQ(picked.count(), 2);
  EXPECT_EQ(picked[0][0].toInt(), 3);
  EXPECT_EQ(menu.selection().toInt(), 1);
  EXPECT_EQ(menu.shownText(), "One");
}

TEST_F(SheetControlsTest, SegmentsShareTheWidthAndMarkEveryMatch) {
  SheetSegments segments({{"day", "Day"}, {"week", "Week"}, {"day", "Today"}}, "day");
  segments.resize(304, 38);
  segments.show();
  const QList<SheetSegment*> shown = segments.segments();
  EXPECT_EQ(shown[0]->width(), shown[1]->width());
  EXPECT_EQ(shown[0]->height(), 30);
  EXPECT_TRUE(shown[0]->selected());
  EXPECT_FALSE(shown[1]->selected());
  EXPECT_TRUE(shown[2]->selected());
  EXPECT_EQ(shown[0]->font().weight(), QFont::Bold);
  EXPECT_EQ(shown[1]->titleColor(), SheetTheme::label.current());

  QSignalSpy picked(&segments, &SheetSegments::selectionChanged);
  QTest::mouseClick(shown[1], Qt::LeftButton);
  EXPECT_EQ(segments.selection().toString(), "week");
  EXPECT_TRUE(shown[1]->selected());
  EXPECT_FALSE(shown[0]->selected());
  segments.setSelection("month");
  for (SheetSegment* segment : shown) {
    EXPECT_FALSE(segment->selected());
    EXPECT_EQ(segment->titleColor(), SheetTheme::label.current());
  }
  EXPECT_EQ(picked.count(), 1);
}

TEST_F(SheetControlsTest, ChipsFollowTheFillTableAndOnlyReportThePress) {
  struct Case {
    bool selected;
    bool outlined;
    QColor fill;
    std::optional<QColor> border;
  };
  const Case cases[] = {
      {true, true, Theme::chrome.current(), std::nullopt},
      {true, false, Theme::chrome.current(), std::nullopt},
      {false, true, SheetTheme::body.current(), SheetTheme::border.current()},
      {false, false, SheetTheme::soft.current(), std::nullopt},
  };
  for (const Case& c : cases) {
    SheetChip chip("Billable", c.selected, c.outlined);
    EXPECT_EQ(chip.fillColor(), c.fill);
    EXPECT_EQ(chip.borderColor(), c.border);
    EXPECT_EQ(chip.titleColor(), c.selected ? QColor(Qt::white) : Theme::text.current());
    EXPECT_EQ(chip.sizeHint().height(), 28);
  }
  SheetChip chip("Billable", false, true);
  chip.resize(chip.sizeHint());
  chip.show();
  int presses = 0;
  QObject::connect(&chip, &SheetChip::clicked, [&] { ++presses; });
  QTest::mouseClick(&chip, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(chip.selected());
  QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(1, 1));  // outside the capsule's round end
  EXPECT_EQ(presses, 1);
}

TEST_F(SheetControlsTest, AnOptionRowGrowsForItsDetailAndNamesItsSwitch) {
  const QString detail = QString("Counts the time spent in meetings. ").repeated(8);
  SheetOption option("Meetings", detail, true);
  option.resize(360, option.heightForWidth(360));
  option.show();
  EXPECT_EQ(option.toggle()->accessibleName(), "Meetings");
  EXPECT_TRUE(option.toggle()->isChecked());
  EXPECT_GT(option.detailLabel()->height(), 2 * option.detailLabel()->fontMetrics().lineSpacing());
  QSignalSpy toggled(&option, &SheetOption::toggled);
  QTest::mouseClick(option.toggle(), Qt::LeftButton);
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_FALSE(toggled[0][0].toBool());
}

TEST_F(SheetControlsTest, TheSheetSymbolsAreBundled) {
  for (const char* name : {"chevron.up.chevron.down", "checkmark"}) {
    EXPECT_TRUE(Symbols::exists(name)) << name;
    const QImage image = Symbols::pixmap(name, Qt::red, 20).toImage();
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.pixelColor(10, 10).alpha() > 0 || image.pixelColor(10, 5).alpha() > 0, true) << name;
  }
  EXPECT_FALSE(Symbols::exists(""));
}

}  // namespace
}  // namespace pendrel
