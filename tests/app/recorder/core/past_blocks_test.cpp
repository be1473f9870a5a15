#include "app/recorder/core/past_blocks.h"

#include <gtest/gtest.h>

#include "app/recorder/core/focus_block.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const AlwaysSendTarget editorApp = AlwaysSendTarget::make("Editor", "com.example.editor", std::nullopt, std::nullopt,
                                                          std::nullopt);

FocusRule savedFor(const AlwaysSendTarget& target, std::string id, std::string project) {
  return {.id = std::move(id),
          .field = target.field,
          .keyword = target.keyword,
          .appScope = target.appScope,
          .project = std::move(project),
          .appID = target.appID,
          .chromeProfileID = target.chromeProfileID};
}

FocusRow unassigned(std::string id) {
  return {.id = std::move(id),
          .appID = "com.example.editor",
          .recordedAppName = "Editor",
          .closed = true,
          .timeSource = TimeSource::automatic};
}

TEST(PastBlocks, OnlyASavedRuleSendingToTheProjectCounts) {
  const std::vector<FocusRule> rules{savedFor(editorApp, "r1", "Atlas")};
  EXPECT_EQ(PastBlocks::savedRule(editorApp, "Atlas", rules)->id, "r1");
  EXPECT_EQ(PastBlocks::savedRule(editorApp, "Garden", rules), std::nullopt);
  EXPECT_EQ(PastBlocks::savedRule(editorApp, "Atlas", {}), std::nullopt);
}

TEST(PastBlocks, OnlyClosedUnassignedKeptRecordedBlocksThatTheRuleWinsMatch) {
  const FocusRule saved = savedFor(editorApp, "r1", "Atlas");
  const FocusRule stronger{.id = "r2", .field = "window", .keyword = "Secret", .project = "Garden"};
  const std::vector<FocusRule> rules{saved, stronger};
  const struct {
    const char* what;
    FocusRow row;
    bool matches;
  } cases[] = {
      {"unassigned", unassigned("a"), true},
      {"open", [] { auto r = unassigned("a"); r.closed = false; return r; }(), false},
      {"assigned", [] { auto r = unassigned("a"); r.project = "Atlas"; return r; }(), false},
      {"ignored", [] { auto r = unassigned("a"); r.ignored = true; return r; }(), false},
      {"toggl", [] { auto r = unassigned("a"); r.timeSource = TimeSource::toggl; return r; }(), false},
      {"the caller's own", unassigned("mine"), false},
      {"another app", [] { auto r = unassigned("a"); r.appID = "com.example.other"; return r; }(), false},
      {"won by a stronger rule", [] { auto r = unassigned("a"); r.mainTitle = "Secret plan"; return r; }(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PastBlocks::matches(c.row, saved, "mine", rules, {}), c.matches) << c.what;
  }
}

TEST(PastBlocks, SlackAndChromeRowsAreMatchedAsTheyWereRecorded) {
  const SlackWorkspace acme{"T123", "Acme"};
  const auto byID = AlwaysSendTarget::make("Slack", "com.tinyspeck.slackmacgap", acme, std::nullopt, std::nullopt);
  FocusRow web = unassigned("web");
  web.appID = "com.google.Chrome";
  web.recordedAppName = "Google Chrome";
  web.slackWorkspaceID = "T123";
  const FocusRule workspace = savedFor(byID, "slack", "Atlas");
  EXPECT_TRUE(PastBlocks::matches(web, workspace, std::nullopt, {workspace}, {}));

  const auto byName = AlwaysSendTarget::make("Slack", "com.tinyspeck.slackmacgap", SlackWorkspace{std::nullopt, "Acme"},
                                             std::nullopt, std::nullopt);
  FocusRow desktop = unassigned("desktop");
  desktop.appID = "com.tinyspeck.slackmacgap";
  desktop.recordedAppName = "Slack";
  desktop.slackWorkspaceName = "Acme";
  const FocusRule window = savedFor(byName, "slack-window", "Atlas");
  EXPECT_TRUE(PastBlocks::matches(desktop, window, std::nullopt, {window}, {}));

  const auto profile =
      AlwaysSendTarget::make("Google Chrome", "com.google.Chrome", std::nullopt, "Profile 1", "Work");
  const ChromeProfile::Catalog catalog{{{"Profile 1", "Work", {}}}, false};
  FocusRow chrome = unassigned("chrome");
  chrome.appID = "com.google.Chrome";
  chrome.recordedAppName = "Google Chrome";
  chrome.mainTitle = "Inbox - Google Chrome";
  const FocusRule work = savedFor(profile, "work", "Atlas");
  EXPECT_TRUE(PastBlocks::matches(chrome, work, std::nullopt, {work}, catalog));
  EXPECT_FALSE(PastBlocks::matches(chrome, work, std::nullopt, {work}, {}));
}

TEST(PastBlocks, EarlierWeeksGoBackByCalendarDays) {
  // Europe/Berlin springs forward on 2025-03-30: 604,800 s before Monday
  // 2025-03-31 00:30 is still Sunday the 23rd, which would skip a week.
  const Day monday = Day::parse("2025-03-31");
  EXPECT_EQ(PastBlocks::weekDay(0, Day::parse("2025-04-02"), monday).iso(), "2025-04-02");
  EXPECT_EQ(PastBlocks::weekDay(1, Day::parse("2025-04-02"), monday).iso(), "2025-03-24");
  EXPECT_EQ(PastBlocks::weekDay(7, Day::parse("2025-04-02"), monday).iso(), "2025-02-10");
}

TEST(PastBlocks, BatchesOfFiveHundredKeepEveryIdOutOfTheOptions) {
  std::vector<std::string> ids{"-dash"};
  for (int i = 1; i < 1200; ++i) ids.push_back("id-" + std::to_string(i));
  const auto commands = PastBlocks::classifyCommands(ids, "Atlas");
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].size(), 4u + 499u + 1u);
  EXPECT_EQ(commands[2].size(), 4u + 199u + 1u);
  EXPECT_EQ((std::vector<std::string>(commands[0].begin(), commands[0].begin() + 4)),
            (std::vector<std::string>{"focus", "classify", "--project=Atlas", "--also=id-1"}));
  EXPECT_EQ((std::vector<std::string>(commands[0].end() - 2, commands[0].end())),
            (std::vector<std::string>{"--", "-dash"}));
  EXPECT_EQ((std::vector<std::string>(commands[1].end() - 2, commands[1].end())),
            (std::vector<std::string>{"--", "id-500"}));
  EXPECT_TRUE(PastBlocks::classifyCommands({}, "Atlas").empty());
}

// Rows as the core's week timeline gives them, and the commands it accepts.
class PastBlocksLedger : public ::testing::Test {
 protected:
  void SetUp() override {
    run({"init", "--timezone", "UTC"});
    run({"client", "save", "Acme"});
    run({"project", "add", "Atlas", "--kind", "billable", "--client", "Acme"});
  }
  std::string run(const std::vector<std::string>& arguments, const std::optional<std::string>& input = std::nullopt) {
    return CLI::run(arguments, input, {{"PENDREL_DB", path}, {"HOME", folder.path()}}, Core::operations())
        .value_or("");
  }
  WeekTimeline week() {
    return Decoding::decode<WeekTimeline>(run({"focus", "timeline", "--week", "--day", "2025-06-03"}),
                                          Decoding::Keys::snakeCase);
  }
  static FocusBlock block(std::int64_t startSecond, std::int64_t seconds, bool closed = true) {
    const std::chrono::system_clock::time_point start{std::chrono::seconds(startSecond)};
    return {.app = {"com.example.editor", "Editor"},
            .start = start,
            .end = start + std::chrono::seconds(seconds),
            .closed = closed};
  }

  test::TempFolder folder;
  std::string path = folder / "ledger.db";
};

TEST_F(PastBlocksLedger, EachMatchingBlockOfTheWeekIsAssignedOnce) {
  const std::int64_t tuesday = 1748908800;  // 2025-06-03 00:00 UTC
  const FocusBlock morning = block(tuesday + 9 * 3600, 600);
  const FocusBlock overMidnight = block(tuesday + 86400 - 600, 1200);
  const FocusBlock open = block(tuesday + 10 * 3600, 60, false);
  run({"focus", "record"}, FocusBlock::document({morning, overMidnight, open}));

  const std::vector<FocusRule> rules{savedFor(editorApp, "r1", "Atlas")};
  std::vector<std::string> ids;
  PastBlocks::collect(week(), rules.front(), std::nullopt, rules, {}, ids);
  const std::string morningID = *morning.toJSON()["id"].string();
  const std::string midnightID = *overMidnight.toJSON()["id"].string();
  EXPECT_EQ(ids, (std::vector<std::string>{midnightID, morningID}));
  PastBlocks::collect(week(), rules.front(), std::nullopt, rules, {}, ids);
  EXPECT_EQ(ids, (std::vector<std::string>{midnightID, morningID})) << "ids of an earlier week are not added again";

  for (const auto& command : PastBlocks::classifyCommands(ids, "Atlas")) run(command);
  std::vector<std::string> again;
  PastBlocks::collect(week(), rules.front(), std::nullopt, rules, {}, again);
  EXPECT_TRUE(again.empty());
  for (const DayActivity& day : week().days) {
    for (const FocusRow& row : day.blocks) {
      if (row.id != *open.toJSON()["id"].string()) {
        EXPECT_EQ(row.project, "Atlas") << row.id;
      }
    }
  }
}

}  // namespace
}  // namespace pendrel
