// Completing a sample: when the title is read, details, Slack, GitHub, Codex, rules, clients, checkpoints and status.
#include "app/recorder/core/observation_completion.h"

#include <gtest/gtest.h>

namespace pendrel::ObservationCompletion {
namespace {

using namespace std::chrono_literals;
using Resolution = FocusRule::Resolution;

const ForegroundApp editor{"org.example.Editor", "Editor"};
const ForegroundApp chrome{"com.google.Chrome", "Google Chrome"};
const ForegroundApp slack{std::string(SlackTrackingContext::desktopAppID), "Slack"};
const ForegroundApp codex{std::string(CodexThreads::appID), "Codex"};

FocusObservation sample(std::optional<ForegroundApp> app, std::chrono::milliseconds idle = 0ms) {
  return {.at = std::chrono::system_clock::time_point(1'750'000'000s), .uptime = 500s, .app = std::move(app), .idle = idle};
}

BrowserView at(const char* address) { return {.tab = TabAddress::parse(address)}; }

// The recorder's configuration and desktop as one sample sees them; counts
// the title reads and notes whether automatic rules took part.
struct Recording {
  bool keepDetails = false;
  std::vector<FocusRule> rules = {};
  std::vector<FocusRule> autoRules = {};
  CodexThreads::ThreadMap codexThreads = {};
  GitHubRoutes routes = {};
  std::map<std::string, std::string> profileClients = {};
  std::vector<SlackWorkspaceClient> slackClients = {};
  bool readable = true;
  std::optional<std::string> windowTitle = std::nullopt;

  int titleReads = 0;
  std::optional<bool> automatic = std::nullopt;

  Settings settings() const {
    return {keepDetails, rules, autoRules, codexThreads, routes, profileClients, slackClients, readable};
  }
  Completed run(FocusObservation observation, const BrowserView& browser = {}) {
    return complete(
        std::move(observation), browser, settings(),
        [this] {
          ++titleReads;
          return windowTitle;
        },
        [this](const FocusRule::Sample& s, const std::optional<FocusRule>& githubMatch, bool withAutomatic) {
          automatic = withAutomatic;
          static const std::vector<FocusRule> none;
          return FocusRule::resolve(rules, s, githubMatch, withAutomatic ? autoRules : none);
        });
  }
};

TEST(ObservationCompletionTest, OnlyAnActiveApplicationIsWorkedOn) {
  const FocusRule everything{.id = "w", .field = "window", .keyword = "a", .project = "P"};
  struct Case {
    const char* what;
    FocusObservation observation;
  };
  const Case cases[] = {
      {"idle at exactly the limit", sample(editor, 120s)},
      {"idle beyond the limit", sample(editor, 3h)},
      {"no application", sample(std::nullopt)},
  };
  for (const auto& c : cases) {
    Recording recording{.keepDetails = true, .rules = {everything}, .windowTitle = "a title"};
    const auto done = recording.run(c.observation, at("https://github.com/o/r"));
    EXPECT_EQ(recording.titleReads, 0) << c.what;
    EXPECT_EQ(recording.automatic, std::nullopt) << c.what << ": no rules resolved";
    EXPECT_EQ(done.observation.detail, std::nullopt) << c.what;
    EXPECT_EQ(done.observation.match, std::nullopt) << c.what;
    EXPECT_EQ(done.tab, std::nullopt) << c.what;
  }
  Recording recording{.keepDetails = true, .windowTitle = "a title"};
  recording.run(sample(editor, 119'999ms));
  EXPECT_EQ(recording.titleReads, 1) << "just below the limit the user is active";
}

TEST(ObservationCompletionTest, TheTitleIsReadOnlyWhenSomethingNeedsIt) {
  const FocusRule editorWindow{.id = "w", .field = "window", .keyword = "plan", .appScope = "edit", .project = "P"};
  const FocusRule otherWindow{.id = "o", .field = "window", .keyword = "plan", .project = "P", .appID = "org.example.Other"};
  const FocusRule appRule{.id = "a", .field = "app", .keyword = "Editor", .project = "P"};
  const FocusRule automatic{.id = "x", .field = "window", .keyword = "Plan", .project = "Plan", .automatic = "project"};
  struct Case {
    const char* what;
    Recording recording;
    ForegroundApp app;
    bool reads;
  };
  const Case cases[] = {
      {"nothing", {}, editor, false},
      {"an app rule only", {.rules = {appRule}}, editor, false},
      {"a window rule for another application", {.rules = {otherWindow}}, editor, false},
      {"a window rule for the application", {.rules = {otherWindow, editorWindow}}, editor, true},
      {"details kept", {.keepDetails = true}, editor, true},
      {"automatic rules", {.autoRules = {automatic}}, editor, true},
      {"the Slack application", {}, slack, true},
      {"Codex without known threads", {}, codex, false},
      {"Codex with known threads", {.codexThreads = {{"fix the parser", "Parser"}}}, codex, true},
  };
  for (auto c : cases) {
    c.recording.windowTitle = "plan";
    c.recording.run(sample(c.app));
    EXPECT_EQ(c.recording.titleReads, c.reads ? 1 : 0) << c.what;
  }
}

TEST(ObservationCompletionTest, TitlesComeFromTheTabReadOrTheWindowWhenReadable) {
  Recording recording{.keepDetails = true, .windowTitle = "from the window"};
  BrowserView browser = at("https://example.com/a?q=1");
  browser.browserTitle = "from the tab read";
  auto done = recording.run(sample(chrome), browser);
  EXPECT_EQ(recording.titleReads, 0);
  EXPECT_EQ(done.observation.detail, (ActivityDetail{"from the tab read", "https://example.com/a"}));
  ASSERT_TRUE(done.tab);
  EXPECT_EQ(done.tab->title, "from the tab read");

  recording.readable = false;
  done = recording.run(sample(chrome), browser);
  EXPECT_EQ(recording.titleReads, 0);
  EXPECT_EQ(done.observation.detail, (ActivityDetail{"", "https://example.com/a"})) << "the page without a title";
  EXPECT_EQ(recording.run(sample(editor)).observation.detail, std::nullopt) << "neither title nor page";

  recording.readable = true;
  recording.windowTitle = "";
  EXPECT_EQ(recording.run(sample(editor)).observation.detail, (ActivityDetail{"", ""}))
      << "an empty title is still a title";
  recording.keepDetails = false;
  EXPECT_EQ(recording.run(sample(chrome), browser).observation.detail, std::nullopt);
}

TEST(ObservationCompletionTest, SlackDesktopTitlesGiveTheWorkspaceAndTheChannelRule) {
  const FocusRule channel{.id = "c", .field = "window", .keyword = "#general - Acme - Slack", .project = "Acme"};
  Recording recording{.rules = {channel}, .windowTitle = "* #general - Acme - Slack\U0001F514"};
  auto done = recording.run(sample(slack));
  ASSERT_TRUE(done.slackContext);
  EXPECT_EQ(done.slackContext->desktopName, "Acme");
  EXPECT_EQ(done.observation.slack, (SlackWorkspace{std::nullopt, "Acme"}));
  EXPECT_EQ(done.observation.match, channel) << "matched on the title without its unread marks";

  recording.rules.push_back({.id = "n", .field = "window", .keyword = "new items", .project = "Unread"});
  recording.windowTitle = "2 new items - #random - Acme - Slack";
  done = recording.run(sample(slack));
  EXPECT_EQ(done.observation.match, std::nullopt) << "unread counters are no part of what rules see";

  recording.windowTitle = std::nullopt;
  done = recording.run(sample(slack));
  EXPECT_EQ(done.slackContext, std::nullopt);
  EXPECT_EQ(done.observation.slack, std::nullopt);
  EXPECT_EQ(done.observation.match, std::nullopt);
}

TEST(ObservationCompletionTest, AMappedSlackWorkspaceGivesTheClientAndKeepsAutomaticRulesOut) {
  const FocusRule automatic{.id = "a", .field = "window", .keyword = "Launch", .project = "Launch", .automatic = "project"};
  Recording recording{.autoRules = {automatic},
                      .slackClients = {{.id = "m", .workspaceID = std::nullopt, .desktopName = "acme", .client = "Acme Corp"}},
                      .windowTitle = "#launch - Acme - Slack"};
  auto done = recording.run(sample(slack));
  EXPECT_EQ(recording.automatic, false);
  EXPECT_EQ(done.observation.client, "Acme Corp");
  EXPECT_EQ(done.observation.match, std::nullopt);

  recording.windowTitle = "#launch - Other - Slack";
  done = recording.run(sample(slack));
  EXPECT_EQ(recording.automatic, true);
  EXPECT_EQ(done.observation.client, std::nullopt);
  EXPECT_EQ(done.observation.match, automatic);
}

TEST(ObservationCompletionTest, WebSlackWorkspacesAreNamedByTheirMapping) {
  Recording recording{.slackClients = {{.id = "1", .workspaceID = "T9", .desktopName = "Other", .client = "X"},
                                       {.id = "2", .workspaceID = "T0123ABC", .desktopName = "Acme", .client = "Acme"}}};
  auto done = recording.run(sample(chrome), at("https://app.slack.com/client/T0123ABC/C0456DEF"));
  EXPECT_EQ(done.observation.slack, (SlackWorkspace{"T0123ABC", "Acme"}));
  EXPECT_EQ(done.observation.client, "Acme");
  done = recording.run(sample(chrome), at("https://app.slack.com/client/T0000NEW"));
  EXPECT_EQ(done.observation.slack, (SlackWorkspace{"T0000NEW", std::nullopt}));
  EXPECT_EQ(done.observation.client, std::nullopt);
}

TEST(ObservationCompletionTest, AGitHubRouteBeatsARuleThatOnlyNamesTheApplication) {
  const GitHubRoutes routes = {{"owner/repo", GitHubRoute{"Repo", {{"12", "Review"}}}}};
  const FocusRule route{.id = "github:owner/repo#12", .field = "github", .keyword = "owner/repo#12", .project = "Review"};
  const FocusRule appRule{.id = "a", .field = "app", .keyword = "Chrome", .project = "Browsing"};
  const FocusRule windowRule{.id = "w", .field = "window", .keyword = "Pull", .project = "Windows"};
  const FocusRule domainRule{.id = "d", .field = "domain", .keyword = "github.com", .project = "Web"};
  const FocusRule ignoreApp{.id = "i", .field = "app", .keyword = "Chrome"};
  struct Case {
    FocusRule saved;
    FocusRule match;
  };
  const Case cases[] = {{appRule, route}, {windowRule, windowRule}, {domainRule, domainRule}, {ignoreApp, ignoreApp}};
  for (const auto& c : cases) {
    Recording recording{.rules = {c.saved}, .routes = routes, .windowTitle = "Pull request"};
    const auto done = recording.run(sample(chrome), at("https://github.com/Owner/Repo/pull/12/files"));
    EXPECT_EQ(done.observation.match, c.match) << c.saved.id;
    EXPECT_EQ(done.observation.github, c.saved.isIgnored() ? std::nullopt
                                                           : std::optional(GitHubPage{"owner/repo", 12}))
        << c.saved.id;
  }
}

TEST(ObservationCompletionTest, ACodexThreadGivesItsProjectOverAnAppRule) {
  const FocusRule appRule{.id = "a", .field = "app", .keyword = "Codex", .project = "Agents"};
  Recording recording{.rules = {appRule}, .codexThreads = {{"fix the parser", "Parser"}}, .windowTitle = "fix  the parser"};
  auto done = recording.run(sample(codex));
  ASSERT_TRUE(done.observation.match);
  EXPECT_EQ(done.observation.match->project, "Parser");
  recording.windowTitle = "another thread";
  EXPECT_EQ(recording.run(sample(codex)).observation.match, appRule);
}

TEST(ObservationCompletionTest, AnIgnoredMatchCarriesNoContextButStillShowsTheTab) {
  const FocusRule ignore{.id = "i", .field = "domain", .keyword = "app.slack.com"};
  Recording recording{.rules = {ignore},
                      .routes = {{"o/r", GitHubRoute{"Repo", {}}}},
                      .profileClients = {{"Profile 1", "Work"}},
                      .slackClients = {{.id = "m", .workspaceID = "T0123ABC", .desktopName = std::nullopt, .client = "Acme"}}};
  BrowserView browser = at("https://app.slack.com/client/T0123ABC/C0456DEF");
  browser.chromeProfileID = "Profile 1";
  const auto done = recording.run(sample(chrome), browser);
  EXPECT_EQ(done.observation.match, ignore);
  EXPECT_EQ(done.observation.client, std::nullopt);
  EXPECT_EQ(done.observation.slack, std::nullopt);
  EXPECT_EQ(done.observation.chromeProfileID, std::nullopt);
  EXPECT_EQ(done.observation.github, std::nullopt);
  EXPECT_EQ(done.slackContext, std::nullopt) << "the last Slack context stays as it was";
  ASSERT_TRUE(done.tab);
  EXPECT_EQ(done.tab->resolution, Resolution::matched(ignore));
  EXPECT_EQ(status(done.observation), (SampleStatus{SampleStatus::Kind::recording, "Google Chrome (ignored)"}));
}

TEST(ObservationCompletionTest, AChromeProfileGivesItsClientOnlyWhenMapped) {
  Recording recording{.profileClients = {{"Profile 2", "Globex"}}};
  BrowserView browser = at("https://example.com/");
  browser.chromeProfileID = "Profile 1";
  browser.chromeWindow = "Work";
  browser.chromeProfile = "Personal";
  auto done = recording.run(sample(chrome), browser);
  EXPECT_EQ(done.observation.chromeProfileID, "Profile 1");
  EXPECT_EQ(done.observation.client, std::nullopt);
  ASSERT_TRUE(done.tab);
  EXPECT_EQ(*done.tab, (ChromeObservation{*TabAddress::parse("https://example.com/"), "Work", "Personal",
                                          "Profile 1", chrome, std::nullopt, Resolution::unmatched()}));

  browser.chromeProfileID = "Profile 2";
  done = recording.run(sample(chrome), browser);
  EXPECT_EQ(done.observation.client, "Globex");
}

TEST(ObservationCompletionTest, CheckpointsFallDueFifteenUptimeSecondsApart) {
  struct Case {
    std::chrono::nanoseconds uptime;
    std::chrono::nanoseconds last;
    bool due;
  };
  const Case cases[] = {
      {0s, 0s, false},      {14'999'999'999ns, 0s, false}, {15s, 0s, true},
      {100s, 85'500ms, false}, {100s, 85s, true},           {40s, 10s, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checkpointDue(c.uptime, c.last), c.due) << c.uptime.count() << " " << c.last.count();
  }
}

TEST(ObservationCompletionTest, TheStatusFollowsIdleApplicationAndMatch) {
  FocusObservation codexIgnored = sample(ForegroundApp{std::string(CodexThreads::appID), "ChatGPT"});
  codexIgnored.match = FocusRule{.id = "i", .field = "app", .keyword = "x"};
  FocusObservation matched = sample(editor);
  matched.match = FocusRule{.id = "m", .field = "app", .keyword = "x", .project = "P"};
  struct Case {
    FocusObservation observation;
    SampleStatus status;
  };
  const Case cases[] = {
      {sample(editor, 120s), {SampleStatus::Kind::idle}},
      {sample(std::nullopt, 120s), {SampleStatus::Kind::idle}},
      {sample(std::nullopt), {SampleStatus::Kind::waiting}},
      {matched, {SampleStatus::Kind::recording, "Editor"}},
      {codexIgnored, {SampleStatus::Kind::recording, "Codex (ignored)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(status(c.observation), c.status) << c.status.application;
}

}  // namespace
}  // namespace pendrel::ObservationCompletion
