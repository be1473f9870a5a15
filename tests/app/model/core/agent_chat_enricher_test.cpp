// The chats of a snapshot's activities completed from Codex and Claude fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/core/agent_chat_enricher.h"
#include "core/engine/base/json.h"
#include "tests/support/temp_folder.h"

namespace pendrel::AgentChatMetadata {
namespace {

TEST(AgentChatEnricher, WhiteSpaceRunsBecomeOneBlank) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Fix login", "Fix login"},
      {"  Fix\n  the   login\t", "Fix the login"},
      {"Line\r\nbreak", "Line break"},
      {"No\u00A0break\u2028separator\u3000wide", "No break separator wide"},
      {"\u2029\u0085 \n", ""},
      {"", ""},
      {"caf\u00E9 \u2192 bar", "caf\u00E9 \u2192 bar"},
      // A zero-width space is no white space.
      {"a\u200Bb", "a\u200Bb"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(collapsedWhiteSpace(text), expected) << text;
}

Activity activity(const std::string& provider, std::optional<std::vector<AgentChat>> chats) {
  Activity activity;
  activity.provider = provider;
  activity.sessions = std::move(chats);
  return activity;
}

AgentChat chat(const std::string& id, double lastAt = 1000) { return AgentChat{id, lastAt}; }

// Codex activities take the Codex details; every other provider the Claude
// details of the ids that Claude activities name. Chats without details lose
// whatever they carried.
TEST(AgentChatEnricher, EachProviderTakesItsMap) {
  const test::TempFolder folder;
  folder.write("codex/session_index.jsonl",
               "{\"id\":\"shared\",\"thread_name\":\"  Codex\\n  thread \"}\n"
               "{\"id\":\"blank\",\"thread_name\":\" \\n \"}\n");
  folder.write("codex/.codex-global-state.json",
               R"({"thread-project-assignments": {"blank": {"projectId": "p"}}, "local-projects": {"p": {"name": "Home"}}})");
  const auto session = [&](const std::string& file, const std::string& cli, const std::string& title) {
    folder.write("claude/" + file, JSON::object({{"sessionId", "local_0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60"},
                                                 {"cliSessionId", cli},
                                                 {"title", title},
                                                 {"cwd", "/home/ann/src/atlas"}})
                                       .compactText());
  };
  session("local_1.json", "shared", "Claude session");
  session("local_2.json", "opencode-only", "Not asked for by any Claude activity");
  session("local_3.json", "codex-only", "Claude title");

  AgentChat stale = chat("stale", 5);
  stale.title = "Old title";
  stale.sourceContext = "Old context";
  stale.claudeDesktopID = "local_old";
  std::vector<Activity> activities{
      activity("codex", std::vector{chat("shared", 7), chat("blank"), chat("codex-only")}),
      activity("claude", std::vector{chat("shared"), stale}),
      activity("opencode", std::vector{chat("shared"), chat("opencode-only")}),
      activity("claude", std::nullopt),
      activity("codex", std::vector<AgentChat>{}),
  };
  enrichFrom(activities, {{folder / "codex"}, folder / "claude"});

  struct Expected {
    std::size_t activity;
    std::size_t chat;
    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> context;
    std::optional<std::string> desktop;
  };
  const std::string desktop = "local_0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";
  const std::vector<Expected> expected{
      {0, 0, "shared", "Codex thread", std::nullopt, std::nullopt},
      {0, 1, "blank", std::nullopt, "Home", std::nullopt},
      {0, 2, "codex-only", std::nullopt, std::nullopt, std::nullopt},
      {1, 0, "shared", "Claude session", "atlas", desktop},
      {1, 1, "stale", std::nullopt, std::nullopt, std::nullopt},
      {2, 0, "shared", "Claude session", "atlas", desktop},
      {2, 1, "opencode-only", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Expected& e : expected) {
    const AgentChat& got = activities[e.activity].sessions->at(e.chat);
    EXPECT_EQ(got.id, e.id);
    EXPECT_EQ(got.title, e.title) << e.id;
    EXPECT_EQ(got.sourceContext, e.context) << e.id;
    EXPECT_EQ(got.claudeDesktopID, e.desktop) << e.id;
  }
  EXPECT_EQ(activities[0].sessions->at(0).lastAt, 7);
  EXPECT_EQ(activities[1].sessions->at(1).lastAt, 5);
  EXPECT_FALSE(activities[3].sessions);
  EXPECT_TRUE(activities[4].sessions->empty());
}

TEST(AgentChatEnricher, ChatIDsOfOneProvider) {
  const std::vector<Activity> activities{
      activity("codex", std::vector{chat("a"), chat("b")}),
      activity("claude", std::vector{chat("c")}),
      activity("codex", std::nullopt),
      activity("codex", std::vector{chat("a")}),
  };
  EXPECT_EQ(chatIDs(activities, "codex"), (ChatIDs{"a", "b"}));
  EXPECT_EQ(chatIDs(activities, "claude"), (ChatIDs{"c"}));
  EXPECT_TRUE(chatIDs(activities, "opencode").empty());
}

}  // namespace
}  // namespace pendrel::AgentChatMetadata
