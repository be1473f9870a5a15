// The GitHub client's state and a project's repository link, with the recorder's configuration read again.
#include "tests/app/model/integrations/model_fixture.h"

#include <QSignalSpy>

#include "app/recorder/focus_recorder.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Vectors = std::vector<std::vector<std::string>>;

class GitHub : public test::ModelFixture {};

TEST_F(GitHub, AnyFailureOrUnknownStateReadsAsUnavailableAndKeepsTheLogin) {
  const struct {
    std::optional<std::string> output;  // nothing: the command fails
    GitHubStatus status;
    std::optional<std::string> login;
  } table[] = {
      {R"({"status": "connected", "login": "ada"})", GitHubStatus::connected, "ada"},
      {std::nullopt, GitHubStatus::unavailable, "ada"},
      {R"({"status": "Connected", "login": "bob"})", GitHubStatus::unavailable, "ada"},
      {"gh version 2.4", GitHubStatus::unavailable, "ada"},
      {R"({"status": "unverified"})", GitHubStatus::unverified, std::nullopt},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.output.value_or("(fails)"));
    if (row.output) {
      runner.answer({"github", "status"}, *row.output);
    } else {
      runner.fail({"github", "status"}, "gh: command not found");
    }
    model->checkGitHub();
    ASSERT_TRUE(test::processEventsUntil([&] { return model->gitHubStatus() == row.status; }));
    test::processEventsUntil([] { return false; }, 50);
    EXPECT_EQ(model->gitHubLogin(), row.login);
  }
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(model->busy(), std::nullopt);
}

TEST_F(GitHub, AnAnswerForACallerThatWentAwayChangesNothing) {
  runner.answer({"github", "status"}, R"({"status": "connected", "login": "ada"})");
  runner.hold({"github", "status"});
  auto caller = std::make_unique<QObject>();
  model->checkGitHub(caller.get());
  caller.reset();
  runner.release();
  test::processEventsUntil([] { return false; }, 50);
  EXPECT_EQ(model->gitHubStatus(), std::nullopt);
  EXPECT_EQ(model->gitHubLogin(), std::nullopt);

  QObject living;
  model->checkGitHub(&living);
  ASSERT_TRUE(test::processEventsUntil([&] { return model->gitHubStatus() == GitHubStatus::connected; }));
  EXPECT_EQ(model->gitHubLogin(), "ada");
}

TEST_F(GitHub, LinkingAndUnlinkingReadTheConfigurationAgainAndReload) {
  FocusRecorder recorder(std::make_unique<test::FakeDesktopProbe>());
  QSignalSpy configurations(&recorder, &FocusRecorder::rulesChanged);
  Project project;
  project.name = "-Dash";
  const struct {
    std::optional<std::string> repo;
    std::vector<std::string> vector;
    std::string busy;
    std::string notice;
  } table[] = {
      {"acme/-dash tools", {"github", "refresh", "--repo=acme/-dash tools", "--", "-Dash"},
       "Loading GitHub pull requests\u2026", "Pull requests refreshed"},
      {std::nullopt, {"github", "unlink", "--", "-Dash"}, "Unlinking GitHub repository\u2026", "Repository unlinked"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.notice);
    runner.calls.clear();
    const int builds = snapshotCommand.calls();
    const int read = configurations.count();
    model->updateRepository(project, row.repo, recorder);
    EXPECT_EQ(model->busy(), row.busy);
    settle();
    EXPECT_EQ(runner.vectors(), Vectors{row.vector});
    EXPECT_EQ(model->error(), std::nullopt);
    EXPECT_GT(configurations.count(), read);
    EXPECT_EQ(snapshotCommand.calls(), builds + 1);
    EXPECT_EQ(model->notice(), row.notice);
  }

  // A refused link touches neither the recorder nor the period.
  runner.fail({"github", "refresh"}, "Repository acme/none was not found");
  const int builds = snapshotCommand.calls();
  const int read = configurations.count();
  model->updateRepository(project, "acme/none", recorder);
  settle();
  EXPECT_EQ(model->error(), "Repository acme/none was not found");
  EXPECT_EQ(model->notice(), std::nullopt);
  EXPECT_EQ(configurations.count(), read);
  EXPECT_EQ(snapshotCommand.calls(), builds);
}

TEST_F(GitHub, ALinkWhoseConfigurationCannotBeReadAgainStillReloads) {
  FocusRecorder recorder(std::make_unique<test::FakeDesktopProbe>());
  Project project;
  project.name = "Site";
  // The recorder's ledger lies below a plain file, so the configuration cannot be read.
  test::ScopedVariable unreadable("PENDREL_DB", folder.write("plain", "not a folder") + "/ledger.sqlite3");
  const int builds = snapshotCommand.calls();
  model->updateRepository(project, "acme/site", recorder);
  settle();
  EXPECT_EQ(runner.vectors(), (Vectors{{"github", "refresh", "--repo=acme/site", "--", "Site"}}));
  // The link is in the ledger: the period is rebuilt, and the failure shows.
  EXPECT_EQ(snapshotCommand.calls(), builds + 1);
  EXPECT_TRUE(model->error().has_value());
  EXPECT_EQ(model->notice(), std::nullopt);
}

}  // namespace
}  // namespace pendrel
