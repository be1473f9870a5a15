// Long outside text in the kit: one-line labels elide with "…" and tell the whole in their tooltip, wrapping labels
// (sheet titles among them) break a long word anywhere, selectable text shows a long word whole, menus and combo
// lists stay within a third of the screen, and grapheme clusters are bounded in what they draw.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/ui/kit/bounded_menu.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_step.h"
#include "app/ui/kit/shown_text.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/main/activity_list.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

const QString ellipsis = QStringLiteral("\u2026");

QString repeated(const QString& part, int size) {
  QString text;
  while (text.size() < size) text += part;
  return text.left(size);
}

// The outside texts a name may be: long, with markup or an ampersand, right to left, with a line feed.
const QString longNames[] = {
    repeated("Consolidated Widgets ", 500),
    repeated("A & B <b>x</b> &lt; ", 500),
    repeated(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "), 500),
    "First line\n" + repeated("second line ", 300),
    QString(500, u'W'),
};

class LongTextTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

TEST_F(LongTextTest, AOneLineLabelElidesWithinItsRoomAndTellsTheWholeInItsTooltip) {
  for (const QString& name : longNames) {
    SCOPED_TRACE(name.left(40).toStdString());
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* label = new ThemedLabel(name, TextStyle::body, Theme::text);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    window.resize(240, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LE(window.width(), 240);
    EXPECT_LE(label->width(), 240);
    EXPECT_EQ(label->text(), name);
    EXPECT_TRUE(label->elided());
    EXPECT_TRUE(label->shownText().endsWith(ellipsis));
    EXPECT_FALSE(label->shownText().contains(u'\n'));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->width());
    // One line high, whatever line feeds the name holds.
    EXPECT_EQ(label->sizeHint().height(), ThemedLabel(oneLine(name), TextStyle::body, Theme::text).sizeHint().height());

    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), plainToolTip(name));
    QToolTip::hideText();
  }
}

TEST_F(LongTextTest, AShortLabelShowsItsTextAsItIs) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* label = new ThemedLabel("Acme & Co", TextStyle::body, Theme::text);
  row->addWidget(label);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(label->elided());
  EXPECT_EQ(label->shownText(), "Acme & Co");
}

TEST_F(LongTextTest, ASubtitleKeepsItsPeriodWhileTheNameBeforeItElides) {
  const QString period = QString::fromUtf8("Feb 1, 2024 \u2013 Feb 29, 2024");
  PageHeader header(longNames[0], longNames[0] + QString::fromUtf8(" \u00B7 ") + period, nullptr, {}, nullptr);
  header.resize(700, 100);
  header.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
  EXPECT_LE(header.width(), 700);
  auto* title = static_cast<ThemedLabel*>(header.title());
  auto* subtitle = static_cast<ThemedLabel*>(header.subtitle());
  EXPECT_TRUE(title->shownText().endsWith(ellipsis));
  EXPECT_TRUE(subtitle->shownText().endsWith(period)) << subtitle->shownText().toStdString();
  EXPECT_TRUE(subtitle->shownText().contains(ellipsis));
}

TEST_F(LongTextTest, AWrappingLabelBreaksAWordLongerThanItsWidthAnywhere) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* label = new ThemedLabel("Look at " + QString(250, u'W') + " then", TextStyle::body, Theme::text);
  label->setWordWrap(true);
  row->addWidget(label);
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_LE(window.width(), 300);
  EXPECT_LT(label->minimumSizeHint().width(), 300);
  const int line = label->fontMetrics().height();
  EXPECT_GE(label->heightForWidth(280), 5 * line);
  // A text without such a word wraps as any label's.
  ThemedLabel plain("A few words that wrap at their spaces", TextStyle::body, Theme::text);
  plain.setWordWrap(true);
  EXPECT_EQ(plain.heightForWidth(120), static_cast<QLabel&>(plain).QLabel::heightForWidth(120));
}

TEST_F(LongTextTest, SheetTitlesBreakAWordLongerThanTheSheetAnywhere) {
  const QString word(500, u'W');
  CompactSheet sheet(word, "Save", 360);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  EXPECT_LE(sheet.width(), 360);
  EXPECT_LE(sheet.titleLabel()->width(), 360);
  EXPECT_GE(sheet.titleLabel()->height(), 5 * sheet.titleLabel()->fontMetrics().height());

  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->addWidget(new SheetStep(1, word, std::nullopt, false, false, nullptr));
  column->addWidget(new SheetOption(word, "Detail", false));
  window.resize(360, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_LE(window.width(), 360);
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text() != word) continue;
    EXPECT_LE(label->mapTo(&window, QPoint(label->width(), 0)).x(), 360);
  }
}

// Every line of the text lies within the widget, and the widget is as high as all its lines.
void expectWhole(const SelectableText& text, const QWidget& holder, int width) {
  EXPECT_LE(text.mapTo(&holder, QPoint(text.width(), 0)).x(), width);
  EXPECT_LE(text.document()->idealWidth(), text.viewport()->width());
  EXPECT_GE(text.height(), text.heightForWidth(text.width()));
  EXPECT_EQ(text.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(text.horizontalScrollBar()->maximum(), 0);
}

// The text alone in a window `width` wide, shown.
SelectableText* shownAlone(QWidget& window, const QString& given, int width) {
  auto* column = new QVBoxLayout(&window);
  auto* text = new SelectableText(given, TextStyle::body, Theme::text);
  column->addWidget(text);
  window.resize(width, 60);
  window.show();
  return text;
}

TEST_F(LongTextTest, SelectableTextShowsEachOutsideTextWholeWithinANarrowWidth) {
  for (const QString& name : longNames) {
    SCOPED_TRACE(name.left(40).toStdString());
    QWidget window;
    SelectableText* text = shownAlone(window, name, 240);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LE(window.width(), 240);
    EXPECT_LE(text->sizeHint().width(), text->fontMetrics().averageCharWidth() * 80);
    EXPECT_EQ(text->text(), name);
    EXPECT_EQ(text->toPlainText(), name);
    EXPECT_GE(text->height(), 5 * text->fontMetrics().height());
    expectWhole(*text, window, 240);
  }
  // A short text asks for no more room than it needs.
  SelectableText word("Locked", TextStyle::body, Theme::text);
  EXPECT_LT(word.sizeHint().width(), word.fontMetrics().averageCharWidth() * 12);
  EXPECT_EQ(word.sizeHint().height(), word.heightForWidth(word.sizeHint().width()));
}

TEST_F(LongTextTest, SelectableTextCopiesTheCharactersAsGiven) {
  const QString given = QString::fromUtf8("12\u00A0h <b>&amp;</b> ") + QString(300, u'W') + "\nnext";
  QWidget window;
  SelectableText* text = shownAlone(window, given, 240);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::clipboard()->clear();
  // Dragged over from its first character to past its last, then copied with the keys.
  const QPoint end(text->viewport()->width() - 1, text->viewport()->height() - 1);
  QTest::mousePress(text->viewport(), Qt::LeftButton, {}, QPoint(0, 2));
  QTest::mouseMove(text->viewport(), end);
  QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, end);
  EXPECT_TRUE(text->hasFocus());
  QTest::keySequence(text, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), given);
}

TEST_F(LongTextTest, TheWheelOverSelectableTextIsLeftToWhatHoldsItAndNeverZooms) {
  QWidget window;
  SelectableText* text = shownAlone(window, longNames[0], 240);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QFont font = text->font();
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers()}) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, text->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(text->viewport(), &wheel);
    // Ignored, it goes on to the scroll area the text lies in.
    EXPECT_FALSE(wheel.isAccepted()) << modifiers.toInt();
    EXPECT_EQ(text->font(), font) << modifiers.toInt();
  }
}

TEST_F(LongTextTest, ASheetMessageWithALongWordKeepsTheSheetItsWidth) {
  const QString message = "Could not open " + QString(500, u'W') + " for reading.";
  CompactSheet sheet("Import", "Save", 320);
  auto* line = new SheetMessage;
  sheet.addContent(line);
  line->setMessage(message);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  EXPECT_LE(sheet.width(), 320);
  EXPECT_EQ(line->message(), message);
  EXPECT_GE(line->textLabel()->height(), 5 * line->textLabel()->fontMetrics().height());
  expectWhole(*line->textLabel(), sheet, 320);
}

TEST_F(LongTextTest, AnActivityDetailsLineWithALongWordStaysInsideThePopover) {
  Activity activity;
  activity.provider = "codex";
  activity.folder = "/work/" + std::string(500, 'W');
  activity.lastAt = 1.7e12;
  ActivityList list(false);
  list.activities().setActivities({activity}, "EUR");
  list.resize(700, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.showDetails(activity.id());
  QFrame* popover = list.detailsPopover();
  ASSERT_NE(popover, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
  EXPECT_EQ(popover->width(), 310);
  auto* folder = popover->findChild<SelectableText*>();
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text(), QString::fromStdString(*activity.folder));
  expectWhole(*folder, *popover, 310 - 16);
  popover->close();
}

TEST_F(LongTextTest, AMenuStaysWithinAThirdOfTheScreenAndElidesItsLongItems) {
  BoundedMenu menu;
  QAction* open = menu.addAction("&Open");
  const QString name = longNames[1];
  QAction* shown = menu.addAction(QString(name).replace(u'&', QStringLiteral("&&")));
  QAction* fed = menu.addAction(QString(longNames[3]).left(20));
  QMenu* sub = menu.addMenu("Assign");
  QAction* inner = sub->addAction(longNames[0]);
  menu.popup(QPoint(0, 0));
  ASSERT_TRUE(test::processEventsUntil([&] { return menu.isVisible(); }));
  const int third = menu.screen()->availableGeometry().width() / 3;
  EXPECT_LE(menu.width(), third);
  EXPECT_EQ(open->text(), "&Open");
  EXPECT_TRUE(shown->text().endsWith(ellipsis));
  // The "&" of the name stays a character; the tooltip holds the whole name.
  EXPECT_TRUE(shown->text().startsWith("A && B"));
  EXPECT_EQ(shown->toolTip(), plainToolTip(name));
  EXPECT_EQ(fed->text(), oneLine(longNames[3].left(20)));
  menu.hide();

  sub->popup(QPoint(0, 0));
  ASSERT_TRUE(test::processEventsUntil([&] { return sub->isVisible(); }));
  EXPECT_LE(sub->width(), third);
  EXPECT_TRUE(inner->text().endsWith(ellipsis));
  sub->hide();

  // A text the view changes is the new whole.
  shown->setText("Short");
  menu.popup(QPoint(0, 0));
  ASSERT_TRUE(test::processEventsUntil([&] { return menu.isVisible(); }));
  EXPECT_EQ(shown->text(), "Short");
  menu.hide();
}

TEST_F(LongTextTest, AComboBoxAndItsListStayWithinAThirdOfTheScreen) {
  BoundedComboBox box;
  box.addItem("No project");
  box.addItem(longNames[0]);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const int third = box.screen()->availableGeometry().width() / 3;
  EXPECT_LE(box.sizeHint().width(), third);
  box.showPopup();
  QWidget* list = box.view()->window();
  ASSERT_TRUE(test::processEventsUntil([&] { return list->isVisible(); }));
  EXPECT_LE(list->width(), third);
  box.hidePopup();
}

TEST_F(LongTextTest, AGraphemeClusterDrawsAtMostItsFirstUnits) {
  struct Case {
    QString text;
    QString shown;
  };
  const QString marks(500000, QChar(0x0301));
  // A supplementary combining mark whose pair would straddle the limit.
  const QString straddling = "a" + QString(30, QChar(0x0301)) + QString::fromUcs4(U"\U0001D165");
  const Case cases[] = {
      {"a" + marks + "b", "a" + marks.left(drawnClusterUnits - 1) + "b"},
      {straddling + "!", straddling.left(drawnClusterUnits - 1) + "!"},
      {QString::fromUtf8("e\u0301 caf\u00E9"), QString::fromUtf8("e\u0301 caf\u00E9")},
      {QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 \U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"),
       QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 \U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F")},
  };
  for (const Case& c : cases) EXPECT_EQ(boundedClusters(c.text), c.shown) << c.text.left(10).toStdString();
}

TEST_F(LongTextTest, AWordLongerThanItsLimitMayBreakBetweenItsClustersOnly) {
  struct Case {
    QString text;
    QString broken;
  };
  const QChar space(0x200B);
  const QString accented = QString::fromUtf8("e\u0301");
  const Case cases[] = {
      {"one two four", "one two four"},
      {"abcd", "abcd"},
      {"abcdefghij", QString("abcd") + space + "efgh" + space + "ij"},
      {"ab cdefgh", QString("ab cdef") + space + "gh"},
      // A cluster of several units is counted once and never split.
      {accented.repeated(5), accented.repeated(4) + space + accented},
      {QString::fromUcs4(U"\U0001F469\u200D\U0001F4BB").repeated(5),
       QString::fromUcs4(U"\U0001F469\u200D\U0001F4BB").repeated(4) + space + QString::fromUcs4(U"\U0001F469\u200D\U0001F4BB")},
  };
  for (const Case& c : cases) EXPECT_EQ(breakableWords(c.text, 4), c.broken) << c.text.toStdString();
}

}  // namespace
}  // namespace pendrel
