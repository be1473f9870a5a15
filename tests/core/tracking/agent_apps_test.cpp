// Agent-app assignment: the two-thirds majority of an agent's entries around each Codex or Claude app block.
#include "core/tracking/agent_apps.h"

#include <gtest/gtest.h>

#include "core/tracking/record.h"
#include "tests/core/tracking/focus_ledger.h"

namespace pendrel {
namespace {

using test::hour;
using test::minute;

// 2024-06-03T10:00:00Z.
constexpr std::int64_t ten = 1717408800000;

struct Work {
  const char* provider;  // nullptr: no provider
  const char* project;   // nullptr: none
  std::int64_t at;       // from 10:00
  std::int64_t millis;
  const char* folder = nullptr;
};

class AgentAppsTest : public test::FocusLedger {
 protected:
  AgentAppsTest() { db.script("INSERT INTO folders VALUES ('/w/app', 'Research')"); }

  std::int64_t assign(std::int64_t since = 0, std::int64_t until = Focus::maxStamp) {
    return Focus::assignAgentApps(db, since, until, [](const std::string&) { return std::vector<std::string>(); });
  }
  void addBlock(const std::string& id, std::string_view app, std::int64_t startedAt, std::int64_t endedAt,
                const char* project = "NULL", int ignored = 0, int closed = 1) {
    db.execute("INSERT INTO focus_blocks VALUES (?, ?, 'Agent', ?, ?, ?, " + std::string(project) + ", ?)",
               {id, app, startedAt, endedAt, closed, ignored});
  }
  void addWork(const std::vector<Work>& work) {
    int n = 0;
    for (const Work& w : work) {
      db.execute("INSERT INTO entries (id, kind, at, provider, project, millis, folder) VALUES (?, 'usage', ?, ?, ?, ?, ?)",
                 {"e" + std::to_string(++n), ten + w.at, w.provider ? SQLValue(w.provider) : SQLValue(),
                  w.project ? SQLValue(w.project) : SQLValue(), w.millis, w.folder ? SQLValue(w.folder) : SQLValue()});
    }
  }
};

TEST_F(AgentAppsTest, AssignsByTwoThirdsOfTheNearbyEntries) {
  const auto codex = Focus::agentApps[0].appID;
  const auto claude = Focus::agentApps[1].appID;
  struct Case {
    std::string_view app;
    std::vector<Work> work;
    std::string outcome;
  };
  const Case cases[] = {
      {codex,
       {{"codex", "Website", -5 * minute, 0}, {"codex", "Website", 10 * minute, 0}, {"codex", "Website", 20 * minute, 0},
        {"codex", "Research", 15 * minute, 0}},
       R"([["Website", "agent", "Codex activity", null]])"},
      {codex,
       {{"codex", "Website", 10 * minute, 0}, {"codex", "Website", 20 * minute, 0},
        {"codex", "Research", 5 * minute, 0}, {"codex", "Research", 15 * minute, 0}},
       "[]"},
      {codex, {{"codex", "Website", 10 * minute, 0}, {"codex", "Research", 15 * minute, 0}}, "[]"},
      {codex, {{"codex", "Website", -23 * hour, 23 * hour - 5 * minute}},
       R"([["Website", "agent", "Codex activity", null]])"},
      {codex, {{"codex", "Website", -23 * hour, 23 * hour - 11 * minute}}, "[]"},
      {codex, {{"codex", "Website", -11 * minute, -5}}, "[]"},
      {codex, {{"codex", "Website", 39 * minute, 0}}, R"([["Website", "agent", "Codex activity", null]])"},
      {codex, {{"codex", "Website", 40 * minute, 0}}, "[]"},
      {claude,
       {{"codex", "Website", 10 * minute, 0}, {"codex", "Website", 11 * minute, 0}, {"claude", "Research", 12 * minute, 0}},
       R"([["Research", "agent", "Claude activity", null]])"},
      {claude, {{"codex", "Website", 10 * minute, 0}}, "[]"},
      {codex, {{"codex", nullptr, 10 * minute, 0, "/w/app/src"}}, R"([["Research", "agent", "Codex activity", null]])"},
      {codex,
       {{"codex", nullptr, 10 * minute, 0}, {"codex", "Website", 12 * minute, 0}, {nullptr, "Research", 5, 0},
        {"openai", "Research", 5, 0}},
       R"([["Website", "agent", "Codex activity", null]])"},
      {codex,
       {{"codex", "Research", 1 * minute, 0}, {"codex", "Website", 2 * minute, 0}, {"codex", "Website", 3 * minute, 0}},
       R"([["Website", "agent", "Codex activity", null]])"},
  };
  for (const auto& c : cases) {
    db.script("DELETE FROM focus_blocks; DELETE FROM entries");
    addBlock("b", c.app, ten, ten + 30 * minute);
    addWork(c.work);
    const std::int64_t expected = c.outcome == "[]" ? 0 : 1;
    EXPECT_EQ(assign(), expected) << c.outcome;
    EXPECT_EQ(rows("SELECT project, field, keyword, tag FROM focus_blocks JOIN focus_matches ON block_id = id "
                   "WHERE project IS NOT NULL"),
              c.outcome)
        << c.work.size();
  }
}

TEST_F(AgentAppsTest, TouchesOnlyClosedUnassignedAgentBlocksInTheRange) {
  const auto codex = Focus::agentApps[0].appID;
  addBlock("assigned", codex, ten, ten + minute, "'Research'");
  addBlock("ignored", codex, ten, ten + minute, "NULL", 1);
  addBlock("open", codex, ten, ten + minute, "NULL", 0, 0);
  addBlock("other", "com.apple.Terminal", ten, ten + minute);
  addBlock("early", codex, ten - 2 * hour, ten - hour);
  addBlock("free", codex, ten, ten + minute);
  addWork({{"codex", "Website", 0, 2 * hour}, {"codex", "Website", -90 * minute, 0}});
  db.script("INSERT INTO focus_matches VALUES ('assigned', 'app', 'Codex', NULL)");

  EXPECT_EQ(assign(ten - hour, ten + hour), 1);
  EXPECT_EQ(assign(ten - hour, ten + hour), 0);
  EXPECT_EQ(rows("SELECT id, project, ignored, closed FROM focus_blocks ORDER BY id"),
            R"([["assigned", "Research", 0, 1], ["early", null, 0, 1], ["free", "Website", 0, 1], )"
            R"(["ignored", null, 1, 1], ["open", null, 0, 0], ["other", null, 0, 1]])");
  EXPECT_EQ(rows("SELECT * FROM focus_matches ORDER BY block_id"),
            R"([["assigned", "app", "Codex", null], ["free", "agent", "Codex activity", null]])");
  EXPECT_EQ(assign(), 1);
  EXPECT_EQ(rows("SELECT project FROM focus_blocks WHERE id = 'early'"), R"([["Website"]])");
}

TEST_F(AgentAppsTest, NoCandidatesAssignNothing) {
  addWork({{"codex", "Website", 0, 0}});
  EXPECT_EQ(assign(), 0);
}

}  // namespace
}  // namespace pendrel
