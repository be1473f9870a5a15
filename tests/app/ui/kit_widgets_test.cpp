#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/kit/buttons.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/kit/layout_clearing.h"
#include "app/ui/kit/search_pill.h"
#include "app/ui/kit/surfaces.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

// What a window shows of a surface 200 × 100 placed at (20, 20), whose one
// child, in the recording red, overflows it on every side.
QImage coveredSurface(const std::function<QWidget*(QWidget*)>& make) {
  QWidget window;
  window.resize(240, 140);
  QWidget* surface = make(&window);
  surface->setGeometry(20, 20, 200, 100);
  auto* child = new FilledSurface(Theme::recording, surface);
  child->setGeometry(-20, -20, 240, 140);
  window.show();
  return window.grab().toImage();
}

TEST_F(KitTest, ACardClipsItsContentAtTheCornersAndABlockDoesNot) {
  const QColor red = Theme::recording.resolve(true);
  const QImage card = coveredSurface([](QWidget* parent) { return new CardSurface(parent); });
  EXPECT_NE(card.pixelColor(21, 21), red);
  EXPECT_EQ(card.pixelColor(120, 70), red);

  EXPECT_EQ(BlockSurface().radius(), 12);
  const QImage block = coveredSurface([](QWidget* parent) { return new BlockSurface(12, parent); });
  EXPECT_EQ(block.pixelColor(21, 21), red);
}

TEST_F(KitTest, PillButtonsAreTwentySixHighAndFadeWhenDisabledOrPressed) {
  PillButton pill("Save");
  EXPECT_EQ(pill.sizeHint().height(), 26);
  EXPECT_EQ(pill.sizeHint().width(), pill.fontMetrics().horizontalAdvance("Save") + 22);
  QFont large = pill.font();
  large.setPixelSize(40);
  pill.setFont(large);
  EXPECT_EQ(pill.sizeHint().height(), 26);

  EXPECT_DOUBLE_EQ(pill.drawnOpacity(), 1.0);
  pill.setDown(true);
  EXPECT_DOUBLE_EQ(pill.drawnOpacity(), 0.7);
  pill.setDown(false);
  pill.setEnabled(false);
  EXPECT_DOUBLE_EQ(pill.drawnOpacity(), 0.45);
}

TEST_F(KitTest, TheWholeCapsuleTakesClicks) {
  PillButton pill("Save");
  pill.resize(pill.sizeHint());
  pill.show();
  int clicks = 0;
  QObject::connect(&pill, &PillButton::clicked, [&] { ++clicks; });
  // A corner of the capsule, outside the label's glyphs.
  QTest::mouseClick(&pill, Qt::LeftButton, {}, QPoint(2, 13));
  EXPECT_EQ(clicks, 1);
}

TEST_F(KitTest, CircleButtonsFadeOnlyWhilePressed) {
  CircleButton close("xmark", "Close");
  EXPECT_EQ(close.size(), QSize(26, 26));
  EXPECT_EQ(close.accessibleName(), "Close");
  close.setEnabled(false);
  EXPECT_DOUBLE_EQ(close.drawnOpacity(), 1.0);
  close.setDown(true);
  EXPECT_DOUBLE_EQ(close.drawnOpacity(), 0.7);
}

TEST_F(KitTest, AChipsDotSitsFourBeforeTheTextAndCentred) {
  Chip chip("Acme", Theme::Tint::green, QColor(Qt::red));
  chip.resize(chip.sizeHint());
  EXPECT_DOUBLE_EQ(chip.dotRect().right() + 4, chip.textRect().left());
  EXPECT_DOUBLE_EQ(chip.dotRect().center().y(), chip.height() / 2.0);
  EXPECT_EQ(chip.shownText(), "Acme");

  Chip plain("Acme");
  plain.resize(plain.sizeHint());
  EXPECT_TRUE(plain.dotRect().isEmpty());
  EXPECT_EQ(plain.textRect().left(), 6);
}

TEST_F(KitTest, ALongChipIsCutNotWrapped) {
  Chip chip("A very long client name that cannot fit");
  chip.resize(80, chip.sizeHint().height());
  EXPECT_TRUE(chip.shownText().endsWith(QChar(0x2026)));
  EXPECT_EQ(chip.sizeHint().height(), chip.fontMetrics().height() + 4);
}

TEST_F(KitTest, TheSearchPillSwapsItsHintForAClearButton) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QLineEdit(&window);
  auto* pill = new SearchPill(&window);
  layout->addWidget(other);
  layout->addWidget(pill);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  EXPECT_EQ(pill->hint()->text(), "Ctrl+K");
  EXPECT_EQ(pill->field()->placeholderText(), QString::fromUtf8("Search activity, folders or branches\u2026"));
  EXPECT_TRUE(pill->hint()->isVisible());
  EXPECT_FALSE(pill->clearButton()->isVisible());

  other->setFocus();
  QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(pill->focused());
  QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(pill->focused());

  QTest::keyClicks(pill->field(), "a");
  EXPECT_FALSE(pill->hint()->isVisible());
  EXPECT_TRUE(pill->clearButton()->isVisible());
  QTest::mouseClick(pill->clearButton(), Qt::LeftButton);
  EXPECT_EQ(pill->text(), "");
  EXPECT_TRUE(pill->hint()->isVisible());
  EXPECT_FALSE(pill->clearButton()->isVisible());
}

TEST_F(KitTest, ClearingALayoutTakesTheWidgetsOfNestedLayoutsOffTheScreenToo) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  QPointer<QLabel> direct = new QLabel("direct");
  column->addWidget(direct);
  auto* row = new QHBoxLayout;
  QPointer<QLabel> nested = new QLabel("nested");
  row->addWidget(nested);
  column->addLayout(row);
  window.show();
  ASSERT_TRUE(nested->isVisible());

  clearLayoutLater(column);
  EXPECT_EQ(column->count(), 0);
  EXPECT_FALSE(direct->isVisible());
  EXPECT_FALSE(nested->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(direct.isNull());
  EXPECT_TRUE(nested.isNull());
}

TEST_F(KitTest, TheInspectorShowsAndClosesKeepingTheTitle) {
  Inspector inspector;
  EXPECT_EQ(inspector.id(), std::nullopt);
  QPointer<QWidget> first = new QWidget;
  inspector.show("block-1", "Code", first);
  EXPECT_EQ(inspector.id(), "block-1");
  EXPECT_EQ(inspector.content(), first);

  QPointer<QWidget> second = new QWidget;
  inspector.show("block-1", "Safari", second);
  EXPECT_EQ(inspector.title(), "Safari");
  EXPECT_EQ(inspector.content(), second);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());

  inspector.close();
  EXPECT_EQ(inspector.id(), std::nullopt);
  EXPECT_EQ(inspector.content(), nullptr);
  EXPECT_EQ(inspector.title(), "Safari");
  inspector.show("block-1", "Safari", new QWidget);
  EXPECT_EQ(inspector.id(), "block-1");
}

TEST_F(KitTest, EscapeClosesTheInspectorPanel) {
  Inspector inspector;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new InspectorPanel(inspector, &window);
  layout->addWidget(panel);
  window.resize(300, 400);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  auto* detail = new QWidget;
  inspector.show("block-1", "Code", detail);
  EXPECT_EQ(panel->scrollArea()->widget(), detail);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(inspector.id(), std::nullopt);
  EXPECT_EQ(panel->scrollArea()->widget(), nullptr);

  inspector.show("block-2", "Mail", new QWidget);
  QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
  EXPECT_EQ(inspector.content(), nullptr);
}

}  // namespace
}  // namespace pendrel
