// The start sequence, the maintenance loop and the daily warming of the preset periods.
#include "tests/app/model/integrations/model_fixture.h"

#include <QWidget>

#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Vectors = std::vector<std::vector<std::string>>;

class Start : public test::ModelFixture {
 protected:
  const std::string zone = TimeZone::current().identifier();
  std::vector<std::string> init = {"init", "--default-timezone=" + TimeZone::current().identifier()};
};

TEST_F(Start, RunsItsStepsInOrderOnceAndThenNoMore) {
  runner.hold({"init"});
  model->start();
  model->start();
  EXPECT_EQ(model->busy(), "Loading usage\u2026");
  runner.release();
  settle();
  ASSERT_NE(model->snapshot(), nullptr);
  EXPECT_EQ(model->error(), std::nullopt);
  const Vectors all = runner.vectors();
  ASSERT_GE(all.size(), 4u);
  const Vectors head(all.begin(), all.begin() + 4);
  EXPECT_EQ(head, (Vectors{init, {"github", "autolink"}, {"sync", "--recent-days", "64"}, {"focus", "assign-agents"}}));
  EXPECT_EQ(runner.callsOf({"init"}).size(), 1u);
  EXPECT_EQ(model->notice(), "Usage refreshed");
  // The busy texts of the sequence, in order.
  std::vector<std::string> busy;
  for (const std::string& text : texts) {
    if (text.find("\u2026") != std::string::npos) busy.push_back(text);
  }
  EXPECT_EQ(busy, (std::vector<std::string>{"Loading usage\u2026", "Importing local agent history\u2026"}));

  const std::size_t calls = runner.calls.size();
  model->start();
  test::processEventsUntil([] { return false; }, 100);
  EXPECT_EQ(runner.calls.size(), calls);
}

TEST_F(Start, AFailingInitRunsAgainInFullOnTheNextCall) {
  runner.fail({"init"}, "unable to open database file");
  model->start();
  settle();
  EXPECT_EQ(model->error(), "unable to open database file");
  EXPECT_EQ(model->snapshot(), nullptr);
  EXPECT_EQ(runner.vectors(), (Vectors{init}));
  EXPECT_EQ(snapshotCommand.calls(), 0);

  runner.answer({"init"}, "{}");
  model->start();
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
  ASSERT_NE(model->snapshot(), nullptr);
  EXPECT_EQ(runner.callsOf({"init"}).size(), 2u);
  EXPECT_TRUE(runner.ran({"github", "autolink"}));
  EXPECT_TRUE(runner.ran({"sync"}));
}

TEST_F(Start, TheCachedSnapshotIsShownBeforeRepositoriesAreLinked) {
  auto built = test::rebuilt(*snapshots, snapshots->request(Period::Kind::week, zone)).get();
  ASSERT_EQ(built.error, nullptr);
  runner.hold({"github", "autolink"});
  runner.fail({"github", "autolink"}, "git: not found");
  model->start();
  ASSERT_TRUE(test::processEventsUntil([&] { return runner.ran({"github", "autolink"}); }));
  EXPECT_EQ(model->revision(), 1);
  ASSERT_NE(model->snapshot(), nullptr);
  runner.release();
  settle();
  // The autolink failure is nobody's business, and the cached snapshot needed no build of its own.
  EXPECT_EQ(model->error(), std::nullopt);
  EXPECT_EQ(runner.callsOf({"sync"}).size(), 1u);
  ASSERT_TRUE(test::processEventsUntil([&] { return snapshotCommand.calls() >= 6; }));
  test::processEventsUntil([] { return false; }, 200);
  EXPECT_EQ(snapshotCommand.calls(), 6) << "the first build, then the five presets not built today";
}

TEST_F(Start, TogglIsConnectedFromTheSnapshotOrTheKeyring) {
  const struct {
    bool account;
    bool stored;
    bool connected;
  } table[] = {{true, false, true}, {false, true, true}, {false, false, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.account * 2 + row.stored);
    auto fixture = std::make_unique<test::ModelHarness>();
    if (row.stored) test::togglItem.save("toggl-start-secret");
    if (!row.account) {
      fixture->snapshotCommand.answer([&fixture = *fixture](int call, const std::vector<std::string>& arguments) {
        JSON document = JSON::parse(fixture.snapshotCommand.document(arguments, call));
        test::at(document, "toggl_account") = JSON();
        return std::optional<std::string>(document.pythonText());
      });
    }
    fixture->model->start();
    fixture->settle();
    EXPECT_EQ(fixture->model->togglConnected(), row.connected);
    fixture->expectNowhere("toggl-start-secret");
  }
}

TEST_F(Start, PresetsAreWarmedOncePerDayAndZone) {
  std::int64_t now = Values::nowMillis();
  model->clock = [&now] { return now; };
  model->start();
  settle();
  ASSERT_TRUE(test::processEventsUntil([&] { return snapshotCommand.calls() >= 6; }));
  // The presets after the week, in order.
  std::vector<std::string> starts;
  for (const Period& preset : Period::presets()) starts.push_back(snapshots->request(preset, zone).range.start);

  QWidget window;
  model->maintainSnapshots(&window, std::chrono::milliseconds(40));
  test::processEventsUntil([] { return false; }, 300);
  EXPECT_EQ(snapshotCommand.calls(), 6) << "the same day and zone warms nothing again";

  // Past midnight in the snapshot's zone every preset counts as old.
  now += 24 * 3600 * 1000;
  ASSERT_TRUE(test::processEventsUntil([&] { return snapshotCommand.calls() >= 12; }));
  test::processEventsUntil([] { return false; }, 300);
  EXPECT_EQ(snapshotCommand.calls(), 12);
  EXPECT_EQ(snapshotCommand.lastArguments().at(5), starts.back());
}

TEST_F(Start, TheMaintenanceLoopWaitsItsIntervalAndEndsWithItsOwner) {
  model->start();
  settle();
  ASSERT_TRUE(test::processEventsUntil([&] { return snapshotCommand.calls() >= 6; }));
  test::processEventsUntil([] { return false; }, 100);
  // A changed period is chosen again by the automatic pass.
  auto window = std::make_unique<QWidget>();
  model->maintainSnapshots(window.get(), std::chrono::milliseconds(300));
  model->setPeriod(Period::Kind::month);
  const long long shown = model->revision();
  test::processEventsUntil([] { return false; }, 100);
  EXPECT_EQ(model->revision(), shown) << "no pass before the first interval";
  ASSERT_TRUE(test::processEventsUntil([&] { return model->revision() > shown; }));
  EXPECT_TRUE(model->showingSelectedPeriod());

  window.reset();
  model->setPeriod(Period::Kind::lastMonth);
  const long long after = model->revision();
  test::processEventsUntil([] { return false; }, 700);
  EXPECT_EQ(model->revision(), after);
}

TEST_F(Start, AfterAFailedStartTheMaintenancePassStartsOver) {
  runner.fail({"init"}, "database is locked");
  model->start();
  settle();
  ASSERT_EQ(model->snapshot(), nullptr);
  QWidget window;
  model->maintainSnapshots(&window, std::chrono::milliseconds(200));
  // Each pass tries the whole start again and keeps its failure shown.
  ASSERT_TRUE(test::processEventsUntil([&] { return runner.callsOf({"init"}).size() >= 2; }));
  settle();
  EXPECT_EQ(model->error(), "database is locked");
  EXPECT_EQ(model->snapshot(), nullptr);

  runner.answer({"init"}, "{}");
  ASSERT_TRUE(test::processEventsUntil([&] { return model->snapshot() != nullptr; }));
  settle();
  EXPECT_EQ(model->error(), std::nullopt);
}

TEST(StartWithTheCore, ShowsASnapshotAndFindsNoHistoryInEmptyFolders) {
  test::application();
  test::TempFolder home;
  test::ScopedVariable ledger("PENDREL_DB", home / "ledger.sqlite3");
  test::ScopedVariable cache("XDG_CACHE_HOME", home / "cache");
  test::ScopedVariable config("XDG_CONFIG_HOME", home / "config");
  test::ScopedVariable data("XDG_DATA_HOME", home / "data");
  test::ScopedVariable codex("CODEX_HOME", home / "codex");
  test::ScopedVariable claude("CLAUDE_CONFIG_DIR", home / "claude");
  test::ScopedVariable demo("QUILLFEN_DEMO", "0");
  // Prices, if asked for, come from nowhere at once.
  test::ScopedVariable prices("PENDREL_HTTP_ROOT", "http://127.0.0.1:9");
  test::openRouterItem.remove();
  LedgerModel model;
  model.start();
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.busy(); }, 60000));
  EXPECT_EQ(model.error(), std::nullopt);
  ASSERT_NE(model.snapshot(), nullptr);
  EXPECT_EQ(model.snapshot()->timezone, TimeZone::current().identifier());
  EXPECT_EQ(model.sourceMessage(), "No local agent history found.");
  EXPECT_EQ(model.notice(), std::nullopt);
}

}  // namespace
}  // namespace pendrel
