// Schema: the schema script and the writing open of the ledger.
#include "core/engine/ledger/schema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

#include "core/engine/ledger/schema_migrations.h"
#include "core/platform/files.h"

namespace pendrel::Schema {

const std::string focusRules =
    "CREATE TABLE IF NOT EXISTS focus_rules (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  field TEXT NOT NULL CHECK(field IN ('app', 'window', 'domain', 'url')),\n"
    "  keyword TEXT NOT NULL,\n"
    "  app_scope TEXT,\n"
    "  tag TEXT,\n"
    "  project TEXT REFERENCES projects(name),\n"
    "  chrome_profile TEXT,\n"
    "  app_id TEXT\n"
    ")";

const std::string tables = R"(CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS clients (
  name TEXT PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS projects (
  name TEXT PRIMARY KEY,
  client TEXT,
  kind TEXT NOT NULL CHECK(kind IN ('billable','internal','personal'))
);
CREATE TABLE IF NOT EXISTS folders (
  path TEXT PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(name)
);
CREATE TABLE IF NOT EXISTS rates (
  scope TEXT NOT NULL,
  name TEXT NOT NULL,
  meter TEXT NOT NULL,
  cents INTEGER NOT NULL,
  PRIMARY KEY (scope, name, meter)
);
CREATE TABLE IF NOT EXISTS model_rates (
  provider TEXT NOT NULL,
  model TEXT NOT NULL,
  input INTEGER NOT NULL,
  cached INTEGER NOT NULL,
  cache_write INTEGER NOT NULL,
  output INTEGER NOT NULL,
  PRIMARY KEY (provider, model)
);
CREATE TABLE IF NOT EXISTS subscriptions (
  name TEXT PRIMARY KEY,
  monthly_cents INTEGER NOT NULL CHECK(monthly_cents >= 0),
  provider TEXT
);
CREATE TABLE IF NOT EXISTS toggl_time (
  id INTEGER NOT NULL,
  account INTEGER NOT NULL,
  toggl_project INTEGER NOT NULL,
  project TEXT NOT NULL REFERENCES projects(name),
  started_at INTEGER NOT NULL,
  ended_at INTEGER NOT NULL CHECK(ended_at > started_at),
  PRIMARY KEY (account, id)
);
CREATE INDEX IF NOT EXISTS toggl_time_ends ON toggl_time(ended_at);
CREATE INDEX IF NOT EXISTS toggl_time_import ON toggl_time(account, toggl_project, started_at);
CREATE TABLE IF NOT EXISTS entries (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  at INTEGER NOT NULL,
  provider TEXT,
  model TEXT,
  session TEXT,
  folder TEXT,
  branch TEXT,
  task TEXT,
  project TEXT REFERENCES projects(name),
  label TEXT,
  millis INTEGER NOT NULL DEFAULT 0,
  input INTEGER NOT NULL DEFAULT 0,
  cached INTEGER NOT NULL DEFAULT 0,
  cache_write INTEGER NOT NULL DEFAULT 0,
  output INTEGER NOT NULL DEFAULT 0,
  cents INTEGER,
  reimbursable INTEGER NOT NULL DEFAULT 0,
  prompt_tokens INTEGER,
  cache_write_1h INTEGER NOT NULL DEFAULT 0,
  reasoning INTEGER NOT NULL DEFAULT 0,
  tier TEXT,
  recorded_usd TEXT,
  web_searches INTEGER NOT NULL DEFAULT 0,
  dedupe_key TEXT,
  replica INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS entries_at ON entries(at);
-- Speed only: the snapshot's list of models in use ("SELECT provider, model FROM entries WHERE kind = 'usage'
-- AND model IS NOT NULL AND ... ORDER BY provider, model LIMIT 1") takes one seek per model instead of a scan.
CREATE INDEX IF NOT EXISTS usage_models ON entries(provider, model) WHERE kind = 'usage' AND model IS NOT NULL;
CREATE TABLE IF NOT EXISTS focus_blocks (
  id TEXT PRIMARY KEY,
  app_id TEXT NOT NULL,
  app_name TEXT NOT NULL,
  started_at INTEGER NOT NULL,
  ended_at INTEGER NOT NULL CHECK (ended_at > started_at),
  closed INTEGER NOT NULL CHECK (closed IN (0, 1)),
  project TEXT REFERENCES projects(name),
  ignored INTEGER NOT NULL DEFAULT 0 CHECK (ignored IN (0, 1))
);
CREATE INDEX IF NOT EXISTS focus_ends ON focus_blocks(ended_at);
CREATE INDEX IF NOT EXISTS focus_lengths ON focus_blocks(ended_at - started_at);
)" + focusRules + R"(;
CREATE TABLE IF NOT EXISTS focus_matches (
  block_id TEXT PRIMARY KEY REFERENCES focus_blocks(id) ON DELETE CASCADE,
  field TEXT NOT NULL,
  keyword TEXT NOT NULL,
  tag TEXT
);
CREATE TABLE IF NOT EXISTS sources (
  path TEXT PRIMARY KEY,
  signature TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS github_projects (
  project TEXT PRIMARY KEY REFERENCES projects(name),
  repo TEXT NOT NULL,
  refreshed_at INTEGER
);
CREATE TABLE IF NOT EXISTS github_prs (
  project TEXT NOT NULL REFERENCES github_projects(project),
  number INTEGER NOT NULL,
  branch TEXT NOT NULL,
  title TEXT NOT NULL,
  state TEXT NOT NULL,
  url TEXT NOT NULL,
  PRIMARY KEY (project, number)
);
CREATE TABLE IF NOT EXISTS github_pr_routes (
  repo TEXT COLLATE NOCASE NOT NULL,
  number INTEGER NOT NULL,
  project TEXT NOT NULL REFERENCES github_projects(project),
  PRIMARY KEY (repo, number)
);
CREATE TABLE IF NOT EXISTS billing_terms (
  scope TEXT NOT NULL CHECK(scope IN ('client', 'project')),
  name TEXT NOT NULL,
  human_cents INTEGER,
  agent_mode TEXT CHECK(agent_mode IS NULL OR agent_mode IN ('none', 'time', 'usage', 'hybrid')),
  agent_cents INTEGER,
  usage_markup TEXT,
  monthly_cap_cents INTEGER,
  PRIMARY KEY (scope, name)
);
CREATE TABLE IF NOT EXISTS appearance (
  scope TEXT NOT NULL CHECK(scope IN ('client', 'project')),
  name TEXT NOT NULL,
  color TEXT,
  icon TEXT,
  PRIMARY KEY (scope, name)
);
CREATE TABLE IF NOT EXISTS focus_github (
  block_id TEXT PRIMARY KEY REFERENCES focus_blocks(id) ON DELETE CASCADE,
  repo TEXT NOT NULL,
  number INTEGER
);
CREATE TABLE IF NOT EXISTS chrome_profile_clients (
  profile_id TEXT PRIMARY KEY,
  client TEXT NOT NULL REFERENCES clients(name) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS slack_workspace_clients (
  id TEXT PRIMARY KEY,
  workspace_id TEXT UNIQUE,
  desktop_name TEXT COLLATE NOCASE UNIQUE,
  client TEXT NOT NULL REFERENCES clients(name) ON DELETE CASCADE,
  CHECK (workspace_id IS NOT NULL OR desktop_name IS NOT NULL)
);
CREATE TABLE IF NOT EXISTS focus_clients (
  block_id TEXT PRIMARY KEY REFERENCES focus_blocks(id) ON DELETE CASCADE,
  client TEXT NOT NULL REFERENCES clients(name) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS focus_context (
  block_id TEXT PRIMARY KEY REFERENCES focus_blocks(id) ON DELETE CASCADE,
  slack_workspace_id TEXT,
  slack_workspace TEXT,
  chrome_profile_id TEXT,
  CHECK (slack_workspace_id IS NOT NULL OR slack_workspace IS NOT NULL OR chrome_profile_id IS NOT NULL)
);
CREATE TABLE IF NOT EXISTS focus_details (
  block_id TEXT NOT NULL REFERENCES focus_blocks(id) ON DELETE CASCADE,
  title TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  millis INTEGER NOT NULL CHECK (millis >= 0),
  PRIMARY KEY (block_id, title, address)
);
CREATE TABLE IF NOT EXISTS diary_routines (
  project TEXT PRIMARY KEY REFERENCES projects(name) ON UPDATE CASCADE ON DELETE CASCADE,
  id TEXT NOT NULL UNIQUE,
  profile TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS diary_entries (
  project TEXT NOT NULL REFERENCES projects(name) ON UPDATE CASCADE ON DELETE CASCADE,
  work_date TEXT NOT NULL,
  window TEXT NOT NULL,
  through INTEGER NOT NULL,
  revision INTEGER NOT NULL,
  content TEXT NOT NULL,
  edits TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (project, work_date)
);
CREATE INDEX IF NOT EXISTS diary_entries_work_date ON diary_entries(work_date);
CREATE TABLE IF NOT EXISTS diary_retros (
  project TEXT REFERENCES projects(name) ON UPDATE CASCADE ON DELETE CASCADE,
  period TEXT NOT NULL,
  revision INTEGER NOT NULL,
  content TEXT NOT NULL,
  edits TEXT NOT NULL DEFAULT '{}',
  written_at INTEGER NOT NULL,
  complete INTEGER NOT NULL DEFAULT 0 CHECK (complete IN (0, 1)),
  inputs TEXT NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS diary_retros_scope ON diary_retros(ifnull(project, ''), period);
CREATE TABLE IF NOT EXISTS diary_requests (
  project TEXT REFERENCES projects(name) ON UPDATE CASCADE ON DELETE CASCADE,
  target TEXT NOT NULL,
  requested_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS agent_connections (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('general', 'diary', 'workspace')),
  project TEXT REFERENCES projects(name) ON UPDATE CASCADE ON DELETE CASCADE,
  client TEXT,
  client_version TEXT,
  pid INTEGER NOT NULL,
  started_at INTEGER NOT NULL,
  seen_at INTEGER NOT NULL,
  worked_at INTEGER,
  closed_at INTEGER
))";

namespace {

// A new ledger file is created empty with mode 0600, so it is private from its
// first byte; SQLite then opens the empty file as a new database. A failure is
// left to the open, which reports it if SQLite cannot create the file either.
void createPrivateFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor >= 0) close(descriptor);
}

// The steps of subsystems above the ledger, in registration order.
struct OpenSteps {
  std::mutex lock;
  std::vector<OpenStep> steps;
};

OpenSteps& openSteps() {
  static OpenSteps registered;
  return registered;
}

std::vector<OpenStep> registeredSteps() {
  OpenSteps& registered = openSteps();
  const std::lock_guard guard(registered.lock);
  return registered.steps;
}

// The objects the statements "CREATE [UNIQUE] TABLE|INDEX IF NOT EXISTS name"
// of a script name, as (type, name) of sqlite_master, sorted and each once.
// Views of the script: a check at every open copies no text.
std::vector<std::pair<std::string_view, std::string_view>> createdObjects(std::string_view script) {
  static constexpr std::string_view marker = "IF NOT EXISTS ";
  std::vector<std::pair<std::string_view, std::string_view>> objects;
  for (auto at = script.find(marker); at != std::string_view::npos; at = script.find(marker, at + 1)) {
    const std::string_view before = script.substr(0, at);
    const std::string_view type = before.ends_with("TABLE ") ? "table" : before.ends_with("INDEX ") ? "index" : "";
    const std::size_t start = at + marker.size();
    const std::size_t end = script.find_first_of(" (\n", start);
    objects.emplace_back(type, script.substr(start, end - start));
  }
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  return objects;
}

// Whether the script, every migration and every registered step would leave
// the file as it is. Each check runs only when those before it found nothing
// to do, so it sees the file as the full open would show it.
bool isCurrent(Database& db, const std::vector<OpenStep>& steps) {
  return db.transaction(false, [&] {
    if (!createsNothing(db, tables)) return false;
    const auto needed = [&db](const OpenStep& step) { return step.needed(db); };
    return std::none_of(migrations().begin(), migrations().end(), needed) &&
           std::none_of(steps.begin(), steps.end(), needed);
  });
}

}  // namespace

bool createsNothing(Database& db, std::string_view script) {
  auto missing = createdObjects(script);
  // The indexes by a statement, which also brings the schema the connection
  // holds up to the file's; then the tables from that schema, each without a
  // statement. An index of the script always has SQL of its own.
  db.forEachInPlace("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", {},
                    [&](const SQLCursor& row) {
                      const std::pair<std::string_view, std::string_view> object{"index", row.text(0).value_or("")};
                      const auto found = std::lower_bound(missing.begin(), missing.end(), object);
                      if (found != missing.end() && *found == object) missing.erase(found);
                    });
  return std::all_of(missing.begin(), missing.end(),
                     [&db](const auto& object) { return object.first == "table" && db.hasTable(object.second); });
}

void registerOpenStep(OpenStep step) {
  OpenSteps& registered = openSteps();
  const std::lock_guard guard(registered.lock);
  if (std::find(registered.steps.begin(), registered.steps.end(), step) == registered.steps.end()) {
    registered.steps.push_back(step);
  }
}

std::string ledgerFolder(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

Database open(const std::string& path) {
  createPrivateFolders(ledgerFolder(path));
  createPrivateFile(path);
  Database db(path);
  db.script("PRAGMA foreign_keys = ON");
  const std::vector<OpenStep> steps = registeredSteps();
  // Each statement outside a transaction locks the file and looks for a hot
  // journal on its own: one read transaction settles a current ledger at once.
  // Anything else takes the path below in one write transaction of its own: a
  // change made inside the read transaction would have to promote its lock,
  // which SQLite refuses at once, without the busy wait, while another
  // connection holds a write lock. One transaction commits the script, the
  // migrations and the steps with a single journal and its few syncs, where a
  // commit per statement would sync the file a hundred times and more; and the
  // open changes all of it or none.
  if (isCurrent(db, steps)) return db;
  db.transaction(true, [&] {
    db.script(tables);
    for (const OpenStep& migration : migrations()) migration.run(db);
    for (const OpenStep& step : steps) step.run(db);
  });
  return db;
}

}  // namespace pendrel::Schema
