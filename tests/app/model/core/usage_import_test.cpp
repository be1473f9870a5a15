// The sync statistics with their fallbacks, the import's warning, and when stale prices are fetched.
#include "app/model/core/usage_import.h"

#include <gtest/gtest.h>

#include "app/model/core/decoding.h"

namespace pendrel::UsageImport {
namespace {

const std::string stillChanging = " history files are still changing. Refresh again when the runs finish.";

TEST(UsageImport, MembersOfTheWrongTypeFallBack) {
  const struct {
    const char* output;
    std::map<std::string, std::vector<std::string>> directories;
    std::int64_t filesDeferred;
    std::vector<std::string> sourceErrors;
    std::optional<std::int64_t> eventsProcessed;
  } table[] = {
      {R"({"directories": {"codex": ["/a", "/b"], "claude": []}, "files_deferred": 3, "source_errors": ["x"],
          "events_processed": 12, "files_seen": 9})",
       {{"codex", {"/a", "/b"}}, {"claude", {}}}, 3, {"x"}, 12},
      {"[]", {}, 0, {}, std::nullopt},
      {R"([{"files_deferred": 3}])", {}, 0, {}, std::nullopt},
      {"{}", {}, 0, {}, std::nullopt},
      // One source that is not a list of texts spoils the whole member.
      {R"({"directories": {"codex": ["/a"], "claude": [1]}, "files_deferred": "3", "source_errors": "boom",
          "events_processed": 2.5})",
       {}, 0, {}, std::nullopt},
      {R"({"directories": ["/a"], "files_deferred": null, "source_errors": [1, "x"], "events_processed": true})", {},
       0, {}, std::nullopt},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output);
    const SyncStatistics statistics = SyncStatistics::read(row.output);
    EXPECT_EQ(statistics.directories, row.directories);
    EXPECT_EQ(statistics.filesDeferred, row.filesDeferred);
    EXPECT_EQ(statistics.sourceErrors, row.sourceErrors);
    EXPECT_EQ(statistics.eventsProcessed, row.eventsProcessed);
  }
  EXPECT_THROW(SyncStatistics::read("Synced 3 files"), DecodingError);
  EXPECT_THROW(SyncStatistics::read(""), DecodingError);
}

TEST(UsageImport, TheFirstRuleThatAppliesGivesTheWarning) {
  const struct {
    const char* output;
    bool demo;
    std::optional<std::string> message;
  } table[] = {
      {R"({"source_errors": ["Codex: unreadable", "Claude: gone"], "files_deferred": 3})", false, "Codex: unreadable"},
      {R"({"source_errors": ["Codex: unreadable"], "directories": {"codex": ["/a"]}})", true, "Codex: unreadable"},
      {R"({"directories": {"codex": [], "claude": []}})", false, "No local agent history found."},
      {R"({"directories": {"codex": [], "claude": []}, "files_deferred": 0})", true, std::nullopt},
      {R"({"directories": {"codex": [], "claude": []}, "files_deferred": 4})", true, "4" + stillChanging},
      {"[]", false, "No local agent history found."},
      {"[]", true, std::nullopt},
      {R"({"directories": {"codex": ["/a"]}, "files_deferred": 2})", false, "2" + stillChanging},
      {R"({"directories": {"codex": ["/a"]}, "files_deferred": 1})", false, "1" + stillChanging},
      {R"({"directories": {"codex": ["/a"]}, "files_deferred": 0})", false, std::nullopt},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output);
    EXPECT_EQ(sourceMessage(SyncStatistics::read(row.output), row.demo), row.message);
  }
}

TEST(UsageImport, PricesAreFetchedForShownModelsOrReadEvents) {
  const struct {
    bool showsModels;
    const char* output;
    bool refreshes;
  } table[] = {
      {false, R"({"events_processed": 0})", false}, {false, "{}", false},
      {false, R"({"events_processed": -1})", false}, {false, R"({"events_processed": 5})", true},
      {true, R"({"events_processed": 0})", true},    {true, "[]", true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output);
    EXPECT_EQ(refreshesPrices(row.showsModels, SyncStatistics::read(row.output)), row.refreshes);
  }
}

}  // namespace
}  // namespace pendrel::UsageImport
