// The project page's GitHub activity row, offscreen: its labels, its empty state and its task.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/runner/ledger_runner.h"
#include "app/ui/kit/compact_label.h"
#include "app/ui/menubar/github_contribution_cache.h"
#include "app/ui/menubar/github_project_activity.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/menubar/gh_searches.h"
#include "tests/support/fake_gh.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::FakeGh;

constexpr double wednesday = 1797422400;
const LedgerRange november{"2026-11-01", "2026-12-01", "UTC"};
const LedgerRange october{"2026-10-01", "2026-11-01", "UTC"};

// Waits that end only when the test says so.
struct FakeSleeps {
  std::vector<std::function<void()>> wakes;
  // Shared with the waits: one ended by its own wake is deleted later, possibly after the test.
  std::shared_ptr<int> ended = std::make_shared<int>(0);

  ProjectGitHubActivity::Sleep sleep() {
    return [this](std::function<void()> wake) {
      wakes.push_back(std::move(wake));
      auto waiting = std::make_unique<QObject>();
      QObject::connect(waiting.get(), &QObject::destroyed, [ended = ended] { ++*ended; });
      return waiting;
    };
  }
};

class ProjectGitHubActivityTest : public ::testing::Test {
 protected:
  ProjectGitHubActivityTest() : config_("GH_CONFIG_DIR", account_.path()) {
    test::application();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    account_.write("hosts.yml", "github.com:\n    user: octo\n");
    gh_.answer(test::ghConfigUserCall, FakeGh::Answer{"octo\n"});
    cache_ = std::make_unique<GitHubContributionCache>(std::nullopt, [] { return wednesday; });
  }
  ~ProjectGitHubActivityTest() override {
    Ledger::waitForAll();
    QLocale::setDefault(QLocale::system());
  }

  void answer(const LedgerRange& range, std::optional<int> commits, std::optional<int> pullRequests) {
    gh_.answer(test::ghCommitSearch(range),
               commits ? FakeGh::Answer{test::ghSearchTotal(*commits)} : FakeGh::Answer{"", 1});
    gh_.answer(test::ghPullRequestSearch(range),
               pullRequests ? FakeGh::Answer{test::ghSearchTotal(*pullRequests)} : FakeGh::Answer{"", 1});
  }
  std::unique_ptr<ProjectGitHubActivity> row(const LedgerRange& range) {
    auto made = std::make_unique<ProjectGitHubActivity>(ProjectGitHubActivity::Query{"octo/site", range, std::nullopt},
                                                        *cache_, sleeps_.sleep());
    made->resize(500, 40);
    return made;
  }
  static CompactLabel* commits(QWidget& row) { return row.findChild<CompactLabel*>("github-commits"); }
  static CompactLabel* pullRequests(QWidget& row) { return row.findChild<CompactLabel*>("github-pull-requests"); }

  test::TempFolder account_;
  test::ScopedVariable config_;
  FakeGh gh_;
  std::unique_ptr<GitHubContributionCache> cache_;
  FakeSleeps sleeps_;
};

TEST_F(ProjectGitHubActivityTest, ShowsBothCountsOnceFetchedThenWaitsAMinute) {
  answer(november, 1234, 1);
  auto shown = row(november);
  EXPECT_TRUE(commits(*shown)->isHidden());
  EXPECT_TRUE(pullRequests(*shown)->isHidden());
  shown->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sleeps_.wakes.empty(); }));

  EXPECT_FALSE(commits(*shown)->isHidden());
  EXPECT_EQ(commits(*shown)->text(), "1,234 commits");
  EXPECT_EQ(commits(*shown)->toolTip(), "Commits you authored on the default branch of octo/site");
  EXPECT_EQ(pullRequests(*shown)->text(), "1 pull request");
  EXPECT_EQ(pullRequests(*shown)->toolTip(), "Pull requests you opened in octo/site");
  EXPECT_LT(commits(*shown)->x(), pullRequests(*shown)->x());
  EXPECT_EQ(pullRequests(*shown)->x() - commits(*shown)->geometry().right() - 1, 16);

  // After the minute the cache is asked again, and the row waits again.
  const auto calls = gh_.calls().size();
  sleeps_.wakes.back()();
  ASSERT_TRUE(test::processEventsUntil([&] { return sleeps_.wakes.size() == 2; }));
  EXPECT_EQ(gh_.calls().size(), calls);
}

TEST_F(ProjectGitHubActivityTest, OneKnownCountShowsThatLabelAlone) {
  answer(november, std::nullopt, 0);
  auto shown = row(november);
  shown->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sleeps_.wakes.empty(); }));
  EXPECT_TRUE(commits(*shown)->isHidden());
  EXPECT_FALSE(pullRequests(*shown)->isHidden());
  EXPECT_EQ(pullRequests(*shown)->text(), "0 pull requests");
}

TEST_F(ProjectGitHubActivityTest, ANewRangeIsPreparedAtOnceWithoutWaiting) {
  answer(november, 3, 1);
  answer(october, 7, 2);
  auto shown = row(november);
  shown->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return commits(*shown)->text() == "3 commits"; }));
  ASSERT_TRUE(test::processEventsUntil([&] { return !sleeps_.wakes.empty(); }));

  shown->setQuery({"octo/site", october, std::nullopt});
  EXPECT_EQ(*sleeps_.ended, 1) << "the old task's wait ends";
  ASSERT_TRUE(test::processEventsUntil([&] { return commits(*shown)->text() == "7 commits"; }));
  EXPECT_EQ(pullRequests(*shown)->text(), "2 pull requests");
  // The old task's wake changes nothing.
  const auto calls = gh_.calls().size();
  sleeps_.wakes.front()();
  ASSERT_TRUE(test::processEventsUntil([&] { return sleeps_.wakes.size() == 2; }));
  EXPECT_EQ(sleeps_.wakes.size(), 2u);
  EXPECT_EQ(gh_.calls().size(), calls);
}

TEST_F(ProjectGitHubActivityTest, SignedOutGhLeavesTheRowEmptyAndSearchesNothing) {
  FakeGh signedOut;
  auto shown = row(november);
  shown->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sleeps_.wakes.empty(); }));
  EXPECT_TRUE(commits(*shown)->isHidden());
  EXPECT_TRUE(pullRequests(*shown)->isHidden());
  EXPECT_EQ(shown->sizeHint().height(), 0);
  for (const auto& call : signedOut.calls()) EXPECT_TRUE(call.size() < 6 || !call[5].starts_with("search/"));
  EXPECT_FALSE(signedOut.calls().empty());
}

TEST_F(ProjectGitHubActivityTest, HidingTheRowEndsItsTask) {
  answer(november, 3, 1);
  auto shown = row(november);
  shown->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return !sleeps_.wakes.empty(); }));
  shown->hide();
  EXPECT_EQ(*sleeps_.ended, 1);
  sleeps_.wakes.back()();
  QCoreApplication::processEvents();
  EXPECT_EQ(sleeps_.wakes.size(), 1u);
}

}  // namespace
}  // namespace pendrel
