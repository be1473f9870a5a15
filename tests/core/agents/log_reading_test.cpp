// Log's reading of compressed transcripts: real zstd files through each decoder, the decoder's choice, and its endings.
#include "core/agents/log_reading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/agents/import.h"
#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "tests/support/run_program.h"
#include "tests/support/sample_text.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using test::ScopedVariable;

const std::string kBin = PENDREL_BIN_DIR;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The content, or the message of the UnreadableSource that reading it throws (after "error: ").
std::string outcome(const std::string& path, const std::optional<Log::DecoderCommand>& decoder) {
  try {
    const auto source = Log::decode(path, decoder);
    std::string bytes;
    char chunk[4096];
    while (const std::size_t n = source->read(chunk, sizeof chunk)) bytes.append(chunk, n);
    return bytes;
  } catch (const UnreadableSource& error) {
    return "error: " + error.description();
  }
}

class LogReadingTest : public ::testing::Test {
 protected:
  // Compresses the text with the zstd program and returns the frame's bytes.
  std::string frame(const std::string& text) {
    const std::string plain = folder_.write("frame-input", text);
    const auto run = test::runProgram({"/usr/bin/zstd", "-q", "-f", plain, "-o", folder_ / "frame.zst"});
    EXPECT_EQ(run.status, 0) << run.err;
    return readFile(folder_ / "frame.zst");
  }

  // An executable shell script in the temporary folder.
  std::string script(const std::string& name, const std::string& body) {
    return folder_.write(name, "#!/bin/sh\n" + body + "\n", 0755);
  }

  test::TempFolder folder_;
};

TEST_F(LogReadingTest, RealZstdFilesThroughEachDecoder) {
  const std::string first = "{\"a\": 1}\n";
  const std::string second = "{\"b\": 2}\n";
  const std::string big = test::sampleText(1 << 20, 3);
  const std::string bigFrame = frame(big);
  const std::string one = folder_.write("one.jsonl.zst", frame(first));
  const std::string two = folder_.write("two.jsonl.zst", frame(first) + frame(second));
  const std::string cut = folder_.write("cut.jsonl.zst", bigFrame.substr(0, bigFrame.size() * 3 / 5));
  const std::string garbage = folder_.write("garbage.jsonl.zst", "this is no zstd data\n");
  const std::string empty = folder_.write("empty.jsonl.zst", "");

  fs::create_directory(folder_ / "path");
  fs::create_symlink("/usr/bin/zstd", folder_ / "path/zstd");
  fs::create_directory(folder_ / "nothing");

  ScopedVariable noConfigured("PENDREL_UNZSTD", nullptr);
  {
    ScopedVariable configured("PENDREL_UNZSTD", kBin + "/PendrelUnzstd");
    ScopedVariable path("PATH", folder_ / "nothing");
    const auto decoder = Log::zstdDecoder(std::nullopt);
    ASSERT_EQ(decoder, Log::DecoderCommand{kBin + "/PendrelUnzstd"});
    EXPECT_EQ(outcome(one, decoder), first);
    EXPECT_EQ(outcome(two, decoder), first + second);
    const std::string partial = outcome(cut, decoder);
    EXPECT_FALSE(partial.empty());
    EXPECT_TRUE(big.starts_with(partial)) << partial.substr(0, 100);
    EXPECT_LT(partial.size(), big.size());
    EXPECT_EQ(outcome(garbage, decoder), "error: garbage.jsonl.zst: " + garbage + ": not a valid zstd file");
    EXPECT_EQ(outcome(empty, decoder), "");
  }
  {
    ScopedVariable path("PATH", "::" + folder_ / "nothing" + ":" + folder_ / "path");
    const auto decoder = Log::zstdDecoder(std::nullopt);
    ASSERT_EQ(decoder, (Log::DecoderCommand{folder_ / "path/zstd", "-dcq"}));
    EXPECT_EQ(outcome(one, decoder), first);
    EXPECT_EQ(outcome(two, decoder), first + second);
    const std::string partial = outcome(cut, decoder);
    EXPECT_TRUE(partial.starts_with("error: cut.jsonl.zst: ") || (!partial.empty() && big.starts_with(partial)));
    EXPECT_TRUE(outcome(garbage, decoder).starts_with("error: garbage.jsonl.zst: "));
    const std::string nothing = outcome(empty, decoder);
    EXPECT_TRUE(nothing.empty() || nothing.starts_with("error: empty.jsonl.zst: ")) << nothing;
  }
  {
    ScopedVariable path("PATH", folder_ / "nothing");
    const auto decoder = Log::zstdDecoder(std::nullopt);
    EXPECT_EQ(decoder, std::nullopt);
    EXPECT_EQ(outcome(one, decoder), "error: No zstd decoder: build the app with scripts/run.sh or install zstd");
  }
  // The decoder beside the running program: the test program's folder holds one.
  ScopedVariable path("PATH", folder_ / "nothing");
  ImportStats stats;
  auto records = Log::records(two, stats);
  EXPECT_EQ(records.next(), JSON::object({{"a", 1}}));
  EXPECT_EQ(records.next(), JSON::object({{"b", 2}}));
  EXPECT_EQ(records.next(), std::nullopt);
  EXPECT_EQ(Log::contents(one), first);
}

TEST_F(LogReadingTest, DecoderCandidatesInOrder) {
  const std::string own = script("own-decoder", "exit 0");
  const std::string notExecutable = folder_.write("plain-file", "", 0644);
  fs::create_directory(folder_ / "beside");
  script("beside/PendrelUnzstd", "exit 0");
  script("onpath/zstd", "exit 0");
  script("relative/zstd", "exit 0");
  fs::create_directory(folder_ / "empty");
  struct Case {
    std::string name;
    std::optional<std::string> configured;
    std::optional<std::string> folder;
    std::string path;
    std::optional<Log::DecoderCommand> decoder;
  };
  const std::string onPath = folder_ / "onpath";
  const Case cases[] = {
      {"configured program", own, folder_ / "beside", onPath, Log::DecoderCommand{own}},
      {"configured but empty", "", folder_ / "beside", onPath,
       Log::DecoderCommand{folder_ / "beside/PendrelUnzstd"}},
      {"configured but not executable", notExecutable, std::nullopt, onPath,
       Log::DecoderCommand{onPath + "/zstd", "-dcq"}},
      {"configured but missing", folder_ / "gone", folder_ / "empty", onPath,
       Log::DecoderCommand{onPath + "/zstd", "-dcq"}},
      {"relative PATH entries are skipped", std::nullopt, std::nullopt, "relative:" + onPath,
       Log::DecoderCommand{onPath + "/zstd", "-dcq"}},
      {"only a relative PATH entry", std::nullopt, std::nullopt, "relative", std::nullopt},
      {"a configured zstd gets -dcq", onPath + "/zstd", std::nullopt, "", Log::DecoderCommand{onPath + "/zstd", "-dcq"}},
  };
  // Relative entries would be found from the temporary folder.
  const fs::path previous = fs::current_path();
  fs::current_path(folder_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVariable configured("PENDREL_UNZSTD", c.configured);
    ScopedVariable path("PATH", c.path);
    EXPECT_EQ(Log::zstdDecoder(c.folder), c.decoder);
  }
  fs::current_path(previous);
  EXPECT_EQ(Log::programFolder(), fs::canonical(kBin).string());
}

// What a decoder's ending makes of its output, with decoders written for the test.
TEST_F(LogReadingTest, DecoderEndings) {
  const std::string file = folder_.write("f.jsonl.zst", "x");
  struct Case {
    std::string name;
    std::string body;
    std::string outcome;
  };
  const Case cases[] = {
      {"clean exit", "printf 'whole'", "whole"},
      {"failing exit after output", "printf 'part'; echo broken >&2; exit 1", "part"},
      {"failing exit without output", "printf '  bad\\n thing \\n\\n' >&2; exit 1", "error: f.jsonl.zst: bad\n thing"},
      {"failing exit, silent", "exit 3", "error: f.jsonl.zst: decoding failed"},
      {"killed after output", "printf 'part'; kill -KILL $$", "error: f.jsonl.zst: decoding failed"},
      {"invalid UTF-8 in the message", "printf 'bad \\377' >&2; exit 1", "error: f.jsonl.zst: bad \xEF\xBF\xBD"},
      {"the path is the last argument", "printf '%s|' \"$@\"", "-x|" + file + "|"},
  };
  for (const Case& c : cases) {
    const std::string decoder = script("decoder", c.body);
    const Log::DecoderCommand command = c.name == "the path is the last argument" ? Log::DecoderCommand{decoder, "-x"}
                                                                                  : Log::DecoderCommand{decoder};
    EXPECT_EQ(outcome(file, command), c.outcome) << c.name;
  }
  EXPECT_EQ(outcome(file, Log::DecoderCommand{folder_ / "gone"}), "error: f.jsonl.zst: No such file or directory");
  EXPECT_EQ(outcome(file, Log::DecoderCommand{folder_.write("not-executable", "", 0644)}),
            "error: f.jsonl.zst: Permission denied");
}

TEST_F(LogReadingTest, DecoderStandardErrorIsCapped) {
  const std::string file = folder_.write("f.jsonl.zst", "x");
  const std::string decoder = script("noisy", "head -c 300000 /dev/zero | tr '\\0' e >&2; exit 1");
  const std::string message = outcome(file, Log::DecoderCommand{decoder});
  EXPECT_EQ(message, "error: f.jsonl.zst: " + std::string(Log::decoderErrorLimit, 'e'));
}

// A small file can decode to any size; past the limit the decoder is stopped.
TEST_F(LogReadingTest, DecodedOutputPastTheLimitIsUnreadable) {
  const std::string file = folder_.write("bomb.jsonl.zst", "x");
  const std::string decoder =
      script("bomb", "exec head -c " + std::to_string(Log::decodedLimit + 1) + " /dev/zero");
  const auto source = Log::decode(file, Log::DecoderCommand{decoder});
  std::vector<char> chunk(Log::chunkSize);
  std::uint64_t total = 0;
  try {
    while (const std::size_t n = source->read(chunk.data(), chunk.size())) total += n;
    ADD_FAILURE() << "read " << total << " bytes without an error";
  } catch (const UnreadableSource& error) {
    EXPECT_EQ(error.description(), "bomb.jsonl.zst: decompressed size exceeds the limit");
    EXPECT_LE(total, Log::decodedLimit);
  }
}

TEST_F(LogReadingTest, LinesKeepTheirLineFeeds) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a\nb", {"a\n", "b"}},
      {"a\n\n", {"a\n", "\n"}},
      {"\r\n", {"\r\n"}},
  };
  for (const auto& [bytes, lines] : cases) {
    EXPECT_EQ(Log::lines(folder_.write("lines.jsonl", bytes)), lines) << bytes;
  }
}

}  // namespace
}  // namespace pendrel
