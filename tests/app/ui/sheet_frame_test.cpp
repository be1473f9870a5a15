#include "app/ui/kit/sheet_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCloseEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "app/platform/appearance_service.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_theme.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class SheetFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

// A sheet whose host window and screen heights are given by the test.
class MeasuredSheet : public SheetFrame {
 public:
  MeasuredSheet(std::optional<double> host, std::optional<double> screen)
      : SheetFrame(SheetHeading{"Project"}, "Save"), host_(host), screen_(screen) {}

 protected:
  std::optional<double> hostHeight() const override { return host_; }
  std::optional<double> screenHeight() const override { return screen_; }

 private:
  std::optional<double> host_;
  std::optional<double> screen_;
};

QWidget* block(int height) {
  auto* widget = new QWidget;
  widget->setFixedHeight(height);
  return widget;
}

TEST_F(SheetFrameTest, DefaultsToA520WideWindowModalSheetWithCancelAndAnEnabledPrimary) {
  SheetFrame sheet(SheetHeading{"New project"}, "Create");
  EXPECT_EQ(sheet.width(), 520);
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet.cancelButton()->text(), "Cancel");
  EXPECT_EQ(sheet.primaryButton()->text(), "Create");
  EXPECT_TRUE(sheet.primaryButton()->isEnabled());
  EXPECT_EQ(SheetFrame(SheetHeading{"Rule"}, "Save", nullptr, 600, "Discard").width(), 600);
}

TEST_F(SheetFrameTest, SubmittingNeverClosesTheSheet) {
  SheetFrame sheet(SheetHeading{"Client"}, "Save");
  QSignalSpy submitted(&sheet, &SheetFrame::submit);
  sheet.show();
  sheet.primaryButton()->click();
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_EQ(submitted.count(), 2);
  EXPECT_TRUE(sheet.isVisible());
  // The caller closes it once its work succeeds.
  sheet.accept();
  EXPECT_FALSE(sheet.isVisible());
}

TEST_F(SheetFrameTest, WhileBusyNothingClosesOrSubmitsTheSheet) {
  SheetFrame sheet(SheetHeading{"Client"}, "Save");
  QSignalSpy submitted(&sheet, &SheetFrame::submit);
  sheet.show();
  sheet.setBusy(true);
  EXPECT_FALSE(sheet.primaryButton()->isEnabled());
  EXPECT_FALSE(sheet.cancelButton()->isEnabled());
  EXPECT_FALSE(sheet.header()->closeButton()->isEnabled());

  QTest::keyClick(&sheet, Qt::Key_Escape);
  QTest::keyClick(&sheet, Qt::Key_Return);
  QTest::keyClick(&sheet, Qt::Key_Enter);
  sheet.reject();
  // The window manager's close button arrives as a close event.
  EXPECT_FALSE(sheet.close());
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(submitted.count(), 0);

  sheet.setBusy(false);
  EXPECT_TRUE(sheet.cancelButton()->isEnabled());
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST_F(SheetFrameTest, WithoutCanSubmitOnlyThePrimaryIsDisabled) {
  for (const char* way : {"cancel", "close"}) {
    SCOPED_TRACE(way);
    SheetFrame sheet(SheetHeading{"Client"}, "Save");
    QSignalSpy submitted(&sheet, &SheetFrame::submit);
    sheet.setCanSubmit(false);
    sheet.show();
    EXPECT_FALSE(sheet.primaryButton()->isEnabled());
    EXPECT_TRUE(sheet.cancelButton()->isEnabled());
    EXPECT_TRUE(sheet.header()->closeButton()->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 0);
    (std::string(way) == "cancel" ? static_cast<QAbstractButton*>(sheet.cancelButton())
                                  : static_cast<QAbstractButton*>(sheet.header()->closeButton()))
        ->click();
    EXPECT_FALSE(sheet.isVisible());
  }
}

TEST_F(SheetFrameTest, TheBodyGrowsWithItsContentUpToTheCap) {
  struct Case {
    std::optional<double> host;
    std::optional<double> screen;
    int body;
  };
  for (const Case& c : {Case{300, 1400, 200}, Case{1000, 900, 650}, Case{std::nullopt, std::nullopt, 550}}) {
    MeasuredSheet sheet(c.host, c.screen);
    sheet.addContent(block(2000));
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.contentHeight(), 2000 + 44);
    EXPECT_EQ(sheet.body()->height(), c.body) << c.host.value_or(-1);
    // The footer is the 32-high buttons and 14 above and below.
    EXPECT_EQ(sheet.height(), sheet.header()->height() + c.body + 60);
  }
  // Short content: the body is exactly as tall as the content and its insets, and follows it.
  MeasuredSheet sheet(1000, 1000);
  sheet.addContent(block(100));
  sheet.addContent(block(50));
  sheet.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(sheet.body()->height(), 22 + 100 + 16 + 50 + 22);
  sheet.addContent(block(30));
  QCoreApplication::processEvents();
  EXPECT_EQ(sheet.body()->height(), 22 + 100 + 16 + 50 + 16 + 30 + 22);
}

TEST_F(SheetFrameTest, TheHeaderShowsOnlyTheRowsItIsGivenAndStaysDark) {
  SheetFrame bare(SheetHeading{"Title"}, "Save");
  EXPECT_EQ(bare.header()->dot(), nullptr);
  EXPECT_EQ(bare.header()->chipRow(), nullptr);
  EXPECT_EQ(bare.header()->subtitleLabel(), nullptr);
  // Only the title row, as tall as the taller of the title and the close button, and the insets of 20.
  const int titleRow =
      std::max(bare.header()->closeButton()->height(), bare.header()->titleLabel()->sizeHint().height());
  EXPECT_EQ(bare.header()->sizeHint().height(), 20 + titleRow + 20);

  const QString longTitle = QString("Invoice for ") + QString(80, QChar('x')) + " and partners";
  const QString longSubtitle = QString("/home/someone/projects/") + QString(400, QChar('y')).replace(40, 1, " ");
  SheetFrame sheet(SheetHeading{longTitle, QColor(Qt::red), {"Acme", "EUR"}, longSubtitle, true}, "Save");
  sheet.show();
  QCoreApplication::processEvents();
  const QString title = sheet.header()->titleLabel()->shownText();
  EXPECT_TRUE(title.startsWith("Invoice for")) << title.toStdString();
  EXPECT_TRUE(title.endsWith("and partners")) << title.toStdString();
  EXPECT_TRUE(title.contains(QChar(0x2026)));
  ElidedLabel* subtitle = sheet.header()->subtitleLabel();
  EXPECT_TRUE(subtitle->shownText().contains(QChar(0x2026)));
  EXPECT_LE(subtitle->height(), 2 * subtitle->fontMetrics().lineSpacing() + 2);
  EXPECT_GT(subtitle->height(), subtitle->fontMetrics().lineSpacing());

  for (bool dark : {true, false}) {
    AppearanceService::shared().force(dark);
    const QImage image = sheet.grab().toImage();
    EXPECT_EQ(image.pixelColor(4, 4), QColor("#111113"));
    EXPECT_EQ(image.pixelColor(4, sheet.header()->height() + 4), SheetTheme::body.resolve(dark));
  }
  AppearanceService::shared().force(std::nullopt);
}

TEST_F(SheetFrameTest, ButtonsDrawTheirKindAndStateAndAreAlways32High) {
  using Kind = SheetButton::Kind;
  const QColor muted = SheetTheme::muted.current();
  struct Case {
    Kind kind;
    bool enabled;
    QColor text;
    std::optional<QColor> fill;
  };
  QColor faintAccent = SheetTheme::accent.current();
  faintAccent.setAlphaF(0.35f);
  const Case cases[] = {
      {Kind::primary, true, Qt::white, SheetTheme::accent.current()},
      {Kind::primary, false, Qt::white, faintAccent},
      {Kind::secondary, true, Theme::text.current(), SheetTheme::soft.current()},
      {Kind::secondary, false, muted, SheetTheme::soft.current()},
      {Kind::link, true, SheetTheme::accent.current(), std::nullopt},
      {Kind::link, false, muted, std::nullopt},
      {Kind::destructive, true, Theme::recording.current(), std::nullopt},
      {Kind::destructive, false, muted, std::nullopt},
  };
  for (const Case& c : cases) {
    SheetButton button("Delete", c.kind);
    button.setEnabled(c.enabled);
    SCOPED_TRACE(int(c.kind) * 2 + c.enabled);
    EXPECT_EQ(button.textColor(), c.text);
    EXPECT_EQ(button.fillColor(), c.fill);
    EXPECT_EQ(button.sizeHint().height(), 32);
    EXPECT_EQ(button.sizeHint().width(),
              button.fontMetrics().horizontalAdvance("Delete") + (c.kind == Kind::link ? 12 : 30));
  }
  SheetButton link("Open", Kind::link);
  link.resize(link.sizeHint());
  link.show();
  int clicks = 0;
  QObject::connect(&link, &SheetButton::clicked, [&] { ++clicks; });
  QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(clicks, 1);
  link.setDown(true);
  EXPECT_DOUBLE_EQ(link.drawnOpacity(), 0.75);
}

TEST_F(SheetFrameTest, AButtonsSymbolStandsBeforeItsTextInTheTextsColour) {
  SheetButton plain("New project", SheetButton::Kind::secondary);
  SheetButton button("New project", SheetButton::Kind::secondary);
  button.setSymbol("plus");
  EXPECT_EQ(button.property("symbol").toString(), "plus");
  EXPECT_EQ(button.sizeHint().width(), plain.sizeHint().width() + 13 + 5);
  button.resize(button.sizeHint());
  const QImage image = button.grab().toImage();
  // The plus's crossing lies at the middle of the 13-wide square after the 15-wide inset.
  const QColor drawn = image.pixelColor(15 + 6, image.height() / 2);
  const QColor text = button.textColor();
  EXPECT_LT(std::abs(drawn.red() - text.red()) + std::abs(drawn.green() - text.green()) +
                std::abs(drawn.blue() - text.blue()),
            60)
      << drawn.name().toStdString();
}

}  // namespace
}  // namespace pendrel
