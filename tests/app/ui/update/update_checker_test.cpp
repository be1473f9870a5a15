// The update checker over fakes and a feed server that drips: its schedule, joined checks, the install state's
// transitions, alerts and restart.
#include <gtest/gtest.h>

#include "app/update/update_check.h"
#include "tests/app/ui/update/update_rig.h"
#include "tests/app/update/drip.h"
#include "tests/app/update/tls_front.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::installableFeed;
using test::UpdateRig;
using Kind = InstallState::Kind;

const std::string staged12 = "/apps/.Quillfen-update/1.2.0/Quillfen";
const std::string staged13 = "/apps/.Quillfen-update/1.3.0/Quillfen";

std::vector<std::string> messages(const std::vector<UpdateAlert>& alerts) {
  std::vector<std::string> texts;
  for (const auto& alert : alerts) texts.push_back(alert.message);
  return texts;
}

TEST(UpdateCheckerTest, TheInstallStateMovesAsItsTableSays) {
  struct Case {
    const char* name;
    std::function<void(UpdateRig&)> arrange;
    InstallState from;
    std::function<void(UpdateRig&)> event;
    InstallState to;
    std::vector<std::string> prepared;
  };
  const auto announced = [](UpdateRig& r) { ASSERT_TRUE(r.automaticCheck(installableFeed("1.2.0"))); };
  const auto downloadingHalf = [&](UpdateRig& r) {
    announced(r);
    r.report(0.5);
  };
  const auto readyFor12 = [&](UpdateRig& r) {
    announced(r);
    r.prepareSteps.push(test::finishStep(staged12));
    ASSERT_TRUE(r.installIs(InstallState::ready(staged12)));
  };
  const auto failedFor12 = [&](UpdateRig& r) {
    announced(r);
    r.prepareSteps.push(test::failStep("The download failed. The request timed out."));
    ASSERT_TRUE(r.installIs(InstallState::failed("The download failed. The request timed out.")));
  };
  const auto preparing = [&](UpdateRig& r) {
    announced(r);
    r.report(1.0);
  };
  const Case cases[] = {
      {"idle, a newer version found", [](UpdateRig&) {}, InstallState::idle(), announced,
       InstallState::downloading(0), {"1.2.0"}},
      {"failed, found again", failedFor12, InstallState::failed("The download failed. The request timed out."),
       announced, InstallState::downloading(0), {"1.2.0", "1.2.0"}},
      {"ready, a still newer version found", readyFor12, InstallState::ready(staged12),
       [](UpdateRig& r) { ASSERT_TRUE(r.automaticCheck(installableFeed("1.3.0"))); }, InstallState::downloading(0),
       {"1.2.0", "1.3.0"}},
      {"ready, the same version found again", readyFor12, InstallState::ready(staged12), announced,
       InstallState::ready(staged12), {"1.2.0"}},
      {"downloading, a report below 1", announced, InstallState::downloading(0), [](UpdateRig& r) { r.report(0.374); },
       InstallState::downloading(0.374), {"1.2.0"}},
      {"downloading, a report of exactly 1", downloadingHalf, InstallState::downloading(0.5),
       [](UpdateRig& r) { r.report(1.0); }, InstallState::preparing(), {"1.2.0"}},
      {"preparing, a late report", preparing, InstallState::preparing(), [](UpdateRig& r) { r.report(0.5); },
       InstallState::preparing(), {"1.2.0"}},
      {"downloading, prepared", downloadingHalf, InstallState::downloading(0.5),
       [](UpdateRig& r) {
         r.prepareSteps.push(test::finishStep(staged12));
         ASSERT_TRUE(r.installIs(InstallState::ready(staged12)));
       },
       InstallState::ready(staged12), {"1.2.0"}},
      {"preparing, prepared after a newer version was found", preparing, InstallState::preparing(),
       [](UpdateRig& r) {
         ASSERT_TRUE(r.automaticCheck(installableFeed("1.3.0")));
         EXPECT_EQ(r.checker->install(), InstallState::preparing());
         r.prepareSteps.push(test::finishStep(staged12));
         ASSERT_TRUE(test::processEventsUntil([&] { return r.prepared().size() == 2; }));
       },
       InstallState::downloading(0), {"1.2.0", "1.3.0"}},
      {"downloading, failed", downloadingHalf, InstallState::downloading(0.5),
       [](UpdateRig& r) {
         r.prepareSteps.push(test::failStep("The download failed. The server answered 404."));
         ASSERT_TRUE(r.installIs(InstallState::failed("The download failed. The server answered 404.")));
       },
       InstallState::failed("The download failed. The server answered 404."), {"1.2.0"}},
      {"ready, restarted", readyFor12, InstallState::ready(staged12), [](UpdateRig& r) { r.checker->restartToUpdate(); },
       InstallState::ready(staged12), {"1.2.0"}},
      {"ready, the swap cannot start", readyFor12, InstallState::ready(staged12),
       [](UpdateRig& r) {
         r.swapError = "The update couldn't be installed. The prepared copy of version 1.2.0 is gone.";
         r.checker->restartToUpdate();
       },
       InstallState::failed("The update couldn't be installed. The prepared copy of version 1.2.0 is gone."),
       {"1.2.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateRig rig;
    c.arrange(rig);
    ASSERT_EQ(rig.checker->install(), c.from);
    c.event(rig);
    EXPECT_EQ(rig.checker->install(), c.to);
    // A preparation tells the fake of itself once its worker has started.
    test::processEventsUntil([&] { return rig.prepared().size() >= c.prepared.size(); }, 5000);
    EXPECT_EQ(rig.prepared(), c.prepared);
    const bool restarted = std::string(c.name) == "ready, restarted";
    EXPECT_EQ(rig.swaps, restarted ? std::vector<std::string>{staged12 + " 1.2.0"} : std::vector<std::string>{});
    EXPECT_EQ(rig.quits, restarted ? 1 : 0);
    EXPECT_EQ(messages(rig.alerts), std::string(c.name) == "ready, the swap cannot start"
                                        ? std::vector<std::string>{"Quillfen couldn't update itself"}
                                        : std::vector<std::string>{});
  }
}

TEST(UpdateCheckerTest, TheFirstCheckComesAfterTheDelayAndEachNextSixHoursAfterTheLastEnded) {
  UpdateRig rig;
  rig.checker->start();
  rig.checker->start();
  ASSERT_EQ(rig.waits.size(), 1u);
  EXPECT_EQ(rig.waits[0].duration, 10s);
  EXPECT_EQ(rig.requests, 0);
  rig.waits[0].wake();
  ASSERT_TRUE(test::processEventsUntil([&] { return rig.requests == 1; }));
  // No wait runs while the check does.
  EXPECT_EQ(rig.waits.size(), 1u);
  EXPECT_TRUE(rig.checker->checking());
  rig.feedSteps.push(std::string("The request timed out."));
  ASSERT_TRUE(rig.checkEnded());
  ASSERT_EQ(rig.waits.size(), 2u);
  EXPECT_EQ(rig.waits[1].duration, 6h);
  // A failed automatic check is silent and changes nothing.
  EXPECT_TRUE(rig.alerts.empty());
  EXPECT_FALSE(rig.checker->available());
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  EXPECT_EQ(rig.requests, 2);
  ASSERT_EQ(rig.waits.size(), 3u);
  EXPECT_EQ(rig.waits[2].duration, 6h);
  EXPECT_EQ(rig.checker->available(), installableFeed("1.2.0"));
  EXPECT_TRUE(rig.alerts.empty());
}

TEST(UpdateCheckerTest, ChecksAskedWhileOneRunsSaySoJoinItAndEachGetsItsAlert) {
  UpdateRig rig;
  rig.checker->start();
  rig.waits[0].wake();
  rig.checker->checkNow();
  rig.checker->checkNow();
  // Each was told at once that a check runs.
  EXPECT_EQ(rig.alerts, std::vector<UpdateAlert>(2, UpdateAlerts::stillChecking()));
  rig.feedSteps.push(std::string("The update server answered 404."));
  ASSERT_TRUE(rig.checkEnded());
  EXPECT_EQ(rig.requests, 1);
  ASSERT_EQ(rig.alerts.size(), 4u);
  for (std::size_t i = 2; i < rig.alerts.size(); ++i) {
    EXPECT_EQ(rig.alerts[i], UpdateAlerts::checkFailed("The update server answered 404."));
    EXPECT_EQ(rig.alerts[i].informative,
              "The update server answered 404. Check your internet connection and try again.");
  }
  // The automatic check that the manual ones joined goes on with its schedule.
  EXPECT_EQ(rig.waits.size(), 2u);
}

TEST(UpdateCheckerTest, ACheckThatEndsWhileTheUserReadsThatItRunsShowsItsOutcomeAfter) {
  UpdateRig rig;
  rig.checker->start();
  rig.waits[0].wake();
  // The running check ends while the alert that says so is open.
  rig.answers.push_back([&rig](const UpdateAlert&) {
    rig.feedSteps.push(installableFeed("1.0.0"));
    EXPECT_TRUE(rig.checkEnded());
    return 0;
  });
  rig.checker->checkNow();
  EXPECT_EQ(rig.requests, 1);
  EXPECT_EQ(rig.alerts, (std::vector<UpdateAlert>{UpdateAlerts::stillChecking(), UpdateAlerts::upToDate("1.0.0")}));
  EXPECT_FALSE(rig.checker->checking());
}

TEST(UpdateCheckerTest, TwoChecksOfAFeedThatDripsSendOneRequestAndBothEndInTheirAlerts) {
  test::TempFolder temp;
  test::HttpTestServer server([](const test::HttpRequest&, test::HttpExchange& exchange) { test::drip(exchange); });
  test::TlsFront front(temp.path(), server.port());
  UpdateRig rig;
  rig.feedSource = [&](const std::atomic<bool>& stop) {
    auto transfer = UpdateInstaller::Transfer::feed();
    transfer.certificates = front.certificate();
    // The feed's own 20 s, shortened so that the test does not wait for it.
    transfer.total = 2s;
    transfer.stop = &stop;
    return UpdateCheck::loadFeed(front.root() + "/updates/latest.json", transfer);
  };
  rig.checker->checkNow();
  rig.checker->checkNow();
  ASSERT_TRUE(rig.checkEnded());
  EXPECT_EQ(server.requests().size(), 1u);
  const UpdateAlert timedOut = UpdateAlerts::checkFailed("The request timed out.");
  EXPECT_EQ(rig.alerts, (std::vector<UpdateAlert>{UpdateAlerts::stillChecking(), timedOut, timedOut}));
}

TEST(UpdateCheckerTest, TheManualCheckReportsWhatItFound) {
  UpdateRig rig;
  ASSERT_TRUE(rig.checkNow(installableFeed("1.2.0")));
  EXPECT_EQ(rig.checker->available(), installableFeed("1.2.0"));
  ASSERT_EQ(rig.alerts.size(), 1u);
  EXPECT_EQ(rig.alerts[0].message, "Quillfen 1.2.0 is available");
  EXPECT_EQ(rig.alerts[0].buttons, (std::vector<std::string>{"Install and Restart", "Later"}));
  // A version equal to the running one is nothing newer: the notice goes and the alert says so.
  ASSERT_TRUE(rig.checkNow(installableFeed("1.0.0")));
  EXPECT_FALSE(rig.checker->available());
  EXPECT_EQ(rig.alerts.back(), UpdateAlerts::upToDate("1.0.0"));
  // A failed check leaves what the last one found.
  ASSERT_TRUE(rig.checkNow(installableFeed("1.2.0")));
  ASSERT_TRUE(rig.checkNow(std::string("The update feed couldn't be read.")));
  EXPECT_EQ(rig.checker->available(), installableFeed("1.2.0"));
  EXPECT_EQ(rig.alerts.back(), UpdateAlerts::checkFailed("The update feed couldn't be read."));
}

TEST(UpdateCheckerTest, InstallWhileDownloadingWaitsForTheRunningPreparationThenQuitsOnce) {
  UpdateRig rig;
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.report(0.4);
  rig.answers.push_back([](const UpdateAlert&) { return 0; });
  rig.checker->noticeClicked(*rig.checker->available());
  ASSERT_EQ(rig.alerts.size(), 1u);
  EXPECT_EQ(rig.alerts[0].buttons.front(), "Install and Restart");
  EXPECT_EQ(rig.checker->install(), InstallState::downloading(0.4));
  EXPECT_EQ(rig.prepared(), std::vector<std::string>{"1.2.0"});
  EXPECT_EQ(rig.quits, 0);
  rig.prepareSteps.push(test::finishStep(staged12));
  ASSERT_TRUE(test::processEventsUntil([&] { return rig.quits > 0; }));
  EXPECT_EQ(rig.swaps, std::vector<std::string>{staged12 + " 1.2.0"});
  // Later restarts, by the notice or the alert, start no second swap.
  rig.checker->noticeClicked(*rig.checker->available());
  rig.checker->restartToUpdate();
  EXPECT_EQ(rig.swaps.size(), 1u);
  EXPECT_EQ(rig.quits, 1);
  EXPECT_EQ(rig.alerts.size(), 1u);
}

TEST(UpdateCheckerTest, AFailedPreparationTheUserWaitedForOffersTheDownload) {
  UpdateRig rig;
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.answers.push_back([](const UpdateAlert&) { return 0; });
  rig.answers.push_back([](const UpdateAlert&) { return 0; });
  rig.checker->noticeClicked(*rig.checker->available());
  rig.prepareSteps.push(test::failStep("The new version didn't pass the security check. Its signature doesn't match."));
  ASSERT_TRUE(test::processEventsUntil([&] { return rig.alerts.size() == 2; }));
  EXPECT_EQ(rig.alerts[1],
            UpdateAlerts::updateFailed("The new version didn't pass the security check. Its signature doesn't match."));
  EXPECT_EQ(rig.opened, std::vector<std::string>{"https://quillfen.example/1.2.0.tar.gz"});
  EXPECT_EQ(rig.quits, 0);
  // The next alert tells of the failure; a preparation that fails unwatched shows nothing.
  rig.checker->noticeClicked(*rig.checker->available());
  ASSERT_EQ(rig.alerts.size(), 3u);
  EXPECT_NE(rig.alerts[2].informative.find("\n\nThe last attempt failed: The new version didn't pass"),
            std::string::npos);
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.prepareSteps.push(test::failStep("The download failed. The request timed out."));
  ASSERT_TRUE(rig.installIs(InstallState::failed("The download failed. The request timed out.")));
  EXPECT_EQ(rig.alerts.size(), 3u);
}

TEST(UpdateCheckerTest, AClickOnTheNoticeWhenReadyQuitsWithoutAnAlert) {
  UpdateRig rig;
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.prepareSteps.push(test::finishStep(staged12));
  ASSERT_TRUE(rig.installIs(InstallState::ready(staged12)));
  rig.checker->noticeClicked(*rig.checker->available());
  EXPECT_TRUE(rig.alerts.empty());
  EXPECT_EQ(rig.swaps, std::vector<std::string>{staged12 + " 1.2.0"});
  EXPECT_EQ(rig.quits, 1);
}

TEST(UpdateCheckerTest, ACopyStagedForAnOlderVersionIsNotReady) {
  UpdateRig rig;
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.prepareSteps.push(test::finishStep(staged12));
  ASSERT_TRUE(rig.installIs(InstallState::ready(staged12)));
  // 1.3.0 is announced and being prepared; the notice's click shows the alert and swaps nothing.
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.3.0")));
  rig.checker->restartToUpdate();
  rig.checker->noticeClicked(*rig.checker->available());
  EXPECT_EQ(messages(rig.alerts), std::vector<std::string>{"Quillfen 1.3.0 is available"});
  EXPECT_EQ(rig.alerts[0].buttons.front(), "Install and Restart");
  EXPECT_TRUE(rig.swaps.empty());
  rig.prepareSteps.push(test::finishStep(staged13));
  ASSERT_TRUE(rig.installIs(InstallState::ready(staged13)));
  rig.checker->noticeClicked(*rig.checker->available());
  EXPECT_EQ(rig.swaps, std::vector<std::string>{staged13 + " 1.3.0"});
}

TEST(UpdateCheckerTest, AReadinessReachedWhileTheAlertWasOpenRestartsAtOnce) {
  UpdateRig rig;
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  rig.answers.push_back([&](const UpdateAlert& alert) {
    EXPECT_EQ(alert.buttons.front(), "Install and Restart");
    rig.prepareSteps.push(test::finishStep(staged12));
    EXPECT_TRUE(rig.installIs(InstallState::ready(staged12)));
    return 0;
  });
  rig.checker->noticeClicked(*rig.checker->available());
  EXPECT_EQ(rig.swaps, std::vector<std::string>{staged12 + " 1.2.0"});
  EXPECT_EQ(rig.quits, 1);
  EXPECT_EQ(rig.prepared().size(), 1u);
}

TEST(UpdateCheckerTest, ACopyThatCannotReplaceItselfOffersOnlyTheDownload) {
  struct Case {
    const char* name;
    std::optional<std::string> problem;
    UpdateFeed feed;
    std::string opened;
  };
  UpdateFeed unsigned12 = installableFeed("1.2.0");
  unsigned12.signatures.reset();
  UpdateFeed pageOnly = unsigned12;
  pageOnly.downloads.reset();
  const Case cases[] = {
      {"not writable", "Quillfen can't replace itself in /opt because that folder isn't writable for your account.",
       installableFeed("1.2.0"), "https://quillfen.example/1.2.0.tar.gz"},
      {"no signature in the feed", std::nullopt, unsigned12, "https://quillfen.example/1.2.0.tar.gz"},
      {"only a page", std::nullopt, pageOnly, "https://quillfen.example/releases/1.2.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateRig rig;
    rig.problem = c.problem;
    rig.answers.push_back([](const UpdateAlert&) { return 0; });
    ASSERT_TRUE(rig.checkNow(c.feed));
    EXPECT_EQ(rig.checker->install(), InstallState::idle());
    ASSERT_EQ(rig.alerts.size(), 1u);
    EXPECT_EQ(rig.alerts[0].buttons, (std::vector<std::string>{"Download", "Later"}));
    EXPECT_EQ(rig.alerts[0].informative.find(c.problem.value_or("\n\n\n")) != std::string::npos,
              c.problem.has_value());
    EXPECT_EQ(rig.opened, std::vector<std::string>{c.opened});
    EXPECT_TRUE(rig.prepared().empty());
  }
}

TEST(UpdateCheckerTest, GoingAwayStopsARunningPreparation) {
  UpdateRig rig;
  ASSERT_TRUE(rig.automaticCheck(installableFeed("1.2.0")));
  ASSERT_TRUE(test::processEventsUntil([&] { return rig.prepared().size() == 1; }));
  rig.checker.reset();
  EXPECT_TRUE(rig.sawStop);
}

}  // namespace
}  // namespace pendrel
