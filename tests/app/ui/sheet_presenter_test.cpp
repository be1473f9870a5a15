// Sheets over a window on a small screen: where they open, how they grow and shrink, and the dialog around them.
#include "app/ui/main/sheet_presenter.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <algorithm>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_frame.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

QWidget* block(int height) {
  auto* widget = new QWidget;
  widget->setFixedHeight(height);
  return widget;
}

QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint()), widget->size()); }

class SheetPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window covers most of the screen's height, as a main window does.
    window.setGeometry(screen.left() + 40, screen.top() + 20, 700, screen.height() - 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // A sheet for the window: presented over it as the main window's sheets are, or a window of its own over it as
  // the settings' sheets are.
  SheetFrame* make(bool presented, const QString& title) {
    return new SheetFrame(SheetHeading{title}, "Save", presented ? nullptr : &window);
  }

  // Opens the sheet; answers the window that holds it.
  QDialog* open(bool presented, SheetFrame* sheet) {
    if (presented) {
      presenter.present("sheet", sheet);
      return presenter.dialog();
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
  }

  static void close(QPointer<QDialog> shell) {
    shell->reject();
    test::processEventsUntil([&] { return shell.isNull() || !shell->isVisible(); });
  }

  // Once the shell holds the whole sheet, both lie inside the screen, and so do the sheet's buttons.
  void expectInside(const QWidget* shell, const SheetFrame* sheet) {
    ASSERT_TRUE(test::processEventsUntil([&] { return shell->height() >= sheet->height(); }));
    ASSERT_TRUE(test::processEventsUntil([&] { return screen.contains(shell->frameGeometry()); }))
        << "the sheet spans y " << shell->frameGeometry().top() << " to " << shell->frameGeometry().bottom()
        << " on a screen to " << screen.bottom();
    EXPECT_TRUE(screen.contains(onScreen(sheet->primaryButton())));
    EXPECT_TRUE(screen.contains(onScreen(sheet->cancelButton())));
  }

  // Made first: the windows below need it.
  QApplication& app = test::application();
  QRect screen;
  QWidget window;
  SheetPresenter presenter{&window};
};

TEST_F(SheetPresenterTest, ATallSheetOpensInsideTheScreenFromTheWindowAsFromTheSettings) {
  for (const bool presented : {true, false}) {
    SCOPED_TRACE(presented ? "presented over the window" : "a window of its own");
    SheetFrame* sheet = make(presented, "Billing");
    sheet->addContent(block(2000));
    QPointer<QDialog> shell = open(presented, sheet);
    expectInside(shell, sheet);
    // Capped at the screen's height less 250, the body scrolls.
    EXPECT_EQ(sheet->body()->height(), std::max(200, std::min(screen.height(), window.frameGeometry().height()) - 250));
    close(shell);
  }
}

TEST_F(SheetPresenterTest, ASheetThatGrowsOnceShownStaysInsideTheScreen) {
  for (const bool presented : {true, false}) {
    SCOPED_TRACE(presented ? "presented over the window" : "a window of its own");
    SheetFrame* sheet = make(presented, "Rule");
    sheet->addContent(block(40));
    QPointer<QDialog> shell = open(presented, sheet);
    expectInside(shell, sheet);
    // A kind with more fields is chosen.
    const int before = sheet->height();
    sheet->addContent(block(2000));
    ASSERT_TRUE(test::processEventsUntil([&] { return sheet->height() > before + 100; }));
    expectInside(shell, sheet);
    close(shell);
  }
}

TEST_F(SheetPresenterTest, TheDialogShrinksWithItsSheetLeavingNoBlankBand) {
  auto* sheet = new SheetFrame(SheetHeading{"Tracking rules"}, "New rule\u2026");
  sheet->addContent(block(60));
  QWidget* rule = block(120);
  sheet->addContent(rule);
  presenter.present("rules", sheet);
  QDialog* dialog = presenter.dialog();
  ASSERT_TRUE(test::processEventsUntil([&] { return dialog->isVisible(); }));
  const int before = dialog->height();
  EXPECT_EQ(before, sheet->height());
  // A rule is removed: the list gets shorter.
  delete rule;
  ASSERT_TRUE(test::processEventsUntil([&] { return dialog->height() < before; }));
  EXPECT_EQ(dialog->height(), sheet->height());
  EXPECT_EQ(sheet->geometry(), dialog->rect());
}

}  // namespace
}  // namespace pendrel
