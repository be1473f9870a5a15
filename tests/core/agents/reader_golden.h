// Golden files of the readers: the items a fixture transcript yields, printed as the golden files hold them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/platform/files.h"

namespace pendrel::test {

using Reader = std::function<std::vector<ImportItem>(Log::Records&, const std::string& fileID)>;

// Reads tests/fixtures/agents/<agent>/<name>.jsonl with the reader and
// compares its items with <name>.golden.json and its ignored lines with `ignored`.
inline void expectGolden(const Reader& reader, const std::string& agent, const std::string& name,
                         std::int64_t ignored) {
  SCOPED_TRACE(agent + "/" + name);
  const std::string folder = std::string(PENDREL_FIXTURES_DIR) + "/agents/" + agent + "/";
  ImportStats stats;
  auto records = Log::records(folder + name + ".jsonl", stats);
  JSON items = JSON::array();
  for (const ImportItem& item : reader(records, Log::transcriptID(name + ".jsonl"))) items.append(item.toJSON());
  const auto golden = readRegularFile(folder + name + ".golden.json");
  ASSERT_TRUE(golden);
  EXPECT_EQ(items.pythonText(2) + "\n", *golden);
  EXPECT_EQ(stats.ignoredLines, ignored);
}

}  // namespace pendrel::test

namespace pendrel::test {

// The items as the golden files hold them, with every `root` written as "<root>".
inline std::string printedItems(const std::vector<ImportItem>& items, const std::string& root = {}) {
  JSON list = JSON::array();
  for (const ImportItem& item : items) list.append(item.toJSON());
  std::string text = list.pythonText(2) + "\n";
  for (std::size_t at = 0; !root.empty() && (at = text.find(root, at)) != std::string::npos;) {
    text.replace(at, root.size(), "<root>");
  }
  return text;
}

// Compares the printed items with tests/fixtures/agents/<agent>/<name>.golden.json.
inline void expectGoldenItems(const std::string& printed, const std::string& agent, const std::string& name) {
  const std::string path = std::string(PENDREL_FIXTURES_DIR) + "/agents/" + agent + "/" + name + ".golden.json";
  const auto golden = readRegularFile(path);
  ASSERT_TRUE(golden) << path;
  EXPECT_EQ(printed, *golden) << agent << "/" << name;
}

}  // namespace pendrel::test
