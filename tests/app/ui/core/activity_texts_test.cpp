// Activity row texts in Berlin and English (United States) at a fixed now: times, durations, costs, chats, details and search.
#include "app/ui/kit/core/activity_texts.h"

#include <gtest/gtest.h>

#include "app/ui/kit/core/review_search.h"
#include "core/engine/base/day.h"

namespace pendrel {
namespace {

constexpr double second = 1000;
constexpr double minute = 60 * second;
constexpr double hour = 60 * minute;
const std::string nnbsp = "\u202F";
const std::string uuidA = "0F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A60";
const std::string uuidB = "1F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A61";
const std::string uuidC = "2F5C2A9E-3B1D-4C6E-8A7F-9D2B1E4C5A62";

class ActivityTextsTest : public ::testing::Test {
 protected:
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const DateTexts texts{"en_US", berlin};
  // Wednesday 10 December 2025, 14:00 and 16:00 in Berlin.
  const double today = static_cast<double>(Day{2025, 12, 10}.midnight(berlin));
  const double at14 = today + 14 * hour;
  const double now = today + 16 * hour;

  static Activity activity(std::optional<double> firstAt, double lastAt, std::optional<double> endedAt = std::nullopt) {
    Activity a;
    a.provider = "codex";
    a.folder = "/home/ada/site";
    a.firstAt = firstAt;
    a.lastAt = lastAt;
    a.endedAt = endedAt;
    return a;
  }
  static Activity withRuntime(Activity a, std::optional<std::string> hours, std::optional<std::string> kind) {
    AgentUsage usage;
    usage.runtimeHours = std::move(hours);
    usage.runtimeKind = std::move(kind);
    a.summary.agents["codex"] = usage;
    return a;
  }
};

TEST_F(ActivityTextsTest, TimeTexts) {
  struct Case {
    const char* name;
    Activity activity;
    std::string when;
    std::string duration;
    std::string help;
  };
  const Case cases[] = {
      {"one update", activity(std::nullopt, at14), "Today, 2:00" + nnbsp + "PM", "single update", "Start to end: 0 min"},
      {"first equals last", activity(at14, at14), "Today, 2:00" + nnbsp + "PM", "single update", "Start to end: 0 min"},
      {"no first, ended later", activity(std::nullopt, at14, at14 + 20 * minute),
       "Today, 2:00" + nnbsp + "PM–2:20" + nnbsp + "PM", "20 min span", "Start to end: 20 min"},
      {"ended before last is ignored", activity(at14, at14 + 30 * minute, at14 + 10 * minute),
       "Today, 2:00" + nnbsp + "PM–2:30" + nnbsp + "PM", "30 min span", "Start to end: 30 min"},
      {"20 seconds", activity(at14, at14 + 20 * second), "Today, 2:00" + nnbsp + "PM", "< 1 min span",
       "Start to end: < 1 min"},
      {"59 seconds", activity(at14 + 5 * minute, at14 + 5 * minute + 59 * second), "Today, 2:05" + nnbsp + "PM",
       "1 min span", "Start to end: 1 min"},
      {"60 seconds", activity(at14 + 5 * minute, at14 + 6 * minute), "Today, 2:05" + nnbsp + "PM–2:06" + nnbsp + "PM",
       "1 min span", "Start to end: 1 min"},
      {"1770 seconds", activity(at14, at14 + 1770 * second), "Today, 2:00" + nnbsp + "PM–2:29" + nnbsp + "PM",
       "30 min span", "Start to end: 30 min"},
      {"across midnight", activity(today - 10 * minute, today + 20 * minute),
       "Yesterday 11:50" + nnbsp + "PM – Today 12:20" + nnbsp + "AM", "30 min span", "Start to end: 30 min"},
      {"days ago", activity(today - 48 * hour + 9 * hour, today - 48 * hour + 10 * hour),
       "Mon, Dec 8, 9:00" + nnbsp + "AM–10:00" + nnbsp + "AM", "1 h span", "Start to end: 1 h"},
      {"runtime zero", withRuntime(activity(at14, at14 + 15 * minute), "0", std::nullopt),
       "Today, 2:00" + nnbsp + "PM–2:15" + nnbsp + "PM", "15 min span",
       "Active: estimated request time. Start to end: 15 min"},
      {"runtime not a number", withRuntime(activity(at14, at14 + 15 * minute), "n/a", "active session estimate"),
       "Today, 2:00" + nnbsp + "PM–2:15" + nnbsp + "PM", "15 min span",
       "Active: active session estimate. Start to end: 15 min"},
      {"runtime with turns", withRuntime(activity(at14, at14 + 2 * hour), "1.25", "turn elapsed"),
       "Today, 2:00" + nnbsp + "PM–4:00" + nnbsp + "PM", "1 h 15 min active",
       "Active: elapsed turns. Start to end: 2 h"},
      {"kind without runtime", withRuntime(activity(at14, at14 + hour), std::nullopt, "turn elapsed"),
       "Today, 2:00" + nnbsp + "PM–3:00" + nnbsp + "PM", "1 h span", "Start to end: 1 h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whenText(c.activity, texts, now), c.when) << c.name;
    EXPECT_EQ(durationText(c.activity), c.duration) << c.name;
    EXPECT_EQ(durationHelp(c.activity), c.help) << c.name;
  }
  EXPECT_EQ(spanHoursText(1770), "0.49166666666666664");
  EXPECT_EQ(spanHoursText(5400), "1.5");
}

TEST_F(ActivityTextsTest, CostLineTakesTheFirstRuleThatApplies) {
  Activity a = withRuntime(activity(at14, at14 + hour), "1.5", std::nullopt);
  a.summary.agents["codex"].tokens = {1000, 0, 0, 234};
  a.summary.estimatedTokenValue = "3.2";
  a.summary.apiEquivalentUsd = "12.5";
  EXPECT_EQ(costLine(a, "EUR", "en_US"), "$12.50 API equivalent");
  a.summary.apiEquivalentUsd.reset();
  EXPECT_EQ(costLine(a, "EUR", "en_US"), "€3.20 at manual rates");
  a.summary.tokensWithoutPrice = 1234;
  EXPECT_EQ(costLine(a, "EUR", "en_US"), "1 h 30 min");
  a.summary.agents["codex"].runtimeHours.reset();
  EXPECT_EQ(costLine(a, "EUR", "en_US"), std::nullopt);
  // Without usage of its own agent the token line is 0.
  Activity bare = activity(at14, at14);
  bare.summary.agents["claude"].tokens = {5, 0, 0, 0};
  EXPECT_EQ(activityRowTexts(bare, "EUR", texts, now).tokens, "0 tokens");
  EXPECT_EQ(activityRowTexts(a, "EUR", texts, now).tokens, "1.2K tokens");
}

TEST_F(ActivityTextsTest, ChatsAndTheirControl) {
  Activity a = activity(at14, at14 + hour);
  const auto chat = [&](const std::string& id, std::optional<std::string> title) {
    return AgentChat{id, at14, std::move(title), std::nullopt, std::nullopt};
  };
  a.sessions = std::vector<AgentChat>{chat(uuidA, "Fix login")};
  ActivityRowTexts row = activityRowTexts(a, "EUR", texts, now);
  ASSERT_EQ(row.chats.size(), 1u);
  EXPECT_EQ(row.chatLabel, "Open chat");
  EXPECT_EQ(row.chatTooltip, "Open this chat in Codex");
  EXPECT_EQ(row.chats[0].url, "codex://threads/" + uuidA);
  EXPECT_EQ(row.chats[0].menuTitle, "Fix login · Dec 10, 2025, 2:00" + nnbsp + "PM");

  a.sessions = std::vector<AgentChat>{chat(uuidC, "Third"), chat("not-a-uuid", "Lost"), chat(uuidA, std::nullopt),
                                      chat(uuidB, "Second")};
  row = activityRowTexts(a, "EUR", texts, now);
  ASSERT_EQ(row.chats.size(), 3u);
  EXPECT_EQ(row.chatLabel, "Chats (3)");
  EXPECT_EQ(row.chatTooltip, "Choose a chat to open in Codex");
  EXPECT_EQ(row.chats[0].id, uuidC);
  EXPECT_EQ(row.chats[1].id, uuidA);
  EXPECT_EQ(row.chats[2].id, uuidB);

  a.sessions = std::vector<AgentChat>{chat("not-a-uuid", "Lost")};
  EXPECT_TRUE(activityRowTexts(a, "EUR", texts, now).chatLabel.empty());
  a.provider = "opencode";
  a.sessions = std::vector<AgentChat>{chat(uuidA, "Other agent")};
  EXPECT_TRUE(activityRowTexts(a, "EUR", texts, now).chats.empty());
}

TEST_F(ActivityTextsTest, RowTextsAndDetails) {
  Activity a = activity(at14, at14 + hour);
  a.provider = "claude";
  a.branch = "main";
  a.task = "Launch";
  a.sessions = std::vector<AgentChat>{{uuidA, at14, std::nullopt, "site", std::nullopt}};
  AgentUsage& usage = a.summary.agents["claude"];
  usage.tokens = {12345, 2000, 30, 678};
  usage.runtimeKind = "turn elapsed";
  usage.models["b-model"] = {10, 0, 0, 5};
  usage.models["a-model"] = {1000, 0, 0, 0};
  usage.modelApiEquivalentUsd["b-model"] = "0.5";
  a.summary.tokensWithoutApiPrice = 1500;
  const ActivityRowTexts row = activityRowTexts(a, "EUR", texts, now);
  EXPECT_EQ(row.title, "site");
  EXPECT_EQ(row.agentLine, "Claude Code · site · main");
  EXPECT_EQ(row.agentTooltip, "/home/ada/site");
  EXPECT_EQ(row.timeLine, "Today, 2:00" + nnbsp + "PM–3:00" + nnbsp + "PM · 1 h span");
  EXPECT_EQ(row.timeTooltip, "Start to end: 1 h");
  EXPECT_EQ(row.assignTitle, "Assign…");
  EXPECT_EQ(row.detailsName, "Details for site");
  std::vector<std::string> lines;
  for (const DetailLine& line : row.details) lines.push_back(line.text);
  const std::vector<std::string> expected = {
      "site",
      "/home/ada/site",
      "Task Launch",
      "12,345 input · 678 output",
      "2,000 cache reads · 30 cache writes",
      "— · turn elapsed",
      "a-model · 1,000 tokens",
      "b-model · 15 tokens",
      "$0.50 API equivalent",
      "1,500 tokens without an API estimate",
      row.timeLine,
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(row.details[1].selectable);

  a.project = "Site";
  a.summary.tokensWithoutApiPrice = 0;
  a.summary.agents.clear();
  const ActivityRowTexts moved = activityRowTexts(a, "EUR", texts, now);
  EXPECT_EQ(moved.assignTitle, "Move…");
  // No usage: no token block, and no "without an API estimate" line.
  EXPECT_EQ(moved.details.size(), 4u);
}

TEST_F(ActivityTextsTest, SearchFoldsCaseAndKeepsAccents) {
  Activity a = activity(at14, at14);
  a.folder = "/home/ada/cafe-menu";
  a.branch = "feature/Straße";
  a.sessions = std::vector<AgentChat>{{uuidA, at14, "Fix the login flow", "Acme / Today", std::nullopt}};
  Activity claude = activity(at14, at14);
  claude.provider = "claude";
  claude.folder = "/srv/x";
  const ReviewCandidates site = reviewCandidates(a);
  const ReviewCandidates other = reviewCandidates(claude);
  struct Case {
    std::string filter;
    bool site;
    bool other;
  };
  const Case cases[] = {
      {"", true, true},          {"CAFE", true, false},     {"café", false, false},
      {"STRASSE", true, false},  {"codex", true, false},    {"claude code", false, true},
      {"LOGIN", true, false},    {"acme / today", true, false}, {" ", true, true},
      {"  ", false, false},      {"Codex", true, false},    {"codex /home", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reviewMatches(site, foldedFilter(c.filter)), c.site) << "'" << c.filter << "'";
    EXPECT_EQ(reviewMatches(other, foldedFilter(c.filter)), c.other) << "'" << c.filter << "'";
  }
}

}  // namespace
}  // namespace pendrel
