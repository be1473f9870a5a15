// The item store: rows stored together as single inserts store them, removals and rate limits in their place among them.
#include "core/agents/sync_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/agents/import_row.h"
#include "core/agents/sync.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

ImportItem usage(const std::string& id, Store::EntryFields more = {}, std::optional<std::string> inherit = {}) {
  Store::EntryFields fields{{"id", id}, {"kind", "usage"}, {"at", 1}};
  fields.merge(more);
  return ImportItem::entry(fields, std::move(inherit));
}

class SyncStoreTest : public ::testing::Test {
 protected:
  SyncStoreTest() : db_(Schema::open(folder_ / "ledger.sqlite3")) {
    db_.script("INSERT INTO projects (name, kind) VALUES ('Ledger', 'billable')");
  }

  test::TempFolder folder_;
  Database db_;
};

// Every kind and edge of a column, and rows that leave columns out after
// rows that set them: stored together they are what single inserts store.
TEST_F(SyncStoreTest, RowsStoredTogetherAreWhatSingleInsertsStore) {
  const std::vector<Store::EntryFields> rows = {
      {{"id", std::string("req\0with nul", 12)}, {"kind", ""}, {"at", std::int64_t{-9223372036854775807 - 1}},
       {"millis", std::int64_t{9223372036854775807}}, {"cents", 2.5}, {"recorded_usd", -0.0}, {"tier", SQLValue()},
       {"label", SQLValue::Blob{0, 255, 10}}, {"model", SQLValue::Blob{}}, {"folder", std::string(100000, 'x')}},
      {{"id", "plain"}, {"kind", "usage"}, {"at", 1}, {"cents", 2.5}, {"project", "Ledger"}},
      {{"id", "real at"}, {"kind", "usage"}, {"at", 2.5}, {"model", "m"}, {"cents", 2}},
      {{"id", "zero"}, {"kind", "usage"}, {"at", 2}, {"model", SQLValue::Blob{'m'}}, {"recorded_usd", 0.0}},
      {{"id", "plain"}, {"kind", "usage"}, {"at", 3}, {"model", "later"}},
  };
  std::vector<ImportItem> items;
  for (const Store::EntryFields& fields : rows) items.push_back(ImportItem::entry(fields));
  Sync::store(db_, items);

  Database single = Schema::open(folder_ / "single.sqlite3");
  single.script("INSERT INTO projects (name, kind) VALUES ('Ledger', 'billable')");
  SQLParameters values;
  for (const Store::EntryFields& fields : rows) {
    ImportRow(fields).values(values);
    Store::addEntryValues(single, values, true);
  }
  const std::string all =
      "SELECT rowid, *, typeof(at), typeof(label), typeof(model), typeof(cents), typeof(recorded_usd) FROM entries "
      "ORDER BY rowid";
  EXPECT_EQ(testing::rows(db_, all), testing::rows(single, all));
}

// Each item takes effect where it stands among the rows: a removal before a
// row of its id or a row that inherits from it, an inherit from a row stored
// just before, a later row of the same id over an earlier one.
TEST_F(SyncStoreTest, RemovalsInheritsAndRepeatsTakeEffectInOrder) {
  struct Case {
    const char* name;
    std::vector<ImportItem> items;
    const char* rows;
  };
  const Case cases[] = {
      {"removed after its row", {usage("a"), ImportItem::remove("a"), usage("b")}, R"([["b", null, null]])"},
      {"stored again after its removal",
       {ImportItem::remove("old"), usage("old", {{"model", "new"}})},
       R"([["old", null, "new"]])"},
      {"inherits a row stored just before",
       {usage("parent", {{"project", "Ledger"}}), usage("child", {}, "parent")},
       R"([["child", "Ledger", null], ["parent", "Ledger", null]])"},
      {"inherits nothing from a removed row",
       {usage("parent", {{"project", "Ledger"}}), ImportItem::remove("parent"), usage("child", {}, "parent")},
       R"([["child", null, null]])"},
      {"a later row over an earlier one, its project kept",
       {usage("a", {{"model", "first"}, {"project", "Ledger"}}), usage("b"), usage("a", {{"model", "second"}})},
       R"([["a", "Ledger", "second"], ["b", null, null]])"},
  };
  for (const Case& c : cases) {
    db_.script("DELETE FROM entries");
    db_.execute("INSERT INTO entries (id, kind, at, project, model) VALUES ('old', 'usage', 1, 'Ledger', 'old')");
    Sync::store(db_, c.items);
    EXPECT_EQ(testing::rows(db_, "SELECT id, project, model FROM entries WHERE id <> 'old' OR model = 'new' ORDER BY id"),
              c.rows)
        << c.name;
  }
}

TEST_F(SyncStoreTest, RateLimitsAmongRowsAreRemembered) {
  Sync::store(db_, {usage("a"), ImportItem::limits("codex", JSON::object({{"observed_at", 5}})), usage("b")});
  EXPECT_EQ(Store::setting(db_, "codex_rate_limits"), R"({"observed_at": 5})");
  EXPECT_EQ(testing::rows(db_, "SELECT id FROM entries ORDER BY id"), R"([["a"], ["b"]])");
}

// A row the ledger refuses fails the whole store with SQLite's message, and
// nothing of it stays: neither the rows before it nor a removal among them.
TEST_F(SyncStoreTest, ARefusedRowStoresNothing) {
  db_.execute("INSERT INTO entries (id, kind, at) VALUES ('kept', 'usage', 1)");
  try {
    Sync::store(db_, {usage("a"), ImportItem::remove("kept"), ImportItem::entry({{"id", "no kind"}, {"at", 1}})});
    ADD_FAILURE() << "a row without its kind was stored";
  } catch (const SQLiteError& error) {
    EXPECT_EQ(error.message(), "NOT NULL constraint failed: entries.kind");
  }
  EXPECT_EQ(testing::rows(db_, "SELECT id FROM entries"), R"([["kept"]])");
}

}  // namespace
}  // namespace pendrel
