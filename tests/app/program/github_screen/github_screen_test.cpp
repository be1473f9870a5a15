// The built program on a virtual display: a project linked to a repository shows the signed-in gh user's commits
// and pull requests of the shown week, and the contribution cache holds every preset range in its private file.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>

#include <chrono>
#include <algorithm>
#include <thread>

#include "app/model/core/period.h"
#include "core/engine/base/json.h"
#include "core/platform/files.h"
#include "tests/app/ui/menubar/gh_searches.h"
#include "tests/support/fake_gh.h"
#include "tests/support/screen_session.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using test::FakeGh;

TEST(GitHubScreen, TheProjectPageShowsTheWeeksCommitsAndPullRequestsFromTheCache) {
  test::ScreenSession screen;
  const test::ScreenHome& home = screen.home();
  home.write("gh-config/hosts.yml", "github.com:\n    user: octo\n    git_protocol: https\n");
  const test::ScopedVariable ghConfig("GH_CONFIG_DIR", home / "gh-config");
  FakeGh gh;
  gh.answer(test::ghConfigUserCall, FakeGh::Answer{"octo\n"});
  std::vector<LedgerRange> presets;
  for (const Period& period : Period::presets()) {
    presets.push_back(period.range("UTC"));
    gh.answer(test::ghCommitSearch(presets.back()), FakeGh::Answer{test::ghSearchTotal(3)});
    gh.answer(test::ghPullRequestSearch(presets.back()), FakeGh::Answer{test::ghSearchTotal(1)});
  }

  test::ScreenSession::prepare({{"init", "--timezone", "UTC"},
                                {"client", "save", "--", "Acme"},
                                {"project", "add", "Site", "--client", "Acme", "--kind", "billable"},
                                {"github", "set", "Site", "octo/site"},
                                {"time", "Site", "--minutes", "90"}});
  ASSERT_TRUE(screen.start()) << "no window titled Quillfen";

  std::this_thread::sleep_for(5s);
  const std::optional<int> top = test::sidebarTop(screen.grab());
  ASSERT_TRUE(top);
  // Seconds since 2001-01-01 UTC, the file's clock.
  const auto referenceNow = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - 978307200;
  };
  const double clicked = referenceNow();
  ASSERT_TRUE(screen.click(57, *top + test::sidebarProjectRow(0)));

  // The week first, then the other five presets, each fetched once and written with the start of its fetch.
  const std::string file = home / "cache/com.velmorrow.pendrel/GitHub-contributions-v1/counts.json";
  const auto written = test::waitFor<JSON>(
      [&]() -> std::optional<JSON> {
        const auto bytes = readRegularFile(file);
        if (!bytes) return std::nullopt;
        JSON entries = JSON::parse(*bytes);
        if (entries.arrayValue()->size() < presets.size()) return std::nullopt;
        return entries;
      },
      60s);
  const double found = referenceNow();
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(test::ScreenSession::save(screen.grab(), "github-project-activity.png"));
  ASSERT_TRUE(written) << "counts.json did not get every preset range";

  std::vector<LedgerRange> stored;
  for (const JSON& entry : *written->arrayValue()) {
    const JSON& range = entry["key"]["range"];
    stored.push_back({*range["start"].stringValue(), *range["endExclusive"].stringValue(),
                      *range["timezone"].stringValue()});
    EXPECT_EQ(entry["key"]["repo"].stringValue(), "octo/site");
    EXPECT_EQ(entry["key"]["author"].stringValue(), "octo");
    EXPECT_EQ(entry["commits"]["value"].intValue(), 3);
    EXPECT_EQ(entry["pullRequests"]["value"].intValue(), 1);
    const double fetchedAt = *entry["commits"]["fetchedAt"].doubleValue();
    EXPECT_GE(fetchedAt, clicked - 1);
    EXPECT_LE(fetchedAt, found + 1);
    EXPECT_EQ(entry["pullRequests"]["fetchedAt"].doubleValue(), fetchedAt);
  }
  EXPECT_EQ(stored.size(), presets.size());
  for (const LedgerRange& range : presets) {
    EXPECT_NE(std::find(stored.begin(), stored.end(), range), stored.end()) << range.start << " " << range.endExclusive;
  }
  struct stat mode {};
  ASSERT_EQ(::stat(file.c_str(), &mode), 0);
  EXPECT_EQ(mode.st_mode & 0777, 0600u);

  std::size_t searches = 0;
  for (const auto& call : gh.calls()) searches += call.size() > 5 && call[5].starts_with("search/");
  EXPECT_EQ(searches, 2 * presets.size());
}

}  // namespace
}  // namespace pendrel
