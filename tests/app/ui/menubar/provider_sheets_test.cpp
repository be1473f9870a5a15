// The provider credential and key sheets, and the key routes list: what they show and what they hand back.
#include "app/ui/menubar/provider_sheets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/menubar/provider_disclosure.h"
#include "app/ui/menubar/provider_key_routes.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

using Credentials = std::vector<std::optional<std::string>>;
using Assignment = std::pair<std::optional<std::string>, std::optional<std::string>>;

class ProviderSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::application(); }

  std::unique_ptr<CompactSheet> credentialSheet(AIProvider provider, bool connected) {
    std::unique_ptr<CompactSheet> sheet(providerCredentialEditor(
        model, provider, connected, [this](std::optional<std::string> credential) { credentials.push_back(credential); }));
    sheet->show();
    return sheet;
  }
  std::unique_ptr<CompactSheet> keySheet(AIProvider provider, const ProviderUsage::Line& key) {
    Project alpha;
    alpha.name = "Alpha";
    alpha.client = "Acme";
    Project beta;
    beta.name = "Beta";
    std::unique_ptr<CompactSheet> sheet(providerKeyEditor(model, provider, key, {alpha, beta},
                                                          [this](std::optional<std::string> project,
                                                                 std::optional<std::string> alias) {
                                                            assignments.emplace_back(project, alias);
                                                          }));
    sheet->show();
    return sheet;
  }

  LedgerModel model;
  Credentials credentials;
  std::vector<Assignment> assignments;
};

TEST_F(ProviderSheetsTest, TheCredentialIsSentTrimmedAndNeverWhenBlank) {
  auto sheet = credentialSheet(AIProvider::fal, false);
  EXPECT_EQ(sheet->titleLabel()->text(), "Connect fal");
  EXPECT_EQ(sheet->width(), 440);
  EXPECT_EQ(sheet->primaryButton()->text(), "Connect");
  EXPECT_EQ(sheet->destructiveButton(), nullptr);
  EXPECT_NE(sheet->findChild<SheetButton*>("provider-keys-link"), nullptr);
  EXPECT_EQ(sheet->findChild<SheetButton*>("provider-keys-link")->text(), "Open fal keys");
  QLineEdit* secret = sheet->findChild<QLineEdit*>("provider-secret");
  EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
  EXPECT_EQ(secret->accessibleName(), "API credential");
  EXPECT_TRUE(secret->text().isEmpty());
  QTest::keyClicks(secret, "   ");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  sheet->primaryButton()->click();
  EXPECT_TRUE(credentials.empty());
  secret->setText("  fal-key\n");
  sheet->primaryButton()->click();
  EXPECT_EQ(credentials, (Credentials{"fal-key"}));
  // Only its owner closes it.
  EXPECT_TRUE(sheet->isVisible());
}

TEST_F(ProviderSheetsTest, HiggsfieldNeedsTheKeyIDAndTheSecretJoined) {
  auto sheet = credentialSheet(AIProvider::higgsfield, false);
  QLineEdit* id = sheet->findChild<QLineEdit*>("provider-key-id");
  QLineEdit* secret = sheet->findChild<QLineEdit*>("provider-secret");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(secret->accessibleName(), "Key secret");
  secret->setText("s3cret");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  id->setText(" key-1 ");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  id->setText(" ");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  id->setText(" key-1 ");
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_EQ(credentials, (Credentials{"key-1:s3cret"}));
}

TEST_F(ProviderSheetsTest, AConnectedProviderIsManagedAndDisconnectSendsNothing) {
  auto sheet = credentialSheet(AIProvider::replicate, true);
  EXPECT_EQ(sheet->titleLabel()->text(), "Manage Replicate");
  EXPECT_EQ(sheet->primaryButton()->text(), "Update key");
  EXPECT_EQ(sheet->findChild<QLineEdit*>("provider-secret")->accessibleName(), "New API credential");
  ASSERT_NE(sheet->destructiveButton(), nullptr);
  EXPECT_EQ(sheet->destructiveButton()->text(), "Disconnect");
  sheet->findChild<QLineEdit*>("provider-secret")->setText("typed");
  sheet->destructiveButton()->click();
  EXPECT_EQ(credentials, (Credentials{std::nullopt}));
}

TEST_F(ProviderSheetsTest, TheHandBacksWaitWhileTheModelIsBusy) {
  auto sheet = credentialSheet(AIProvider::fal, true);
  sheet->findChild<QLineEdit*>("provider-secret")->setText("fal-key");
  LedgerModel::Done finish;
  model.perform("Working\u2026", [&](LedgerModel::Done done) { finish = std::move(done); });
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  EXPECT_FALSE(sheet->destructiveButton()->isEnabled());
  sheet->primaryButton()->click();
  EXPECT_TRUE(credentials.empty());
  finish(nullptr);
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  EXPECT_TRUE(sheet->destructiveButton()->isEnabled());
}

TEST_F(ProviderSheetsTest, TheKeySheetStartsFromTheKeysRouteAndName) {
  auto sheet = keySheet(AIProvider::higgsfield, {"key-7", "key-7", "Alpha", "Acme", {}});
  EXPECT_EQ(sheet->titleLabel()->text(), "Assign Higgsfield API key");
  EXPECT_EQ(sheet->width(), 460);
  EXPECT_EQ(sheet->primaryButton()->text(), "Save assignment");
  EXPECT_EQ(sheet->findChild<SelectableText*>("provider-key-name")->text(), "key-7");
  // The id is not repeated when it is the name.
  EXPECT_EQ(sheet->findChild<SelectableText*>("provider-key-id"), nullptr);
  QLineEdit* alias = sheet->findChild<QLineEdit*>("provider-key-alias");
  ASSERT_NE(alias, nullptr);
  EXPECT_TRUE(alias->text().isEmpty());
  auto* project = sheet->findChild<SheetMenu*>("provider-key-project");
  EXPECT_EQ(project->shownText(), "Alpha / Acme");
  std::unique_ptr<QMenu> menu(project->buildMenu(nullptr));
  QStringList titles;
  for (QAction* action : menu->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"Unassigned", "Alpha / Acme", "Beta"}));
  sheet->primaryButton()->click();
  project->setSelection(QVariant());
  alias->setText(" Renders ");
  sheet->primaryButton()->click();
  EXPECT_EQ(assignments, (std::vector<Assignment>{{"Alpha", ""}, {std::nullopt, "Renders"}}));
}

TEST_F(ProviderSheetsTest, OtherProvidersKeysHaveNoAliasField) {
  auto sheet = keySheet(AIProvider::fal, {"k1", "Production", std::nullopt, std::nullopt, {}});
  EXPECT_EQ(sheet->findChild<QLineEdit*>("provider-key-alias"), nullptr);
  EXPECT_EQ(sheet->findChild<SelectableText*>("provider-key-id"), nullptr);
  auto* project = sheet->findChild<SheetMenu*>("provider-key-project");
  EXPECT_EQ(project->shownText(), "Unassigned");
  project->setSelection(QString("Beta"));
  QTest::keyClick(sheet.get(), Qt::Key_Return);
  EXPECT_EQ(assignments, (std::vector<Assignment>{{"Beta", std::nullopt}}));

  auto named = keySheet(AIProvider::higgsfield, {"key-7", "Renders", std::nullopt, std::nullopt, {}});
  EXPECT_EQ(named->findChild<SelectableText*>("provider-key-id")->text(), "key-7");
  EXPECT_EQ(named->findChild<QLineEdit*>("provider-key-alias")->text(), "Renders");
}

TEST(ProviderKeyRoutes, ListsTheKeysWithTheirButtons) {
  test::application();
  ProviderUsage::Account account;
  account.keys = {{"k1", "Production", "Alpha", "Acme", {}}, {"k2", "Staging", std::nullopt, std::nullopt, {}}};
  std::vector<std::string> edited;
  std::unique_ptr<QWidget> routes(
      providerKeyRoutes(account, [&](const ProviderUsage::Line& key) { edited.push_back(key.id); }));
  routes->show();
  auto* group = qobject_cast<ProviderDisclosure*>(routes.get());
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->isOpen());
  EXPECT_EQ(routes->findChild<QLabel*>("provider-key-routes-title")->text(), "Assign API keys to projects (2)");
  group->setOpen(true);
  const auto buttons = routes->findChildren<SheetButton*>("provider-key-route-button");
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[0]->text(), "Edit\u2026");
  EXPECT_EQ(buttons[0]->accessibleName(), "Assign Production");
  EXPECT_EQ(buttons[1]->text(), "Assign\u2026");
  EXPECT_EQ(routes->findChild<QLabel*>("provider-key-route-project")->text(), "Alpha / Acme");
  buttons[1]->click();
  buttons[0]->click();
  EXPECT_EQ(edited, (std::vector<std::string>{"k2", "k1"}));

  std::unique_ptr<QWidget> empty(providerKeyRoutes(ProviderUsage::Account{}, [](const ProviderUsage::Line&) {}));
  EXPECT_EQ(empty->findChild<QLabel*>("provider-key-routes-title")->text(), "Assign API keys to projects (0)");
  qobject_cast<ProviderDisclosure*>(empty.get())->setOpen(true);
  EXPECT_EQ(empty->findChild<QLabel*>("provider-key-routes-empty")->text(), "No keys found in the synced account.");
}

}  // namespace
}  // namespace pendrel
