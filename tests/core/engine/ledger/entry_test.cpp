// Entry: reading ledger rows of any storage class, the JSON form's key orders, and token counts.
#include "core/engine/ledger/entry.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/engine/entry_store.h"
#include "core/engine/ledger/store.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

const std::string fields26 =
    R"("id": "e", "kind": "human", "at": 5, "provider": null, "model": null, "session": null, "folder": null, )"
    R"("branch": null, "task": null, "project": "Site", "label": "App", "millis": 60, "input": 0, "cached": 0, )"
    R"("cache_write": 0, "output": 0, "cents": null, "reimbursable": 0, "prompt_tokens": null, )"
    R"("cache_write_1h": null, "reasoning": null, "tier": null, "recorded_usd": null, "web_searches": null, )"
    R"("dedupe_key": null, "replica": null)";

Entry human(Entry::Source source) {
  Entry entry;
  entry.source = source;
  entry.id = "e";
  entry.kind = "human";
  entry.at = 5;
  entry.project = "Site";
  entry.label = "App";
  entry.millis = 60;
  entry.input = entry.cached = entry.cacheWrite = entry.output = entry.reimbursable = 0;
  entry.client = "Acme";
  return entry;
}

TEST(EntryJSON, BlocksAndTogglTimeListTheFieldsThenTheirSource) {
  Entry block = human(Entry::Source::automatic);
  block.hasGitHub = true;
  block.githubRepo = "o/r";
  EXPECT_EQ(block.json().pythonText(std::nullopt),
            "{" + fields26 +
                R"(, "time_source": "automatic", "tag": null, "github_repo": "o/r", "github_pr": null, )"
                R"("client": "Acme", "project_kind": null})");
  EXPECT_EQ(human(Entry::Source::toggl).json().pythonText(std::nullopt),
            "{" + fields26 + R"(, "time_source": "toggl", "client": "Acme", "project_kind": null})");
}

class EntryRowTest : public test::LedgerTest {};

TEST_F(EntryRowTest, LedgerRowKeepsItsColumnsWithTheProjectInPlace) {
  db.execute("INSERT INTO projects VALUES ('Site', 'Acme', 'billable')");
  Store::addEntry(db, {{"id", "r1"}, {"kind", "usage"}, {"at", 5}, {"provider", "codex"}, {"input", 10}}, false);
  Entry entry = EntryStore::record(*db.first("SELECT * FROM entries"));
  entry.project = "Site";
  entry.projectKind = "billable";
  const std::string columns =
      R"("id": "r1", "kind": "usage", "at": 5, "provider": "codex", "model": null, "session": null, "folder": null, )"
      R"("branch": null, "task": null, "project": "Site", "label": null, "millis": 0, "input": 10, "cached": 0, )"
      R"("cache_write": 0, "output": 0, "cents": null, "reimbursable": 0, "prompt_tokens": null, )"
      R"("cache_write_1h": 0, "reasoning": 0, "tier": null, "recorded_usd": null, "web_searches": 0, )"
      R"("dedupe_key": null, "replica": 0)";
  EXPECT_EQ(entry.json().pythonText(std::nullopt),
            "{" + columns + R"(, "client": null, "project_kind": "billable"})");
  entry.hasGitHub = true;
  entry.githubRepo = "o/r";
  entry.githubPR = 7;
  entry.pullRequest = std::make_shared<const JSON>(JSON::object({{"number", 7}}));
  EXPECT_EQ(entry.json().pythonText(std::nullopt),
            "{" + columns +
                R"(, "github_repo": "o/r", "github_pr": 7, "pull_request": {"number": 7}, "client": null, )"
                R"("project_kind": "billable"})");
}

// The ledger's writers store the right classes; a row that holds others still reads.
TEST_F(EntryRowTest, UnexpectedStorageClassesNeverFail) {
  // Text columns turn numbers into text, so blobs stand for the wrong class there.
  db.execute(
      "INSERT INTO entries (id, kind, at, provider, millis, input, cached) VALUES "
      "(X'01', X'00', 5.9, X'02', 'ten', 2.7, -3.9)");
  db.execute("INSERT INTO entries (id, kind, at) VALUES ('b', 'usage', 'soon')");
  const auto rows = db.query("SELECT * FROM entries ORDER BY rowid");
  const Entry odd = EntryStore::record(rows[0]);
  EXPECT_EQ(odd.id, "");
  EXPECT_EQ(odd.kind, "");
  EXPECT_EQ(odd.at, 5);
  EXPECT_EQ(odd.provider, std::nullopt);
  EXPECT_EQ(odd.millis, std::nullopt);
  EXPECT_EQ(odd.input, 2);
  EXPECT_EQ(odd.cached, -3);
  EXPECT_EQ(odd.output, 0);
  EXPECT_EQ(odd.source, Entry::Source::record);
  EXPECT_EQ(EntryStore::record(rows[1]).at, 0);
}

// The least 64-bit integer is a count like any other: read, kept and shown as stored.
TEST_F(EntryRowTest, LeastIntegerIsReadAsStored) {
  db.execute(
      "INSERT INTO entries (id, kind, at, input, cents) VALUES ('n', 'usage', 5, -9223372036854775808, "
      "-9223372036854775807)");
  const Entry entry = EntryStore::record(*db.first("SELECT * FROM entries"));
  EXPECT_EQ(entry.input, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(entry.cents, -9223372036854775807);
  EXPECT_EQ(entry.storedRow, nullptr);
  const std::string text = entry.json().pythonText(std::nullopt);
  EXPECT_NE(text.find(R"("input": -9223372036854775808,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("cents": -9223372036854775807,)"), std::string::npos) << text;
}

TEST(EntryTokens, CountOnlyTheFourMeters) {
  Entry entry;
  entry.output = 10;
  entry.reasoning = 5;
  entry.cacheWrite1h = 4;
  EXPECT_EQ(entry.tokenTotal(), 10);
  entry.input = 1;
  entry.cached = 2;
  entry.cacheWrite = 3;
  EXPECT_EQ(entry.tokenTotal(), 16);
  const std::pair<std::string, std::optional<std::int64_t>> meters[] = {
      {"input", 1}, {"cached", 2}, {"cache_write", 3}, {"output", 10}, {"reasoning", std::nullopt}, {"Input", std::nullopt}};
  for (const auto& [meter, count] : meters) EXPECT_EQ(entry.tokens(meter), count) << meter;
}

TEST(EntryTimeSource, NamesOnlyTimeFromOutsideTheLedger) {
  EXPECT_EQ(human(Entry::Source::record).timeSource(), std::nullopt);
  EXPECT_EQ(human(Entry::Source::automatic).timeSource(), "automatic");
  EXPECT_EQ(human(Entry::Source::toggl).timeSource(), "toggl");
  EXPECT_EQ(nonEmpty(std::optional<std::string>("")), std::nullopt);
  EXPECT_EQ(nonEmpty(std::optional<std::string>(" ")), " ");
  EXPECT_EQ(nonEmpty(SharedText("")), std::nullopt);
  EXPECT_EQ(nonEmpty(SharedText(" ")), " ");
}

}  // namespace
}  // namespace pendrel
