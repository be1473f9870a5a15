// Store: projects, their folders, and clients with the rename that carries through every table.
#include <algorithm>
#include <unordered_map>

#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/text.h"
#include "core/engine/base/values.h"

namespace pendrel::Store {

bool blank(const std::optional<std::string>& text) { return !text || pythonBlank(*text); }

Row project(Database& db, std::string_view name) {
  auto row = db.first("SELECT * FROM projects WHERE name = ?", {name});
  if (!row) throw EngineError::notFound("Unknown project: " + std::string(name));
  return std::move(*row);
}

void createProject(Database& db, std::string_view name, const std::optional<std::string>& client,
                   std::string_view kind, const std::optional<std::string>& folder) {
  const std::string project = Values::required(std::string(name), "Project");
  if (std::find(projectKinds.begin(), projectKinds.end(), kind) == projectKinds.end()) {
    throw EngineError::invalid("Kind must be billable, internal or personal");
  }
  std::optional<std::string> chosen = client;
  if (blank(chosen)) {
    if (kind == "billable") throw EngineError::invalid("Billable projects need a client");
    chosen = selfClient(db);
  }
  const std::string owner = Values::required(chosen, "Client");
  // The client the project leaves stays listed, even when nothing else uses it.
  db.execute("INSERT OR IGNORE INTO clients SELECT client FROM projects WHERE name = ? AND client IS NOT NULL",
             {project});
  db.execute("INSERT OR IGNORE INTO clients VALUES (?)", {owner});
  db.execute(
      "INSERT INTO projects VALUES (?, ?, ?) ON CONFLICT(name) DO UPDATE SET client=excluded.client, "
      "kind=excluded.kind",
      {project, owner, kind});
  if (folder && !folder->empty()) mapFolder(db, project, *folder);
}

void mapFolder(Database& db, std::string_view project, std::string_view folder) {
  Store::project(db, project);
  const std::string path = Values::folderPath(std::string(folder));
  db.execute("INSERT OR REPLACE INTO folders VALUES (?, ?)", {path, project});
}

void unmapFolder(Database& db, std::string_view project, std::string_view folder) {
  const std::string path = Values::folderPath(std::string(folder));
  if (db.execute("DELETE FROM folders WHERE path = ? AND project = ?", {path, project}) == 0) {
    throw EngineError::notFound("This folder is not mapped to the project");
  }
}

std::vector<std::string> clientList(Database& db) {
  std::vector<std::string> names;
  for (const auto& row : db.query(
           "SELECT name FROM (SELECT name FROM clients UNION SELECT client FROM projects WHERE client IS NOT "
           "NULL) ORDER BY name COLLATE NOCASE, name")) {
    if (auto name = row[0].stringValue()) names.push_back(std::move(*name));
  }
  return names;
}

void saveClient(Database& db, std::string_view name, const std::optional<std::string>& previous) {
  const std::string client = Values::required(std::string(name), "Client name");
  db.beginImmediate();
  const auto known = clientList(db);
  const auto listed = [&](std::string_view text) { return std::find(known.begin(), known.end(), text) != known.end(); };
  const bool renaming = previous && *previous != client;
  if (previous && !listed(*previous)) {
    throw EngineError::conflict("This client changed since it was loaded. Reload and try again.");
  }
  if ((!previous || renaming) && listed(client)) {
    throw EngineError::conflict("A client with this name already exists");
  }
  db.execute("INSERT OR IGNORE INTO clients VALUES (?)", {client});
  if (!renaming) return;
  const SQLParameters rename = {client, *previous};
  // The link tables refer to clients(name) with ON DELETE CASCADE: they must
  // name the new client before the old row goes, or the delete drops them.
  db.execute("UPDATE projects SET client = ? WHERE client = ?", rename);
  db.execute("UPDATE chrome_profile_clients SET client = ? WHERE client = ?", rename);
  db.execute("UPDATE slack_workspace_clients SET client = ? WHERE client = ?", rename);
  db.execute("UPDATE focus_clients SET client = ? WHERE client = ?", rename);
  db.execute("DELETE FROM clients WHERE name = ?", {*previous});
  db.execute("UPDATE billing_terms SET name = ? WHERE scope = 'client' AND name = ?", rename);
  db.execute("UPDATE appearance SET name = ? WHERE scope = 'client' AND name = ?", rename);
  if (*previous == selfClient(db)) {
    db.execute("INSERT OR REPLACE INTO settings VALUES (?, ?)", {"self_client", client});
  }
}

JSON projectList(Database& db) {
  struct Listed {
    JSON object;
    JSON folders;
    std::optional<JSON::Object> github;
    JSON routed;
  };
  std::vector<Listed> listed;
  std::unordered_map<std::string, std::size_t> positions;
  for (const auto& row : db.query("SELECT * FROM projects ORDER BY name")) {
    auto name = row["name"].stringValue();
    if (!name) continue;
    positions.emplace(std::move(*name), listed.size());
    listed.push_back(Listed{row.object(), JSON::array(), std::nullopt, JSON::array()});
  }
  const auto find = [&](const SQLValue& project) -> Listed* {
    const std::string* name = project.text();
    const auto found = name ? positions.find(*name) : positions.end();
    return found == positions.end() ? nullptr : &listed[found->second];
  };
  for (const auto& row : db.query("SELECT * FROM folders ORDER BY path")) {
    if (Listed* project = find(row["project"])) project->folders.append(row["path"].json());
  }
  for (const auto& row : db.query(
           "SELECT link.project, link.repo, link.refreshed_at, route.number FROM github_projects AS link LEFT "
           "JOIN github_pr_routes AS route ON route.project = link.project AND route.repo = link.repo ORDER "
           "BY link.project, route.number")) {
    Listed* project = find(row["project"]);
    if (!project) continue;
    project->github = {{"github_repo", row["repo"].json()}, {"github_refreshed_at", row["refreshed_at"].json()}};
    if (!row["number"].isNull()) project->routed.append(row["number"].json());
  }
  JSON::Array projects;
  for (auto& project : listed) {
    project.object.set("folders", std::move(project.folders));
    if (project.github) {
      for (auto& [key, value] : *project.github) project.object.set(key, std::move(value));
      project.object.set("github_routed_prs", std::move(project.routed));
    }
    projects.push_back(std::move(project.object));
  }
  return JSON(std::move(projects));
}

}  // namespace pendrel::Store
