// Focus client mappings: the fallback client of a Chrome profile and of a Slack workspace.
#include <algorithm>

#include "core/engine/base/error.h"
#include "core/engine/ledger/store.h"
#include "core/platform/unicode.h"
#include "core/platform/uuid.h"
#include "core/tracking/chrome_profiles.h"
#include "core/tracking/rule_values.h"
#include "core/tracking/rules.h"
#include "core/tracking/slack.h"

namespace pendrel::Focus {
namespace {

void requireKnownClient(Database& db, const std::string& client) {
  const auto known = Store::clientList(db);
  if (std::find(known.begin(), known.end(), client) == known.end()) {
    throw EngineError::notFound("Unknown client: " + client);
  }
}

// A client known only from a project gets its clients row, which the
// mapping's foreign key needs.
void addClientRow(Database& db, const std::string& client) {
  db.execute("INSERT OR IGNORE INTO clients VALUES (?)", {client});
}

}  // namespace

void setChromeProfileClient(Database& db, std::string_view profileID, const std::optional<std::string>& client) {
  if (!ChromeProfile::validID(profileID)) throw EngineError::invalid("Choose an ID from the Chrome profiles list");
  if (!client) {
    db.execute("DELETE FROM chrome_profile_clients WHERE profile_id = ?", {profileID});
    return;
  }
  requireKnownClient(db, *client);
  addClientRow(db, *client);
  db.execute(
      "INSERT INTO chrome_profile_clients VALUES (?, ?) ON CONFLICT(profile_id) DO UPDATE SET client = "
      "excluded.client",
      {profileID, *client});
}

void setSlackWorkspaceClient(Database& db, const std::optional<std::string>& id,
                             const std::optional<std::string>& workspace,
                             const std::optional<std::string>& desktopName, const std::optional<std::string>& client) {
  std::optional<std::string> mapping;
  if (id) {
    mapping = canonicalUUID(*id);
    if (!db.first("SELECT 1 FROM slack_workspace_clients WHERE id = ?", {*mapping})) {
      throw EngineError::notFound("This Slack workspace mapping no longer exists");
    }
    if (!client) {
      db.execute("DELETE FROM slack_workspace_clients WHERE id = ?", {*mapping});
      return;
    }
  } else if (!client) {
    throw EngineError::invalid("Choose a Slack workspace mapping to clear");
  }

  std::optional<std::string> workspaceID;
  if (workspace) {
    workspaceID = SlackTrackingContext::workspaceIDFromInput(*workspace);
    if (!workspaceID) throw EngineError::invalid("Enter a Slack workspace ID or browser URL");
  }
  std::optional<std::string> name;
  if (desktopName) {
    name = SlackTrackingContext::workspaceName(*desktopName);
    if (!name) throw EngineError::invalid("Use a Slack desktop workspace name of up to 150 characters");
  }
  if (!workspaceID && !name) throw EngineError::invalid("Enter a Slack workspace ID or desktop name");

  requireKnownClient(db, *client);
  for (const Row& row : db.query("SELECT id, workspace_id, desktop_name FROM slack_workspace_clients")) {
    if (mapping && row[0].stringValue() == mapping) continue;
    const auto rowWorkspace = row[1].stringValue();
    const auto rowName = row[2].stringValue();
    const bool sameWorkspace = workspaceID && rowWorkspace == workspaceID;
    const bool sameName = name && rowName && unicode::caseFolded(*rowName) == unicode::caseFolded(*name);
    if (sameWorkspace || sameName) {
      throw EngineError::conflict("This Slack workspace is already mapped. Edit its existing mapping.");
    }
  }

  addClientRow(db, *client);
  db.execute(
      "INSERT INTO slack_workspace_clients (id, workspace_id, desktop_name, client) VALUES (?, ?, ?, ?) "
      "ON CONFLICT(id) DO UPDATE SET workspace_id = excluded.workspace_id, desktop_name = excluded.desktop_name, "
      "client = excluded.client",
      {mapping.value_or(canonicalUUID(UUID::random().text())), workspaceID, name, *client});
}

}  // namespace pendrel::Focus
