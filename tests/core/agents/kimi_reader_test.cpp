// The Kimi reader: a hand-made wire log against its golden items, sub-agent files, the configured model per file, and paths.
#include "core/agents/kimi_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
const std::string kRoot = std::string(PENDREL_FIXTURES_DIR) + "/agents/kimi/root";

std::vector<std::string> ids(const std::vector<ImportItem>& items) {
  std::vector<std::string> found;
  for (const ImportItem& item : items) found.push_back(*std::get<ImportItem::Entry>(item.value).row.at("id").text());
  return found;
}

TEST(KimiReaderTest, WireLogGivesItsGoldenItems) {
  ImportStats stats;
  test::expectGoldenItems(test::printedItems(Harnesses::kimiEntries(kRoot + "/sessions/work/B7/wire.jsonl", stats)),
                          "kimi", "wire");
  EXPECT_EQ(stats.ignoredLines, 1);
}

TEST(KimiReaderTest, SubAgentUsageKeysLikeTheSession) {
  ImportStats stats;
  const auto main = ids(Harnesses::kimiEntries(kRoot + "/sessions/work/B7/wire.jsonl", stats));
  const auto agent = ids(Harnesses::kimiEntries(kRoot + "/sessions/work/B7/agents/C1/wire.jsonl", stats));
  ASSERT_EQ(agent.size(), 1u);
  EXPECT_NE(std::find(main.begin(), main.end(), agent[0]), main.end());
}

TEST(KimiReaderTest, ConfiguredModelIsReadForEachFile) {
  test::TempFolder folder;
  const std::string line =
      R"({"timestamp": 1745000000, "message": {"type": "StatusUpdate", "payload": {"token_usage": {"output": 1}}}})"
      "\n";
  const auto model = [&](const std::string& root) {
    ImportStats stats;
    const auto items = Harnesses::kimiEntries(folder / (root + "/sessions/w/s/wire.jsonl"), stats);
    return items.empty() ? std::string() : *std::get<ImportItem::Entry>(items[0].value).row.at("model").text();
  };
  folder.write("a/sessions/w/s/wire.jsonl", line);
  folder.write("b/sessions/w/s/wire.jsonl", line);
  folder.write("a/config.json", R"({"model": "model-a"})");
  folder.write("b/config.json", R"({"model": "  "})");
  EXPECT_EQ(model("a"), "model-a");
  EXPECT_EQ(model("b"), "kimi-for-coding");
  folder.write("a/config.json", R"({"model": "model-a2"})");
  EXPECT_EQ(model("a"), "model-a2");
  fs::remove(folder / "a/config.json");
  EXPECT_EQ(model("a"), "kimi-for-coding");
}

TEST(KimiReaderTest, PathsWithoutASessionAreNotOpened) {
  // None of these files exists: a path the reader accepted would throw on opening.
  for (const char* path : {"/nowhere/sessions/wire.jsonl", "/nowhere/wire.jsonl", "/nowhere/sessions/a/sessions/x"}) {
    ImportStats stats;
    EXPECT_TRUE(Harnesses::kimiEntries(path, stats).empty()) << path;
  }
  ImportStats stats;
  EXPECT_ANY_THROW(Harnesses::kimiEntries("/nowhere/sessions/a/b/wire.jsonl", stats));
}

}  // namespace
}  // namespace pendrel
