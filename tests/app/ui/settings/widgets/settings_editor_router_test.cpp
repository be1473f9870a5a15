// The settings window's editor sheets: what each starts from, that its save closes it before anything runs, the
// command or model operation the save leads to, and what a failure or a busy model does.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "app/ui/editors/billing_sheet.h"
#include "app/ui/editors/credential_sheets.h"
#include "app/ui/editors/toggl_import_sheet.h"
#include "app/ui/kit/compact_sheet.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/settings/pendrel_settings.h"
#include "app/ui/settings/pricing_billing_rates.h"
#include "app/ui/settings/pricing_page.h"
#include "app/ui/settings/pricing_rows.h"
#include "app/ui/settings/pricing_subscriptions.h"
#include "tests/app/project_fixture.h"
#include "tests/app/ui/settings/widgets/pricing_fixture.h"

namespace pendrel {
namespace {

using Vector = std::vector<std::string>;

// What the program's provider sheets were made with; each keeps its hand-back for the test to press.
struct ProviderSheetLog {
  struct Credential {
    AIProvider provider;
    bool connected;
    ProviderSheets::CredentialSave save;
  };
  struct Key {
    AIProvider provider;
    ProviderUsage::Line key;
    std::vector<std::string> projects;
    ProviderSheets::KeySave save;
  };
  std::vector<Credential> credentials;
  std::vector<Key> keys;

  ProviderSheets sheets() {
    return {[this](LedgerModel&, AIProvider provider, bool connected, ProviderSheets::CredentialSave save,
                   QWidget* parent) {
              credentials.push_back({provider, connected, std::move(save)});
              return new CompactSheet("Credential", "Connect", 420, parent);
            },
            [this](LedgerModel&, AIProvider provider, const ProviderUsage::Line& key,
                   const std::vector<Project>& projects, ProviderSheets::KeySave save, QWidget* parent) {
              std::vector<std::string> names;
              for (const Project& project : projects) names.push_back(project.name);
              keys.push_back({provider, key, names, std::move(save)});
              return new CompactSheet("Key", "Save", 420, parent);
            }};
  }
};

class SettingsEditorRouterTest : public test::PricingFixture {
 protected:
  ProviderSheetLog providers;
  std::unique_ptr<SettingsWindow> window = std::make_unique<SettingsWindow>(
      recorder, model, nullptr, [](const std::string&) {}, providers.sheets());

  void SetUp() override { window->show(); }

  std::shared_ptr<Snapshot> shown() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->currency = "CHF";
    snapshot->database = folder / "ledger.sqlite3";
    snapshot->clients = {"Acme"};
    snapshot->projects = {test::project("Site", "Acme"), test::project("Notes", std::nullopt, "personal")};
    BillingTermsListing listing;
    listing.clients = {{"Acme", "120", "time", "60", std::nullopt, "900"}};
    listing.projects = {{"Site", "150", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    snapshot->billingTerms = listing;
    return snapshot;
  }

  CompactSheet* compact() { return qobject_cast<CompactSheet*>(window->shownSheet()); }
  // Types into the shown sheet's field of that accessible name.
  void type(const QString& field, const QString& text) {
    for (QLineEdit* edit : window->shownSheet()->findChildren<QLineEdit*>()) {
      if (edit->accessibleName() == field) {
        QTest::keyClicks(edit, text);
        return;
      }
    }
    FAIL() << field.toStdString();
  }
  // Presses the button and checks that the sheet closed before anything ran.
  void press(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    texts.clear();
    const std::size_t before = runner.calls.size();
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(window->shownSheet(), nullptr);
    EXPECT_EQ(window->sheet(), std::nullopt);
    EXPECT_EQ(runner.calls.size(), before);
    EXPECT_EQ(model.busy(), std::nullopt);
  }
  void save() {
    ASSERT_NE(compact(), nullptr);
    press(compact()->primaryButton());
  }
  // Hands back as the sheet would, and checks that it closed before anything ran.
  template <typename Save, typename... Values>
  void handBack(const Save& save, Values... values) {
    texts.clear();
    save(values...);
    EXPECT_EQ(window->shownSheet(), nullptr);
    EXPECT_TRUE(texts.empty());
  }
  // Waits for the operation the save started under the busy text, and for its end.
  void finish(const std::string& busy) {
    ASSERT_TRUE(test::processEventsUntil([&] { return published(busy); })) << busy;
    settle();
  }
  std::vector<Vector> ran(std::vector<std::string> prefix) const {
    std::vector<Vector> out;
    for (const auto& call : runner.callsOf(prefix)) out.push_back(call.arguments);
    return out;
  }
};

TEST_F(SettingsEditorRouterTest, APriceSaveRunsModelRateThenRebuildsAndNotices) {
  model.display(shown());
  window->setSheet(SettingsSheet{SettingsSheet::Price{{"P", "M", std::nullopt, std::nullopt}}});
  ASSERT_NE(compact(), nullptr);
  EXPECT_EQ(compact()->objectName(), "price-editor");
  const int builds = snapshotCommand.calls();
  type("Uncached input", "0.15");
  type("Cache reads", "0.02");
  type("Cache writes", "0.19");
  type("Output", "0.60");
  save();
  finish("Saving token prices…");
  EXPECT_EQ(runner.vectors(),
            (std::vector<Vector>{
                {"model-rate", "--input=0.15", "--cached=0.02", "--cache-write=0.19", "--output=0.60", "--", "P", "M"}}));
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);
  EXPECT_EQ(model.notice(), "Token prices saved");
  EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(SettingsEditorRouterTest, ANewPlanIsSetOnlyIfNewAndAnExistingOneIsSetOrRemoved) {
  model.display(shown());
  window->setSheet(SettingsSheet{SettingsSheet::Plan{std::nullopt}});
  type("Provider", "OpenAI");
  type("Plan name", "Pro");
  type("Monthly fee (CHF)", "20.00");
  save();
  finish("Saving subscription…");
  EXPECT_EQ(model.notice(), "Subscription saved");

  window->setSheet(SettingsSheet{SettingsSheet::Plan{Subscription{"Pro", "20.00", "OpenAI"}}});
  save();
  finish("Saving subscription…");
  EXPECT_EQ(model.notice(), "Subscription saved");

  window->setSheet(SettingsSheet{SettingsSheet::Plan{Subscription{"Pro", "20.00", "OpenAI"}}});
  press(compact()->destructiveButton());
  finish("Saving subscription…");
  EXPECT_EQ(model.notice(), "Subscription removed");
  EXPECT_EQ(runner.vectors(),
            (std::vector<Vector>{
                {"subscription", "set", "--monthly=20.00", "--provider=OpenAI", "--new-only", "--", "Pro"},
                {"subscription", "set", "--monthly=20.00", "--provider=OpenAI", "--", "Pro"},
                {"subscription", "remove", "--", "Pro"},
            }));
}

TEST_F(SettingsEditorRouterTest, ARefusedNewPlanShowsInTheAlertWithoutUpdateOrNotice) {
  runner.fail({"subscription", "set"}, "A subscription with this name already exists");
  model.display(shown());
  window->setSheet(SettingsSheet{SettingsSheet::Plan{std::nullopt}});
  type("Plan name", "Pro");
  type("Monthly fee (CHF)", "20");
  const int builds = snapshotCommand.calls();
  save();
  finish("Saving subscription…");
  EXPECT_EQ(model.error(), "A subscription with this name already exists");
  EXPECT_FALSE(published("Subscription saved"));
  EXPECT_EQ(snapshotCommand.calls(), builds);
  ASSERT_NE(window->alert(), nullptr);
  EXPECT_EQ(window->alert()->text(), "A subscription with this name already exists");
  EXPECT_EQ(window->shownSheet(), nullptr);
}

TEST_F(SettingsEditorRouterTest, AFailedRebuildAfterAStoredChangeShowsTheErrorAndNoNotice) {
  model.display(shown());
  snapshotCommand.answer([](int, const std::vector<std::string>&) { return std::nullopt; });
  window->setSheet(SettingsSheet{SettingsSheet::Plan{Subscription{"Pro", "20.00", "OpenAI"}}});
  save();
  finish("Saving subscription…");
  EXPECT_EQ(runner.vectors(), (std::vector<Vector>{
                                  {"subscription", "set", "--monthly=20.00", "--provider=OpenAI", "--", "Pro"}}));
  EXPECT_EQ(model.error(), "Quillfen couldn’t build this snapshot.");
  EXPECT_EQ(model.notice(), std::nullopt);
}

TEST_F(SettingsEditorRouterTest, ABillingSheetGetsItsClientsTermsAndRunsItsVectorAsHandedBack) {
  model.display(shown());
  window->setSheet(SettingsSheet{SettingsSheet::Billing{BillingEditor::Scope::project, "Site"}});
  auto* billing = qobject_cast<BillingSheet*>(window->shownSheet());
  ASSERT_NE(billing, nullptr);
  EXPECT_EQ(billing->form().humanRate, "150");
  EXPECT_EQ(billing->form().humanRatePlaceholder(), "Acme: 120");
  const Vector vector = billing->form().arguments();
  press(billing->primaryButton());
  finish("Saving billing rates…");
  EXPECT_EQ(runner.vectors(), std::vector<Vector>{vector});
  EXPECT_EQ(vector.front(), "billing");
  EXPECT_EQ(model.notice(), "Billing rates saved");

  // A name that no project has: no client and nothing inherited.
  window->setSheet(SettingsSheet{SettingsSheet::Billing{BillingEditor::Scope::project, "site"}});
  billing = qobject_cast<BillingSheet*>(window->shownSheet());
  ASSERT_NE(billing, nullptr);
  EXPECT_EQ(billing->form().humanRate, "");
  EXPECT_EQ(billing->form().humanRatePlaceholder(), "Not set on the client");
}

TEST_F(SettingsEditorRouterTest, WithoutASnapshotTheSheetsOpenInEuros) {
  window->setSheet(SettingsSheet{SettingsSheet::Price{{"P", "M", std::nullopt, std::nullopt}}});
  ASSERT_NE(compact(), nullptr);
  bool named = false;
  for (QLabel* label : compact()->findChildren<QLabel*>()) named |= label->text() == "Manual price per million tokens (EUR)";
  EXPECT_TRUE(named);
  window->setSheet(SettingsSheet{SettingsSheet::Billing{BillingEditor::Scope::client, "Acme"}});
  auto* billing = qobject_cast<BillingSheet*>(window->shownSheet());
  ASSERT_NE(billing, nullptr);
  EXPECT_EQ(billing->form().humanRate, "");
}

TEST_F(SettingsEditorRouterTest, SaveIsHeldWhileTheModelIsBusyAndFollowsItLive) {
  model.display(shown());
  const std::vector<SettingsSheet> sheets = {
      SettingsSheet{SettingsSheet::Price{{"P", "M", Tokens{1, 1, 1, 1}, std::nullopt}}},
      SettingsSheet{SettingsSheet::Plan{Subscription{"Pro", "20", std::nullopt}}},
      SettingsSheet{SettingsSheet::Billing{BillingEditor::Scope::client, "Acme"}},
  };
  for (const SettingsSheet& sheet : sheets) {
    SCOPED_TRACE(sheet.id());
    window->setSheet(sheet);
    QDialog* dialog = window->shownSheet();
    ASSERT_NE(dialog, nullptr);
    const auto held = [dialog] {
      if (auto* frame = qobject_cast<SheetFrame*>(dialog)) return frame->saveHeld();
      return qobject_cast<CompactSheet*>(dialog)->saveHeld();
    };
    EXPECT_FALSE(held());
    model.setBusy("Refreshing OpenRouter prices…");
    EXPECT_TRUE(held());
    model.setBusy(std::nullopt);
    EXPECT_FALSE(held());
    window->setSheet(std::nullopt);
  }
  EXPECT_TRUE(runner.calls.empty());
}

TEST_F(SettingsEditorRouterTest, OpenRouterAndTogglTokensGoToTheModelAsSecretInput) {
  model.display(shown());
  window->setSheet(SettingsSheet{SettingsSheet::OpenRouter{}});
  ASSERT_NE(compact(), nullptr);
  EXPECT_EQ(compact()->objectName(), "openrouter-key-editor");
  QTest::keyClicks(credentialField(*compact()), "sk-or-1");
  save();
  finish("Connecting OpenRouter…");
  ASSERT_EQ(runner.callsOf({"openrouter-sync"}).size(), 1u);
  EXPECT_EQ(runner.callsOf({"openrouter-sync"})[0].secretInput, "sk-or-1");

  window->setSheet(SettingsSheet{SettingsSheet::TogglKey{}});
  ASSERT_NE(compact(), nullptr);
  EXPECT_EQ(compact()->objectName(), "toggl-token-editor");
  QTest::keyClicks(credentialField(*compact()), "toggl-1");
  save();
  finish("Connecting Toggl Track…");
  ASSERT_EQ(runner.callsOf({"toggl", "link"}).size(), 1u);
  EXPECT_EQ(runner.callsOf({"toggl", "link"})[0].secretInput, "toggl-1");
}

TEST_F(SettingsEditorRouterTest, TheOpenRouterSheetIsConnectedByTheModelOrBySnapshot) {
  model.display(shown());
  window->setSheet(SettingsSheet{SettingsSheet::OpenRouter{}});
  // Only a connected sheet offers to disconnect.
  EXPECT_EQ(compact()->destructiveButton(), nullptr);
  window->setSheet(std::nullopt);
  auto withAccount = shown();
  withAccount->openrouterAccount = OpenRouterAccount{};
  model.display(withAccount);
  window->setSheet(SettingsSheet{SettingsSheet::OpenRouter{}});
  EXPECT_NE(compact()->destructiveButton(), nullptr);
  window->setSheet(std::nullopt);
  model.display(shown());
  model.setOpenRouterConnected(true);
  window->setSheet(SettingsSheet{SettingsSheet::OpenRouter{}});
  EXPECT_NE(compact()->destructiveButton(), nullptr);
  window->setSheet(std::nullopt);
  model.setTogglConnected(true);
  window->setSheet(SettingsSheet{SettingsSheet::TogglKey{}});
  EXPECT_NE(compact()->destructiveButton(), nullptr);
}

TEST_F(SettingsEditorRouterTest, TheTogglImportOffersTheWorkspacesProjectsAndRunsTheImport) {
  // Without loaded projects, or without a snapshot, the sheet has no content.
  window->setSheet(SettingsSheet{SettingsSheet::TogglImport{}});
  EXPECT_EQ(window->shownSheet(), nullptr);
  model.setTogglProjects(std::vector<TogglProject>{
      {1, "Website", false, 7}, {2, "Old", true, 7}, {3, "Free", false, std::nullopt}, {4, "Elsewhere", false, 9}});
  window->setSheet(std::nullopt);
  window->setSheet(SettingsSheet{SettingsSheet::TogglImport{}});
  EXPECT_EQ(window->shownSheet(), nullptr);
  window->setSheet(std::nullopt);

  auto snapshot = shown();
  snapshot->timezone = "UTC";
  snapshot->start = "2025-06-02";
  snapshot->endExclusive = "2025-06-09";
  snapshot->togglAccount = TogglAccount{};
  snapshot->togglAccount->workspaceId = 7;
  model.display(snapshot);
  window->setSheet(SettingsSheet{SettingsSheet::TogglImport{}});
  auto* sheet = qobject_cast<TogglImportSheet*>(window->shownSheet());
  ASSERT_NE(sheet, nullptr);
  QStringList offered;
  for (int i = 0; i < sheet->sourcePicker()->count(); ++i) offered << sheet->sourcePicker()->itemText(i);
  EXPECT_EQ(offered, (QStringList{"Choose project", "Website · #1", "Old (archived) · #2", "Free · #3"}));
  emit sheet->sourcePicker()->activated(1);
  emit sheet->targetPicker()->activated(1);
  save();
  // No token in this session and no keyring: the import starts and fails for want of the token.
  finish("Importing Toggl Track time…");
  EXPECT_NE(model.error(), std::nullopt);
}

TEST_F(SettingsEditorRouterTest, ProviderSheetsGetTheirInputsAndHandTheirValuesToTheModel) {
  window->setSheet(SettingsSheet{SettingsSheet::ProviderCredential{AIProvider::fal}});
  ASSERT_EQ(providers.credentials.size(), 1u);
  EXPECT_FALSE(providers.credentials[0].connected);
  window->setSheet(std::nullopt);

  auto snapshot = shown();
  snapshot->providerUsage = std::vector<ProviderUsage::Account>(1);
  snapshot->providerUsage->front().provider = AIProvider::fal;
  model.display(snapshot);
  window->setSheet(SettingsSheet{SettingsSheet::ProviderCredential{AIProvider::fal}});
  ASSERT_EQ(providers.credentials.size(), 2u);
  EXPECT_EQ(providers.credentials[1].provider, AIProvider::fal);
  EXPECT_TRUE(providers.credentials[1].connected);
  handBack(providers.credentials[1].save, std::string("fal-key"));
  EXPECT_TRUE(usage->reads.empty());
  finish("Connecting fal…");
  ASSERT_EQ(usage->reads.size(), 1u);
  EXPECT_EQ(usage->reads[0], std::make_pair(AIProvider::fal, std::optional<std::string>("fal-key")));

  // The save rebuilt the snapshot with the command's projects.
  model.display(shown());
  ProviderUsage::Line line;
  line.id = "key-9";
  window->setSheet(SettingsSheet{SettingsSheet::ProviderKey{AIProvider::replicate, line}});
  ASSERT_EQ(providers.keys.size(), 1u);
  EXPECT_EQ(providers.keys[0].key.id, "key-9");
  EXPECT_EQ(providers.keys[0].projects, (Vector{"Site", "Notes"}));
  handBack(providers.keys[0].save, std::string("Site"), std::string("CI"));
  EXPECT_TRUE(usage->assignments.empty());
  finish("Saving API key assignment…");
  ASSERT_EQ(usage->assignments.size(), 1u);
  EXPECT_EQ(usage->assignments[0].provider, AIProvider::replicate);
  EXPECT_EQ(usage->assignments[0].keyID, "key-9");
  EXPECT_EQ(usage->assignments[0].project, "Site");
  EXPECT_EQ(usage->assignments[0].alias, "CI");
  EXPECT_EQ(model.notice(), "API key assigned to Site");
}

TEST_F(SettingsEditorRouterTest, WithoutASnapshotAProviderKeyHasNoProjects) {
  ProviderUsage::Line line;
  line.id = "k";
  window->setSheet(SettingsSheet{SettingsSheet::ProviderKey{AIProvider::openrouter, line}});
  ASSERT_EQ(providers.keys.size(), 1u);
  EXPECT_TRUE(providers.keys[0].projects.empty());
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

TEST_F(SettingsEditorRouterTest, ThePricingPageAsksTheWindowForItsSheets) {
  SettingsTab::shared().set("Pricing");
  model.display(shown());
  ASSERT_NE(window->page(), nullptr);
  auto* page = qobject_cast<PricingPage*>(window->page()->content());
  ASSERT_NE(page, nullptr);

  PricingRowList* rates = page->billingRates()->list();
  ASSERT_EQ(rates->rows()->rowCount(), 2);
  QTest::mouseClick(rates->viewport(), Qt::LeftButton, {}, rates->buttonRect(1).center());
  auto* billing = qobject_cast<BillingSheet*>(window->shownSheet());
  ASSERT_NE(billing, nullptr);
  EXPECT_EQ(billing->form().scope(), BillingEditor::Scope::project);
  EXPECT_EQ(billing->form().name(), "Site");
  window->setSheet(std::nullopt);

  QTest::mouseClick(page->subscriptions()->addButton(), Qt::LeftButton);
  ASSERT_NE(compact(), nullptr);
  EXPECT_EQ(compact()->objectName(), "subscription-editor");
  EXPECT_EQ(compact()->destructiveButton(), nullptr);
}

}  // namespace
}  // namespace pendrel
