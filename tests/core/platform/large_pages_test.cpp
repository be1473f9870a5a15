// LargePages: the hints leave a buffer's contents as they are, while it is being filled too.
#include "core/platform/large_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace pendrel {
namespace {

TEST(LargePagesTest, FaultingInAheadKeepsWhatIsWrittenAndWhatWasThere) {
  for (const std::size_t size : {std::size_t{4096}, LargePages::Prefault::worthwhile * 3}) {
    std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t));
    const std::size_t half = buffer.size() / 2;
    for (std::size_t i = half; i < buffer.size(); ++i) buffer[i] = i * 7;
    {
      LargePages::prefer(buffer.data(), size);
      const LargePages::Prefault prefault(buffer.data(), size);
      for (std::size_t i = 0; i < half; ++i) buffer[i] = i * 3;
    }
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      ASSERT_EQ(buffer[i], i < half ? i * 3 : i * 7) << size << " at " << i;
    }
  }
}

// One probe's start in a child process: counts its starts in the
// environment, and holds the arguments that run the probe alone again.
struct ProbeStart {
  explicit ProbeStart(const std::string& probe) : filter("--gtest_filter=RestartProbe." + probe) {
    const char* const starts = std::getenv("PENDREL_STARTS");
    setenv("PENDREL_STARTS", (std::string(starts != nullptr ? starts : "") + "+").c_str(), 1);
  }
  // Prints the starts so far and the tunables, after a line feed past gtest's own output.
  static void print(const char* what) {
    const char* const tunables = what != nullptr ? what : std::getenv("GLIBC_TUNABLES");
    std::printf("\n[%s] [%s]\n", std::getenv("PENDREL_STARTS"), tunables != nullptr ? tunables : "(none)");
    // What a start printed goes out before it is replaced.
    std::fflush(stdout);
  }

  std::string self = "/proc/self/exe";
  std::string filter;
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::array<char*, 4> argv{self.data(), filter.data(), disabled.data(), nullptr};
};

// Standard output of the probe run alone in a child process with the tunables given, if any.
std::string probed(const std::string& probe, const std::optional<std::string>& tunables) {
  test::ProgramOptions options;
  options.environment = std::vector<std::string>{};
  if (tunables) options.environment->push_back("GLIBC_TUNABLES=" + *tunables);
  const auto run = test::runProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                     "--gtest_filter=RestartProbe." + probe, "--gtest_also_run_disabled_tests"},
                                    options);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// Restarts once, and prints the tunables it ends with.
TEST(RestartProbe, DISABLED_RestartsWithHugeHeaps) {
  ProbeStart start("DISABLED_RestartsWithHugeHeaps");
  LargePages::restartWithHugeHeaps(start.argv.data());
  ProbeStart::print(nullptr);
}

TEST(LargePagesTest, RestartingSetsTheTunableOnceAndKeepsAnyGiven) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "[++] [glibc.malloc.hugetlb=1]"},
      {"glibc.malloc.check=0", "[++] [glibc.malloc.check=0:glibc.malloc.hugetlb=1]"},
      {"glibc.malloc.hugetlb=0", "[+] [glibc.malloc.hugetlb=0]"},
      {"glibc.malloc.hugetlb=1", "[+] [glibc.malloc.hugetlb=1]"},
  };
  for (const auto& [given, printed] : cases) {
    const std::string out = probed("DISABLED_RestartsWithHugeHeaps", given);
    EXPECT_NE(out.find("\n" + printed + "\n"), std::string::npos) << given.value_or("(none)") << ": " << out;
  }
}

// Asks to fill as much as a restart is worth before the program allows it,
// then less, then as much twice, printing where it got to.
TEST(RestartProbe, DISABLED_RestartsOnceWhenEnoughIsToBeFilled) {
  ProbeStart start("DISABLED_RestartsOnceWhenEnoughIsToBeFilled");
  LargePages::restartToFill(LargePages::restartWorthwhile);
  LargePages::allowRestart(start.argv.data());
  LargePages::restartToFill(LargePages::restartWorthwhile - 1);
  ProbeStart::print("before");
  LargePages::restartToFill(LargePages::restartWorthwhile);
  LargePages::restartToFill(LargePages::restartWorthwhile);
  ProbeStart::print(nullptr);
}

// A command starts again only once it is about to fill enough, only where its
// program allowed it, and once: a smaller one (an unchanged re-sync) starts once.
TEST(LargePagesTest, RestartingToFillWaitsForEnoughAndHappensOnce) {
  const std::string out = probed("DISABLED_RestartsOnceWhenEnoughIsToBeFilled", std::nullopt);
  EXPECT_NE(out.find("\n[+] [before]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n[++] [before]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n[++] [glibc.malloc.hugetlb=1]\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("[+++]"), std::string::npos) << out;
}

}  // namespace
}  // namespace pendrel
