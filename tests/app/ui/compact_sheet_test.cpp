#include "app/ui/kit/compact_sheet.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/ui/kit/core/typed_values.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/main/sheet_presenter.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

class CompactSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }
};

TEST_F(CompactSheetTest, IsAFixedWidthColumnWithATitleItsItemsAndTheButtonsLast) {
  CompactSheet sheet("GitHub repository", "Link and refresh", 445);
  auto* field = new QLineEdit;
  sheet.addForm()->addRow("Repository", field);
  QLabel* note = sheet.addText("Pull requests are read with gh.");
  SheetButton* unlink = sheet.addDestructive("Unlink\u2026");
  sheet.show();
  EXPECT_EQ(sheet.width(), 445);
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  EXPECT_TRUE(sheet.titleLabel()->font().bold());
  EXPECT_EQ(sheet.cancelButton()->text(), "Cancel");
  EXPECT_EQ(sheet.primaryButton()->kind(), SheetButton::Kind::primary);
  EXPECT_EQ(unlink->kind(), SheetButton::Kind::destructive);
  // Top to bottom: title, form, text, buttons; left to right: destructive, cancel, primary.
  EXPECT_LT(sheet.titleLabel()->geometry().bottom(), field->mapTo(&sheet, QPoint()).y());
  EXPECT_LT(field->mapTo(&sheet, QPoint()).y(), note->geometry().top());
  EXPECT_LT(note->geometry().bottom(), sheet.primaryButton()->geometry().top());
  EXPECT_LT(unlink->geometry().right(), sheet.cancelButton()->geometry().left());
  EXPECT_LT(sheet.cancelButton()->geometry().right(), sheet.primaryButton()->geometry().left());
  EXPECT_EQ(sheet.titleLabel()->geometry().left(), 22);
}

TEST_F(CompactSheetTest, ReturnSubmitsOnceWhileAllowedAndEscapeOnlyDismisses) {
  CompactSheet sheet("Toggl Track", "Connect", 420);
  auto* field = new QLineEdit;
  sheet.addContent(field);
  QSignalSpy submitted(&sheet, &CompactSheet::submit);
  QSignalSpy rejected(&sheet, &QDialog::rejected);
  sheet.show();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(submitted.count(), 1);
  EXPECT_TRUE(sheet.isVisible());

  sheet.setCanSubmit(false);
  QTest::keyClick(field, Qt::Key_Return);
  sheet.primaryButton()->click();
  EXPECT_EQ(submitted.count(), 1);
  sheet.setCanSubmit(true);
  sheet.setSaveHeld(true);
  EXPECT_FALSE(sheet.primaryButton()->isEnabled());
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(submitted.count(), 1);
  sheet.setSaveHeld(false);
  EXPECT_TRUE(sheet.primaryButton()->isEnabled());

  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_EQ(submitted.count(), 1);
  EXPECT_FALSE(sheet.isVisible());
}

TEST_F(CompactSheetTest, CancellingASheetInsideThePresenterClosesThePresentersSheet) {
  QWidget window;
  SheetPresenter presenter(&window);
  QSignalSpy closed(&presenter, &SheetPresenter::closed);
  auto* sheet = new CompactSheet("Toggl Track", "Connect", 420);
  presenter.present("toggl", sheet);
  ASSERT_TRUE(presenter.shown());
  sheet->cancelButton()->click();
  EXPECT_FALSE(presenter.shown());
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(CompactSheetTest, ASheetPresentedOverAMinimizedWindowOpensWhenTheWindowIsRestored) {
  QWidget window;
  auto* inside = new QWidget(&window);
  window.showMinimized();
  SheetPresenter presenter(inside);
  presenter.present("welcome", new CompactSheet("Welcome", "Continue", 420));
  ASSERT_TRUE(presenter.shown());
  EXPECT_FALSE(presenter.dialog()->isVisible());
  window.showNormal();
  EXPECT_TRUE(presenter.dialog()->isVisible());
  // Dismissed while still waiting, it never opens.
  window.showMinimized();
  presenter.present("other", new CompactSheet("Other", "Save", 420));
  QPointer<QDialog> waiting = presenter.dialog();
  presenter.dismiss();
  window.showNormal();
  EXPECT_TRUE(waiting.isNull() || !waiting->isVisible());
  EXPECT_FALSE(presenter.shown());
}

TEST_F(CompactSheetTest, ASheetShownWhenTheWindowIsMinimizedHidesUntilTheWindowIsRestored) {
  // The window manager's word that the window is minimized can come after the sheet opened.
  QWidget window;
  window.show();
  SheetPresenter presenter(&window);
  presenter.present("welcome", new CompactSheet("Welcome", "Continue", 420));
  ASSERT_TRUE(presenter.dialog()->isVisible());
  window.showMinimized();
  EXPECT_FALSE(presenter.dialog()->isVisible());
  EXPECT_TRUE(presenter.shown());
  window.showNormal();
  EXPECT_TRUE(presenter.dialog()->isVisible());
  // Closed by the user, the sheet stays closed through the next minimize and restore.
  presenter.dialog()->reject();
  EXPECT_FALSE(presenter.shown());
  window.showMinimized();
  window.showNormal();
  EXPECT_FALSE(presenter.shown());
}

TEST_F(CompactSheetTest, TrimmingMatchesTheToolkitsWhiteSpaceForEveryCharacter) {
  for (char32_t code = 1; code < 0x30000; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const QString around = QString::fromUcs4(&code, 1);
    const QString text = around + QStringLiteral("a") + around;
    const QByteArray utf8 = text.toUtf8();
    ASSERT_EQ(QString::fromStdString(trimmed(std::string_view(utf8.data(), std::size_t(utf8.size())))), text.trimmed())
        << std::hex << std::uint32_t(code);
  }
}

}  // namespace
}  // namespace pendrel
