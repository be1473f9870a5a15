// Store settings: reads and writes of the settings table.
#include "core/engine/ledger/settings.h"

#include "core/engine/ledger/schema.h"
#include "core/engine/base/values.h"

namespace pendrel::Store {

std::optional<std::string> setting(Database& db, std::string_view key) {
  const auto row = db.first("SELECT value FROM settings WHERE key = ?", {key});
  if (!row) return std::nullopt;
  return (*row)[0].stringValue();
}

std::string setting(Database& db, std::string_view key, std::string_view fallback) {
  return setting(db, key).value_or(std::string(fallback));
}

void setSetting(Database& db, std::string_view key, std::string_view value) {
  db.execute("INSERT OR REPLACE INTO settings VALUES (?, ?)", {key, value});
}

std::string currency(Database& db) { return setting(db, "currency", "EUR"); }

std::string timezoneName(Database& db) { return setting(db, "timezone", "UTC"); }

TimeZone timezone(Database& db) { return Values::zone(timezoneName(db)); }

std::string selfClient(Database& db) { return setting(db, "self_client", Schema::selfClientDefault); }

}  // namespace pendrel::Store
