// The Grok Build reader: hand-made session updates against their golden items, the summary, and the folder-name decoding.
#include "core/agents/grok_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const std::string kSessions = std::string(PENDREL_FIXTURES_DIR) + "/agents/grok/sessions/";

TEST(GrokReaderTest, SessionsGiveTheirGoldenItems) {
  const std::pair<std::string, std::string> cases[] = {
      {"%2Fwork%2Fgrok-app/sess-1/updates.jsonl", "sess-1"},
      {"project-dir/sess-2/updates.jsonl", "sess-2"},
      {"relative%2Fname/sess-3/updates.jsonl", "sess-3"},
  };
  for (const auto& [relative, golden] : cases) {
    ImportStats stats;
    test::expectGoldenItems(test::printedItems(Harnesses::grokEntries(kSessions + relative, stats)), "grok", golden);
  }
}

TEST(GrokReaderTest, TimesOfTurns) {
  // A present-day millisecond agent time is above what a count takes: the seconds time the turn.
  struct Case {
    const char* name;
    const char* meta;
    const char* timestamp;
    std::optional<std::int64_t> at;
  };
  const Case cases[] = {
      {"present-day milliseconds", R"({"agentTimestampMs": 1700000000123})", "1700000000", 1700000000000},
      {"small agent time", R"({"agentTimestampMs": 999999999999})", "1700000000", 999999999999},
      {"no agent time", "{}", "1700000000.9", 1700000000000},
      {"seconds as text", "{}", "\"1700000000\"", std::nullopt},
      {"neither", R"({"agentTimestampMs": 1700000000123})", "null", std::nullopt},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::string line = std::string(R"({"timestamp": )") + c.timestamp + R"(, "params": {"_meta": )" + c.meta +
                             R"(, "update": {"sessionUpdate": "turn_completed", "usage": {"outputTokens": 1}}}})" "\n";
    ImportStats stats;
    const auto items = Harnesses::grokEntries(folder.write("sessions/f/s/updates.jsonl", line), stats);
    ASSERT_EQ(items.size(), c.at ? 1u : 0u) << c.name;
    if (c.at) {
      EXPECT_EQ(std::get<ImportItem::Entry>(items[0].value).row.at("at"), SQLValue(*c.at)) << c.name;
    }
  }
}

TEST(GrokReaderTest, PercentDecoding) {
  const std::pair<std::string, std::string> cases[] = {
      {"%2Fwork%2Fapp", "/work/app"},
      {"plain", "plain"},
      {"%2fa%2Fb", "/a/b"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"100%", "100%"},
      {"a%2", "a%2"},
      {"a%zz", "a%zz"},
      {"%2Fok%G1", "%2Fok%G1"},
      {"%FF", "%FF"},
      {"%C3", "%C3"},
      {"%25", "%"},
      {"a+b", "a+b"},
      {"", ""},
  };
  for (const auto& [name, decoded] : cases) EXPECT_EQ(Harnesses::percentDecoded(name), decoded) << name;
}

TEST(GrokReaderTest, UnreadableSummaryKeepsThePathDefaults) {
  test::TempFolder folder;
  const std::string path = folder.write(
      "sessions/%2Fw/s9/updates.jsonl",
      R"({"timestamp": 1700000000, "params": {"update": {"sessionUpdate": "turn_completed", "usage": {"outputTokens": 1}}}})"
      "\n");
  folder.write("sessions/%2Fw/s9/summary.json", "{broken");
  ImportStats stats;
  const auto items = Harnesses::grokEntries(path, stats);
  ASSERT_EQ(items.size(), 1u);
  const auto& row = std::get<ImportItem::Entry>(items[0].value).row;
  EXPECT_EQ(row.at("session"), SQLValue("s9"));
  EXPECT_EQ(row.at("model"), SQLValue("unknown"));
  EXPECT_EQ(row.at("folder"), SQLValue("/w"));
}

}  // namespace
}  // namespace pendrel
