// DiaryTextBlock: heights remembered per width and made again only after a change, line spacing, selection and links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "app/ui/diary/diary_text_block.h"
#include "app/ui/kit/display_text.h"
#include "app/ui/kit/text_styles.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

const QString longText =
    "Fixed two bugs in the parser, renamed the reader and wrote tests for every format the importer reads.";

TEST(DiaryTextBlockTest, ALayoutIsMadeOnlyForANewWidthOrAfterAChange) {
  test::application();
  DiaryTextBlock block(longText, Qt::PlainText, systemFont(14), Theme::text);
  const int wide = block.heightForWidth(900);
  EXPECT_EQ(block.layouts(), 1);
  EXPECT_EQ(block.heightForWidth(900), wide);
  EXPECT_EQ(block.layouts(), 1);

  const int narrow = block.heightForWidth(150);
  EXPECT_GT(narrow, wide);  // wrapped onto more lines
  EXPECT_EQ(block.layouts(), 2);
  // Both widths are remembered.
  EXPECT_EQ(block.heightForWidth(900), wide);
  EXPECT_EQ(block.heightForWidth(150), narrow);
  EXPECT_EQ(block.layouts(), 2);

  block.setText("Short.", Qt::PlainText);
  const int shortText = block.heightForWidth(150);
  EXPECT_LT(shortText, narrow);
  EXPECT_EQ(block.layouts(), 3);

  block.setFont(systemFont(28));
  EXPECT_GT(block.heightForWidth(150), shortText);
  EXPECT_EQ(block.layouts(), 4);
}

TEST(DiaryTextBlockTest, ShownAtAMeasuredWidthItIsNotLaidOutAgain) {
  test::application();
  DiaryTextBlock block(longText, Qt::PlainText, systemFont(14), Theme::text);
  block.resize(300, block.heightForWidth(300));
  const int made = block.layouts();
  block.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&block));
  block.repaint();
  EXPECT_EQ(block.layouts(), made);
}

// An unbroken 250-letter headline, or a long run of one letter, wraps inside the word instead of running past the
// card's edge; plain and rich alike.
TEST(DiaryTextBlockTest, AWordLongerThanTheLineBreaksAnywhere) {
  test::application();
  for (const Qt::TextFormat format : {Qt::PlainText, Qt::RichText}) {
    DiaryTextBlock block(QString(250, u'W'), format, systemFont(14), Theme::text);
    const int line = block.heightForWidth(100000);
    EXPECT_GE(block.heightForWidth(200), 5 * line) << format;
  }
}

// A letter carrying 500,000 combining marks is one grapheme the ledger accepts; the block keeps the text whole and
// shapes the letter with only its first marks.
TEST(DiaryTextBlockTest, AHugeGraphemeKeepsItsTextAndDrawsOnlyItsFirstMarks) {
  test::application();
  const QString huge = QStringLiteral("a") + QString(500000, QChar(0x0301));
  DiaryTextBlock block(huge, Qt::PlainText, systemFont(14), Theme::text);
  EXPECT_EQ(block.text(), huge);
  EXPECT_LE(block.accessibleName().size(), drawnClusterUnits);
  EXPECT_TRUE(huge.startsWith(block.accessibleName()));
  block.resize(300, block.heightForWidth(300));
  block.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&block));
  block.repaint();
}

TEST(DiaryTextBlockTest, LineSpacingGoesBetweenLinesOnly) {
  test::application();
  struct Case {
    QString text;
    int extra;
  };
  for (const Case& c : {Case{"One line", 0}, Case{"Two\nlines", 4}, Case{"Three\nshort\nlines", 8}}) {
    DiaryTextBlock plain(c.text, Qt::PlainText, systemFont(14), Theme::text);
    DiaryTextBlock spaced(c.text, Qt::PlainText, systemFont(14), Theme::text, 4);
    EXPECT_EQ(spaced.heightForWidth(400) - plain.heightForWidth(400), c.extra) << c.text.toStdString();
  }
}

TEST(DiaryTextBlockTest, DraggingSelectsTextThatCopies) {
  test::application();
  DiaryTextBlock block("Yesterday I fixed the parser.", Qt::PlainText, systemFont(14), Theme::text);
  block.resize(400, block.heightForWidth(400));
  block.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&block));
  const int middle = block.height() / 2;
  QTest::mousePress(&block, Qt::LeftButton, {}, QPoint(1, middle));
  QMouseEvent move(QEvent::MouseMove, QPointF(390, middle), block.mapToGlobal(QPointF(390, middle)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&block, &move);
  QTest::mouseRelease(&block, Qt::LeftButton, {}, QPoint(390, middle));
  EXPECT_EQ(block.selectedText(), "Yesterday I fixed the parser.");
  QTest::keyClick(&block, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Yesterday I fixed the parser.");

  block.setText("Other", Qt::PlainText);
  EXPECT_EQ(block.selectedText(), "");
}

TEST(DiaryTextBlockTest, AClickOnALinkActivatesItAndADragDoesNot) {
  test::application();
  DiaryTextBlock block("<a href=\"https://example.com/pr/12\">the pull request</a> and more words", Qt::RichText,
                       systemFont(14), Theme::text);
  block.resize(400, block.heightForWidth(400));
  block.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&block));
  QSignalSpy activated(&block, &DiaryTextBlock::linkActivated);
  const QPoint onLink(10, block.height() / 2);
  QTest::mouseClick(&block, Qt::LeftButton, {}, onLink);
  ASSERT_EQ(activated.size(), 1);
  EXPECT_EQ(activated[0][0].toString(), "https://example.com/pr/12");

  const QPoint beside(300, block.height() / 2);
  QTest::mouseClick(&block, Qt::LeftButton, {}, beside);
  EXPECT_EQ(activated.size(), 1);

  QTest::mousePress(&block, Qt::LeftButton, {}, onLink);
  QMouseEvent move(QEvent::MouseMove, QPointF(60, onLink.y()), block.mapToGlobal(QPointF(60, onLink.y())),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&block, &move);
  QTest::mouseRelease(&block, Qt::LeftButton, {}, onLink);
  EXPECT_EQ(activated.size(), 1);
  EXPECT_FALSE(block.selectedText().isEmpty());
}

}  // namespace
}  // namespace pendrel
