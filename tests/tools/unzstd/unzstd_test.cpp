// PendrelUnzstd as a whole program: its output against the zstd tool's, its messages and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/run_program.h"
#include "tests/support/sample_text.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using test::ProgramOptions;
using test::ProgramRun;
using test::runProgram;
using test::sampleText;

const std::string kUnzstd = std::string(PENDREL_BIN_DIR) + "/PendrelUnzstd";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class UnzstdTest : public ::testing::Test {
 public:
  fs::path path(const std::string& name) const { return dir_ / name; }

  // Compresses `text` with the zstd tool into one frame and returns its bytes.
  std::string frame(const std::string& text, const std::string& level = "-3") {
    const fs::path plain = path("plain");
    const fs::path packed = path("packed.zst");
    writeFile(plain, text);
    const ProgramRun run = runProgram({"zstd", "-q", "-f", level, plain.string(), "-o", packed.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return readFile(packed);
  }

  test::TempFolder folder_;
  fs::path dir_ = folder_.path();
};

struct DecodeCase {
  std::string name;
  // Writes the input file and returns the text it decodes to, in full.
  std::function<std::string(UnzstdTest&, const fs::path&)> prepare;
  int status;
  // The message with "%s" standing for the path.
  std::string message;
  // Whether standard output must be the whole text (else a non-empty prefix of it, or nothing).
  enum { whole, prefix, nothing } output;
};

TEST_F(UnzstdTest, DecodesLikeTheZstdTool) {
  const std::string big = sampleText(6 << 20, 7);
  const std::vector<DecodeCase> cases = {
      {"empty file", [](UnzstdTest&, const fs::path& p) { writeFile(p, ""); return std::string(); },
       0, "", DecodeCase::whole},
      {"one frame",
       [](UnzstdTest& t, const fs::path& p) {
         const std::string text = "{\"type\":\"turn\",\"tokens\":12}\n";
         writeFile(p, t.frame(text));
         return text;
       },
       0, "", DecodeCase::whole},
      {"frame of empty content",
       [](UnzstdTest& t, const fs::path& p) { writeFile(p, t.frame("")); return std::string(); },
       0, "", DecodeCase::whole},
      {"three frames in a row",
       [](UnzstdTest& t, const fs::path& p) {
         const std::string a = sampleText(300000, 1), b = "middle\n", c = sampleText(200000, 2);
         writeFile(p, t.frame(a) + t.frame(b, "-19") + t.frame(c, "-1"));
         return a + b + c;
       },
       0, "", DecodeCase::whole},
      {"large file",
       [&big](UnzstdTest& t, const fs::path& p) { writeFile(p, t.frame(big)); return big; },
       0, "", DecodeCase::whole},
      {"file cut inside a frame",
       [&big](UnzstdTest& t, const fs::path& p) {
         const std::string packed = t.frame(big);
         writeFile(p, packed.substr(0, packed.size() / 2));
         return big;
       },
       1, "%s: incomplete zstd file\n", DecodeCase::prefix},
      {"file cut inside the frame header",
       [](UnzstdTest& t, const fs::path& p) {
         writeFile(p, t.frame("short").substr(0, 3));
         return std::string();
       },
       1, "%s: incomplete zstd file\n", DecodeCase::nothing},
      {"second frame cut short",
       [](UnzstdTest& t, const fs::path& p) {
         const std::string first = sampleText(1000, 3);
         const std::string second = t.frame(sampleText(1 << 20, 4));
         writeFile(p, t.frame(first) + second.substr(0, second.size() - 10));
         return first + sampleText(1 << 20, 4);
       },
       1, "%s: incomplete zstd file\n", DecodeCase::prefix},
      {"garbage",
       [](UnzstdTest&, const fs::path& p) {
         writeFile(p, "this is plain text and not zstd data at all\n");
         return std::string();
       },
       1, "%s: not a valid zstd file\n", DecodeCase::nothing},
      {"frame followed by garbage",
       [](UnzstdTest& t, const fs::path& p) {
         const std::string text = sampleText(5000, 5);
         writeFile(p, t.frame(text) + "trailing rubbish after the frame");
         return text;
       },
       1, "%s: not a valid zstd file\n", DecodeCase::whole},
      {"missing file", [](UnzstdTest&, const fs::path&) { return std::string(); }, 1,
       "%s: No such file or directory\n", DecodeCase::nothing},
  };

  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path input = path(c.name);
    const std::string text = c.prepare(*this, input);

    const ProgramRun ours = runProgram({kUnzstd, input.string()});
    const ProgramRun theirs = runProgram({"zstd", "-dc", input.string()});

    EXPECT_EQ(ours.out, theirs.out);
    EXPECT_EQ(ours.status, c.status);
    std::string message = c.message;
    if (const auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, input.string());
    EXPECT_EQ(ours.err, message);
    switch (c.output) {
      case DecodeCase::whole: EXPECT_EQ(ours.out, text); break;
      case DecodeCase::prefix:
        EXPECT_FALSE(ours.out.empty());
        EXPECT_LT(ours.out.size(), text.size());
        EXPECT_EQ(ours.out, text.substr(0, ours.out.size()));
        break;
      case DecodeCase::nothing: EXPECT_EQ(ours.out, ""); break;
    }
  }
}

TEST_F(UnzstdTest, WrongArgumentCountPrintsUsage) {
  const fs::path input = path("one.zst");
  writeFile(input, frame("content"));
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{kUnzstd}, {kUnzstd, input.string(), input.string()}}) {
    SCOPED_TRACE(argv.size());
    const ProgramRun run = runProgram(argv);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "usage: PendrelUnzstd FILE\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(UnzstdTest, ReadErrorIsAnIncompleteFile) {
  // A regular file of the process's own memory: it opens, and reading its
  // first page (never mapped) fails.
  const ProgramRun run = runProgram({kUnzstd, "/proc/self/mem"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "/proc/self/mem: incomplete zstd file\n");
  EXPECT_EQ(run.out, "");
}

// Neither is ever read: a named pipe would block the decoder for good, and a
// folder is no file to decode.
TEST_F(UnzstdTest, OnlyARegularFileOpens) {
  ASSERT_EQ(mkfifo(path("pipe.zst").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {path("pipe.zst").string(), "Invalid argument"},
      {dir_.string(), "Is a directory"},
  };
  for (const auto& [input, reason] : cases) {
    const ProgramRun run = runProgram({kUnzstd, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, input + ": " + reason + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(UnzstdTest, RefusedOutputFailsSilently) {
  const fs::path input = path("one.zst");
  writeFile(input, frame(sampleText(1000, 6)));
  ProgramOptions toFullDevice;
  toFullDevice.stdoutPath = "/dev/full";
  const ProgramRun run = runProgram({kUnzstd, input.string()}, toFullDevice);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
}

TEST_F(UnzstdTest, AReaderThatClosedEarlyIsAFailedWrite) {
  // More than the 1 MiB pipe the program asks for, so that a write meets
  // the closed reader; ":" ends without reading anything.
  const fs::path input = path("big.zst");
  writeFile(input, frame(std::string(4 << 20, 'z')));
  const ProgramRun run =
      runProgram({"/bin/sh", "-c", "{ \"$0\" \"$1\"; echo $? >&2; } | :", kUnzstd, input.string()});
  EXPECT_EQ(run.err, "1\n");
}

TEST_F(UnzstdTest, MemoryStaysFlatOnAGigabyteStream) {
  // A sparse file of zeros takes no disk space and compresses to a few kilobytes.
  const std::uint64_t gigabyte = std::uint64_t(1) << 30;
  const fs::path zeros = path("zeros");
  writeFile(zeros, "");
  fs::resize_file(zeros, gigabyte);
  const fs::path packed = path("zeros.zst");
  ASSERT_EQ(runProgram({"zstd", "-q", "-1", zeros.string(), "-o", packed.string()}).status, 0);

  ProgramOptions countOnly;
  countOnly.keepOutput = false;
  const ProgramRun run = runProgram({kUnzstd, packed.string()}, countOnly);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.outBytes, gigabyte);
  // Samples are taken every 16 MiB of output; the first comes early, the last near the end.
  ASSERT_GE(run.peakRssKiB.size(), 32u);
  EXPECT_LT(run.peakRssKiB.back() - run.peakRssKiB.front(), 4 * 1024)
      << "after 16 MiB " << run.peakRssKiB.front() << " KiB, after 1 GiB " << run.peakRssKiB.back() << " KiB";
}

}  // namespace
}  // namespace pendrel
