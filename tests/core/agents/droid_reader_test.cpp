// The Droid session reader: settings files against their golden file, model texts, transcript lines and the time fallback.
#include "core/agents/droid_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/core/agents/reader_golden.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(DroidReaderTest, SettingsFilesMatchTheGoldenFile) {
  std::vector<ImportItem> items;
  for (const char* name : {"s1", "s2", "s3"}) {
    ImportStats stats;
    for (ImportItem& item :
         Harnesses::droidEntries(test::fixtureFolder("droid") + "ledger/" + name + ".settings.json", stats)) {
      items.push_back(std::move(item));
    }
  }
  test::expectGoldenItems(items, "droid", "sessions");
}

TEST(DroidReaderTest, ModelTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"custom:Claude Sonnet 4.5 [1M]", "claude-sonnet-4-5"},
      {"GPT-5.1-Codex", "gpt-5-1-codex"},
      {"custom:My-Model- [beta]", "my-model"},
      {"---", ""},
      {"Custom:X", "custom:x"},
      {"custom:custom:x", "custom:x"},
      {"  a . -b  ", "a-b"},
      {"A\u00a0B\u2003c", "a-b-c"},
      {"[only a tag]", ""},
      {"gpt-5 [a] mini [b]", "gpt-5-mini"},
      {"open [bracket", "open-[bracket"},
      {"ÉCLAIR 2", "éclair-2"},
  };
  for (const auto& [raw, normalised] : cases) EXPECT_EQ(Harnesses::droidModel(raw), normalised) << raw;
}

TEST(DroidReaderTest, TranscriptLines) {
  const std::string blankLines(500, '\n');
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"{\"text\": \"Model: gpt-5.2\"}\n", "gpt-5.2"},
      {"Model:  GPT 5  \"x\"\n", "GPT 5"},
      {"Model:\tcaf\xff\\n\n", "caf\uFFFD"},
      // A blank and then an ending byte decides: no model, later lines unread.
      {"Model: \"x\"\nModel: gpt-5\n", std::nullopt},
      {"Model:   [1M]\nModel: gpt-5\n", std::nullopt},
      // The line feed is a blank too: a marker that ends its line decides.
      {"Model:\nModel: gpt-5\n", std::nullopt},
      // No blank before the ending byte: this marker is passed over.
      {"Model:\"x\" Model: gpt-5\n", "gpt-5"},
      {"Model:[tag]\nthen Model: m\n", "m"},
      {"no marker\nModel:", std::nullopt},
      {"model: lower\n", std::nullopt},
      {"", std::nullopt},
      {blankLines + "Model: at 500\n", "at 500"},
      {blankLines + "\nModel: at 501\n", std::nullopt},
  };
  test::TempFolder folder;
  for (const auto& [content, model] : cases) {
    EXPECT_EQ(Harnesses::droidSidecarModel(folder.write("s.jsonl", content)), model) << content.substr(0, 60);
  }
  EXPECT_EQ(Harnesses::droidSidecarModel(folder / "missing.jsonl"), std::nullopt);
  EXPECT_EQ(Harnesses::droidSidecarModel(folder.path()), std::nullopt);
}

TEST(DroidReaderTest, ModificationTimeWithoutALockTimeAndNoTranscript) {
  test::TempFolder folder;
  const std::string path = folder.write("s9.settings.json", R"({"tokenUsage": {"outputTokens": 3}})");
  const timespec times[2] = {{0, UTIME_OMIT}, {1748800000, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  ImportStats stats;
  EXPECT_EQ(test::entryColumns(Harnesses::droidEntries(path, stats), {"id", "at", "model", "session", "output"}),
            std::vector<std::string>{R"(["harness:droid:s9:session", 1748800000250, "unknown", "s9", 3])"});
  // A transcript beside it that names nothing usable leaves the model unknown too.
  folder.write("s9.jsonl", "Model: \"\n");
  EXPECT_EQ(test::entryColumns(Harnesses::droidEntries(path, stats), {"model"}),
            std::vector<std::string>{R"(["unknown"])"});
  folder.write("s9.jsonl", "Model: custom:Big Model [x]\n");
  EXPECT_EQ(test::entryColumns(Harnesses::droidEntries(path, stats), {"model"}),
            std::vector<std::string>{R"(["big-model"])"});
}

}  // namespace
}  // namespace pendrel
