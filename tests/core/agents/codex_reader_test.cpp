// The Codex reader: hand-written rollouts against golden item lists, repeated totals, and its turn and tier rules.
#include "core/agents/codex_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/core/agents/reader_golden.h"

namespace pendrel {
namespace {

TEST(CodexReaderTest, RolloutsGiveTheirGoldenItems) {
  for (const JSONFilter* filter : {static_cast<const JSONFilter*>(nullptr), &AgentLogs::codexKeys()}) {
    test::expectGolden(AgentLogs::codexEntries, "codex", "rollout", 1, filter);
    test::expectGolden(AgentLogs::codexEntries, "codex", "fork", 0, filter);
  }
}

// A token count whose total equals the one before, as JSON values are equal,
// repeats it and counts nothing; any other total counts its last usage.
TEST(CodexReaderTest, RepeatedTotalsCountOnce) {
  const auto line = [](int second, const std::string& info) {
    return R"({"type":"event_msg","timestamp":"2025-04-01T08:00:)" + std::to_string(10 + second) +
           R"(.000Z","payload":{"type":"token_count","info":)" + info + "}}\n";
  };
  const std::string first = line(0, R"({"total_token_usage":{"input_tokens":100,"output_tokens":10},)"
                                    R"("last_token_usage":{"input_tokens":100,"output_tokens":10}})");
  const std::string grown = line(2, R"({"total_token_usage":{"input_tokens":150,"output_tokens":20}})");
  const std::pair<std::string, bool> cases[] = {
      {R"({"output_tokens":10.0,"input_tokens":100})", true},
      {R"({"input_tokens":100,"output_tokens":11,"output_tokens":10})", true},
      {R"({"input_tokens":100})", false},
      {R"({"input_tokens":100,"output_tokens":10,"x":null})", false},
      {R"({"input_tokens":100,"output_tokens":"10"})", false},
  };
  test::TempFolder folder;
  const auto read = [&](const std::string& text, const JSONFilter* filter) {
    const std::string path = folder / "rollout.jsonl";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ImportStats stats;
    auto records = Log::records(path, stats, filter);
    return test::printedItems(AgentLogs::codexEntries(records, "rollout"));
  };
  for (const JSONFilter* filter : {static_cast<const JSONFilter*>(nullptr), &AgentLogs::codexKeys()}) {
    const std::string once = read(first + grown, filter);
    for (const auto& [total, same] : cases) {
      const std::string repeated = line(1, R"({"total_token_usage":)" + total +
                                               R"(,"last_token_usage":{"input_tokens":7}})");
      EXPECT_EQ(read(first + repeated + grown, filter) == once, same) << total;
    }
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
