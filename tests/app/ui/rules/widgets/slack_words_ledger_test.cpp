// The Slack workspace client editor through the real "focus slack-client" on a temporary ledger: a saved mapping
// reaches the recorder's list, and the core's failures show in the sheet with every field kept.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/rules/slack_workspace_client_editor.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

class SlackWordsLedgerTest : public ::testing::Test, protected test::RecorderOnLedger {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"client", "save", "Acme"});
    ASSERT_EQ(test::failureOf(recorder.applyRuleChange({"config"})), "");
  }
  std::string run(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", ledger}, {"HOME", folder.path()}}, Core::operations())
        .value_or("");
  }
  std::unique_ptr<SlackWorkspaceClientEditor> editor(std::optional<SlackWorkspaceClient> mapping,
                                                     std::vector<std::string> clients) {
    auto made = std::make_unique<SlackWorkspaceClientEditor>(recorder, std::move(mapping), std::nullopt,
                                                             std::move(clients));
    made->show();
    return made;
  }
  static void fill(SlackWorkspaceClientEditor& sheet, const QString& name, const QString& client) {
    sheet.setSelection(WorkspaceSelection::manual());
    sheet.findChild<SheetTextField*>("manual-name")->lineEdit()->setText(name);
    sheet.setClient(client);
  }
  static std::optional<QString> save(SlackWorkspaceClientEditor& sheet) {
    sheet.primaryButton()->click();
    EXPECT_TRUE(test::processEventsUntil([&] { return !sheet.saving(); }, 60000));
    if (!sheet.error()) return std::nullopt;
    return sheet.error();
  }
};

TEST_F(SlackWordsLedgerTest, SavedMappingsAndTheCoresFailures) {
  auto sheet = editor(std::nullopt, {"Acme", "Nobody"});
  fill(*sheet, " Acme HQ ", "Acme");
  EXPECT_EQ(save(*sheet), std::nullopt);
  EXPECT_FALSE(sheet->isVisible());
  ASSERT_EQ(recorder.slackWorkspaceClients().size(), 1u);
  const SlackWorkspaceClient saved = recorder.slackWorkspaceClients()[0];
  EXPECT_EQ(saved.desktopName, "Acme HQ");
  EXPECT_EQ(saved.client, "Acme");
  EXPECT_EQ(saved.workspaceID, std::nullopt);

  // A client the ledger does not know, then a workspace mapped already: the sheet keeps what was typed.
  auto second = editor(std::nullopt, {"Acme", "Nobody"});
  fill(*second, "acme hq", "Nobody");
  EXPECT_EQ(save(*second), "Unknown client: Nobody");
  second->setClient("Acme");
  EXPECT_EQ(save(*second), "This Slack workspace is already mapped. Edit its existing mapping.");
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->findChild<SheetMessage*>()->message(),
            "This Slack workspace is already mapped. Edit its existing mapping.");
  EXPECT_EQ(second->findChild<SheetTextField*>("manual-name")->text(), "acme hq");
  EXPECT_EQ(second->form().client, "Acme");
  EXPECT_EQ(recorder.slackWorkspaceClients().size(), 1u);

  // The existing mapping gets a browser id, then goes.
  auto edit = editor(saved, {"Acme"});
  edit->findChild<SheetTextField*>("browser-workspace")->lineEdit()->setText("https://app.slack.com/client/T0ACME/C1");
  EXPECT_EQ(save(*edit), std::nullopt);
  ASSERT_EQ(recorder.slackWorkspaceClients().size(), 1u);
  EXPECT_EQ(recorder.slackWorkspaceClients()[0].id, saved.id);
  EXPECT_EQ(recorder.slackWorkspaceClients()[0].workspaceID, "T0ACME");
  auto remove = editor(recorder.slackWorkspaceClients()[0], {"Acme"});
  remove->findChild<SheetButton*>("remove-mapping")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return !remove->saving(); }, 60000));
  EXPECT_EQ(remove->error(), std::nullopt);
  EXPECT_TRUE(recorder.slackWorkspaceClients().empty());
}

}  // namespace
}  // namespace pendrel
