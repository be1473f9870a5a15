// Schema steps used only by Schema::open, beside the public migrations.
#pragma once

#include "core/engine/ledger/database.h"

namespace pendrel::Schema {

// Of each group of rules equal in all seven compared fields, keeps the smallest id.
void removeDuplicateFocusRules(Database& db);
// Adds diary_retros.inputs when missing.
void addRetroInputs(Database& db);

}  // namespace pendrel::Schema
