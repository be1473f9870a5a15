// The import's memory: 60 MB lines and a 200 MB document read by PendrelCLI sync under an address-space limit.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/limited_program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

constexpr std::size_t kLine = 60u << 20;
constexpr std::size_t kDocument = 200u << 20;

// An assistant line of Qwen Code with its usage, padded by `padding`.
std::string qwenLine(const std::string& id, const std::string& padding) {
  return R"({"type": "assistant", "uuid": ")" + id +
         R"(", "sessionId": "s", "model": "qwen3-coder", "timestamp": "2025-06-01T10:00:00Z", )"
         R"("usageMetadata": {"promptTokenCount": 10, "candidatesTokenCount": 5}, "pad": )" +
         padding + "}\n";
}

class SyncMemoryTest : public ::testing::Test {
 protected:
  SyncMemoryTest() {
    const std::string chats = "qwen/projects/p/chats/";
    folder_.write(chats + "small.jsonl", qwenLine("small", "0"));
    // Long texts: read, however long the line.
    folder_.write(chats + "text1.jsonl", qwenLine("text1", "\"" + std::string(kLine, 'x') + "\""));
    folder_.write(chats + "text2.jsonl", qwenLine("text2", "\"" + std::string(kLine, 'y') + "\""));
    // Millions of small values: their tree could outgrow the budget, so the file waits.
    std::string zeros = "[0";
    while (zeros.size() < kLine) zeros += ",0";
    folder_.write(chats + "dense.jsonl", qwenLine("dense", zeros + "]"));
    // A 200 MB chat document of long replies.
    folder_.write("gemini/x/chats/big.json", "");
    std::ofstream document(folder_ / "gemini/x/chats/big.json", std::ios::binary);
    document << R"({"sessionId": "g", "messages": [)";
    const std::string reply = R"({"type": "gemini", "content": ")" + std::string(1u << 20, 'z') + R"("})";
    for (std::size_t written = 0; written < kDocument; written += reply.size() + 2) document << reply << ", ";
    document << "{}]}";
  }

  // PendrelCLI sync of every source, its address space limited to 2 GiB;
  // under AddressSanitizer, whose shadow memory alone is larger, the limit
  // holds an unsanitized PendrelCLI, and without one the sanitized one runs
  // unlimited. Two malloc arenas at most: each thread's own would reserve
  // 64 MiB of address space, so the limit would depend on the machine's cores.
  test::ProgramRun sync(const std::optional<std::string>& limitedCLI) const {
    std::vector<std::string> argv{"/bin/sh", "-c"};
    if (limitedCLI) {
      argv.insert(argv.end(), {"ulimit -v 2097152 && exec \"$0\" \"$@\"", *limitedCLI, "sync"});
    } else {
      argv.insert(argv.end(), {"exec \"$0\" \"$@\"", std::string(PENDREL_BIN_DIR) + "/PendrelCLI", "sync"});
    }
    test::ProgramOptions options;
    options.environment = std::vector<std::string>{
        "HOME=" + folder_.path(), "QWEN_DATA_DIR=" + folder_ / "qwen", "GEMINI_DATA_DIR=" + folder_ / "gemini",
        "PENDREL_DB=" + ledger_, "PATH=/usr/bin:/bin", "MALLOC_ARENA_MAX=2"};
    return test::runProgram(argv, options);
  }

  test::TempFolder folder_;
  const std::string ledger_ = folder_ / "ledger.sqlite3";
};

TEST_F(SyncMemoryTest, LargeValuesAreReadOrDeferredWithinTheLimit) {
  const auto cli = test::limitedCLI();
  if (!cli && !test::maySkip()) FAIL() << "no PendrelCLI without AddressSanitizer (PENDREL_UNSANITIZED_CLI)";
  const test::ProgramRun run = sync(cli);
  ASSERT_EQ(run.status, 0) << run.err;
  const JSON stats = JSON::parse(run.out);
  EXPECT_EQ(stats["files_read"], JSON(3));
  EXPECT_EQ(stats["files_deferred"], JSON(2));
  const std::string needs = "MiB an import holds at once";
  EXPECT_EQ(stats["source_errors"].pythonText(std::nullopt),
            R"(["qwen: dense.jsonl: FileError: a JSON value of 60 MiB may need 1680 MiB to read, more than the 640 )" +
                needs + R"(", "gemini: big.json: FileError: a JSON value of 200 MiB may need 800 MiB to read, )"
                        R"(more than the 640 )" +
                needs + "\"]");
  Database db(ledger_);
  EXPECT_EQ(testing::rows(db, "SELECT id FROM entries ORDER BY id"),
            R"([["harness:qwen:small"], ["harness:qwen:text1"], ["harness:qwen:text2"]])");
}

}  // namespace
}  // namespace pendrel
