// Log's field readers, entry metadata, canonical folders and token normalisation.
#include "core/agents/log_values.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/engine/base/values.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(LogValuesTest, Number) {
  struct Case {
    JSON value;
    std::int64_t count;
  };
  const Case cases[] = {
      {JSON(0), 0},
      {JSON(42), 42},
      {JSON(1000000000000LL), 1000000000000},
      {JSON(1000000000001LL), 0},
      {JSON(-1), 0},
      {JSON(3.0), 0},
      {JSON("7"), 0},
      {JSON(true), 0},
      {JSON(), 0},
  };
  JSONTape tape;
  for (const Case& c : cases) {
    const std::string text = c.value.pythonText(std::nullopt);
    EXPECT_EQ(Log::number(c.value), c.count) << text;
    EXPECT_EQ(Log::number(tape.parse(text)), c.count) << text;
  }
}

TEST(LogValuesTest, TextAndObject) {
  EXPECT_EQ(Log::text(JSON(" a ")), " a ");
  EXPECT_EQ(Log::text(JSON(" \t\u001f")), std::nullopt);
  EXPECT_EQ(Log::text(JSON("")), std::nullopt);
  EXPECT_EQ(Log::text(JSON(1)), std::nullopt);
  EXPECT_EQ(Log::obj(JSON::object({{"a", 1}})), JSON::object({{"a", 1}}));
  EXPECT_EQ(Log::obj(JSON::array({1})), JSON::object());
  EXPECT_EQ(Log::obj(JSON()), JSON::object());
  JSONTape tape;
  EXPECT_EQ(Log::text(tape.parse(R"(" a ")")), " a ");
  EXPECT_EQ(Log::textView(tape.parse(R"(" \t\u001f")")), std::nullopt);
  EXPECT_EQ(Log::text(tape.parse("1")), std::nullopt);
  EXPECT_EQ(Log::obj(tape.parse(R"({"a": 1})")).json(), JSON::object({{"a", 1}}));
  EXPECT_EQ(Log::obj(tape.parse("[1]")).json(), JSON::object());
}

// A moment is read from a view as from the tree it stands for.
TEST(LogValuesTest, Moment) {
  const std::string values[] = {R"("2025-01-02T03:04:05.678Z")", R"("2025-01-02T03:04:05+02:00")", "1735787045",
                                "1735787045.5", R"("not a time")", "null", R"({"at": 1})", "1e300"};
  JSONTape tape;
  for (const std::string& value : values) {
    EXPECT_EQ(Log::moment(tape.parse(value)), Values::parseAt(JSON::parse(value))) << value;
  }
  EXPECT_EQ(Log::moment(tape.parse(values[0])), 1735787045678);
}

TEST(LogValuesTest, NormalizedUsage) {
  struct Case {
    std::string usage;
    std::string provider;
    Log::TokenCounts counts;
  };
  const Case cases[] = {
      {R"({"input_tokens": 100, "cached_input_tokens": 150, "output_tokens": 3})", "codex", {0, 100, 0, 3}},
      {R"({"input_tokens": 100, "cached_input_tokens": 30, "cache_write_input_tokens": 90})", "codex",
       {0, 30, 70, 0}},
      {R"({"input_tokens": 100, "cached_input_tokens": 30, "cache_write_input_tokens": 20.0})", "codex",
       {70, 30, 0, 0}},
      {R"({"input_tokens": -5, "cached_input_tokens": 3, "output_tokens": 1000000000001})", "codex",
       {0, 0, 0, 0}},
      {R"({"input_tokens": 5, "cache_read_input_tokens": 1000, "cache_creation_input_tokens": 7,)"
       R"( "output_tokens": 9})",
       "claude", {5, 1000, 7, 9}},
      // Only the exact id "claude" reads the cache members as they stand.
      {R"({"input_tokens": 5, "cache_read_input_tokens": 1000})", "Claude", {5, 0, 0, 0}},
      {R"([])", "codex", {0, 0, 0, 0}},
  };
  JSONTape tape;
  for (const Case& c : cases) {
    EXPECT_EQ(Log::normalizedUsage(JSON::parse(c.usage), c.provider), c.counts) << c.usage;
    EXPECT_EQ(Log::normalizedUsage(tape.parse(c.usage), c.provider), c.counts) << c.usage;
  }
}

TEST(LogValuesTest, TokensAndMerged) {
  const Log::Columns columns = Log::tokens({1, 2, 3, 4});
  EXPECT_EQ(columns, (Log::Columns{{"input", 1}, {"cached", 2}, {"cache_write", 3}, {"output", 4}}));
  EXPECT_EQ(Log::merged({{{"a", 1}, {"b", 1}}, {{"b", 2}}, {{"c", SQLValue()}}}),
            (Log::Columns{{"a", 1}, {"b", 2}, {"c", SQLValue()}}));
}

TEST(LogValuesTest, MetadataResolvesTheFolderAndTakesTheTask) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder / "real");
  std::filesystem::create_directory_symlink(folder / "real", folder / "link");
  const Log::Columns columns =
      Log::metadata("codex", "s1", folder / "link/./sub/..", "feature/abc-12-thing");
  EXPECT_EQ(columns, (Log::Columns{{"provider", "codex"},
                                   {"session", "s1"},
                                   {"folder", folder / "real"},
                                   {"branch", "feature/abc-12-thing"},
                                   {"task", "ABC-12"}}));
  EXPECT_EQ(Log::metadata("claude", std::nullopt, "docs/x", std::nullopt),
            (Log::Columns{{"provider", "claude"},
                          {"session", SQLValue()},
                          {"folder", SQLValue()},
                          {"branch", SQLValue()},
                          {"task", SQLValue()}}));
}

// A folder text is resolved once: later answers come from the cache even
// when the link behind it has changed since.
TEST(LogValuesTest, CanonicalFolderIsCachedByItsText) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder / "one");
  std::filesystem::create_directory(folder / "two");
  std::filesystem::create_directory_symlink(folder / "one", folder / "link");
  EXPECT_EQ(Log::canonicalFolder(folder / "link"), folder / "one");
  std::filesystem::remove(folder / "link");
  std::filesystem::create_directory_symlink(folder / "two", folder / "link");
  EXPECT_EQ(Log::canonicalFolder(folder / "link"), folder / "one");
  EXPECT_EQ(Log::canonicalFolder(folder / "link/"), folder / "two");
  EXPECT_EQ(Log::canonicalFolder(std::nullopt), std::nullopt);
  EXPECT_EQ(Log::canonicalFolder("~/x"), std::nullopt);
}

}  // namespace
}  // namespace pendrel
