// Harnesses: the Amp thread reader, one thread document to usage entries.
#pragma once

#include <string>
#include <vector>

#include "core/agents/import.h"

namespace pendrel::Harnesses {

// The usage entries of one thread file: from its usage ledger's events when
// it has an events array (even an empty one), else from its assistant
// messages. Throws what json() throws.
std::vector<ImportItem> ampEntries(const std::string& path, ImportStats& stats);

}  // namespace pendrel::Harnesses
