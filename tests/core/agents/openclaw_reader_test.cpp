// The OpenClaw reader: transcripts with channel folders, the agent database made by a SQL script, and its path rules.
#include "core/agents/openclaw_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/agents/harness_files.h"
#include "core/engine/ledger/database.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
const std::string kFixtures = std::string(PENDREL_FIXTURES_DIR) + "/agents/openclaw";

class OpenclawReaderTest : public ::testing::Test {
 protected:
  // A database made by the SQL script at the path inside the temporary folder.
  std::string database(const std::string& relative, const std::string& script) {
    const std::string path = folder_ / relative;
    fs::create_directories(fs::path(path).parent_path());
    Database db(path);
    db.script(script);
    return path;
  }

  test::TempFolder folder_;
};

TEST_F(OpenclawReaderTest, TranscriptsTakeTheirChannelFolders) {
  fs::copy(kFixtures + "/agents", folder_ / "agents", fs::copy_options::recursive);
  std::vector<ImportItem> items;
  ImportStats stats;
  for (const char* name : {"s1.jsonl.reset.2", "s2.jsonl", "s3.jsonl"}) {
    for (auto& item : Harnesses::openclawEntries(folder_ / "agents/ops/sessions/" + name, stats)) {
      items.push_back(std::move(item));
    }
  }
  test::expectGoldenItems(test::printedItems(items, folder_.path()), "openclaw", "transcripts");
  EXPECT_EQ(stats.ignoredLines, 0);
}

TEST_F(OpenclawReaderTest, DatabaseEventsInSessionOrder) {
  const auto script = readRegularFile(kFixtures + "/openclaw-agent.sql");
  ASSERT_TRUE(script);
  const std::string path = database("agents/main/openclaw-agent.sqlite", *script);
  ImportStats stats;
  test::expectGoldenItems(test::printedItems(Harnesses::openclawEntries(path, stats), folder_.path()), "openclaw",
                          "database");
}

TEST_F(OpenclawReaderTest, DatabaseWithoutEventsGivesNothing) {
  ImportStats stats;
  EXPECT_TRUE(Harnesses::openclawEntries(database("a/openclaw-agent.sqlite", "CREATE TABLE other (x);"), stats).empty());
  EXPECT_TRUE(Harnesses::openclawEntries(database("b/openclaw-agent.sqlite", "PRAGMA user_version = 1;"), stats).empty());
}

TEST_F(OpenclawReaderTest, AgentFolders) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/h/.openclaw/agents/main/sessions/s.jsonl", "/h/.openclaw/agents/main"},
      {"/h/agents/ops/x.jsonl", "/h/agents/ops"},
      {"/h/agents/s.jsonl", std::nullopt},
      {"/h/agents", std::nullopt},
      {"/h/sessions/s.jsonl", std::nullopt},
      {"/agents/a/agents/b/s.jsonl", "/agents/a"},
      {"rel/agents/a/s.jsonl", "/rel/agents/a"},
  };
  for (const auto& [path, agent] : cases) EXPECT_EQ(Harnesses::openclawAgent(path), agent) << path;
}

TEST_F(OpenclawReaderTest, JoinRebuildsLeadingComponents) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""}, {{"/"}, "/"}, {{"/", "a"}, "/a"}, {{"/", "a", "b"}, "/a/b"}, {{"a"}, "a"}, {{"a", "b"}, "a/b"},
  };
  for (const auto& [components, path] : cases) EXPECT_EQ(Harnesses::join(components), path);
}

TEST_F(OpenclawReaderTest, ChannelMap) {
  folder_.write("agent/sessions/sessions.json", R"({"agent:main:telegram:group:42": {"sessionId": "t"},
      "agent:main": {"sessionId": "short"}, "a:b:::": {"sessionId": "empty"}, "a:b:c": {"sessionId": " t "},
      "a:b:d": [], "a:b:e": {"sessionId": 5}})");
  const auto channels = Harnesses::openclawChannels(folder_ / "agent");
  const std::map<std::string, std::optional<std::string>> expected = {
      {"t", "c"}, {"short", std::nullopt}, {"empty", std::nullopt}};
  EXPECT_EQ(channels, expected);
  folder_.write("broken/sessions/sessions.json", "{not json");
  EXPECT_TRUE(Harnesses::openclawChannels(folder_ / "broken").empty());
  EXPECT_TRUE(Harnesses::openclawChannels(folder_ / "missing").empty());
}

}  // namespace
}  // namespace pendrel
