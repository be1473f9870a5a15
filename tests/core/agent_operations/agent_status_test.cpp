// get_status through the engine: the ledger summarised, instants in the ledger's zone.
#include <gtest/gtest.h>

#include "core/engine/ledger/settings.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

class AgentStatusTest : public test::LedgerTest {
 protected:
  std::string status() { return call("get_status").pythonText(std::nullopt); }
};

TEST_F(AgentStatusTest, EmptyLedger) {
  EXPECT_EQ(status(), R"({"api": {"major": 1, "minor": 2}, "database": ")" + path +
                          R"(", "tracking": {"enabled": false, "recording_now": false, "last_activity_at": null}, )"
                          R"("counts": {"clients": 0, "projects": 0, "rules": 0, "unassigned_blocks": 0}, )"
                          R"("agent_tools": []})");
}

TEST_F(AgentStatusTest, CountsToolsAndActivityInTheLedgersZone) {
  db.script(R"(INSERT INTO settings VALUES ('timezone', 'Europe/Berlin');
               INSERT INTO clients VALUES ('Acme');
               INSERT INTO projects VALUES ('Website', 'Acme', 'billable'), ('Docs', 'Me', 'internal');
               INSERT INTO entries (id, kind, at, provider) VALUES
                 ('e1', 'usage', 1700000000000, 'claude'), ('e2', 'runtime', 1720000000000, 'claude'),
                 ('e3', 'runtime', 1710000000000, 'codex'), ('e4', 'time', 1730000000000, NULL);
               INSERT INTO focus_blocks VALUES
                 ('b1', 'app', 'App', 1000, 2000, 1, NULL, 0),
                 ('b2', 'app', 'App', 3000, 1760000000000, 1, 'Website', 0),
                 ('b3', 'app', 'App', 5000, 6000, 1, NULL, 1),
                 ('b4', 'app', 'App', 7000, 8000, 1, NULL, 0);
               INSERT INTO focus_rules (id, field, keyword) VALUES ('r1', 'app', 'Terminal'), ('r2', 'domain', 'x.com');)");
  const std::string counts = R"("counts": {"clients": 2, "projects": 2, "rules": 2, "unassigned_blocks": 2}, )";
  const std::string tools =
      R"("agent_tools": [{"tool": "claude", "entries": 2, "last_entry_at": "2024-07-03T11:46:40+02:00"}, )"
      R"({"tool": "codex", "entries": 1, "last_entry_at": "2024-03-09T17:00:00+01:00"}]})";
  EXPECT_EQ(status(), R"({"api": {"major": 1, "minor": 2}, "database": ")" + path +
                          R"(", "tracking": {"enabled": false, "recording_now": false, )"
                          R"("last_activity_at": "2025-10-09T10:53:20+02:00"}, )" +
                          counts + tools);

  // An open block is recording and not yet unassigned.
  db.script("UPDATE focus_blocks SET closed = 0 WHERE id = 'b4'");
  const JSON open = call("get_status");
  EXPECT_EQ(open["tracking"]["recording_now"], JSON(true));
  EXPECT_EQ(open["counts"]["unassigned_blocks"], JSON(1));
}

TEST_F(AgentStatusTest, TrackingIsEnabledOnlyByTheSettingOne) {
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {std::nullopt, false}, {"1", true}, {"0", false}, {"true", false}, {" 1", false}, {"", false},
  };
  for (const auto& [value, enabled] : cases) {
    db.execute("DELETE FROM settings WHERE key = 'focus_enabled'");
    if (value) Store::setSetting(db, "focus_enabled", *value);
    EXPECT_EQ(call("get_status")["tracking"]["enabled"], JSON(enabled)) << value.value_or("(none)");
  }
}

TEST_F(AgentStatusTest, UnknownZoneFailsTheStatus) {
  Store::setSetting(db, "timezone", "Mars/Base");
  EXPECT_EQ(refusal("get_status", JSON::object()), "Unknown time zone: Mars/Base");
}

}  // namespace
}  // namespace pendrel
