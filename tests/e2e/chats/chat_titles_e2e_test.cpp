// Chat titles end to end: a ledger synced from Codex and Claude Code fixtures, its snapshot document decoded with the enricher the app installs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/model/core/agent_chat_enricher.h"
#include "app/model/core/agent_chat_metadata.h"
#include "app/model/core/ledger.h"
#include "core/engine/ledger/database.h"
#include "core/platform/files.h"
#include "tests/e2e/reports/report_ledger_programs.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

class ChatTitlesEndToEnd : public ::testing::Test, protected test::ReportLedgerPrograms {
 protected:
  ChatTitlesEndToEnd()
      : home_("HOME", folder().path()),
        codexHome_("CODEX_HOME", folder() / "codex"),
        config_("XDG_CONFIG_HOME", folder() / "config") {
    folder().write("claude/projects/p2/session.jsonl",
                   *readRegularFile(std::string(PENDREL_FIXTURES_DIR) + "/agents/claude/session.jsonl"));
    AgentChatMetadata::install(AgentChatMetadata::enrichFromLocalFiles);
  }
  ~ChatTitlesEndToEnd() override { AgentChatMetadata::install(nullptr); }

  // Each chat of the decoded snapshot by provider and id.
  std::map<std::string, AgentChat> chats() const {
    for (const auto& command : std::vector<std::vector<std::string>>{{"init", "--timezone", "UTC"}, {"sync"}}) {
      const test::ProgramRun run = pendrel(command);
      EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    }
    const test::ProgramRun snapshot = pendrel({"snapshot", "--with-human-time", "--start", "2025-03-01", "--end", "2025-05-01"});
    EXPECT_EQ(snapshot.status, 0) << snapshot.err;
    std::map<std::string, AgentChat> chats;
    for (const Activity& activity : Ledger::decodeSnapshot(snapshot.out).activity) {
      for (const AgentChat& chat : activity.sessions.value_or(std::vector<AgentChat>{})) {
        chats.emplace(activity.provider + "/" + chat.id, chat);
      }
    }
    return chats;
  }

 private:
  test::ScopedVariable home_;
  test::ScopedVariable codexHome_;
  test::ScopedVariable config_;
};

TEST_F(ChatTitlesEndToEnd, TheSnapshotCarriesTheAgentsTitles) {
  folder().write("codex/.codex-global-state.json",
                 R"({"thread-titles": {"titles": {"sess-1": "  Fix the\n login  page "}}})");
  {
    Database db(folder() / "codex/state_5.sqlite");
    db.script(
        "CREATE TABLE threads (id TEXT, name TEXT, title TEXT, project_id TEXT, thread_section_id TEXT);"
        "CREATE TABLE projects (id TEXT, name TEXT); CREATE TABLE thread_sections (id TEXT, name TEXT);"
        "INSERT INTO projects VALUES ('P', 'Website'); INSERT INTO thread_sections VALUES ('S', 'Today');"
        "INSERT INTO threads VALUES ('sess-1', 'Database name', NULL, 'P', 'S'), ('other', '', 'Other work', 'P', NULL);");
  }
  folder().write("codex/session_index.jsonl", "broken\n{\"id\":\"sess-1\",\"thread_name\":\"Index name\"}\n");
  folder().write("config/Claude/claude-code-sessions/2025/local_desk.json",
                 R"({"sessionId": "local_0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60", "cliSessionId": "s2",)"
                 R"( "title": "Build fix", "originCwd": "/home/ann/src/p2", "lastActivityAt": 1740906000000})");
  const std::map<std::string, AgentChat> found = chats();
  std::vector<std::string> keys;
  for (const auto& [key, chat] : found) keys.push_back(key);
  // The transcript's lines without a session id form a chat named after the file, which no desktop session holds.
  ASSERT_EQ(keys, (std::vector<std::string>{"claude/s2", "claude/session", "codex/sess-1"}));
  EXPECT_EQ(found.at("claude/session").title, std::nullopt);
  const AgentChat& codex = found.at("codex/sess-1");
  EXPECT_EQ(codex.title, "Fix the login page");
  EXPECT_EQ(codex.sourceContext, "Website / Today");
  EXPECT_EQ(codex.claudeDesktopID, std::nullopt);
  const AgentChat& claude = found.at("claude/s2");
  EXPECT_EQ(claude.title, "Build fix");
  EXPECT_EQ(claude.sourceContext, "p2");
  EXPECT_EQ(claude.claudeDesktopID, "local_0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60");
}

// Without the agents' files the chats keep their ids and times and nothing else.
TEST_F(ChatTitlesEndToEnd, WithoutTheAgentsFilesTheChatsStayBare) {
  const std::map<std::string, AgentChat> found = chats();
  ASSERT_TRUE(found.contains("codex/sess-1"));
  for (const auto& [key, chat] : found) {
    EXPECT_GT(chat.lastAt, 0) << key;
    EXPECT_EQ(chat.title, std::nullopt) << key;
    EXPECT_EQ(chat.sourceContext, std::nullopt) << key;
  }
}

}  // namespace
}  // namespace pendrel
