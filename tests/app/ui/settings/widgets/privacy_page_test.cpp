// The Privacy page: the ledger's path and its reveal, and the keep-details switch and deletion through the recorder.
#include "app/ui/settings/privacy_page.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/settings/activity_details_settings.h"
#include "app/ui/settings/pendrel_settings.h"
#include "tests/app/ui/settings/widgets/settings_fixture.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

class PrivacyPageTest : public test::SettingsFixture {
 protected:
  std::unique_ptr<SettingsWindow> window;

  PrivacyPageTest() {
    SettingsTab::shared().set("Privacy");
    showSnapshot();
    window = makeWindow();
    window->open();
  }
  ~PrivacyPageTest() override { window.reset(); }

  PrivacyPage& page() const { return *window->page()->findChild<PrivacyPage*>(); }
  ActivityDetailsSettings& details() const { return *page().details(); }
  bool controlsEnabled() const {
    return details().keepSwitch()->isEnabled() && details().deleteButton()->isEnabled();
  }
  // Confirms or cancels the deletion dialog.
  void answerDeletion(bool confirm) {
    details().deleteButton()->click();
    QMessageBox* box = details().confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete every saved window title and page address?");
    EXPECT_EQ(box->informativeText(), "Your recorded time and projects stay. This can't be undone.");
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    if (confirm) {
      QAbstractButton* remove = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "Delete") remove = button;
      }
      ASSERT_NE(remove, nullptr);
      EXPECT_EQ(box->buttonRole(remove), QMessageBox::DestructiveRole);
      remove->click();
    } else {
      box->reject();
    }
  }
};

TEST_F(PrivacyPageTest, TheUpdateCheckIsNamedOnlyWhenTheBuildChecks) {
  const QString base = PrivacyPage::requestsText(false);
  EXPECT_TRUE(base.endsWith("Exports and connected MCP agents can receive ledger data when you use them."));
  EXPECT_EQ(PrivacyPage::requestsText(true),
            base + " Quillfen also asks its update feed for a newer version every six hours.");
  // The test build is given no feed: the page tells of no check.
  QStringList texts;
  for (auto* label : page().findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(base));
  EXPECT_FALSE(texts.join("\n").contains("update feed"));
}

TEST_F(PrivacyPageTest, ThePathIsTheSnapshotsAsWrittenAndTheButtonRevealsIt) {
  showSnapshot("/home/ann/<b>ledgers</b>/ledger.sqlite3");
  SelectableText* path = page().pathLabel();
  EXPECT_EQ(path->text(), "/home/ann/<b>ledgers</b>/ledger.sqlite3");
  EXPECT_EQ(path->toPlainText(), "/home/ann/<b>ledgers</b>/ledger.sqlite3");
  EXPECT_TRUE(path->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_EQ(page().revealButton()->text(), "Show ledger in file manager");
  page().revealButton()->click();
  EXPECT_EQ(revealed, (std::vector<std::string>{"/home/ann/<b>ledgers</b>/ledger.sqlite3"}));
}

TEST_F(PrivacyPageTest, TheControlsWaitForTheRecorderAndTheSwitchFollowsIt) {
  EXPECT_FALSE(details().keepSwitch()->isEnabled());
  EXPECT_FALSE(details().deleteButton()->isEnabled());
  recorder.setReady(true);
  EXPECT_TRUE(controlsEnabled());
  EXPECT_FALSE(details().keepSwitch()->isChecked());
  recorder.publishKeepDetails(true);
  EXPECT_TRUE(details().keepSwitch()->isChecked());

  recorder.hold = true;
  details().keepSwitch()->click();
  EXPECT_EQ(recorder.changes, (std::vector<std::vector<std::string>>{{"details", "--state", "off"}}));
  // Running: both wait, and the switch still shows the recorder's value.
  EXPECT_TRUE(details().saving());
  EXPECT_FALSE(details().keepSwitch()->isEnabled());
  EXPECT_FALSE(details().deleteButton()->isEnabled());
  EXPECT_TRUE(details().keepSwitch()->isChecked());
  details().keepSwitch()->click();
  EXPECT_EQ(recorder.changes.size(), 1u);
  recorder.publishKeepDetails(false);
  recorder.held->finish();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !details().saving(); }));
  EXPECT_TRUE(controlsEnabled());
  EXPECT_FALSE(details().keepSwitch()->isChecked());
  EXPECT_FALSE(details().error());
}

TEST_F(PrivacyPageTest, AFailedChangeShowsTheRedLineUntilTheNextOneStarts) {
  recorder.setReady(true);
  recorder.failure = "<b>database is locked</b>";
  details().keepSwitch()->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !details().saving(); }));
  ASSERT_TRUE(details().error());
  EXPECT_EQ(*details().error(), "<b>database is locked</b>");
  EXPECT_EQ(details().errorLabel()->text(), "<b>database is locked</b>");
  EXPECT_EQ(details().errorLabel()->textFormat(), Qt::PlainText);
  EXPECT_TRUE(details().errorLabel()->isVisibleTo(window.get()));
  EXPECT_FALSE(details().keepSwitch()->isChecked());
  EXPECT_TRUE(controlsEnabled());

  // Cancelling the deletion runs nothing and keeps the line.
  answerDeletion(false);
  EXPECT_FALSE(details().saving());
  ASSERT_TRUE(details().error());

  recorder.failure.reset();
  recorder.hold = true;
  details().keepSwitch()->click();
  EXPECT_FALSE(details().error());
  EXPECT_FALSE(details().errorLabel()->isVisibleTo(window.get()));
  recorder.publishKeepDetails(true);
  recorder.held->finish();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !details().saving(); }));
  EXPECT_TRUE(details().keepSwitch()->isChecked());
  EXPECT_FALSE(details().error());
}

TEST_F(PrivacyPageTest, AFailureWithoutAMessageStillShowsTheLine) {
  recorder.setReady(true);
  recorder.failure = "";
  details().keepSwitch()->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !details().saving(); }));
  EXPECT_EQ(details().error(), QString());
  EXPECT_TRUE(details().errorLabel()->isVisibleTo(window.get()));
}

TEST_F(PrivacyPageTest, LeavingThePageStartsItAfresh) {
  recorder.setReady(true);
  recorder.failure = "no ledger";
  details().keepSwitch()->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return details().error().has_value(); }));
  SettingsTab::shared().set("General");
  SettingsTab::shared().set("Privacy");
  EXPECT_FALSE(details().error());
  EXPECT_FALSE(details().errorLabel()->isVisibleTo(window.get()));
}

TEST_F(PrivacyPageTest, DeletingRunsTheCommandAndShowsItsFailure) {
  recorder.setReady(true);
  recorder.publishKeepDetails(true);
  // A ledger below a file cannot be opened.
  const test::ScopedVariable nowhere("PENDREL_DB", "/dev/null/ledger.sqlite3");
  answerDeletion(true);
  EXPECT_TRUE(details().saving());
  EXPECT_FALSE(controlsEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !details().saving(); }, 30000));
  ASSERT_TRUE(details().error());
  EXPECT_FALSE(details().error()->isEmpty());
  EXPECT_TRUE(details().keepSwitch()->isChecked());
  EXPECT_TRUE(controlsEnabled());
}

}  // namespace
}  // namespace pendrel
