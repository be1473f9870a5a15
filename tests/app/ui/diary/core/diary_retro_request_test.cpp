// Asking for a retrospective on a real ledger: the request row, the run started for a scheduled project, the notices.
#include "app/ui/diary/core/diary_retro_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;
const UUID routineId = *UUID::parse("3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3");

class DiaryRetroRequestTest : public ::testing::Test {
 protected:
  DiaryRetroRequestTest()
      : config_("XDG_CONFIG_HOME", folder / "config"),
        path_("PATH", (folder / "bin") + ":" + std::string(std::getenv("PATH"))) {
    folder.write("bin/systemctl", "#!/bin/sh\nexit 0\n", 0755);
    std::filesystem::create_directories(folder / "work");
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal'), ('Beacon', 'internal'), ('Cedar', 'internal')");
    DiaryStore::saveRoutine(db, "Atlas", {routineId, DiaryAgent::claude, "Brief.", std::nullopt, "2026-01-05", {}});
    DiaryStore::saveRoutine(db, "Beacon", {UUID::random(), DiaryAgent::codex, "Brief.", std::nullopt, "2026-01-05", {}});
    DiarySchedule::install(routineId, ledger, cli, runner);
  }

  DiaryRetroRequest::Request request(std::optional<std::string> project, const char* period = "2026-Q1") const {
    return {ledger, DiaryPeriod::parse(period), std::move(project), now, cli, AgentPresence::Status::never()};
  }
  std::vector<DiaryPeriod> requested(const std::optional<std::string>& project) {
    Database db = Schema::open(ledger);
    return DiaryRetroStore::requests(db, project);
  }

  test::TempFolder folder;
  test::ScopedVariable config_;
  test::ScopedVariable path_;
  std::string ledger = folder / "ledger.sqlite3";
  std::string cli = folder.write("app/PendrelCLI", "#!/bin/sh\n", 0755);
  DiarySchedule::Runner runner{DiaryAgent::claude, folder.write("tools/claude", "#!/bin/sh\n", 0755), folder / "work"};
  std::vector<DiaryForcedRun::Launch> started;
  DiaryRetroRequest::Start start = [this](const DiaryForcedRun::Launch& launch) { started.push_back(launch); };
};

TEST_F(DiaryRetroRequestTest, AScheduledProjectsRunStartsAtOnceWithItsInstalledRunner) {
  EXPECT_EQ(DiaryRetroRequest::ask(request("Atlas"), start), "Claude Code is writing the Q1 2026 retrospective now.");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].executable, cli);
  EXPECT_EQ(started[0].arguments,
            (std::vector<std::string>{"diary-run", ledger, "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "claude",
                                      runner.executable, runner.directory, "--force"}));
  EXPECT_EQ(requested("Atlas"), (std::vector<DiaryPeriod>{DiaryPeriod::parse("2026-Q1")}));
  // Asking again starts another run.
  DiaryRetroRequest::ask(request("Atlas", "2026-02"), start);
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(requested("Atlas").size(), 2u);
}

TEST_F(DiaryRetroRequestTest, LackingAnyPartOfARunTheRequestWaitsForTheNextRun) {
  struct Case {
    const char* why;
    std::optional<std::string> project;
    std::function<void(DiaryRetroRequest::Request&)> change;
  };
  const Case cases[] = {
      {"combined", std::nullopt, [](auto&) {}},
      {"no routine", "Cedar", [](auto&) {}},
      {"no schedule", "Beacon", [](auto&) {}},
      {"no tool", "Atlas", [](auto& r) { r.cli.reset(); }},
      {"another ledger's schedule", "Atlas",
       [this](auto& r) {
         std::filesystem::copy_file(ledger, folder / "copy.sqlite3");
         r.database = folder / "copy.sqlite3";
       }},
  };
  for (const Case& c : cases) {
    auto asked = request(c.project, "2025");
    c.change(asked);
    EXPECT_EQ(DiaryRetroRequest::ask(asked, start), "Asked for 2025. Connect an agent with Set up diary\u2026 to write it.")
        << c.why;
    Database db = Schema::open(asked.database);
    EXPECT_EQ(DiaryRetroStore::requests(db, c.project), (std::vector<DiaryPeriod>{DiaryPeriod::parse("2025")}))
        << c.why;
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(DiaryRetroRequestTest, TheWaitingNoticeFollowsThePresence) {
  AgentPresence::Connection connection;
  connection.client = "claude-code";
  AgentPresence::Connection unnamed;
  const DiaryPeriod march = DiaryPeriod::parse("2026-03");
  const std::pair<AgentPresence::Status, const char*> cases[] = {
      {AgentPresence::Status::connected(connection),
       "Asked for Mar 2026. Claude Code writes it the next time it checks the Diary for work."},
      {AgentPresence::Status::connected(unnamed),
       "Asked for Mar 2026. An agent writes it the next time it checks the Diary for work."},
      {AgentPresence::Status::away(now - 3600000, connection),
       "Asked for Mar 2026. It\u2019s written on your agent\u2019s next Diary run."},
      {AgentPresence::Status::never(), "Asked for Mar 2026. Connect an agent with Set up diary\u2026 to write it."},
  };
  for (const auto& [presence, notice] : cases) {
    auto asked = request(std::nullopt, "2026-03");
    asked.presence = presence;
    EXPECT_EQ(DiaryRetroRequest::ask(asked, start), notice);
    EXPECT_EQ(DiaryRetroRequest::waiting(presence, march), notice);
  }
}

TEST_F(DiaryRetroRequestTest, FailuresSayWhyAndAFailedStartKeepsTheRequest) {
  const DiaryRetroRequest::Start refuse = [](const DiaryForcedRun::Launch&) {
    throw std::runtime_error("No such file or directory");
  };
  EXPECT_EQ(DiaryRetroRequest::ask(request("Atlas"), refuse),
            "Couldn\u2019t ask for the retrospective. No such file or directory");
  EXPECT_EQ(requested("Atlas").size(), 1u);

  // A broken routine profile stops the request after it is recorded.
  Schema::open(ledger).execute("UPDATE diary_routines SET profile = '{' WHERE project = 'Atlas'");
  const auto broken = DiaryRetroRequest::ask(request("Atlas", "2026-02"), start);
  EXPECT_EQ(broken.rfind("Couldn\u2019t ask for the retrospective. ", 0), 0u) << broken;
  EXPECT_GT(broken.size(), std::string("Couldn\u2019t ask for the retrospective. ").size());
  EXPECT_EQ(requested("Atlas").size(), 2u);

  // Without the tool too: the routine is read first.
  auto toolless = request("Atlas", "2025");
  toolless.cli.reset();
  EXPECT_EQ(DiaryRetroRequest::ask(toolless, start).rfind("Couldn\u2019t ask for the retrospective. ", 0), 0u);

  // A ledger that cannot be opened records nothing.
  auto nowhere = request("Atlas");
  nowhere.database = folder / "ledger.sqlite3/inside";
  const auto unopened = DiaryRetroRequest::ask(nowhere, start);
  EXPECT_EQ(unopened.rfind("Couldn\u2019t ask for the retrospective. ", 0), 0u) << unopened;
  EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace pendrel
