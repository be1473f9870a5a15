// The DeepSeek Harness reader: a hand-made log against its golden items, seeded sessions, and real zstd logs.
#include "core/agents/dsh_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/agents/harness_sources.h"
#include "tests/core/agents/reader_golden.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
const std::string kLog = std::string(PENDREL_FIXTURES_DIR) + "/agents/dsh/sessions/p/s1/session.v2.jsonl";

std::vector<std::string> keys(const std::vector<ImportItem>& items) {
  std::vector<std::string> found;
  for (const ImportItem& item : items) found.push_back(*std::get<ImportItem::Entry>(item.value).row.at("id").text());
  return found;
}

// Compresses the file with the zstd program to `to`.
void compress(const std::string& from, const std::string& to) {
  const auto run = test::runProgram({"/usr/bin/zstd", "-q", "-f", from, "-o", to});
  ASSERT_EQ(run.status, 0) << run.err;
}

TEST(DshReaderTest, LogGivesItsGoldenItems) {
  ImportStats stats;
  test::expectGoldenItems(test::printedItems(Harnesses::dshEntries(kLog, stats)), "dsh", "session");
  EXPECT_EQ(stats.ignoredLines, 1);
}

TEST(DshReaderTest, SeededSessions) {
  const std::string header = R"({"type": "session", "id": "s", "createdAt": 1751328000)";
  const auto answer = [](int seq) {
    return R"({"type": "assistant/message", "seq": )" + std::to_string(seq) +
           R"(, "data": {"usage": {"outputTokens": 1}}})" "\n";
  };
  const std::string inherited = R"({"type": "session/end-seed", "data": {"inherited": true}})" "\n";
  const std::string notInherited = R"({"type": "session/end-seed", "data": {"inherited": false}})" "\n";
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"seeded, inherited end", header + R"(, "isSeeded": true})" "\n" + answer(1) + inherited + answer(2),
       {"harness:dsh:s:2"}},
      {"seeded, end not inherited", header + R"(, "isSeeded": true})" "\n" + answer(1) + notInherited + answer(2), {}},
      {"seeded, no end", header + R"(, "isSeeded": 1})" "\n" + answer(1), {}},
      {"not seeded, end not inherited", header + "}\n" + answer(1) + notInherited + answer(2),
       {"harness:dsh:s:1", "harness:dsh:s:2"}},
      {"not seeded, inherited end", header + R"(, "isSeeded": false})" "\n" + answer(1) + inherited + answer(2),
       {"harness:dsh:s:2"}},
      {"seeded as an empty text", header + R"(, "isSeeded": ""})" "\n" + answer(1), {"harness:dsh:s:1"}},
      {"header not first", answer(1) + header + "}\n" + answer(2), {}},
      {"a broken line before the header", "{oops\n" + header + "}\n" + answer(1), {"harness:dsh:s:1"}},
      {"no header at all", answer(1), {}},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    ImportStats stats;
    EXPECT_EQ(keys(Harnesses::dshEntries(folder.write("sessions/a/b/session.jsonl", c.log), stats)), c.keys) << c.name;
  }
}

TEST(DshReaderTest, CompressedLogsReadLikePlainOnes) {
  test::TempFolder folder;
  compress(kLog, folder / "session.v2.jsonl.zstd");
  ImportStats stats;
  test::expectGoldenItems(test::printedItems(Harnesses::dshEntries(folder / "session.v2.jsonl.zstd", stats)), "dsh",
                          "session");
  EXPECT_EQ(stats.ignoredLines, 1);
}

TEST(DshReaderTest, TruncatedCompressedLogGivesItsDecodablePart) {
  test::TempFolder folder;
  std::string log = R"({"type": "session", "id": "long", "createdAt": 1751328000})" "\n";
  for (int seq = 1; seq <= 6000; ++seq) {
    log += R"({"type": "assistant/message", "seq": )" + std::to_string(seq) + R"(, "data": {"usage": {"outputTokens": )" +
           std::to_string(seq) + "}}}\n";
  }
  compress(folder.write("plain.jsonl", log), folder / "whole.jsonl.zstd");
  const auto frame = readRegularFile(folder / "whole.jsonl.zstd");
  ASSERT_TRUE(frame);
  const std::string cut = folder.write("cut.jsonl.zstd", frame->substr(0, frame->size() * 3 / 4));

  ImportStats stats;
  const auto whole = keys(Harnesses::dshEntries(folder / "whole.jsonl.zstd", stats));
  const auto part = keys(Harnesses::dshEntries(cut, stats));
  ASSERT_EQ(whole.size(), 6000u);
  ASSERT_FALSE(part.empty());
  ASSERT_LT(part.size(), whole.size());
  EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
}

TEST(DshReaderTest, SessionFolderWithEveryFormReadsTheChosenLog) {
  test::TempFolder folder;
  const auto log = [](const std::string& id) {
    return R"({"type": "session", "id": ")" + id + R"(", "createdAt": 1751328000})" "\n"
           R"({"type": "assistant/message", "seq": 1, "data": {"usage": {"outputTokens": 3}}})" "\n";
  };
  const std::string session = "root/sessions/a/b/";
  folder.write(session + "session.jsonl", log("plain-v1"));
  compress(folder.write("v1", log("zstd-v1")), folder / (session + "session.jsonl.zstd"));
  folder.write(session + "session.v2.jsonl", log("plain-v2"));
  compress(folder.write("v2", log("zstd-v2")), folder / (session + "session.v2.jsonl.zstd"));
  compress(folder.write("v3", log("zstd-v3")), folder / (session + "session.v3.jsonl.zstd"));
  folder.write(session + "session.v4.json", log("json-v4"));
  folder.write(session + "sessions.v5.jsonl", log("sessions-v5"));

  const auto files = Harnesses::dshFiles({folder / "root"});
  ASSERT_EQ(files, std::vector<std::string>{folder / (session + "session.v3.jsonl.zstd")});
  ImportStats stats;
  EXPECT_EQ(keys(Harnesses::dshEntries(files[0], stats)), std::vector<std::string>{"harness:dsh:zstd-v3:1"});

  fs::remove(folder / (session + "session.v3.jsonl.zstd"));
  EXPECT_EQ(Harnesses::dshFiles({folder / "root"}), std::vector<std::string>{folder / (session + "session.v2.jsonl")});
}

}  // namespace
}  // namespace pendrel
