// AgentPresence: the statements over agent_connections and the diary page's reading of them.
#include "core/cli/presence.h"

#include <sqlite3.h>
#include <unistd.h>

namespace pendrel::AgentPresence {
namespace {

constexpr std::int64_t keepFor = 2592000000;  // 30 days

const char* const upsert =
    "INSERT INTO agent_connections (id, kind, project, client, client_version, pid, started_at, seen_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT(id) DO UPDATE SET client = excluded.client, client_version = excluded.client_version,\n"
    "    seen_at = excluded.seen_at, closed_at = NULL";

Connection connection(const Row& row) {
  const auto kind = parseKind(row["kind"].stringValue().value_or(""));
  return Connection{row["id"].stringValue().value_or(""),
                    kind.value_or(Kind::general),
                    row["project"].stringValue(),
                    row["client"].stringValue(),
                    row["client_version"].stringValue(),
                    row["started_at"].intValue().value_or(0),
                    row["seen_at"].intValue().value_or(0),
                    row["worked_at"].intValue(),
                    row["closed_at"].intValue()};
}

}  // namespace

std::string_view name(Kind kind) {
  switch (kind) {
    case Kind::general:
      return "general";
    case Kind::diary:
      return "diary";
    case Kind::workspace:
      return "workspace";
  }
  return "general";
}

std::optional<Kind> parseKind(std::string_view text) {
  for (const Kind kind : {Kind::general, Kind::diary, Kind::workspace}) {
    if (name(kind) == text) return kind;
  }
  return std::nullopt;
}

Database openLedger(const std::string& path) {
  return Database(path, 2, Database::defaultFlags & ~SQLITE_OPEN_CREATE);
}

std::string Connection::clientName() const { return client && !client->empty() ? *client : "An agent"; }

bool Connection::live(std::int64_t now) const { return !closedAt && now - seenAt < staleAfter; }

void registerConnection(Database& db, std::string_view id, Kind kind, const std::optional<std::string>& project,
                        const std::optional<std::string>& client, const std::optional<std::string>& version,
                        std::int64_t now) {
  db.execute(upsert, {id, name(kind), project, client, version, static_cast<std::int64_t>(getpid()), now, now});
  db.execute("DELETE FROM agent_connections WHERE seen_at < ?", {now - keepFor});
  db.execute("UPDATE agent_connections SET closed_at = seen_at WHERE closed_at IS NULL AND seen_at < ?",
             {now - staleAfter});
}

void touch(Database& db, std::string_view id, bool worked, std::int64_t now) {
  if (worked) {
    db.execute("UPDATE agent_connections SET seen_at = ?, worked_at = ?, closed_at = NULL WHERE id = ?",
               {now, now, id});
  } else {
    db.execute("UPDATE agent_connections SET seen_at = ?, closed_at = NULL WHERE id = ?", {now, id});
  }
}

void close(Database& db, std::string_view id, std::int64_t now) {
  db.execute("UPDATE agent_connections SET seen_at = ?, closed_at = ? WHERE id = ?", {now, now, id});
}

std::vector<Connection> connections(Database& db, const std::optional<std::string>& project) {
  const auto rows =
      project ? db.query("SELECT * FROM agent_connections WHERE kind = 'workspace' OR (kind = 'diary' AND project = ?)\n"
                         "ORDER BY seen_at DESC",
                         {*project})
              : db.query("SELECT * FROM agent_connections WHERE kind = 'workspace' ORDER BY seen_at DESC");
  std::vector<Connection> found;
  found.reserve(rows.size());
  for (const auto& row : rows) found.push_back(connection(row));
  return found;
}

Status status(Database& db, const std::optional<std::string>& project, std::int64_t now) {
  const auto all = connections(db, project);
  for (const auto& candidate : all) {
    if (candidate.live(now)) return Status::connected(candidate);
  }
  const Connection* latest = nullptr;
  for (const auto& candidate : all) {
    // Strictly greater: of equal times the most recently seen one wins.
    if (candidate.workedAt && (!latest || *candidate.workedAt > *latest->workedAt)) latest = &candidate;
  }
  return latest ? Status::away(*latest->workedAt, *latest) : Status::never();
}

}  // namespace pendrel::AgentPresence
