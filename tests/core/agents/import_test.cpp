// The import contract: the statistics document, source listing and signatures, and the items' JSON form.
#include "core/agents/import.h"

#include <gtest/gtest.h>

#include "core/agents/log_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(ImportStatsTest, FreshDocumentHasEveryKeyInOrder) {
  EXPECT_EQ(ImportStats().json().pythonText(std::nullopt),
            R"({"files_read": 0, "files_unchanged": 0, "files_deferred": 0, "files_outside_window": 0, )"
            R"("ignored_lines": 0, "events_processed": 0, "directories": {}, "source_errors": []})");
}

TEST(ImportStatsTest, SetDirectoriesReplacesInPlaceAndKeepsEmptySources) {
  ImportStats stats;
  stats.setDirectories("codex", {"/a"});
  stats.setDirectories("claude", {});
  stats.setDirectories("codex", {"/b", "/c"});
  stats.filesRead = 2;
  stats.ignoredLines = 3;
  stats.sourceErrors = {"claude: x"};
  const JSON document = stats.json();
  EXPECT_EQ(document["directories"].pythonText(std::nullopt), R"({"codex": ["/b", "/c"], "claude": []})");
  EXPECT_EQ(document["files_read"], JSON(2));
  EXPECT_EQ(document["ignored_lines"], JSON(3));
  EXPECT_EQ(document["source_errors"], JSON::strings({"claude: x"}));
}

TEST(FileSourceTest, ListUsesTheListerOrTheTranscriptWalk) {
  test::TempFolder folder;
  folder.write("logs/b.jsonl", "");
  folder.write("logs/a.jsonl", "");
  folder.write("logs/c.json", "");
  FileSource walked{"codex", {folder / "logs"}, {}, {}, false};
  EXPECT_EQ(walked.list(), (std::vector<std::string>{folder / "logs/a.jsonl", folder / "logs/b.jsonl"}));
  FileSource listed{"amp", {folder / "logs"}, {}, [] { return std::vector<std::string>{"/x"}; }, false};
  EXPECT_EQ(listed.list(), std::vector<std::string>{"/x"});
}

TEST(FileSourceTest, DatabaseSignatureJoinsTheWalFile) {
  test::TempFolder folder;
  const std::string db = folder.write("state.db", "db");
  const FileSource plain{"goose", {}, {}, {}, false};
  const FileSource database{"goose", {}, {}, {}, true};
  EXPECT_EQ(database.signature(db), Log::signature(db));
  const std::string wal = folder.write("state.db-wal", "wal");
  EXPECT_EQ(database.signature(db), Log::signature(db) + "+" + Log::signature(wal));
  EXPECT_EQ(plain.signature(db), Log::signature(db));
  EXPECT_THROW(database.signature(folder / "missing.db"), Log::FileError);
}

TEST(ImportItemTest, JSONFormOfEachCase) {
  struct Case {
    ImportItem item;
    std::string text;
  };
  const Case cases[] = {
      {ImportItem::entry({{"id", "codex:a:usage"}, {"at", 5}, {"label", SQLValue()}}),
       R"({"entry": {"at": 5, "id": "codex:a:usage", "label": null}})"},
      {ImportItem::entry({{"id", "b"}}, "a"), R"({"entry": {"id": "b"}, "inherit": "a"})"},
      {ImportItem::remove("old"), R"({"remove": "old"})"},
      {ImportItem::limits("codex", JSON::object({{"observed_at", 1}})),
       R"({"limits": {"observed_at": 1}, "provider": "codex"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.item.toJSON().pythonText(std::nullopt), c.text);
}

}  // namespace
}  // namespace pendrel
