// DiaryLedger: the ledger as every diary view opens it for writing.
#pragma once

#include <string>

#include "core/engine/ledger/database.h"

namespace pendrel::DiaryLedger {

// Opens (creating and migrating) the ledger with the diary's one-time step.
Database open(const std::string& database);

}  // namespace pendrel::DiaryLedger
