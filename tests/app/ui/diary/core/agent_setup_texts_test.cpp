// The "Connect an agent" sheet's clients, steps and mcpServers JSON.
#include "app/ui/diary/core/agent_setup_texts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

const std::string cli = "/opt/Quillfen/bin/PendrelCLI";
const std::string ledger = "/home/u/it's.sqlite3";

TEST(AgentSetupTexts, ClientsByRawValueWithCodexForAnythingElse) {
  for (const AgentSetupClient client : AgentSetupClients::allCases) {
    EXPECT_EQ(AgentSetupClients::parse(AgentSetupClients::rawValue(client)), client);
  }
  for (const char* unknown : {"", "Claude", "cursor"}) {
    EXPECT_EQ(AgentSetupClients::parse(unknown), AgentSetupClient::codex) << unknown;
  }
  EXPECT_EQ(AgentSetupTexts::documentationLink(AgentSetupClient::other), "Other documentation");
  EXPECT_EQ(AgentSetupTexts::documentationLink(AgentSetupClient::claude), "Claude Code documentation");
  EXPECT_EQ(AgentSetupClients::detail(AgentSetupClient::chatgpt), "Settings on your computer");
  EXPECT_FALSE(AgentSetupTexts::command(std::nullopt, ledger, false));
}

TEST(AgentSetupTexts, TerminalClientsRegisterWithTheirOwnCommand) {
  const auto readOnly = *AgentSetupTexts::command(cli, ledger, false);
  const auto codex = AgentSetupTexts::steps(AgentSetupClient::codex, readOnly);
  ASSERT_EQ(codex.size(), 3u);
  EXPECT_EQ(codex[0].title, "Run this once in Terminal");
  EXPECT_EQ(codex[0].detail, "You need the Codex command-line tool installed.");
  EXPECT_EQ(codex[0].copies, (std::vector<std::string>{
                                 "codex mcp add pendrel -- \\\n  '/opt/Quillfen/bin/PendrelCLI' \\\n  'mcp' \\\n"
                                 "  '--access=read' \\\n  '--db=/home/u/it'\\''s.sqlite3'"}));
  EXPECT_EQ(codex[1].title, "Restart Codex and check");
  EXPECT_EQ(codex[1].detail, "Open a local session and use /mcp to look for pendrel.");
  EXPECT_EQ(codex[2].copies, (std::vector<std::string>{"Using Quillfen, list my projects."}));

  const auto claude = AgentSetupTexts::steps(AgentSetupClient::claude, *AgentSetupTexts::command(cli, ledger, true));
  EXPECT_TRUE(claude[0].copies[0].starts_with("claude mcp add --scope user --transport stdio pendrel -- \\\n"));
  EXPECT_NE(claude[0].copies[0].find("'--access=write'"), std::string::npos);
  EXPECT_EQ(claude[1].detail,
            "Open a local session and use /mcp to look for pendrel. In Claude Desktop, use the local Code tab.");
  EXPECT_EQ(AgentSetupTexts::access(false).detail, "The agent can read your ledger but can\u2019t change it.");
  EXPECT_EQ(AgentSetupTexts::access(true).detail,
            "The agent can also set up clients, projects, folder mappings and tracking rules.");
}

TEST(AgentSetupTexts, TheAppTakesTheExecutableThenEachArgument) {
  const auto steps = AgentSetupTexts::steps(AgentSetupClient::chatgpt, *AgentSetupTexts::command(cli, ledger, true));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_TRUE(steps[0].copies.empty());
  EXPECT_EQ(steps[1].copies, std::vector<std::string>{cli});
  EXPECT_EQ(steps[2].copies,
            (std::vector<std::string>{"mcp", "--access=write", "--db=/home/u/it's.sqlite3"}));
  EXPECT_EQ(steps[3].title, "Try it");
}

TEST(AgentSetupTexts, OtherClientsGetSortedJSONWithPlainSlashes) {
  const auto command = *AgentSetupTexts::command(cli, ledger, false);
  const std::string json =
      "{\n  \"mcpServers\": {\n    \"pendrel\": {\n      \"args\": [\n        \"mcp\",\n        \"--access=read\",\n"
      "        \"--db=/home/u/it's.sqlite3\"\n      ],\n      \"command\": \"/opt/Quillfen/bin/PendrelCLI\"\n    }\n"
      "  }\n}";
  EXPECT_EQ(AgentSetupTexts::configuration(command), json);
  const auto steps = AgentSetupTexts::steps(AgentSetupClient::other, command);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].copies, std::vector<std::string>{json});
  EXPECT_EQ(steps[0].blockTitle, "JSON");
  EXPECT_EQ(steps[0].title, "Add Quillfen to the client\u2019s MCP settings");
}

}  // namespace
}  // namespace pendrel
