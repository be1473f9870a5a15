// AgentOperations::existingProject: the case-blind project lookup.
#include "core/engine/ledger/existing_project.h"

#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel::AgentOperations {

ExistingProject existingProject(Database& db, const std::optional<std::string>& name) {
  const std::string wanted = unicode::lowercased(Values::required(name, "Project"));
  for (const Row& row : db.query("SELECT name, client, kind FROM projects ORDER BY name")) {
    const auto stored = row[0].stringValue();
    if (stored && unicode::lowercased(*stored) == wanted) {
      return {*stored, row[1].stringValue(), row[2].stringValue().value_or("internal")};
    }
  }
  throw EngineError::notFound("Unknown project: " + name.value_or(""));
}

}  // namespace pendrel::AgentOperations
