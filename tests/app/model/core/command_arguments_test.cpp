// CommandArguments: words, single-word options, then "--" before the positionals.
#include "app/model/core/command_arguments.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

TEST(CommandArguments, OptionsFirstThenTheSeparatorBeforePositionals) {
  using Vector = std::vector<std::string>;
  EXPECT_EQ(CommandArguments({"project", "add"}).positional("-Dash").option("--kind", "internal").vector(),
            (Vector{"project", "add", "--kind=internal", "--", "-Dash"}));
  EXPECT_EQ(CommandArguments({"expense"}).positional("P").option("--amount", "-5").flag("--reimburse").positional("--x").vector(),
            (Vector{"expense", "--amount=-5", "--reimburse", "--", "P", "--x"}));
  EXPECT_EQ(CommandArguments({"project", "list"}).vector(), (Vector{"project", "list"}));
  EXPECT_EQ(CommandArguments({"client", "save"}).option("--previous", "a=b").vector(),
            (Vector{"client", "save", "--previous=a=b"}));
}

}  // namespace
}  // namespace pendrel
