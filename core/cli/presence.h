// AgentPresence: the ledger's registry of live agent connections and what the diary page reads from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/values.h"

namespace pendrel::AgentPresence {

// What a server session serves: the general tools, one project's diary, or
// the diary workspace.
enum class Kind { general, diary, workspace };

// "general", "diary", "workspace".
std::string_view name(Kind kind);
// The kind of exactly one of those texts, else nothing.
std::optional<Kind> parseKind(std::string_view text);

// A connection unseen for this long (milliseconds) is no longer live.
inline constexpr std::int64_t staleAfter = 90000;
// Seconds between heartbeats, and between two readings of the diary page.
inline constexpr double interval = 30;

// One row of agent_connections. Times are Unix milliseconds.
struct Connection {
  std::string id;
  Kind kind = Kind::general;
  std::optional<std::string> project;
  std::optional<std::string> client;
  std::optional<std::string> clientVersion;
  std::int64_t startedAt = 0;
  std::int64_t seenAt = 0;
  std::optional<std::int64_t> workedAt;
  std::optional<std::int64_t> closedAt;

  // The client's reported name, or "An agent" when it gave none.
  std::string clientName() const;
  // Open, and seen less than staleAfter before now.
  bool live(std::int64_t now) const;

  friend bool operator==(const Connection&, const Connection&) = default;
};

// Whether an agent speaks for a diary: one is connected now, one was away
// since its last work, or none ever worked.
struct Status {
  enum class Case { connected, away, never };

  Case state = Case::never;
  // The time of the latest work; only for away.
  std::int64_t lastWork = 0;
  // The live connection, or the one that did the latest work; none for never.
  std::optional<Connection> connection;

  static Status connected(Connection connection) { return {Case::connected, 0, std::move(connection)}; }
  static Status away(std::int64_t lastWork, Connection connection) {
    return {Case::away, lastWork, std::move(connection)};
  }
  static Status never() { return {}; }

  friend bool operator==(const Status&, const Status&) = default;
};

// The ledger at the path for a presence update: read-write with a 2-second
// busy time-out, and never created (a missing file throws SQLiteError), so
// presence leaves no ledger file that the schema did not make.
Database openLedger(const std::string& path);

// Every function below runs its statements on the given connection and
// throws the database's error unchanged.

// Creates or reopens the connection's row (an existing row keeps its kind,
// project, process and start, and takes the new client, version and time),
// then deletes rows unseen for 30 days and closes rows unseen for 90 seconds.
void registerConnection(Database& db, std::string_view id, Kind kind, const std::optional<std::string>& project,
                        const std::optional<std::string>& client, const std::optional<std::string>& version,
                        std::int64_t now = Values::nowMillis());
// Marks the row seen now (and worked now when worked is true), reopening it.
void touch(Database& db, std::string_view id, bool worked, std::int64_t now = Values::nowMillis());
// Marks the row seen and closed now.
void close(Database& db, std::string_view id, std::int64_t now = Values::nowMillis());

// The connections that can speak for a diary project, most recently seen
// first: every workspace connection, and the diary connections of the
// project when one is given.
std::vector<Connection> connections(Database& db, const std::optional<std::string>& project);
// The first live connection; else the one with the latest work (closed ones
// count); else never.
Status status(Database& db, const std::optional<std::string>& project, std::int64_t now = Values::nowMillis());

}  // namespace pendrel::AgentPresence
