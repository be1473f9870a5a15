// The update alerts as message boxes: warning, plain texts, buttons in order, and the index of the one pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/ui/update/update_alert_box.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

// Presses the button titled `title` on the alert once it shows, after `look` has seen the alert.
void pressWhenShown(const QString& title, std::function<void(QMessageBox&)> look) {
  QTimer::singleShot(0, [title, look = std::move(look)] {
    QMessageBox* box = nullptr;
    test::processEventsUntil([&] {
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return box != nullptr && box->isVisible();
    });
    ASSERT_NE(box, nullptr);
    look(*box);
    for (auto* button : box->buttons()) {
      if (button->text() == title) button->click();
    }
  });
}

TEST(UpdateAlertBoxTest, AnAlertShowsItsTextsPlainlyAndTellsWhichButtonWasPressed) {
  test::application();
  const UpdateAlert alert{"Quillfen 1.2.0 is available", "You have 1.0.0.\n\n<b>Faster</b> reports.",
                          {"Install and Restart", "Later"}};
  struct Case {
    QString press;
    int answer;
  };
  for (const Case& c : {Case{"Install and Restart", 0}, Case{"Later", 1}}) {
    pressWhenShown(c.press, [&](QMessageBox& box) {
      EXPECT_EQ(box.icon(), QMessageBox::Warning);
      EXPECT_EQ(box.text(), "Quillfen 1.2.0 is available");
      EXPECT_EQ(box.informativeText(), "You have 1.0.0.\n\n<b>Faster</b> reports.");
      QStringList titles;
      for (auto* button : box.buttons()) titles << button->text();
      titles.sort();
      EXPECT_EQ(titles, (QStringList{"Install and Restart", "Later"}));
      EXPECT_EQ(box.defaultButton()->text(), "Install and Restart");
      for (auto* label : box.findChildren<QLabel*>()) {
        if (label->text().contains("Faster")) {
          EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
      }
    });
    EXPECT_EQ(UpdateAlertBox::ask(alert, nullptr), c.answer);
  }
}

// 210 KB of release notes scroll in an area of their own: the box stays on the screen with its buttons.
TEST(UpdateAlertBoxTest, HugeReleaseNotesScrollInABoundedAreaAndTheBoxFitsTheScreen) {
  test::application();
  QString notes = "You have 1.0.0.\n";
  while (notes.size() < 210000) notes += "- Fixed a crash when opening <b>reports</b> & exporting them.\n";
  pressWhenShown("Later", [&](QMessageBox& box) {
    auto* area = box.findChild<QPlainTextEdit*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->toPlainText(), notes);
    EXPECT_TRUE(area->isReadOnly());
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE(box.height(), screen.height());
    EXPECT_LE(box.width(), screen.width());
    for (auto* button : box.buttons()) {
      EXPECT_TRUE(box.rect().contains(QRect(button->mapTo(&box, QPoint()), button->size()))) << button->text().toStdString();
    }
  });
  EXPECT_EQ(UpdateAlertBox::ask({"Quillfen 1.2.0 is available", notes.toStdString(), {"Install and Restart", "Later"}},
                                nullptr),
            1);
}

TEST(UpdateAlertBoxTest, AnAlertWithoutButtonsHasOneOK) {
  test::application();
  pressWhenShown("OK", [](QMessageBox& box) { EXPECT_EQ(box.buttons().size(), 1); });
  EXPECT_EQ(UpdateAlertBox::ask({"Quillfen is up to date", "You have the newest version, 1.0.0.", {}}, nullptr), 0);
}

}  // namespace
}  // namespace pendrel
