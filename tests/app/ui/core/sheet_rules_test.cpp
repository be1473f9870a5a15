#include "app/ui/kit/core/sheet_rules.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(SheetRules, TheBodyGrowsWithItsContentUpTo250LessThanTheHostOrScreen) {
  struct Case {
    std::optional<double> host;
    std::optional<double> screen;
    double limit;
  };
  const Case cases[] = {
      {300, 1400, 200},                     // 50 is raised to the floor
      {1000, 900, 650},                     // the screen is the smaller
      {700, 1400, 450},                     // the host is the smaller
      {std::nullopt, std::nullopt, 550},    // neither: an 800-high screen
      {std::nullopt, 1000, 750},            // no host: the screen alone
      {1000, std::nullopt, 550},            // no screen: 800 still caps the host
      {450, 1400, 200},                     // exactly at the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "host " << c.host.value_or(-1) << " screen " << c.screen.value_or(-1));
    EXPECT_EQ(SheetRules::bodyHeightLimit(c.host, c.screen), c.limit);
    EXPECT_EQ(SheetRules::bodyHeight(c.limit + 1, c.host, c.screen), c.limit);
    EXPECT_EQ(SheetRules::bodyHeight(120, c.host, c.screen), 120);
  }
  // Before the content is measured the body has no height at all.
  EXPECT_EQ(SheetRules::bodyHeight(0, 300, 900), 0);
}

TEST(SheetRules, ACopyRowShowsAContinuedCommandOnOneLine) {
  struct Case {
    const char* command;
    const char* shown;
  };
  const Case cases[] = {
      {"claude mcp add pendrel \\\n  -- PendrelCLI \\\n  mcp --access=read",
       "claude mcp add pendrel -- PendrelCLI mcp --access=read"},
      {"echo one\necho two", "echo one echo two"},
      // A continuation without its two-space indent is only a bare line feed.
      {"a \\\nb", "a \\ b"},
      {"a \\\n   b", "a  b"},
      {"\n\n", "  "},
      {"plain", "plain"},
      {"", ""},
      {"caf\xC3\xA9 \\\n  na\xC3\xAFve", "caf\xC3\xA9 na\xC3\xAFve"},
  };
  for (const Case& c : cases) EXPECT_EQ(SheetRules::copyRowText(c.command), c.shown) << c.command;
}

TEST(SheetRules, AStepIsLabelledWithItsNumberAndWhetherItIsDone) {
  EXPECT_STREQ(SheetRules::stepLabelFormat(false), "Step %1");
  EXPECT_STREQ(SheetRules::stepLabelFormat(true), "Step %1, done");
}

}  // namespace
}  // namespace pendrel
