// Review of unassigned work: the period's entries without a project, grouped by provider, folder and branch.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/json.h"
#include "core/engine/ledger/database.h"

namespace pendrel::Reports {

// The bounds of the period ({"start", "end_exclusive", "timezone",
// "currency"}) with "unassigned": one element per (provider, folder, branch)
// in order of first appearance, an absent value differing from an empty one,
// with its entry count, tokens, milliseconds of entries of every kind, and
// the id of its last entry. Throws the range errors of the entry store.
JSON review(Database& db, const std::optional<std::string>& start, const std::optional<std::string>& end,
            std::string_view period);

}  // namespace pendrel::Reports
