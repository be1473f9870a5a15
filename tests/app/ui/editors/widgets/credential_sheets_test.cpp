#include "app/ui/editors/credential_sheets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/model/ledger_model.h"
#include "app/platform/url_opener.h"
#include "app/ui/editors/core/credential_texts.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_button.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Calls = std::vector<std::optional<std::string>>;
using Factory = CompactSheet* (*)(LedgerModel&, bool, CredentialSave, QWidget*);

// Every message Qt logs while the test runs.
QStringList logged;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) { logged.append(message); }

class CredentialSheetsTest : public ::testing::TestWithParam<Factory> {
 protected:
  void SetUp() override { test::application(); }

  std::unique_ptr<CompactSheet> open(bool connected) {
    std::unique_ptr<CompactSheet> sheet(
        GetParam()(model, connected, [this](std::optional<std::string> key) { calls.push_back(key); }, nullptr));
    sheet->show();
    return sheet;
  }

  LedgerModel model;
  Calls calls;
};

TEST_P(CredentialSheetsTest, HandsBackTheTrimmedCredentialOncePerPress) {
  std::unique_ptr<CompactSheet> sheet = open(false);
  QLineEdit* field = credentialField(*sheet);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(field->inputMethodHints().testFlags(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                                  Qt::ImhNoPredictiveText));
  EXPECT_EQ(sheet->primaryButton()->text(), "Connect");
  EXPECT_EQ(sheet->destructiveButton(), nullptr);
  QTest::keyClicks(field, " \t ");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(calls.empty());
  field->setText(" tok en-42\n");
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  sheet->primaryButton()->click();
  EXPECT_EQ(calls, (Calls{"tok en-42", "tok en-42"}));
  EXPECT_TRUE(sheet->isVisible());
}

TEST_P(CredentialSheetsTest, ConnectedFormStartsEmptyAndDisconnectIgnoresTheField) {
  std::unique_ptr<CompactSheet> sheet = open(true);
  EXPECT_TRUE(credentialField(*sheet)->text().isEmpty());
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  ASSERT_NE(sheet->destructiveButton(), nullptr);
  EXPECT_EQ(sheet->destructiveButton()->text(), "Disconnect");
  EXPECT_FALSE(sheet->destructiveButton()->toolTip().isEmpty());
  credentialField(*sheet)->setText("replacement");
  sheet->destructiveButton()->click();
  EXPECT_EQ(calls, (Calls{std::nullopt}));
}

TEST_P(CredentialSheetsTest, CancelAndEscapeHandBackNothing) {
  std::unique_ptr<CompactSheet> sheet = open(true);
  credentialField(*sheet)->setText("typed");
  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());
  // Closing empties the field.
  EXPECT_TRUE(credentialField(*sheet)->text().isEmpty());
  sheet->show();
  sheet->cancelButton()->click();
  EXPECT_TRUE(calls.empty());
}

TEST_P(CredentialSheetsTest, ButtonsStayDisabledWhileTheModelIsBusy) {
  std::unique_ptr<CompactSheet> sheet = open(true);
  credentialField(*sheet)->setText("typed");
  LedgerModel::Done finish;
  model.perform("Connecting\u2026", [&](LedgerModel::Done done) { finish = std::move(done); });
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  EXPECT_FALSE(sheet->destructiveButton()->isEnabled());
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_TRUE(calls.empty());
  finish(nullptr);
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  EXPECT_TRUE(sheet->destructiveButton()->isEnabled());
}

TEST_P(CredentialSheetsTest, TheTypedSecretAppearsNowhereButTheHandBack) {
  const QString secret = "sk-known-secret-7f3a";
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
  std::unique_ptr<CompactSheet> sheet = open(true);
  QTest::keyClicks(credentialField(*sheet), secret);
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  const QList<QObject*> objects = sheet->findChildren<QObject*>() << sheet.get();
  for (QObject* object : objects) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      EXPECT_FALSE(widget->accessibleName().contains(secret)) << object->metaObject()->className();
      EXPECT_FALSE(widget->accessibleDescription().contains(secret));
      EXPECT_FALSE(widget->toolTip().contains(secret));
      EXPECT_FALSE(widget->windowTitle().contains(secret));
    }
    if (auto* label = qobject_cast<QLabel*>(object)) {
      EXPECT_FALSE(label->text().contains(secret));
    }
    for (const QByteArray& name : object->dynamicPropertyNames()) {
      EXPECT_FALSE(object->property(name).toString().contains(secret)) << name.constData();
    }
  }
  // The masked field shows bullets, never the text, to assistive technologies.
  EXPECT_FALSE(credentialField(*sheet)->displayText().contains(secret));
  sheet->hide();
  EXPECT_TRUE(credentialField(*sheet)->text().isEmpty());
  qInstallMessageHandler(previous);
  for (const QString& line : logged) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
  EXPECT_EQ(calls, (Calls{secret.toStdString()}));
}

INSTANTIATE_TEST_SUITE_P(Sheets, CredentialSheetsTest, ::testing::Values(&togglTokenEditor, &openRouterKeyEditor));

TEST(CredentialSheetTextsTest, SheetsShowTheirTextsAndWidths) {
  test::application();
  LedgerModel model;
  std::unique_ptr<CompactSheet> toggl(togglTokenEditor(model, true, [](auto) {}));
  std::unique_ptr<CompactSheet> openRouter(openRouterKeyEditor(model, false, [](auto) {}));
  EXPECT_EQ(toggl->width(), 445);
  EXPECT_EQ(openRouter->width(), 420);
  EXPECT_EQ(toggl->titleLabel()->text(), "Manage Toggl Track");
  EXPECT_EQ(toggl->primaryButton()->text(), "Update token");
  EXPECT_EQ(openRouter->titleLabel()->text(), "Connect OpenRouter");
  EXPECT_EQ(credentialField(*toggl)->accessibleName(), "New API token");
  EXPECT_EQ(credentialField(*openRouter)->accessibleName(), "Management key");
  EXPECT_EQ(toggl->destructiveButton()->toolTip(), "Remove the saved token and keep previously imported time");
  QStringList texts;
  for (const QLabel* label : toggl->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Quillfen sends your token to Toggl Track to read project names and time entries. The "
                             "token is stored in the keyring."));
}

TEST(CredentialSheetTextsTest, LinksAreWebAddressesTheOpenerAccepts) {
  for (bool connected : {false, true}) {
    EXPECT_TRUE(UrlOpener::isWebAddress(togglTokenTexts(connected).linkTarget));
    EXPECT_TRUE(UrlOpener::isWebAddress(openRouterKeyTexts(connected).linkTarget));
  }
}

}  // namespace
}  // namespace pendrel
