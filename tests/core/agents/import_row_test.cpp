// ImportRow: packed columns read back exactly, by name and in the ledger's order.
#include "core/agents/import_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/engine/ledger/schema.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

std::size_t columnAt(std::string_view name) {
  for (std::size_t i = 0; i < Schema::entryFields.size(); ++i) {
    if (Schema::entryFields[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// Every kind a column can hold, with the edges of each payload.
Store::EntryFields everyKind() {
  return {
      {"id", std::string("claude:req\0with nul:usage", 25)},
      {"kind", ""},
      {"at", std::int64_t{-9223372036854775807 - 1}},
      {"millis", std::int64_t{9223372036854775807}},
      {"input", 0},
      {"cents", 2.5},
      {"recorded_usd", -0.0},
      {"tier", SQLValue()},
      {"label", SQLValue::Blob{0, 255, 10}},
      {"model", SQLValue::Blob{}},
      {"folder", std::string(100000, 'x')},
  };
}

TEST(ImportRowTest, KeepsEveryColumnWithItsKind) {
  const Store::EntryFields fields = everyKind();
  const ImportRow row(fields);
  EXPECT_EQ(row.fields(), fields);
  for (const auto& [name, value] : fields) {
    const auto found = row.find(name);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(*found, value) << name;
    EXPECT_EQ(found->kind(), value.kind()) << name;
  }
  // -0.0 equals 0.0; its sign must survive too.
  EXPECT_TRUE(std::signbit(*row.at("recorded_usd").real()));
}

TEST(ImportRowTest, LeftOutAndUnknownColumns) {
  const ImportRow row(Store::EntryFields{{"id", "a"}, {"not_a_column", 1}, {"tier", SQLValue()}});
  EXPECT_EQ(row.fields(), (Store::EntryFields{{"id", "a"}, {"tier", SQLValue()}}));
  EXPECT_FALSE(row.find("model"));
  EXPECT_FALSE(row.find("not_a_column"));
  EXPECT_THROW(row.at("model"), std::out_of_range);
  EXPECT_TRUE(row.find("tier"));
  EXPECT_TRUE(ImportRow().fields().empty());
}

// A builder kept from row to row gives each row only what was set since its clear.
TEST(ImportRowTest, BuilderRowsMatchRowsFromFields) {
  ImportRow::Builder builder;
  builder.set(everyKind());
  EXPECT_EQ(builder.row().fields(), everyKind());

  builder.clear();
  builder.set(Store::EntryFields{{"id", "first"}, {"not_a_column", 1}, {"model", "m"}});
  builder.set(columnAt("model"), SQLValue("later"));
  builder.set(columnAt("input"), SQLValue(std::int64_t{7}));
  EXPECT_EQ(builder.row().fields(), (Store::EntryFields{{"id", "first"}, {"model", "later"}, {"input", 7}}));

  builder.clear();
  EXPECT_TRUE(builder.row().fields().empty());
  builder.set(columnAt("tier"), SQLValue());
  EXPECT_EQ(builder.row().fields(), (Store::EntryFields{{"tier", SQLValue()}}));
}

// The values bound are those Store::addEntry binds for the same fields.
TEST(ImportRowTest, ValuesInLedgerOrderWithDefaults) {
  const Store::EntryFields fields = everyKind();
  SQLParameters values = {SQLValue("left over from another row")};
  ImportRow(fields).values(values);
  ASSERT_EQ(values.size(), Schema::entryFields.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string_view column = Schema::entryFields[i];
    const auto given = fields.find(column);
    EXPECT_EQ(values[i], given != fields.end() ? given->second : Store::entryDefault(column)) << column;
  }
  EXPECT_EQ(values[columnAt("output")], SQLValue(0));
  EXPECT_EQ(values[columnAt("session")], SQLValue());
  // A second row reusing the values gets nothing of the first.
  ImportRow(Store::EntryFields{{"id", "b"}}).values(values);
  EXPECT_EQ(values[columnAt("folder")], SQLValue());
  EXPECT_EQ(values[columnAt("millis")], SQLValue(0));
}

// Rows bound one after another into the kept insert store exactly what the
// values of Store::addEntryValues store: a column a row leaves out gets its
// default, not the value the row before bound, and a value equal to the one
// bound before but of another kind or bits is bound again.
TEST(ImportRowTest, RowsBoundInTurnStoreWhatTheirValuesStore) {
  test::TempFolder folder;
  Database bound = Schema::open(folder / "bound.sqlite3");
  Database byValues = Schema::open(folder / "values.sqlite3");
  const std::vector<Store::EntryFields> rows = {
      everyKind(),
      {{"id", "plain"}, {"kind", "usage"}, {"at", 1}, {"cents", 2.5}, {"folder", std::string(100000, 'x')}},
      {{"id", std::string("nul\0in id", 9)}, {"kind", "usage"}, {"at", 2.5}, {"model", "m"}, {"cents", 2}},
      {{"id", "zero"}, {"kind", "usage"}, {"at", 2}, {"model", SQLValue::Blob{'m'}}, {"recorded_usd", 0.0}},
      {{"id", "same"}, {"kind", "usage"}, {"at", 2}, {"model", "m"}, {"input", 7}, {"millis", 0}},
      {{"id", "again"}, {"kind", "usage"}, {"at", 2}, {"model", "m"}, {"input", 7}},
  };
  PreparedStatement insert(bound, Store::insertEntrySQL(true));
  ImportRow::Binder binder(insert);
  std::vector<ImportRow> kept;
  kept.reserve(rows.size());
  SQLParameters values;
  for (const Store::EntryFields& fields : rows) {
    const ImportRow& row = kept.emplace_back(fields);
    binder.bind(row);
    EXPECT_EQ(insert.runKeepingBindings(), 1);
    row.values(values);
    Store::addEntryValues(byValues, values, true);
  }
  const std::string all =
      "SELECT *, typeof(label), typeof(model), typeof(cents), typeof(recorded_usd) FROM entries ORDER BY id";
  EXPECT_EQ(testing::rows(bound, all), testing::rows(byValues, all));
  EXPECT_EQ(bound.query("SELECT id FROM entries").size(), rows.size());
}

// A text bound in place of a row's column holds for one run only, and a
// cleared binder binds a whole row again, so a kept row may go.
TEST(ImportRowTest, ATextBoundInPlaceAndAClearHoldUntilTheNextRow) {
  test::TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
  db.script("INSERT INTO projects (name, kind) VALUES ('Site', 'internal')");
  PreparedStatement insert(db, Store::insertEntrySQL(true));
  ImportRow::Binder binder(insert);
  const auto row = [](const char* id) {
    return ImportRow(Store::EntryFields{{"id", id}, {"kind", "usage"}, {"at", 1}, {"model", "m"}});
  };
  const ImportRow first = row("first");
  binder.bind(first);
  binder.bindText(columnAt("project"), "Site");
  insert.runKeepingBindings();
  const ImportRow second = row("second");
  binder.bind(second);
  insert.runKeepingBindings();
  {
    const ImportRow gone = row("gone");
    binder.bind(gone);
    insert.runKeepingBindings();
    binder.clear();
  }
  const ImportRow last = row("last");
  binder.bind(last);
  insert.runKeepingBindings();
  EXPECT_EQ(testing::rows(db, "SELECT id, project, model FROM entries ORDER BY rowid"),
            R"([["first", "Site", "m"], ["second", null, "m"], ["gone", null, "m"], ["last", null, "m"]])");
}

}  // namespace
}  // namespace pendrel
