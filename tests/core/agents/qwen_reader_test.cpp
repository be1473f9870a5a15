// The Qwen Code reader: a hand-made chat log against its golden items, and the project names of its paths.
#include "core/agents/qwen_reader.h"

#include <gtest/gtest.h>

#include "tests/core/agents/reader_golden.h"

namespace pendrel {
namespace {

TEST(QwenReaderTest, ChatGivesItsGoldenItems) {
  ImportStats stats;
  const auto items =
      Harnesses::qwenEntries(std::string(PENDREL_FIXTURES_DIR) + "/agents/qwen/projects/abc/chats/run-7.jsonl", stats);
  test::expectGoldenItems(test::printedItems(items), "qwen", "run-7");
  EXPECT_EQ(stats.ignoredLines, 0);
}

TEST(QwenReaderTest, ProjectNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"/q/projects/abc/chats/s1.jsonl", "abc"},
      {"/q/projects/abc/chats/archive/s1.jsonl", "abc"},
      {"/q/projects/abc/other/s1.jsonl", "projects"},
      {"/chats/s1.jsonl", ""},
  };
  for (const auto& [path, project] : cases) EXPECT_EQ(Harnesses::qwenProject(path), project) << path;
}

}  // namespace
}  // namespace pendrel
