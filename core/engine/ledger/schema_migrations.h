// Schema migrations as Schema::open runs them, each with its look at the file.
#pragma once

#include <span>

#include "core/engine/ledger/schema.h"

namespace pendrel::Schema {

// The migrations in the order they run, after the script and before the
// registered steps: focus_rules' shape, its duplicate rules, entries' columns
// and indexes, subscriptions.provider, the self client, diary_retros.inputs.
std::span<const OpenStep> migrations();

}  // namespace pendrel::Schema
