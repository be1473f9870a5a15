// AgentOperations helpers shared beyond the agent operations: finding a project by name in any letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"

namespace pendrel::AgentOperations {

// A project as stored.
struct ExistingProject {
  std::string name;
  std::optional<std::string> client;
  // "internal" when the column is NULL.
  std::string kind;

  friend bool operator==(const ExistingProject&, const ExistingProject&) = default;
};

// The project whose name, lower-cased, equals the stripped name lower-cased
// (the first in name order). A blank name fails with EngineError::invalid
// "Project must be a nonempty string"; no match with EngineError::notFound
// "Unknown project: " + the name as passed.
ExistingProject existingProject(Database& db, const std::optional<std::string>& name);

}  // namespace pendrel::AgentOperations
