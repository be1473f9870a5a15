// LargePages: the hints leave a buffer's contents as they are, while it is being filled too.
#include "core/platform/large_pages.h"

#include <gtest/gtest.h>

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

// Run alone in a child process, whose environment the parent sets: counts
// its starts in the environment, restarts once, and prints the tunables it ends with.
TEST(RestartProbe, DISABLED_RestartsWithHugeHeaps) {
  const char* const starts = std::getenv("PENDREL_STARTS");
  setenv("PENDREL_STARTS", (std::string(starts != nullptr ? starts : "") + "+").c_str(), 1);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=RestartProbe.*";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  LargePages::restartWithHugeHeaps(argv);
  const char* const tunables = std::getenv("GLIBC_TUNABLES");
  std::printf("\n[%s] [%s]\n", std::getenv("PENDREL_STARTS"), tunables != nullptr ? tunables : "(none)");
}

TEST(LargePagesTest, RestartingSetsTheTunableOnceAndKeepsAnyGiven) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "[++] [glibc.malloc.hugetlb=1]"},
      {"glibc.malloc.check=0", "[++] [glibc.malloc.check=0:glibc.malloc.hugetlb=1]"},
      {"glibc.malloc.hugetlb=0", "[+] [glibc.malloc.hugetlb=0]"},
      {"glibc.malloc.hugetlb=1", "[+] [glibc.malloc.hugetlb=1]"},
  };
  for (const auto& [given, printed] : cases) {
    test::ProgramOptions options;
    options.environment = std::vector<std::string>{};
    if (given) options.environment->push_back("GLIBC_TUNABLES=" + *given);
    const auto run = test::runProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                       "--gtest_filter=RestartProbe.*", "--gtest_also_run_disabled_tests"},
                                      options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\n" + printed + "\n"), std::string::npos) << given.value_or("(none)") << ": " << run.out;
  }
}

}  // namespace
}  // namespace pendrel
