#include "app/navigation/tracking_status.h"

#include <date/tz.h>
#include <gtest/gtest.h>

namespace pendrel {
namespace {

using std::chrono::seconds;

// 2025-06-10 14:00 in Berlin (UTC+2).
Instant afternoon() { return date::sys_days(date::year{2025} / 6 / 10) + std::chrono::hours(12); }

const date::time_zone* berlin() { return date::locate_zone("Europe/Berlin"); }

TEST(TrackingStatusText, CountsTheSnoozeDown) {
  struct Case {
    std::optional<Instant> until;
    bool enabled;
    std::string expected;
  };
  const Instant now = afternoon();
  const Case cases[] = {
      {now + seconds(59), false, "Snoozed \u00B7 59 s"},
      {now + seconds(60), false, "Snoozed \u00B7 1 min"},
      {now + seconds(61), false, "Snoozed \u00B7 2 min"},
      {now + seconds(3599), false, "Snoozed \u00B7 60 min"},
      {now + seconds(3600), false, "Snoozed \u00B7 1 h 0 min"},
      {now + seconds(3660), false, "Snoozed \u00B7 1 h 1 min"},
      {now + seconds(7200) + std::chrono::milliseconds(999), false, "Snoozed \u00B7 2 h 0 min"},
      {now - seconds(5), false, "Snoozed \u00B7 0 s"},
      // 10:00 the next morning in Berlin.
      {now + std::chrono::hours(20), false, "Snoozed until tomorrow"},
      // Enabled again while the snooze is still stored: the recorder's own status.
      {now + seconds(600), true, "Idle"},
      {std::nullopt, true, "Idle"},
  };
  for (const Case& c : cases) {
    const TrackingState state{c.enabled, c.until, {RecorderStatus::Kind::idle, {}}, std::nullopt};
    EXPECT_EQ(TrackingStatusText::label(state, now, berlin()), c.expected);
  }
}

TEST(TrackingStatusText, NotSamplingWithoutASnoozeIsNeverSnoozed) {
  const Instant now = afternoon();
  // Created or starting: the status is still the one it was made with.
  TrackingState starting;
  EXPECT_EQ(TrackingStatusText::label(starting, now, berlin()), "Tracking");
  // The start failed, for instance on a locked ledger.
  starting.error = "database is locked";
  EXPECT_EQ(TrackingStatusText::label(starting, now, berlin()), "database is locked");
  // Sampling, an old error stays behind the recorder's status; a snooze in force counts down.
  const TrackingState sampling{true, std::nullopt, RecorderStatus::recording("Code"), "database is locked"};
  EXPECT_EQ(TrackingStatusText::label(sampling, now, berlin()), "Tracking Code");
  const TrackingState snoozed{false, now + seconds(90), {}, "database is locked"};
  EXPECT_EQ(TrackingStatusText::label(snoozed, now, berlin()), "Snoozed \u00B7 2 min");
}

TEST(TrackingStatusText, DaysAreCountedInTheUsersZone) {
  // 23:00 in Berlin is 21:00 UTC: two hours of snooze end on the next day there, not in UTC.
  const Instant lateEvening = date::sys_days(date::year{2025} / 6 / 10) + std::chrono::hours(21);
  const TrackingState state{false, lateEvening + std::chrono::hours(2), {}, std::nullopt};
  EXPECT_EQ(TrackingStatusText::label(state, lateEvening, berlin()), "Snoozed until tomorrow");
  EXPECT_EQ(TrackingStatusText::label(state, lateEvening, date::locate_zone("UTC")), "Snoozed \u00B7 2 h 0 min");
  // At midnight the countdown takes over.
  EXPECT_EQ(TrackingStatusText::label(state, lateEvening + std::chrono::hours(1), berlin()),
            "Snoozed \u00B7 1 h 0 min");
}

TEST(RecorderStatus, Labels) {
  EXPECT_EQ(RecorderStatus::recording("Safari").label(), "Tracking Safari");
  EXPECT_EQ(RecorderStatus::recording("Code (ignored)").label(), "Tracking Code (ignored)");
  EXPECT_EQ(RecorderStatus{}.label(), "Snoozed");
  EXPECT_EQ((RecorderStatus{RecorderStatus::Kind::away, {}}.label()), "Session inactive");
  EXPECT_EQ((RecorderStatus{RecorderStatus::Kind::waiting, {}}.label()), "Tracking");
  EXPECT_NE(RecorderStatus::recording("A"), RecorderStatus::recording("B"));
}

std::vector<std::string> titles(const std::vector<SnoozeMenuItem>& items) {
  std::vector<std::string> result;
  for (const auto& item : items) result.push_back(item.title);
  return result;
}

TEST(SnoozeMenuItems, OffersDurationsUnlessSnoozed) {
  const TrackingState sampling{true, std::nullopt, RecorderStatus::recording("Code"), std::nullopt};
  const auto items = SnoozeMenuItems::items(sampling, false);
  EXPECT_EQ(titles(items), (std::vector<std::string>{"Snooze tracking", "For 15 minutes", "For 30 minutes",
                                                      "For 1 hour", "For 2 hours", "Until tomorrow"}));
  EXPECT_EQ(items[3].minutes, 60);
  EXPECT_EQ(items[5].minutes, std::nullopt);
  EXPECT_EQ(items[5].kind, SnoozeMenuItem::Kind::snooze);

  const TrackingState snoozed{false, afternoon(), {}, std::nullopt};
  EXPECT_EQ(titles(SnoozeMenuItems::items(snoozed, false)), std::vector<std::string>{"Resume tracking now"});
  // Sampling again with a stored snooze end: snoozing is offered.
  const TrackingState enabledAgain{true, afternoon(), {}, std::nullopt};
  EXPECT_EQ(SnoozeMenuItems::items(enabledAgain, false).size(), 6u);
}

TEST(SnoozeMenuItems, TheRuleEntryNeedsARulesAction) {
  const auto items = SnoozeMenuItems::items(TrackingState{}, true);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[6].kind, SnoozeMenuItem::Kind::divider);
  EXPECT_EQ(items[7].title, "Don\u2019t track an app or site\u2026");
  EXPECT_EQ(SnoozeMenuItems::items(TrackingState{}, false).back().title, "Until tomorrow");
}

}  // namespace
}  // namespace pendrel
