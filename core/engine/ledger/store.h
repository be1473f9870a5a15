// Store: the ledger's shared records (clients, projects, folders, repository links, appearance, prices, plans, entries).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/settings.h"

// Every function runs on the caller's connection and inside the caller's
// transaction: none commits or rolls back, so a failure part-way leaves the
// undoing to the engine. The few that check stored data before they write
// (saveClient, setRepo, setSubscription with newOnly) first join or begin an
// immediate transaction, so check and write happen under the write lock.
// Failures are EngineError with the messages users read; SQLite failures
// pass through as SQLiteError.
namespace pendrel::Store {

// The largest icon file accepted, in bytes.
inline constexpr std::size_t iconLimit = 1048576;
// The allowed project kinds, in order.
inline constexpr std::array<std::string_view, 3> projectKinds = {"billable", "internal", "personal"};

// True when the text is absent or nothing is left of it once stripped.
bool blank(const std::optional<std::string>& text);

// --- Projects, folders and clients -----------------------------------------

// The projects row of exactly this name; else notFound "Unknown project: <name>".
Row project(Database& db, std::string_view name);
// Creates the project or updates its client and kind, then maps the folder
// when one is given. A project without a client gets the self client unless
// it is billable. The client it leaves stays in the client list.
void createProject(Database& db, std::string_view name, const std::optional<std::string>& client,
                   std::string_view kind, const std::optional<std::string>& folder);
// Sends the folder's work to the project (moving it from any other project).
void mapFolder(Database& db, std::string_view project, std::string_view folder);
// Stops sending the folder's work to the project.
void unmapFolder(Database& db, std::string_view project, std::string_view folder);
// Every client that has a row or is named by a project, case-insensitively
// ordered with ties in binary order.
std::vector<std::string> clientList(Database& db);
// Creates a client, or renames `previous` to `name` in every table that names it.
void saveClient(Database& db, std::string_view name, const std::optional<std::string>& previous);
// The projects by name, each with its folders and, when linked, its repository.
JSON projectList(Database& db);

// --- Repositories ------------------------------------------------------------

// "owner/repo" from a repository name or its https address on the site host.
std::string normalizeRepo(std::string_view text);
// Links the project to the repository and returns its normalized name. A
// changed repository drops the project's pull requests and routes.
std::string setRepo(Database& db, std::string_view project, std::string_view repo);
void clearPullRequests(Database& db, std::string_view project);

// --- Appearance, prices and plans --------------------------------------------

// Sets or clears a client's colour and icon, or a project's colour. Absent
// arguments keep what is stored; blank ones clear it. An icon is copied into
// the icons folder under its digest; icon files are never deleted.
void setAppearance(Database& db, std::string_view scope, std::string_view name,
                   const std::string& iconsFolder, const std::optional<std::string>& color,
                   const std::optional<std::string>& icon);
// Every appearance row (scope, name, color, icon) by scope and name.
JSON appearanceList(Database& db);
// Stores the four prices (input, cached, cache_write, output), in cents per
// million tokens, of a provider's model.
void setModelRate(Database& db, std::string_view provider, std::string_view model,
                  const std::array<std::string, 4>& rates);
// {"plans": [{"name", "monthly", "provider"}...], "monthly_total"}.
JSON subscriptions(Database& db);
// Sets a plan's monthly fee, or deletes the plan when no fee is given.
void setSubscription(Database& db, std::string_view name, const std::optional<std::string>& monthly,
                     const std::optional<std::string>& provider, bool newOnly);

// --- Entries and identifiers --------------------------------------------------

using EntryFields = std::map<std::string, SQLValue, std::less<>>;

// Writes one entries row from column values; missing counters are 0, other
// missing columns NULL, unknown keys ignored. An existing id is left alone,
// or with `refresh` updated in every column but its id and project.
void addEntry(Database& db, const EntryFields& fields, bool refresh);
// The same from every column's value in Schema::entryFields order.
void addEntryValues(Database& db, const SQLParameters& values, bool refresh);
// The statement addEntryValues runs, its parameters in Schema::entryFields order.
const std::string& insertEntrySQL(bool refresh);
// The value addEntry gives a column the fields leave out: 0 for counters, else NULL.
SQLValue entryDefault(std::string_view column);
// Overrides the project of an imported entry; no project returns it to
// folder mapping.
void assign(Database& db, std::string_view entryID, const std::optional<std::string>& project);
// Deletes a manually logged time or expense entry.
void removeManual(Database& db, std::string_view entryID);
// The one ticket key (such as ABC-123) that a branch name carries, in upper
// case; nothing when it carries none or several different ones.
std::optional<std::string> taskFromBranch(const std::optional<std::string>& branch);
// The stripped identifier when it is a valid harness id.
std::string harnessID(std::string_view text);

}  // namespace pendrel::Store
