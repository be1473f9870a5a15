// The "Connect an agent" sheet offscreen: its first opening, the remembered client, the access choice and the JSON block.
#include "app/ui/diary/agent_mcp_setup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>

#include "app/ui/diary/setup_code_block.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_copy_row.h"
#include "app/ui/kit/sheet_step.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class AgentMCPSetupTest : public ::testing::Test {
 protected:
  AgentMCPSetupTest() {
    test::freshApplication();
    cli = folder.write("bin/PendrelCLI", "#!/bin/sh\n", 0755);
  }

  // The texts of the copy rows, in order.
  static QStringList copies(const AgentMCPSetup& sheet) {
    QStringList texts;
    for (auto* row : sheet.content()->findChildren<SheetCopyRow*>()) texts << row->copyButton()->command();
    return texts;
  }

  test::TempFolder folder;
  std::string cli;
  const std::string ledger = "/home/u/it's.sqlite3";
};

TEST_F(AgentMCPSetupTest, OpensOnCodexReadOnlyAndRemembersTheClientButNotTheAccess) {
  AgentMCPSetup sheet(ledger, cli);
  EXPECT_EQ(sheet.client(), AgentSetupClient::codex);
  EXPECT_FALSE(sheet.allowSetup());
  EXPECT_EQ(sheet.content()->findChildren<SheetStep*>().size(), 4);
  const QStringList first = copies(sheet);
  ASSERT_EQ(first.size(), 2);
  EXPECT_TRUE(first[0].startsWith("codex mcp add pendrel -- \\\n"));
  EXPECT_TRUE(first[0].contains("'--access=read'"));
  EXPECT_EQ(first[1], "Using Quillfen, list my projects.");
  EXPECT_EQ(sheet.documentationButton()->text(), "Codex documentation");

  sheet.setAllowSetup(true);
  EXPECT_TRUE(copies(sheet)[0].contains("'--access=write'"));
  sheet.setClient(AgentSetupClient::claude);
  EXPECT_TRUE(copies(sheet)[0].startsWith("claude mcp add --scope user --transport stdio pendrel -- \\\n"));
  EXPECT_EQ(QSettings().value("agentSetupClient").toString(), "claude");

  AgentMCPSetup again(ledger, cli);
  EXPECT_EQ(again.client(), AgentSetupClient::claude);
  EXPECT_FALSE(again.allowSetup());
  EXPECT_TRUE(copies(again)[0].contains("'--access=read'"));

  QSettings().setValue("agentSetupClient", "cursor");
  EXPECT_EQ(AgentMCPSetup(ledger, cli).client(), AgentSetupClient::codex);
}

TEST_F(AgentMCPSetupTest, OtherClientsGetOneJSONBlockAndTheAppOneRowPerArgument) {
  AgentMCPSetup sheet(ledger, cli);
  sheet.setClient(AgentSetupClient::other);
  EXPECT_EQ(sheet.documentationButton()->text(), "Other documentation");
  const auto blocks = sheet.content()->findChildren<SetupCodeBlock*>();
  ASSERT_EQ(blocks.size(), 1);
  ASSERT_EQ(blocks[0]->copyButtons().size(), 1);
  const QString json = blocks[0]->copyButtons()[0]->command();
  EXPECT_LT(json.indexOf("\"args\""), json.indexOf("\"command\""));
  EXPECT_TRUE(json.contains(QString::fromStdString("\"command\": \"" + cli + "\"")));
  EXPECT_FALSE(json.contains("\\/"));
  EXPECT_TRUE(json.contains("--db=/home/u/it's.sqlite3"));

  sheet.setClient(AgentSetupClient::chatgpt);
  EXPECT_EQ(copies(sheet), (QStringList{QString::fromStdString(cli), "mcp", "--access=read",
                                        "--db=/home/u/it's.sqlite3", "Using Quillfen, list my projects."}));
}

TEST_F(AgentMCPSetupTest, WithoutAnExecutableToolThereAreNoSteps) {
  const std::string plain = folder.write("bin/not-executable", "", 0644);
  for (const std::string& missing : {folder / "bin/absent", plain}) {
    AgentMCPSetup sheet(ledger, missing);
    EXPECT_TRUE(sheet.content()->findChildren<SheetStep*>().isEmpty());
    const auto labels = sheet.content()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "The command-line tool is missing from this Quillfen build.");
    EXPECT_TRUE(sheet.primaryButton()->isEnabled());
  }
}

}  // namespace
}  // namespace pendrel
