// The updater's test settings: read from the environment only by a build with the test hooks, ignored otherwise.
#include <gtest/gtest.h>

#include "app/update/release_info.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

TEST(ReleaseTestHooksTest, TheFirstDelayFollowsTheEnvironmentOnlyInABuildWithTheHooks) {
  test::ScopedVariable probe("QUILLFEN_TEST_UPDATE_PROBE", "set");
  const bool hooks = Release::testSetting("QUILLFEN_TEST_UPDATE_PROBE").has_value();
  struct Case {
    std::optional<std::string> value;
    std::chrono::milliseconds hooked;
  };
  const Case cases[] = {
      {std::nullopt, 10s}, {"1500", 1500ms}, {"0", 0ms}, {"", 10s}, {"-5", 10s}, {"2s", 10s}, {"99999999999", 10s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("unset"));
    test::ScopedVariable delay("QUILLFEN_TEST_UPDATE_FIRST_DELAY_MS", c.value);
    EXPECT_EQ(Release::firstCheckDelay(), hooks ? c.hooked : 10s);
  }
  test::ScopedVariable empty("QUILLFEN_TEST_UPDATE_PROBE", "");
  EXPECT_EQ(Release::testSetting("QUILLFEN_TEST_UPDATE_PROBE"), std::nullopt);
}

}  // namespace
}  // namespace pendrel
