// The ledger model: published state, the busy wrapper, period loads through the snapshot cache, and its notifications.
#include "app/model/ledger_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <fstream>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/runner/app_notifications.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/qt_application.h"
#include "tests/app/process_events_until.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(LedgerModel, StartsEmptyAndPublishesEveryAssignment) {
  test::application();
  LedgerModel model;
  EXPECT_EQ(model.snapshot(), nullptr);
  EXPECT_EQ(model.period(), Period(Period::Kind::week));
  EXPECT_EQ(model.busy(), std::nullopt);
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_EQ(model.notice(), std::nullopt);
  EXPECT_FALSE(model.openRouterConnected());
  EXPECT_FALSE(model.togglConnected());
  EXPECT_EQ(model.togglProjects(), std::nullopt);
  EXPECT_EQ(model.gitHubStatus(), std::nullopt);
  EXPECT_TRUE(model.providerUsageMessages().empty());
  EXPECT_EQ(model.revision(), 0);
  EXPECT_FALSE(model.loadingPeriod());
  EXPECT_FALSE(model.showingSelectedPeriod());

  QSignalSpy errors(&model, &LedgerModel::errorChanged);
  model.setError("Couldn\u2019t load");
  model.setError("Couldn\u2019t load");
  EXPECT_EQ(errors.count(), 2);
  EXPECT_EQ(model.error(), "Couldn\u2019t load");
  // The published values are properties too, each with its change signal.
  EXPECT_EQ(model.property("revision").toLongLong(), 0);
  const QMetaObject& meta = LedgerModel::staticMetaObject;
  for (const char* name : {"snapshot", "period", "togglProjects", "gitHubStatus", "loadingPeriod"}) {
    SCOPED_TRACE(name);
    const QMetaProperty property = meta.property(meta.indexOfProperty(name));
    ASSERT_TRUE(property.isValid());
    EXPECT_TRUE(property.hasNotifySignal());
  }
}

// A model over a snapshot cache whose command is the counting stand-in.
class LedgerModelLoading : public ::testing::Test {
 protected:
  QApplication& application = test::application();
  test::TempFolder folder;
  std::string ledger = folder.write("ledger.sqlite3", "a ledger");
  // The ledger cannot be read, so ranges are counted in the zone the model passes: the system's.
  test::FakeSnapshotCommand command{TimeZone::current().identifier()};
  test::BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots =
      std::make_shared<LedgerSnapshots>(ledger, folder / "cache", command.runner(), threads.launch());
  LedgerModel model{snapshots};

  ~LedgerModelLoading() override {
    // Nothing may still be on its way to the model.
    for (int call = 1; call <= command.calls() + 1; ++call) command.release(call);
  }

  // Waits until the model has shown `count` snapshots in all.
  void waitForRevision(long long count) {
    ASSERT_TRUE(test::processEventsUntil([&] { return model.revision() >= count && !model.loadingPeriod(); }));
    EXPECT_EQ(model.revision(), count);
  }
  void choose(Period period) {
    model.setPeriod(period);
    model.selectPeriod(false);
  }
  std::string shownStart() const { return model.snapshot()->start; }
};

TEST_F(LedgerModelLoading, PerformRunsOneActionAtATimeAndShowsItsFailure) {
  LedgerModel::Done finishFirst;
  model.perform("Saving…", [&](LedgerModel::Done done) { finishFirst = std::move(done); });
  EXPECT_EQ(model.busy(), "Saving…");
  model.setNotice("Saved.");
  bool secondRan = false;
  model.perform("Deleting…", [&](LedgerModel::Done) { secondRan = true; });
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(model.busy(), "Saving…");
  EXPECT_EQ(model.notice(), "Saved.");
  finishFirst(nullptr);
  EXPECT_EQ(model.busy(), std::nullopt);

  model.perform("Saving…", [](LedgerModel::Done done) {
    done(std::make_exception_ptr(Ledger::CommandError("Project names must be unique")));
  });
  EXPECT_EQ(model.error(), "Project names must be unique");
  EXPECT_EQ(model.notice(), std::nullopt);
  EXPECT_EQ(model.busy(), std::nullopt);
}

TEST_F(LedgerModelLoading, OnlyTheLastOfTwoQuickChoicesIsShown) {
  model.selectPeriod(false);
  EXPECT_FALSE(model.loadingPeriod()) << "nothing is chosen before the first snapshot";
  model.reload();
  EXPECT_EQ(model.busy(), "Loading usage\u2026");
  waitForRevision(1);
  EXPECT_EQ(model.busy(), std::nullopt);
  const std::string week = shownStart();
  EXPECT_TRUE(model.showingSelectedPeriod());

  command.hold();
  choose(Period::Kind::lastMonth);
  ASSERT_TRUE(test::processEventsUntil([&] { return command.calls() >= 2; }));
  choose(Period::Kind::lastWeek);
  ASSERT_TRUE(test::processEventsUntil([&] { return command.calls() >= 3; }));
  command.release(2);
  // The first choice's build is stored, but its delivery shows nothing.
  const auto lastMonth = snapshots->request(Period::Kind::lastMonth, TimeZone::current().identifier());
  ASSERT_TRUE(test::processEventsUntil([&] { return snapshots->cached(lastMonth).has_value(); }));
  test::processEventsUntil([] { return false; }, 200);
  EXPECT_EQ(model.revision(), 1);
  EXPECT_EQ(shownStart(), week);
  EXPECT_TRUE(model.loadingPeriod());

  command.release(3);
  waitForRevision(2);
  EXPECT_EQ(model.snapshot()->unassignedFocusMillis, 3);
  EXPECT_TRUE(model.showingSelectedPeriod());
}

TEST_F(LedgerModelLoading, EveryDisplayCountsAndCachedSnapshotsAreShownUntilTheNextRefresh) {
  model.reload();
  waitForRevision(1);
  choose(Period::Kind::month);
  waitForRevision(2);
  EXPECT_EQ(command.calls(), 2);

  // This week's snapshot of today, same ledger: shown from the cache, not built.
  choose(Period::Kind::week);
  waitForRevision(3);
  EXPECT_EQ(command.calls(), 2);
  EXPECT_EQ(model.snapshot()->unassignedFocusMillis, 1);

  // Changed ledger, young snapshot: shown and kept for now.
  std::ofstream(ledger, std::ios::app) << " edited";
  choose(Period::Kind::month);
  waitForRevision(4);
  EXPECT_EQ(command.calls(), 2);

  // After an update, snapshots cached before it are not shown again.
  choose(Period::Kind::week);
  waitForRevision(5);
  std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("not done"));
  model.update([&](std::exception_ptr error) { failure = error; });
  waitForRevision(6);
  EXPECT_EQ(failure, nullptr);
  EXPECT_EQ(command.calls(), 3);
  choose(Period::Kind::month);
  waitForRevision(7);
  EXPECT_EQ(command.calls(), 4);
  EXPECT_EQ(model.snapshot()->unassignedFocusMillis, 4);
}

TEST_F(LedgerModelLoading, ListenersHearOfThreadsOnEveryDisplayAndOfProjectsWhenTheyChange) {
  std::string client = "Acme";
  command.answer([&](int call, const std::vector<std::string>& arguments) -> std::optional<std::string> {
    JSON document = JSON::parse(command.document(arguments, call));
    test::at(document, "activity.0.sessions.0.title") = "Fix the  login";
    test::at(document, "projects.0.client") = client;
    return document.pythonText();
  });
  int colourUpdates = 0;
  model.updateProjectColors = [&](const Snapshot&) { ++colourUpdates; };
  QSignalSpy projects(&AppNotifications::instance(), &AppNotifications::projectsChanged);
  std::vector<std::map<std::string, std::string>> threads;
  QObject listener;
  QObject::connect(&AppNotifications::instance(), &AppNotifications::codexThreadsChanged, &listener,
                   [&](const std::map<std::string, std::string>& map) {
                     // Listeners run before the display goes on.
                     EXPECT_EQ(model.revision(), static_cast<long long>(threads.size()));
                     threads.push_back(map);
                   });

  model.reload();
  waitForRevision(1);
  EXPECT_EQ(projects.count(), 0);
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], (std::map<std::string, std::string>{{"Fix the login", "Website"}}));

  model.reload();
  waitForRevision(2);
  EXPECT_EQ(projects.count(), 0);
  EXPECT_EQ(threads.size(), 2u);

  client = "Acme GmbH";
  model.reload();
  waitForRevision(3);
  EXPECT_EQ(projects.count(), 1);
  EXPECT_EQ(threads.size(), 3u);
  EXPECT_EQ(colourUpdates, 3);
}

TEST_F(LedgerModelLoading, AFailedReloadKeepsTheShownSnapshotAndShowsTheError) {
  model.reload();
  waitForRevision(1);
  command.answer([](int, const std::vector<std::string>&) -> std::optional<std::string> { return "not json"; });
  model.reload();
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.busy(); }));
  EXPECT_NE(model.error(), std::nullopt);
  EXPECT_EQ(model.revision(), 1);
  EXPECT_FALSE(model.loadingPeriod());
}

TEST_F(LedgerModelLoading, AReloadsCompletionComesAfterTheSnapshotOrAtOnceWhileBusy) {
  long long shownWhenDone = -1;
  model.reload([&] { shownWhenDone = model.revision(); });
  EXPECT_EQ(shownWhenDone, -1);
  waitForRevision(1);
  EXPECT_EQ(shownWhenDone, 1);
  EXPECT_EQ(model.busy(), std::nullopt);

  // Another action runs: nothing is rebuilt, and the caller hears so at once.
  LedgerModel::Done finish;
  model.perform("Saving\u2026", [&](LedgerModel::Done done) { finish = std::move(done); });
  bool done = false;
  model.reload([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(command.calls(), 1);
  finish(nullptr);

  // A failed reload ends too.
  command.answer([](int, const std::vector<std::string>&) -> std::optional<std::string> { return "not json"; });
  done = false;
  model.reload([&] { done = true; });
  ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
  EXPECT_NE(model.error(), std::nullopt);
}

}  // namespace
}  // namespace pendrel
