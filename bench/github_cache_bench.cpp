// GitHub contribution cache speed: counts() as every redraw calls it, and a full counts.json read and written.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <string>
#include <vector>

#include "app/runner/ledger_runner.h"
#include "app/ui/menubar/core/github_contribution_file.h"
#include "app/ui/menubar/github_contribution_cache.h"
#include "tests/support/fake_gh.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using GitHubContributions::Count;
using GitHubContributions::Entry;

double now() { return GitHubContributionCache::wallClock(); }

// 512 entries of one author: 64 repositories, 8 ranges each, all fetched within the last hour.
std::vector<Entry> fullFile() {
  std::vector<Entry> entries;
  for (int i = 0; i < 512; ++i) {
    const LedgerRange range{"2026-" + std::to_string(10 + i % 3) + "-01", "2026-12-" + std::to_string(10 + i % 8),
                            "Europe/Berlin"};
    entries.push_back({{"owner" + std::to_string(i / 8) + "/repository", "octo", range},
                       Count{1000 + i, now() - i},
                       Count{i, now() - i}});
  }
  return entries;
}

void BM_ReadFullFile(benchmark::State& state) {
  test::TempFolder folder;
  const std::string path = GitHubContributionFile::path(folder.path());
  GitHubContributionFile::write(path, fullFile());
  for (auto _ : state) benchmark::DoNotOptimize(GitHubContributionFile::read(path));
}
BENCHMARK(BM_ReadFullFile)->Unit(benchmark::kMillisecond);

void BM_WriteFullFile(benchmark::State& state) {
  test::TempFolder folder;
  const std::string path = GitHubContributionFile::path(folder.path());
  const auto entries = fullFile();
  for (auto _ : state) GitHubContributionFile::write(path, entries);
}
BENCHMARK(BM_WriteFullFile)->Unit(benchmark::kMillisecond);

// counts() of a known key once the user is resolved: one stat of hosts.yml and one map look-up.
void BM_Counts(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "github-cache-bench";
  static char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  test::TempFolder folder;
  folder.write("gh/hosts.yml", "github.com:\n    user: octo\n");
  const test::ScopedVariable config("GH_CONFIG_DIR", folder / "gh");
  test::FakeGh gh;
  gh.answer({"config", "get", "user", "--host", "github.com"}, test::FakeGh::Answer{"octo\n"});
  const auto entries = fullFile();
  GitHubContributionFile::write(GitHubContributionFile::path(folder / "cache"), entries);
  {
    GitHubContributionCache cache(folder / "cache");
    QEventLoop loop;
    // The range is fresh; the fake gh knows no preset range, so the first prefetch fails and ends it.
    cache.prepare(entries[100].key.repo, entries[100].key.range, std::nullopt, [] { return false; },
                  [&] { loop.quit(); });
    loop.exec();
    const LedgerRange range = entries[100].key.range;
    if (!cache.counts("Owner12/Repository", range).commits) state.SkipWithError("the counts are not known");
    for (auto _ : state) benchmark::DoNotOptimize(cache.counts("Owner12/Repository", range));
    Ledger::waitForAll();
  }
}
BENCHMARK(BM_Counts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pendrel
