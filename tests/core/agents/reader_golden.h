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

inline std::string agentFixtures(const std::string& agent) {
  return std::string(PENDREL_FIXTURES_DIR) + "/agents/" + agent + "/";
}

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

// The items against the golden file's text.
inline void expectItems(const std::vector<ImportItem>& found, const std::string& goldenPath) {
  const auto golden = readRegularFile(goldenPath);
  ASSERT_TRUE(golden) << goldenPath;
  EXPECT_EQ(printedItems(found), *golden);
}

// Compares the printed items with tests/fixtures/agents/<agent>/<name>.golden.json.
inline void expectGoldenItems(const std::string& printed, const std::string& agent, const std::string& name) {
  const std::string path = agentFixtures(agent) + name + ".golden.json";
  const auto golden = readRegularFile(path);
  ASSERT_TRUE(golden) << path;
  EXPECT_EQ(printed, *golden) << agent << "/" << name;
}

// Reads tests/fixtures/agents/<agent>/<name>.jsonl with the reader and
// compares its items with <name>.golden.json and its ignored lines with `ignored`.
inline void expectGolden(const Reader& reader, const std::string& agent, const std::string& name,
                         std::int64_t ignored) {
  SCOPED_TRACE(agent + "/" + name);
  const std::string folder = agentFixtures(agent);
  ImportStats stats;
  auto records = Log::records(folder + name + ".jsonl", stats);
  expectItems(reader(records, Log::transcriptID(name + ".jsonl")), folder + name + ".golden.json");
  EXPECT_EQ(stats.ignoredLines, ignored);
}

// Reads tests/fixtures/agents/<agent>/<file> with a file source's reader and
// compares its items with the file's name before its suffix + ".golden.json".
inline void expectGoldenFile(const FileSource::Reader& reader, const std::string& agent, const std::string& file,
                             std::int64_t ignored) {
  SCOPED_TRACE(agent + "/" + file);
  const std::string folder = agentFixtures(agent);
  ImportStats stats;
  expectItems(reader(folder + file, stats), folder + file.substr(0, file.rfind('.')) + ".golden.json");
  EXPECT_EQ(stats.ignoredLines, ignored);
}

}  // namespace pendrel::test

