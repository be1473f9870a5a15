// Ledger settings: stored texts, the defaults of the ledger's own keys, and the time zone.
#include "core/engine/ledger/settings.h"

#include <gtest/gtest.h>

#include "core/engine/base/error.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using testing::rows;
using test::TempFolder;

class SettingsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
};

TEST_F(SettingsTest, DefaultsAreReadButNeverWritten) {
  const std::string before = rows(db, "SELECT * FROM settings");
  EXPECT_EQ(Store::currency(db), "EUR");
  EXPECT_EQ(Store::timezoneName(db), "UTC");
  EXPECT_EQ(Store::selfClient(db), "Me");
  EXPECT_EQ(Store::setting(db, "currency"), std::nullopt);
  EXPECT_EQ(Store::setting(db, "currency", "fallback"), "fallback");
  EXPECT_EQ(rows(db, "SELECT * FROM settings"), before);
}

TEST_F(SettingsTest, StoredTextsWinEvenWhenEmpty) {
  struct Case {
    std::string key;
    std::string (*read)(Database&);
  };
  const Case cases[] = {{"currency", Store::currency}, {"timezone", Store::timezoneName}, {"self_client", Store::selfClient}};
  for (const auto& c : cases) {
    for (const std::string value : {"Stored", ""}) {
      Store::setSetting(db, c.key, value);
      EXPECT_EQ(c.read(db), value) << c.key;
      EXPECT_EQ(Store::setting(db, c.key, "fallback"), value) << c.key;
    }
  }
}

TEST_F(SettingsTest, SetReplacesTheOneRowOfAKey) {
  Store::setSetting(db, "focus_enabled", "1");
  Store::setSetting(db, "focus_enabled", "0");
  Store::setSetting(db, "Focus_enabled", "1");
  EXPECT_EQ(rows(db, "SELECT key, value FROM settings WHERE key LIKE 'focus%' ORDER BY key"),
            R"([["Focus_enabled", "1"], ["focus_enabled", "0"]])");
}

// The column's text affinity turns numbers into text; only a blob stays something else.
TEST_F(SettingsTest, ValueThatIsNotTextReadsAsAbsent) {
  db.execute("INSERT INTO settings VALUES ('currency', ?)", {SQLValue::Blob{'C', 'H', 'F'}});
  EXPECT_EQ(Store::setting(db, "currency"), std::nullopt);
  EXPECT_EQ(Store::currency(db), "EUR");
}

TEST_F(SettingsTest, ReadsSeeTheOpenTransactionsWrites) {
  db.transaction(true, [&] {
    Store::setSetting(db, "currency", "CHF");
    EXPECT_EQ(Store::currency(db), "CHF");
    db.script("ROLLBACK");
  });
  EXPECT_EQ(Store::currency(db), "EUR");
}

TEST_F(SettingsTest, TimezoneResolvesTheStoredName) {
  EXPECT_EQ(Store::timezone(db).identifier(), "UTC");
  Store::setSetting(db, "timezone", "Europe/Berlin");
  EXPECT_EQ(Store::timezone(db).identifier(), "Europe/Berlin");
  Store::setSetting(db, "timezone", "Mars/Base");
  EXPECT_EQ(Store::timezoneName(db), "Mars/Base");
  try {
    Store::timezone(db);
    FAIL();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), EngineError::Kind::invalid);
    EXPECT_EQ(error.message(), "Unknown time zone: Mars/Base");
  }
}

}  // namespace
}  // namespace pendrel
