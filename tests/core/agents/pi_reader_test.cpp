// The pi reader: a hand-made session log against its golden items, and the rules it shares with OpenClaw.
#include "core/agents/pi_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"

namespace pendrel {
namespace {

const std::string kFixtures = std::string(PENDREL_FIXTURES_DIR) + "/agents/";

TEST(PiReaderTest, SessionLogGivesItsGoldenItems) {
  ImportStats stats;
  const auto items = Harnesses::piEntries(kFixtures + "pi/pi-session.jsonl", stats);
  test::expectGoldenItems(test::printedItems(items), "pi", "pi-session");
  // The line that is no JSON and the line of invalid UTF-8; the array and the cut-off last line count nothing.
  EXPECT_EQ(stats.ignoredLines, 2);
}

TEST(PiReaderTest, SessionNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"/a/s.jsonl", "s"},
      {"/a/s.jsonl.reset.1", "s"},
      {"/a/s.jsonl.deleted.2025", "s"},
      {"/a/notes.txt", "notes.txt"},
      {"/a.jsonl/b", "b"},
      {"x.jsonl.jsonl", "x"},
  };
  for (const auto& [path, session] : cases) EXPECT_EQ(Harnesses::beforeJSONL(path), session) << path;
}

TEST(PiReaderTest, ModelChanges) {
  struct Case {
    const char* record;
    bool change;
    std::optional<std::string> model;
    std::optional<std::string> provider;
  };
  const Case cases[] = {
      {R"({"type": "model_change", "data": {"modelId": "m1", "model": "m2", "provider": "p"}})", true, "m1", "p"},
      {R"({"type": "model_change", "data": {"model": "m2"}})", true, "m2", std::nullopt},
      {R"({"type": "model_change", "data": {}, "model": "top", "provider": "tp"})", true, "top", "tp"},
      {R"({"type": "model_change", "data": {"x": 1}, "model": "top"})", true, std::nullopt, std::nullopt},
      {R"({"type": "custom", "customType": "model-snapshot", "data": {"provider": " q "}})", true, std::nullopt, "q"},
      {R"({"type": "custom", "customType": "other", "data": {"model": "m"}})", false, std::nullopt, std::nullopt},
      {R"({"type": "message", "model": "m"})", false, std::nullopt, std::nullopt},
      {R"({"type": 7, "model": "m"})", false, std::nullopt, std::nullopt},
      {R"({"model": "m"})", false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto change = Harnesses::modelChange(JSON::parse(c.record));
    ASSERT_EQ(change.has_value(), c.change) << c.record;
    if (!change) continue;
    EXPECT_EQ(change->model, c.model) << c.record;
    EXPECT_EQ(change->provider, c.provider) << c.record;
  }
}

TEST(PiReaderTest, KeysByAgent) {
  const JSON record = JSON::parse(
      R"({"id": "r9", "message": {"role": "assistant", "timestamp": "2025-03-01T10:00:00Z", "usage": {"input": 3}}})");
  const JSON noID = JSON::parse(R"({"message": {"role": "assistant", "usage": {"input": 3}}})");
  const auto id = [](const std::optional<ImportItem>& item) {
    return std::get<ImportItem::Entry>(item->value).row.at("id").stringValue().value_or("");
  };
  const auto pi = Harnesses::piRecord("pi", record, "s", std::nullopt, "m", std::nullopt, std::nullopt);
  const auto claw = Harnesses::piRecord("openclaw", record, "s", std::nullopt, "m", std::nullopt, std::nullopt);
  // The record's id plays no part in a pi key; OpenClaw keys by it.
  EXPECT_EQ(id(pi).find("r9"), std::string::npos);
  EXPECT_EQ(id(claw), "harness:openclaw:s:r9");
  // Without a time of its own, the fallback times the row; without either there is none.
  EXPECT_FALSE(Harnesses::piRecord("openclaw", noID, "s", std::nullopt, "m", std::nullopt, std::nullopt));
  const auto timed = Harnesses::piRecord("openclaw", noID, "s", std::nullopt, "m", std::nullopt, 1746100800000);
  ASSERT_TRUE(timed);
  EXPECT_EQ(std::get<ImportItem::Entry>(timed->value).row.at("at"), SQLValue(1746100800000));
}

}  // namespace
}  // namespace pendrel
