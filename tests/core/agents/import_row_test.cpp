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

}  // namespace
}  // namespace pendrel
