// Golden files of the readers: the items a fixture yields, printed as the golden files hold them, and a short form of entries for tables of cases.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/engine/ledger/database.h"
#include "core/platform/files.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

using Reader = std::function<std::vector<ImportItem>(Log::Records&, const std::string& fileID)>;

inline std::string fixtureFolder(const std::string& agent) {
  return std::string(PENDREL_FIXTURES_DIR) + "/agents/" + agent + "/";
}

// The text of tests/fixtures/agents/<agent>/<name>, such as the SQL script of a database.
inline std::string fixtureText(const std::string& agent, const std::string& name) {
  const auto text = readRegularFile(fixtureFolder(agent) + name);
  if (!text) throw std::runtime_error("missing fixture " + agent + "/" + name);
  return *text;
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

// The printed items against the golden file at `goldenPath`.
inline void expectPrinted(const std::string& printed, const std::string& goldenPath) {
  const auto golden = readRegularFile(goldenPath);
  ASSERT_TRUE(golden) << goldenPath;
  EXPECT_EQ(printed, *golden) << goldenPath;
}

// Compares the printed items with tests/fixtures/agents/<agent>/<name>.golden.json.
inline void expectGoldenItems(const std::string& printed, const std::string& agent, const std::string& name) {
  expectPrinted(printed, fixtureFolder(agent) + name + ".golden.json");
}

inline void expectGoldenItems(const std::vector<ImportItem>& items, const std::string& agent, const std::string& name) {
  expectGoldenItems(printedItems(items), agent, name);
}

// The named columns of each entry, one line of JSON per entry: a short form
// for tables of cases.
inline std::vector<std::string> entryColumns(const std::vector<ImportItem>& items,
                                             const std::vector<std::string>& columns) {
  std::vector<std::string> lines;
  for (const ImportItem& item : items) {
    const auto& row = std::get<ImportItem::Entry>(item.value).row;
    JSON values = JSON::array();
    for (const std::string& column : columns) {
      const auto found = row.find(column);
      values.append(found ? found->json() : JSON());
    }
    lines.push_back(values.pythonText(std::nullopt));
  }
  return lines;
}

// Reads tests/fixtures/agents/<agent>/<name>.jsonl with the reader (records
// parsed through the filter when one is given) and compares its items with
// <name>.golden.json and its ignored lines with `ignored`.
inline void expectGolden(const Reader& reader, const std::string& agent, const std::string& name,
                         std::int64_t ignored, const JSONFilter* filter = nullptr) {
  SCOPED_TRACE(agent + "/" + name + (filter != nullptr ? " filtered" : ""));
  ImportStats stats;
  auto records = Log::records(fixtureFolder(agent) + name + ".jsonl", stats, filter);
  expectGoldenItems(reader(records, Log::transcriptID(name + ".jsonl")), agent, name);
  EXPECT_EQ(stats.ignoredLines, ignored);
}

// Reads tests/fixtures/agents/<agent>/<file> with a file source's reader and
// compares its items with the file's name before its suffix + ".golden.json".
inline void expectGoldenFile(const FileSource::Reader& reader, const std::string& agent, const std::string& file,
                             std::int64_t ignored) {
  SCOPED_TRACE(agent + "/" + file);
  ImportStats stats;
  expectGoldenItems(reader(fixtureFolder(agent) + file, stats), agent, file.substr(0, file.rfind('.')));
  EXPECT_EQ(stats.ignoredLines, ignored);
}

// The ids of the entries, in order.
inline std::vector<std::string> entryIDs(const std::vector<ImportItem>& items) {
  std::vector<std::string> ids;
  for (const ImportItem& item : items) {
    ids.push_back(std::get<ImportItem::Entry>(item.value).row.at("id").stringValue().value_or(""));
  }
  return ids;
}

// A database reader over databases that SQL scripts make, a fresh file for each read.
template <auto reader>
class DatabaseReaderTest : public ::testing::Test {
 protected:
  std::vector<ImportItem> read(const std::string& script) {
    const std::string path = folder_ / ("agent" + std::to_string(++made_) + ".db");
    Database(path).script(script);
    ImportStats stats;
    return reader(path, stats);
  }

  TempFolder folder_;
  int made_ = 0;
};

}  // namespace pendrel::test
