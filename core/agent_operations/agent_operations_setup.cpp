// AgentOperations: the set-up writes (clients, projects, their clients and folders), names matched without regard to case.
#include "core/engine/ledger/existing_project.h"
#include "core/agent_operations/agent_operations.h"
#include "core/engine/base/error.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/values.h"

namespace pendrel::AgentOperations {

JSON ensureClient(const Params& params, Database& db) {
  const std::string name = Values::required(params.required("name"), "Client name");
  auto client = storedClient(db, name);
  const bool created = !client;
  if (created) {
    Store::saveClient(db, name, std::nullopt);
    client = name;
  }
  const bool self = *client == Store::selfClient(db);
  return JSON::object({{"client", *client}, {"created", created}, {"is_self", self}});
}

JSON setUpProject(const Params& params, Database& db) {
  const std::string name = Values::required(params.required("name"), "Project");
  std::optional<ExistingProject> existing;
  try {
    existing = existingProject(db, name);
  } catch (const EngineError&) {
    // No project of that name in any letter case. A database error is not
    // taken for that: it would let a second project differ only in case.
  }
  const std::string project = existing ? existing->name : name;
  std::string kind;
  if (auto given = params.string("kind")) {
    kind = std::move(*given);
  } else if (existing) {
    kind = existing->kind;
  } else {
    throw EngineError::invalid("A new project needs a kind: billable, internal or personal");
  }
  std::optional<std::string> client = params.string("client");
  if (!client && existing) client = existing->client;
  if (client) client = storedClient(db, *client).value_or(*client);
  Store::createProject(db, project, client, kind, std::nullopt);
  if (const auto folder = params.string("folder")) mapFolder(db, project, *folder, false);
  return JSON::object({{"created", !existing}, {"project", projectRecord(db, project)}});
}

JSON moveProject(const Params& params, Database& db) {
  const ExistingProject project = existingProject(db, params.required("project"));
  std::string client = Values::required(params.required("client"), "Client");
  if (auto stored = storedClient(db, client)) client = std::move(*stored);
  const std::string kind = params.string("kind").value_or(project.kind);
  Store::createProject(db, project.name, client, kind, std::nullopt);
  const bool moved = !project.client || *project.client != client;
  return JSON::object({{"project", project.name},
                       {"from_client", JSON::optional(project.client)},
                       {"client", client},
                       {"kind", kind},
                       {"moved", moved}});
}

JSON mapFolder(const Params& params, Database& db) {
  const ExistingProject project = existingProject(db, params.required("project"));
  const std::string folder = params.required("folder");
  const auto mapping = mapFolder(db, project.name, folder, params.boolean("replace"));
  return JSON::object({{"folder", mapping.path},
                       {"previous_project", JSON::optional(mapping.previousProject)},
                       {"project", projectRecord(db, project.name)}});
}

FolderMapping mapFolder(Database& db, std::string_view project, const std::string& folder, bool replace) {
  const std::string path = Values::folderPath(folder);
  const auto row = db.first("SELECT project FROM folders WHERE path = ?", {path});
  auto holder = row ? (*row)["project"].stringValue() : std::nullopt;
  if (holder && *holder == project) holder.reset();
  if (holder && !replace) {
    throw EngineError::conflict("This folder already belongs to " + *holder + ". Pass replace to move it.");
  }
  Store::mapFolder(db, project, path);
  return {path, std::move(holder)};
}

}  // namespace pendrel::AgentOperations
