// Log's records: the line rules, chunk boundaries anywhere, the longest-line limit, and files that cannot be read.
#include "core/agents/log_records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/agents/log_files.h"
#include "tests/support/chunked_source.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

struct Outcome {
  std::vector<std::string> records;
  std::int64_t ignored = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The records as trees, or as views of their lines.
Outcome readAll(std::unique_ptr<Log::ByteSource> source, std::size_t lineLimit, std::size_t readSize, bool views) {
  ImportStats stats;
  Log::Records records(std::move(source), stats, lineLimit, readSize);
  Outcome outcome;
  if (views) {
    while (auto record = records.nextView()) outcome.records.push_back(record->json().pythonText(std::nullopt));
  } else {
    while (auto record = records.next()) outcome.records.push_back(record->pythonText(std::nullopt));
  }
  outcome.ignored = stats.ignoredLines;
  return outcome;
}

struct Case {
  std::string name;
  std::string bytes;
  Outcome outcome;
  std::size_t lineLimit = Log::longestLine;
};

// Every case gives the same outcome however the bytes are cut into chunks,
// and whatever the size of the reader's reads (small ones make it grow and move).
void expectEveryChunking(const std::vector<Case>& cases) {
  const std::vector<std::vector<std::size_t>> chunkings = {{1u << 30}, {1}, {2}, {3, 1, 7}, {5, 64}};
  for (const Case& c : cases) {
    for (const auto& sizes : chunkings) {
      for (const std::size_t readSize : {Log::chunkSize, std::size_t{2}, std::size_t{7}}) {
        for (const bool views : {false, true}) {
          SCOPED_TRACE(c.name + ", first chunk " + std::to_string(sizes.front()) + ", reads of " +
                       std::to_string(readSize) + (views ? ", views" : ""));
          std::size_t turn = 0;
          auto source =
              std::make_unique<test::ChunkedSource>(c.bytes, [&] { return sizes[turn++ % sizes.size()]; });
          EXPECT_EQ(readAll(std::move(source), c.lineLimit, readSize, views), c.outcome);
        }
      }
    }
  }
}

TEST(LogRecordsTest, LineRules) {
  const std::string deep = "{\"a\": " + std::string(600, '[') + std::string(600, ']') + "}\n";
  expectEveryChunking({
      {"word, array, object without a final line feed", "word\n[1]\n{\"a\": 1}", {{R"({"a": 1})"}, 1}},
      {"cut-off last object", "{\"a\": 1}\n{\"b\":", {{R"({"a": 1})"}, 0}},
      {"cut-off last word", "{\"a\": 1}\nxyz", {{R"({"a": 1})"}, 0}},
      {"two empty lines", "\n\n", {{}, 2}},
      {"blank line", "   \t\n{}\n", {{"{}"}, 1}},
      {"carriage returns", "{\"a\": 1}\r\n{\"b\": 2}\r\n", {{R"({"a": 1})", R"({"b": 2})"}, 0}},
      {"nothing", "", {{}, 0}},
      {"scalars and null pass without a count", "\"text\"\n5\nnull\n[]", {{}, 0}},
      {"invalid UTF-8", "{\"a\": \"\xff\"}\n{\"b\": 1}\n", {{R"({"b": 1})"}, 1}},
      {"nesting past the limit", deep, {{}, 1}},
      {"binary garbage", std::string("\0\x01\x02\n\x80\n", 6), {{}, 2}},
      {"two values on one line", "{\"a\": 1}{\"b\": 2}\n", {{}, 1}},
      {"white space around", "  {\"a\": 1}  \n", {{R"({"a": 1})"}, 0}},
  });
}

TEST(LogRecordsTest, LinesPastTheLimitArePassedOver) {
  expectEveryChunking({
      {"at the limit", "{\"a\":12}\n{\"a\":12}", {{R"({"a": 12})", R"({"a": 12})"}, 0}, 8},
      {"one byte over", "{\"a\": 12}\n{\"b\":2}\n", {{R"({"b": 2})"}, 1}, 8},
      {"far over, then a record", "{\"a\": \"" + std::string(100, 'x') + "\"}\n{\"b\":2}\n", {{R"({"b": 2})"}, 1}, 8},
      {"over and cut off", "{\"b\":2}\n{\"abc\": 123456}", {{R"({"b": 2})"}, 0}, 8},
      {"over, ending in a carriage return", std::string(20, ' ') + "\r\n", {{}, 1}, 8},
  });
}

class LogRecordsFileTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
};

TEST_F(LogRecordsFileTest, ReadsAPlainFileInChunks) {
  std::string bytes;
  std::vector<std::string> expected;
  // Records straddle the 1 MiB chunk boundary many times.
  for (int i = 0; i < 40000; ++i) {
    const std::string record = "{\"n\": " + std::to_string(i) + ", \"pad\": \"" + std::string(i % 97, 'p') + "\"}";
    bytes += record + "\n";
    expected.push_back(record);
  }
  const std::string path = folder_.write("big.jsonl", bytes + "oops\n");
  ImportStats stats;
  auto records = Log::records(path, stats);
  std::size_t count = 0;
  while (auto record = records.next()) {
    ASSERT_EQ((*record)["n"], JSON(static_cast<long long>(count)));
    ++count;
  }
  EXPECT_EQ(count, expected.size());
  EXPECT_EQ(stats.ignoredLines, 1);
}

TEST_F(LogRecordsFileTest, FilesThatCannotBeReadFailWithTheirKind) {
  const std::string plain = folder_.write("a.jsonl", "{}\n");
  ASSERT_EQ(mkfifo((folder_ / "fifo.jsonl").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder_ / "fifo.jsonl.zst").c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "folder.jsonl");
  struct Case {
    std::string path;
    Log::FileError::Kind kind;
  };
  const Case cases[] = {
      {folder_ / "missing.jsonl", Log::FileError::Kind::noSuchFile},
      {folder_ / "fifo.jsonl", Log::FileError::Kind::otherReadFailure},
      {folder_ / "fifo.jsonl.zst", Log::FileError::Kind::otherReadFailure},
      {folder_ / "folder.jsonl", Log::FileError::Kind::otherReadFailure},
      {plain + "/x", Log::FileError::Kind::otherReadFailure},
  };
  ImportStats stats;
  for (const Case& c : cases) {
    try {
      Log::records(c.path, stats);
      ADD_FAILURE() << c.path;
    } catch (const Log::FileError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.path;
    }
  }
}

}  // namespace
}  // namespace pendrel
