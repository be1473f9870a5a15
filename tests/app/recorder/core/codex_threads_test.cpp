// Codex threads: keys, the thread map and the rule for the thread in front.
#include "app/recorder/core/codex_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendrel {
namespace {

TEST(CodexThreadsTest, KeysJoinWhiteSpaceRuns) {
  struct Case {
    const char* title;
    const char* key;
  };
  const Case cases[] = {
      {"  Fix   login\tflow ", "Fix login flow"},
      {"Fix\nlogin\r\nflow", "Fix login flow"},
      {"a\u00a0\u2003b", "a b"},
      {"single", "single"},
      {" \t ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodexThreads::key(c.title), c.key) << c.title;
  }
}

TEST(CodexThreadsTest, MapsKeysToOneProjectOnly) {
  const std::string longest(150, 'x');
  const CodexThreads::ThreadMap map = CodexThreads::projects({
      {"Fix login", "A"},
      {"Fix  login", "A"},
      {"Docs", "A"},
      {"Docs", "B"},
      {"Docs", "A"},
      {"   ", "A"},
      {longest, "L"},
      {longest + "y", "L"},
      {std::string(149, 'e') + "e\u0301", "E"},
      {"Cafe\u0301", "C"},
      {"Café", "C"},
  });
  const CodexThreads::ThreadMap expected = {
      {"Fix login", "A"}, {longest, "L"}, {std::string(149, 'e') + "é", "E"}, {"Café", "C"}};
  EXPECT_EQ(map, expected);
}

TEST(CodexThreadsTest, BuildsTheRuleOfTheThreadInFront) {
  const CodexThreads::ThreadMap oneProject = {
      {"Refactor the sync engine for speed", "A"}, {"Refactor the sync engine tests", "A"}, {"Other", "C"}};
  const CodexThreads::ThreadMap twoProjects = {
      {"Refactor the sync engine for speed", "A"}, {"Refactor the sync engine tests", "B"}};
  const CodexThreads::ThreadMap exact = {{"Short…", "E"}, {"Short story", "S"}};
  struct Case {
    const char* title;
    const CodexThreads::ThreadMap& map;
    std::optional<std::string> keyword;
    std::optional<std::string> project;
  };
  const Case cases[] = {
      {"Refactor the sync engine…", oneProject, "Refactor the sync engine for speed", "A"},
      {"  Refactor  the sync engine …", oneProject, "Refactor the sync engine for speed", "A"},
      {"Refactor the sync engine…", twoProjects, std::nullopt, std::nullopt},
      {"Refactor the sync engine tests", twoProjects, "Refactor the sync engine tests", "B"},
      {"…", oneProject, std::nullopt, std::nullopt},
      {" … ", oneProject, std::nullopt, std::nullopt},
      {"Short…", exact, "Short…", "E"},
      {"Sho…", exact, std::nullopt, std::nullopt},
      {"Refactor the sync engine", oneProject, std::nullopt, std::nullopt},
      {"Nothing like it…", oneProject, std::nullopt, std::nullopt},
      {"Other…", oneProject, "Other", "C"},
  };
  for (const Case& c : cases) {
    const auto rule = CodexThreads::rule(c.title, c.map);
    ASSERT_EQ(rule.has_value(), c.keyword.has_value()) << c.title;
    if (!rule) continue;
    EXPECT_EQ(*rule, (FocusRule{.id = "codex:" + *c.keyword,
                                .field = "window",
                                .keyword = *c.keyword,
                                .project = c.project,
                                .appID = "com.openai.codex",
                                .automatic = "codex"}))
        << c.title;
  }
}

// The Codex rule matches its own thread as the recording step passes it in.
TEST(CodexThreadsTest, TheRuleAssignsTheCodexWindow) {
  const auto rule = CodexThreads::rule("Fix login flow", {{"Fix login flow", "A"}});
  ASSERT_TRUE(rule);
  const FocusRule::Sample sample{.app = "Codex", .appID = "com.openai.codex", .title = "Fix login flow"};
  EXPECT_EQ(FocusRule::resolve({}, sample, rule, {}), FocusRule::Resolution::matched(*rule));
}

}  // namespace
}  // namespace pendrel
