// EntryStore::bounds: a period's bounds read apart from its entries, for a caller that hands them on first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/entry_store.h"

namespace pendrel::EntryStore {

// The scope of dayRange without its entries yet: the bounds and the
// midnights, which `entries` then reads the entries between.
Scope bounds(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
             std::string_view period);

}  // namespace pendrel::EntryStore
