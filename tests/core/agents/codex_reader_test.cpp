// The Codex reader: hand-written rollouts against golden item lists, and its turn and tier rules.
#include "core/agents/codex_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"

namespace pendrel {
namespace {

TEST(CodexReaderTest, RolloutsGiveTheirGoldenItems) {
  for (const JSONFilter* filter : {static_cast<const JSONFilter*>(nullptr), &AgentLogs::codexKeys()}) {
    test::expectGolden(AgentLogs::codexEntries, "codex", "rollout", 1, filter);
    test::expectGolden(AgentLogs::codexEntries, "codex", "fork", 0, filter);
  }
}

TEST(CodexReaderTest, RealTurns) {
  const std::pair<std::string, bool> cases[] = {
      {"t1", true}, {"", false}, {"session", false}, {"at-123", false}, {"at-None", false}, {"Session", true},
      {"xat-1", true},
  };
  for (const auto& [turn, real] : cases) EXPECT_EQ(AgentLogs::realTurn(turn), real) << turn;
}

TEST(CodexReaderTest, Tiers) {
  EXPECT_EQ(AgentLogs::codexTiers().at("priority"), "fast");
  EXPECT_EQ(AgentLogs::codexTiers().at("flex"), "flex");
  EXPECT_EQ(AgentLogs::codexTiers().at("default"), std::nullopt);
  EXPECT_FALSE(AgentLogs::codexTiers().contains("turbo"));
}

}  // namespace
}  // namespace pendrel
