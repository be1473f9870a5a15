// Store settings: the ledger's key-value settings and the defaults of its own keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/base/time_zones.h"

namespace pendrel::Store {

// The text stored under the key; absent when there is none or it is not text.
// Nothing is cached: every call reads the ledger as it is.
std::optional<std::string> setting(Database& db, std::string_view key);
// The stored text (even an empty one), else the fallback.
std::string setting(Database& db, std::string_view key, std::string_view fallback);
// Creates or replaces the setting.
void setSetting(Database& db, std::string_view key, std::string_view value);

// "currency", else "EUR".
std::string currency(Database& db);
// "timezone", else "UTC"; the text as stored, known zone or not.
std::string timezoneName(Database& db);
// The zone that timezoneName names; an unknown name throws
// EngineError::invalid "Unknown time zone: " + the name.
TimeZone timezone(Database& db);
// "self_client", else Schema::selfClientDefault.
std::string selfClient(Database& db);

}  // namespace pendrel::Store
