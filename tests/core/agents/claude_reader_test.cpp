// The Claude Code reader: hand-written transcripts against golden item lists, and its field rules.
#include "core/agents/claude_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"

namespace pendrel {
namespace {

TEST(ClaudeReaderTest, TranscriptsGiveTheirGoldenItems) {
  for (const JSONFilter* filter : {static_cast<const JSONFilter*>(nullptr), &AgentLogs::claudeKeys()}) {
    test::expectGolden(AgentLogs::claudeEntries, "claude", "requests", 1, filter);
    test::expectGolden(AgentLogs::claudeEntries, "claude", "session", 0, filter);
  }
}

TEST(ClaudeReaderTest, HumanPrompt) {
  const std::pair<std::string, bool> cases[] = {
      {R"({"message": {"content": "text"}})", true},
      {R"({"message": {"content": ""}})", true},
      {R"({"message": {"content": []}})", true},
      {R"({"message": {"content": [{"type": "text"}, "x"]}})", true},
      {R"({"message": {"content": [{"type": "tool_result"}]}})", false},
      {R"({"message": {"content": {"type": "text"}}})", false},
      {R"({"message": {}})", false},
      {R"({"isMeta": true, "message": {"content": "x"}})", false},
      {R"({"isMeta": 0, "message": {"content": "x"}})", true},
      {R"({"isCompactSummary": "yes", "message": {"content": "x"}})", false},
      {R"({"toolUseResult": {}, "message": {"content": "x"}})", false},
      {R"({"toolUseResult": null, "message": {"content": "x"}})", true},
  };
  JSONTape tape;
  for (const auto& [record, human] : cases) {
    EXPECT_EQ(AgentLogs::humanPrompt(tape.parse(record)), human) << record;
    EXPECT_EQ(AgentLogs::humanPrompt(tape.parse(record, &AgentLogs::claudeKeys())), human) << record;
  }
}

TEST(ClaudeReaderTest, RecordedDollarsAndTier) {
  const std::pair<std::string, SQLValue> costs[] = {
      {"0.25", SQLValue("0.25")}, {"3", SQLValue("3")},   {"0", SQLValue("0")},   {"1e-05", SQLValue("1e-05")},
      {"-1", SQLValue()},         {"\"0.5\"", SQLValue()}, {"null", SQLValue()}, {"3.0", SQLValue("3.0")},
  };
  JSONTape tape;
  for (const auto& [cost, text] : costs) {
    const std::string record = R"({"costUSD": )" + cost + "}";
    const auto detail = AgentLogs::claudeDetail(JSONView::emptyObject(), tape.parse(record));
    EXPECT_EQ(detail.recordedUSD, text) << cost;
  }
  EXPECT_EQ(AgentLogs::claudeDetail(tape.parse(R"({"speed": "fast"})"), JSONView::emptyObject()).tier,
            SQLValue("fast"));
  EXPECT_EQ(AgentLogs::claudeDetail(tape.parse(R"({"speed": "Fast"})"), JSONView::emptyObject()).tier, SQLValue());
}

}  // namespace
}  // namespace pendrel
