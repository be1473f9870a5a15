// Tests for agent presence: registration and its sweep, touches, the diary page's status, and the heartbeat.
#include "core/cli/presence.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "core/cli/presence_heartbeat.h"
#include "core/engine/ledger/schema.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

using test::TempFolder;

using AgentPresence::Connection;
using AgentPresence::Kind;
using AgentPresence::Status;

constexpr std::int64_t now = 1'800'000'000'000;
constexpr std::int64_t day = 86'400'000;

class MCPPresenceTest : public ::testing::Test {
 protected:
  // Diary rows name their projects.
  void SetUp() override {
    db.execute("INSERT INTO clients VALUES ('Me')");
    db.execute("INSERT INTO projects VALUES ('Site', 'Me', 'internal'), ('Other', 'Me', 'internal')");
  }

  // A row as the sweep and the status read it.
  void insert(const std::string& id, const std::string& kind, std::int64_t seen,
              const std::optional<std::string>& project = std::nullopt, std::optional<std::int64_t> worked = std::nullopt,
              std::optional<std::int64_t> closed = std::nullopt, std::optional<std::string> client = std::nullopt) {
    db.execute("INSERT INTO agent_connections VALUES (?, ?, ?, ?, NULL, 1, ?, ?, ?, ?)",
               {id, kind, project, client, seen - 1000, seen, worked, closed});
  }
  std::string rows() {
    std::string text;
    for (const auto& row : db.query("SELECT id, seen_at, closed_at FROM agent_connections ORDER BY id")) {
      text += row.object().pythonText(std::nullopt) + "\n";
    }
    return text;
  }

  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
  Database db = Schema::open(ledger);
};

TEST_F(MCPPresenceTest, RegisteringAgainKeepsTheFirstKindAndStart) {
  AgentPresence::registerConnection(db, "c1", Kind::diary, std::nullopt, "codex", "1.0", now);
  db.execute("UPDATE agent_connections SET closed_at = ?", {now + 5});
  AgentPresence::registerConnection(db, "c1", Kind::general, std::nullopt, std::nullopt, "2.0", now + 10);
  const auto row = db.first("SELECT * FROM agent_connections");
  EXPECT_EQ(row->object().pythonText(std::nullopt),
            R"({"id": "c1", "kind": "diary", "project": null, "client": null, "client_version": "2.0", "pid": )" +
                std::to_string(getpid()) + R"(, "started_at": 1800000000000, "seen_at": 1800000000010, )"
                R"("worked_at": null, "closed_at": null})");
}

TEST_F(MCPPresenceTest, RegistrationSweepsOldAndStaleRows) {
  insert("stale", "general", now - 91000);
  insert("recent", "general", now - 89000);
  insert("edge", "general", now - 90000);
  insert("old", "workspace", now - 31 * day);
  insert("closed", "general", now - 95000, std::nullopt, std::nullopt, now - 95000);
  AgentPresence::registerConnection(db, "me", Kind::general, std::nullopt, std::nullopt, std::nullopt, now);
  EXPECT_EQ(rows(), R"({"id": "closed", "seen_at": 1799999905000, "closed_at": 1799999905000}
{"id": "edge", "seen_at": 1799999910000, "closed_at": null}
{"id": "me", "seen_at": 1800000000000, "closed_at": null}
{"id": "recent", "seen_at": 1799999911000, "closed_at": null}
{"id": "stale", "seen_at": 1799999909000, "closed_at": 1799999909000}
)");
}

TEST_F(MCPPresenceTest, TouchAndClose) {
  insert("c1", "general", now - 5000, std::nullopt, std::nullopt, now - 5000);
  AgentPresence::touch(db, "c1", false, now);
  EXPECT_EQ(db.first("SELECT seen_at, worked_at, closed_at FROM agent_connections")->object().pythonText(std::nullopt),
            R"({"seen_at": 1800000000000, "worked_at": null, "closed_at": null})");
  AgentPresence::touch(db, "c1", true, now + 1);
  EXPECT_EQ(db.first("SELECT seen_at, worked_at, closed_at FROM agent_connections")->object().pythonText(std::nullopt),
            R"({"seen_at": 1800000000001, "worked_at": 1800000000001, "closed_at": null})");
  AgentPresence::close(db, "c1", now + 2);
  EXPECT_EQ(db.first("SELECT seen_at, worked_at, closed_at FROM agent_connections")->object().pythonText(std::nullopt),
            R"({"seen_at": 1800000000002, "worked_at": 1800000000001, "closed_at": 1800000000002})");
  const std::string before = rows();
  AgentPresence::touch(db, "never", true, now + 3);
  AgentPresence::close(db, "never", now + 3);
  EXPECT_EQ(rows(), before);
}

TEST_F(MCPPresenceTest, ConnectionValues) {
  Connection connection{"c", Kind::general, std::nullopt, std::nullopt, std::nullopt, 0, now, std::nullopt, std::nullopt};
  EXPECT_EQ(connection.clientName(), "An agent");
  connection.client = "";
  EXPECT_EQ(connection.clientName(), "An agent");
  connection.client = "Claude";
  EXPECT_EQ(connection.clientName(), "Claude");
  EXPECT_TRUE(connection.live(now + 89999));
  EXPECT_FALSE(connection.live(now + 90000));
  connection.closedAt = now;
  EXPECT_FALSE(connection.live(now));
  EXPECT_EQ(AgentPresence::parseKind("workspace"), Kind::workspace);
  EXPECT_EQ(AgentPresence::parseKind("Diary"), std::nullopt);
}

TEST_F(MCPPresenceTest, ConnectionsForADiary) {
  insert("w", "workspace", now - 3000, std::nullopt, std::nullopt, std::nullopt, "Codex");
  insert("d", "diary", now - 1000, "Site");
  insert("o", "diary", now - 500, "Other");
  insert("g", "general", now);
  const auto ids = [](const std::vector<Connection>& list) {
    std::vector<std::string> all;
    for (const auto& c : list) all.push_back(c.id);
    return all;
  };
  EXPECT_EQ(ids(AgentPresence::connections(db, "Site")), (std::vector<std::string>{"d", "w"}));
  EXPECT_EQ(ids(AgentPresence::connections(db, std::nullopt)), (std::vector<std::string>{"w"}));
  const auto workspace = AgentPresence::connections(db, std::nullopt)[0];
  EXPECT_EQ(workspace, (Connection{"w", Kind::workspace, std::nullopt, "Codex", std::nullopt, now - 4000, now - 3000,
                                   std::nullopt, std::nullopt}));
}

TEST_F(MCPPresenceTest, StatusOfADiary) {
  EXPECT_EQ(AgentPresence::status(db, "Site", now), Status::never());
  // Closed connections with work: the latest work wins.
  insert("a", "diary", now - 10 * day, "Site", 100, now - 10 * day);
  insert("b", "diary", now - 20 * day, "Site", 200, now - 20 * day);
  insert("c", "diary", now - 30 * day, "Site", std::nullopt, now - 30 * day);
  const auto away = AgentPresence::status(db, "Site", now);
  EXPECT_EQ(away.state, Status::Case::away);
  EXPECT_EQ(away.lastWork, 200);
  EXPECT_EQ(away.connection->id, "b");
  // Equal work times: the most recently seen one.
  db.execute("UPDATE agent_connections SET worked_at = 200 WHERE id = 'a'");
  EXPECT_EQ(AgentPresence::status(db, "Site", now).connection->id, "a");
  // Without a project, diary connections do not count.
  EXPECT_EQ(AgentPresence::status(db, std::nullopt, now), Status::never());
  // A live workspace connection speaks for every diary.
  insert("w", "workspace", now - 1000);
  const auto connected = AgentPresence::status(db, "Site", now);
  EXPECT_EQ(connected.state, Status::Case::connected);
  EXPECT_EQ(connected.connection->id, "w");
  EXPECT_EQ(AgentPresence::status(db, std::nullopt, now).state, Status::Case::connected);
  EXPECT_EQ(AgentPresence::status(db, "Site", now + 89000).state, Status::Case::away);
}

TEST_F(MCPPresenceTest, HeartbeatRefreshesAndClosesTheRow) {
  AgentPresence::registerConnection(db, "c1", Kind::general, std::nullopt, std::nullopt, std::nullopt, 5);
  db.execute("UPDATE agent_connections SET closed_at = 5");
  {
    AgentPresence::Heartbeat heartbeat(ledger, "c1", AgentPresence::Heartbeat::Seconds(0.02));
    for (int i = 0; i < 500 && db.first("SELECT closed_at FROM agent_connections")->values[0].intValue(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto row = db.first("SELECT seen_at, closed_at FROM agent_connections");
    EXPECT_GT(*(*row)["seen_at"].intValue(), 5);
    EXPECT_TRUE((*row)["closed_at"].isNull());
    heartbeat.stop();
    heartbeat.stop();
  }
  const auto row = db.first("SELECT seen_at, closed_at FROM agent_connections");
  EXPECT_FALSE((*row)["closed_at"].isNull());
  EXPECT_EQ((*row)["closed_at"].intValue(), (*row)["seen_at"].intValue());
}

TEST_F(MCPPresenceTest, StoppingBeforeTheFirstBeatClosesTheRow) {
  AgentPresence::registerConnection(db, "c1", Kind::general, std::nullopt, std::nullopt, std::nullopt, 5);
  { AgentPresence::Heartbeat heartbeat(ledger, "c1"); }
  EXPECT_FALSE(db.first("SELECT closed_at FROM agent_connections")->values[0].isNull());
}

TEST_F(MCPPresenceTest, TheHeartbeatNeverCreatesALedger) {
  const std::string missing = folder / "missing.sqlite3";
  {
    AgentPresence::Heartbeat heartbeat(missing, "c1", AgentPresence::Heartbeat::Seconds(0.01));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  struct stat attributes {};
  EXPECT_NE(stat(missing.c_str(), &attributes), 0);
  EXPECT_THROW(AgentPresence::openLedger(missing), SQLiteError);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace pendrel
