// Folders from the environment: absolute XDG values only, $HOME before the account's home.
#include "core/platform/folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Variable = test::ScopedVariable;

TEST(FoldersTest, EnvironmentPathsMustBeAbsolute) {
  struct Case {
    std::optional<std::string> value;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"/run/user/1000", "/run/user/1000"}, {"/", "/"}, {std::nullopt, std::nullopt},
      {"", std::nullopt},                   {"run/user", std::nullopt}, {"~/x", std::nullopt},
  };
  for (const auto& c : cases) {
    Variable v("PENDREL_TEST_FOLDER", c.value);
    EXPECT_EQ(environmentPath("PENDREL_TEST_FOLDER"), c.expected) << c.value.value_or("(unset)");
  }
}

TEST(FoldersTest, HomeFromTheEnvironmentElseTheAccount) {
  passwd* account = ::getpwuid(::geteuid());
  ASSERT_NE(account, nullptr);
  {
    Variable home("HOME", "/home/elsewhere");
    EXPECT_EQ(homeFolder(), "/home/elsewhere");
  }
  for (const auto& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
    Variable home("HOME", value);
    EXPECT_EQ(homeFolder(), account->pw_dir);
  }
}

TEST(FoldersTest, ConfigFolderAndJoining) {
  {
    Variable config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(configFolder("/home/ann"), "/home/ann/.config");
    EXPECT_EQ(configFolder("/home/ann/"), "/home/ann/.config");
  }
  {
    Variable config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(configFolder("/home/ann"), "/home/ann/.config");
  }
  Variable config("XDG_CONFIG_HOME", "/etc/ann");
  EXPECT_EQ(configFolder("/home/ann"), "/etc/ann");
  EXPECT_EQ(joinPath("/a", "b"), "/a/b");
  EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(joinPath("/", "b"), "/b");
}

}  // namespace
}  // namespace pendrel
