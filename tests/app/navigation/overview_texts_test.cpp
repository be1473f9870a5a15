// The Overview's sentence, human-time detail, recent count, review title and OpenRouter texts.
#include "app/navigation/overview_texts.h"

#include <gtest/gtest.h>

#include "app/model/core/snapshot.h"

namespace pendrel {
namespace {

using OverviewTexts::SentencePart;
using OverviewTexts::Tint;

Activity activity(std::optional<std::string> project) {
  Activity out;
  out.provider = "codex";
  out.project = std::move(project);
  return out;
}

SentencePart words(std::string text) { return {std::move(text), std::nullopt}; }
SentencePart chip(std::string text, Tint tint) { return {std::move(text), tint}; }

TEST(OverviewTexts, TheSentenceSaysOnlyWhatThereIs) {
  Snapshot snapshot;
  EXPECT_TRUE(OverviewTexts::summarySentence(snapshot, "en_US").empty());

  snapshot.unassignedFocusMillis = 5'400'000;
  EXPECT_EQ(OverviewTexts::summarySentence(snapshot, "en_US"),
            (std::vector<SentencePart>{chip("1 h 30 min", Tint::amber), words("of app time to assign")}));

  snapshot.unassignedFocusMillis = 0;
  snapshot.activity = {activity("Site")};
  EXPECT_EQ(OverviewTexts::summarySentence(snapshot, "en_US"),
            (std::vector<SentencePart>{words("Agent activity"), chip("1 group", Tint::neutral)}));

  snapshot.unassignedFocusMillis = 60'000;
  snapshot.activity.assign(1200, activity("Site"));
  snapshot.activity[0].project.reset();
  snapshot.activity[1].project.reset();
  snapshot.activity[2].project.reset();
  snapshot.totals.apiEquivalentUsd = "12.5";
  EXPECT_EQ(OverviewTexts::summarySentence(snapshot, "en_US"),
            (std::vector<SentencePart>{chip("1 min", Tint::amber), words("of app time to assign"), words("\u00B7"),
                                       words("Agent activity"), chip("1200 groups", Tint::neutral), words("worth"),
                                       chip("$12.50", Tint::green), words("\u00B7"), chip("3 to review", Tint::amber)}));
}

TEST(OverviewTexts, BillableHoursComeFromTheYouLines) {
  Snapshot snapshot;
  snapshot.dailyHumanMillis = {{"2025-03-01", 3'600'000}, {"2025-03-02", 1'800'000}};
  EXPECT_DOUBLE_EQ(OverviewTexts::loggedHumanHours(snapshot), 1.5);
  EXPECT_EQ(OverviewTexts::humanTimeDetail(snapshot), std::nullopt);

  snapshot.billing = BillingSummary{};
  EXPECT_EQ(OverviewTexts::humanTimeDetail(snapshot), "Nothing billable yet");

  using Line = BillingSummary::Line;
  BillingSummary::ClientBill bill;
  bill.projects.push_back({"Site", "time", {Line{"agent_time", "5"}, Line{"you", "oops"}, Line{"you"}}, "0"});
  snapshot.billing->clients = {bill};
  EXPECT_EQ(OverviewTexts::humanTimeDetail(snapshot), "Nothing billable yet");

  bill.projects.push_back({"App", "time", {Line{"you", "0.1"}, Line{"you", "0.2"}}, "0"});
  snapshot.billing->clients = {bill, bill};
  // Decimal sums: 2 × (0.1 + 0.2) is exactly 0.6 hours.
  EXPECT_EQ(OverviewTexts::humanTimeDetail(snapshot), "36 min billable");
}

TEST(OverviewTexts, RecentActivityReviewAndOpenRouter) {
  Snapshot snapshot;
  snapshot.activity.assign(13, activity("Site"));
  EXPECT_EQ(OverviewTexts::recentCount(snapshot), 12u);
  snapshot.activity.resize(5);
  EXPECT_EQ(OverviewTexts::recentCount(snapshot), 5u);
  EXPECT_EQ(OverviewTexts::reviewTitle(1200, "en_US"), "Review 1,200 unassigned");

  OpenRouterAccount account;
  EXPECT_EQ(OverviewTexts::openRouterRange(account), std::nullopt);
  account.start = "2025-03-01";
  EXPECT_EQ(OverviewTexts::openRouterRange(account), std::nullopt);
  account.endExclusive = "2025-04-01";
  EXPECT_EQ(OverviewTexts::openRouterRange(account), "2025-03-01 to 2025-04-01 (end excluded, UTC)");
  EXPECT_EQ(OverviewTexts::openRouterModelDetail({"gpt", "1", 1204, 2'100'000}, "en_US"),
            "1,204 requests \u00B7 2.1M tokens");
}

}  // namespace
}  // namespace pendrel
