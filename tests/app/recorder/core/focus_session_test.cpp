// Activity sessions: continuity, credit to the earlier sample, idleness, breaks, the seven-day cut and stop.
#include "app/recorder/core/focus_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/tracking/record.h"

namespace pendrel {
namespace {

using std::chrono::milliseconds;
using Instant = std::chrono::system_clock::time_point;

// 2025-06-02 09:00:00 UTC.
const Instant origin{std::chrono::seconds(1748854800)};
const ForegroundApp editor{"com.example.editor", "Editor"};
const ForegroundApp browser{"com.google.Chrome", "Google Chrome"};

// A sample `ms` after the origin; the uptime clock runs with the wall clock
// unless told otherwise.
FocusObservation at(std::int64_t ms, std::optional<ForegroundApp> app = editor, std::int64_t idleMs = 0) {
  return {origin + milliseconds(ms), milliseconds(1000000 + ms), std::move(app), milliseconds(idleMs)};
}

std::int64_t millis(Instant instant) { return (instant - origin) / milliseconds(1); }

// Feeds the samples and gathers every block they closed.
std::vector<FocusBlock> feed(FocusSession& session, const std::vector<FocusObservation>& samples) {
  std::vector<FocusBlock> closed;
  for (const FocusObservation& sample : samples) {
    for (FocusBlock& block : session.observe(sample)) closed.push_back(std::move(block));
  }
  return closed;
}

TEST(FocusSessionTest, CreditsEachIntervalToTheEarlierSample) {
  FocusSession session;
  EXPECT_TRUE(session.observe(at(0)).empty());
  EXPECT_FALSE(session.activeBlock());
  EXPECT_TRUE(session.observe(at(1000)).empty());
  ASSERT_TRUE(session.activeBlock());
  EXPECT_EQ(millis(session.activeBlock()->start), 0);
  EXPECT_EQ(millis(session.activeBlock()->end), 1000);
  EXPECT_FALSE(session.activeBlock()->closed);

  // The switch is seen at 2000: the editor's block ends there, and the
  // browser's block starts there once the next sample credits it.
  const std::vector<FocusBlock> closed = session.observe(at(2000, browser));
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].app, editor);
  EXPECT_EQ(millis(closed[0].end), 2000);
  EXPECT_TRUE(closed[0].closed);
  EXPECT_FALSE(session.activeBlock());
  session.observe(at(3000, browser));
  ASSERT_TRUE(session.activeBlock());
  EXPECT_EQ(session.activeBlock()->app, browser);
  EXPECT_EQ(millis(session.activeBlock()->start), 2000);
  EXPECT_NE(session.activeBlock()->id, closed[0].id);
}

TEST(FocusSessionTest, GapsCloseWithoutCredit) {
  struct Case {
    const char* what;
    FocusObservation next;
  };
  FocusObservation uptimeJump = at(2000);
  uptimeJump.uptime += milliseconds(6000);
  FocusObservation wallBack = at(1500);
  wallBack.at -= milliseconds(1000);
  FocusObservation skew = at(2000);
  skew.at += milliseconds(2000);
  FocusObservation justUnderSkew = at(2000);
  justUnderSkew.at += milliseconds(1999);
  const Case gaps[] = {{"uptime 7 s later", uptimeJump}, {"wall clock back", wallBack}, {"2 s skew", skew}};
  for (const Case& c : gaps) {
    FocusSession session;
    feed(session, {at(0), at(1000)});
    const std::vector<FocusBlock> closed = session.observe(c.next);
    ASSERT_EQ(closed.size(), 1u) << c.what;
    EXPECT_EQ(millis(closed[0].end), 1000) << c.what;
    // Nothing spans the gap: the sample after it starts afresh.
    EXPECT_FALSE(session.activeBlock()) << c.what;
  }
  FocusSession session;
  feed(session, {at(0), at(1000)});
  EXPECT_TRUE(session.observe(justUnderSkew).empty());
  EXPECT_EQ(millis(session.activeBlock()->end), 2000 + 1999);

  FocusObservation sixSeconds = at(7000);
  FocusSession slow;
  feed(slow, {at(0), at(1000)});
  EXPECT_TRUE(slow.observe(sixSeconds).empty());
  EXPECT_EQ(millis(slow.activeBlock()->end), 7000);
}

TEST(FocusSessionTest, IdlenessEndsTheBlockAtTheIdlePointAndReturnStartsAtTheLastInput) {
  FocusSession session;
  // Last input at 500; the idle limit is reached at 120,500.
  std::vector<FocusObservation> samples;
  for (std::int64_t ms = 1000; ms <= 121000; ms += 1000) samples.push_back(at(ms, editor, ms - 500));
  std::vector<FocusBlock> closed = feed(session, samples);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(millis(closed[0].start), 1000);
  EXPECT_EQ(millis(closed[0].end), 120500);
  // Idle samples credit nothing.
  closed = feed(session, {at(122000, editor, 121500), at(123000, editor, 122500)});
  EXPECT_TRUE(closed.empty());
  EXPECT_FALSE(session.activeBlock());
  // Input again at 123,400, seen at 124,000 in the same application.
  closed = session.observe(at(124000, editor, 600));
  EXPECT_TRUE(closed.empty());
  ASSERT_TRUE(session.activeBlock());
  EXPECT_EQ(millis(session.activeBlock()->start), 123400);
  EXPECT_EQ(millis(session.activeBlock()->end), 124000);

  // Back in another application: its block starts at the sample, opened by the next one.
  FocusSession other;
  feed(other, {at(0, editor, 130000), at(1000, browser, 300)});
  EXPECT_FALSE(other.activeBlock());
  feed(other, {at(2000, browser)});
  EXPECT_EQ(millis(other.activeBlock()->start), 1000);
}

TEST(FocusSessionTest, WhatBreaksABlock) {
  const auto with = [](FocusObservation o, auto change) {
    change(o);
    return o;
  };
  FocusRule rule{.id = "r1", .field = "app", .keyword = "Editor", .project = "Atlas"};
  FocusRule otherRule = rule;
  otherRule.project = "Beta";
  const auto titled = [](const char* title, const char* address = "") {
    return [=](FocusObservation& o) { o.detail = ActivityDetail{title, address}; };
  };
  struct Case {
    const char* what;
    FocusObservation before;
    FocusObservation after;
    bool breaks;
  };
  const Case cases[] = {
      {"no app on both sides", at(0, std::nullopt), at(1000, std::nullopt), false},
      {"app gone", at(0), at(1000, std::nullopt), true},
      {"same id, other name", at(0), at(1000, ForegroundApp{editor.id, "Editor 2"}), true},
      {"rule", with(at(0), [&](auto& o) { o.match = rule; }), with(at(1000), [&](auto& o) { o.match = otherRule; }), true},
      {"rule gone", with(at(0), [&](auto& o) { o.match = rule; }), at(1000), true},
      {"pull request", with(at(0), [](auto& o) { o.github = GitHubPage{"o/r", 1}; }),
       with(at(1000), [](auto& o) { o.github = GitHubPage{"o/r", 2}; }), true},
      {"client", with(at(0), [](auto& o) { o.client = "Acme"; }), at(1000), true},
      {"client, composed or not", with(at(0), [](auto& o) { o.client = "Café"; }),
       with(at(1000), [](auto& o) { o.client = "Cafe\u0301"; }), false},
      {"workspace name", with(at(0), [](auto& o) { o.slack = SlackWorkspace{"T1", "Acme"}; }),
       with(at(1000), [](auto& o) { o.slack = SlackWorkspace{"T1", std::nullopt}; }), true},
      {"profile", with(at(0), [](auto& o) { o.chromeProfileID = "Default"; }),
       with(at(1000), [](auto& o) { o.chromeProfileID = "Profile 1"; }), true},
      {"counter before the title", with(at(0), titled("(3) Inbox")), with(at(1000), titled("(4) Inbox")), false},
      {"other title", with(at(0), titled("Inbox")), with(at(1000), titled("Outbox")), true},
      {"other address", with(at(0), titled("Inbox", "https://a.example/")),
       with(at(1000), titled("Inbox", "https://b.example/")), true},
      {"detail on one side only", with(at(0), titled("Inbox")), at(1000), false},
  };
  for (const Case& c : cases) {
    FocusSession session;
    feed(session, {c.before, with(c.before, [](auto& o) { o.at += milliseconds(500), o.uptime += milliseconds(500); })});
    const bool open = session.activeBlock().has_value();
    const std::vector<FocusBlock> closed = session.observe(c.after);
    EXPECT_EQ(!closed.empty(), c.breaks && open) << c.what;
    if (!c.breaks && open) {
      EXPECT_EQ(millis(session.activeBlock()->end), 1000) << c.what;
    }
  }
}

TEST(FocusSessionTest, DetailsCollectTimeUnderEachTitle) {
  FocusSession session;
  const auto titled = [](std::int64_t ms, const char* title) {
    FocusObservation o = at(ms);
    o.detail = ActivityDetail{title, ""};
    return o;
  };
  feed(session, {titled(0, "(3) Inbox"), titled(1000, "(4) Inbox"), titled(3500, "(4) Inbox"), at(4000)});
  const auto& details = session.activeBlock()->details;
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details.at(ActivityDetail{"(3) Inbox", ""}), milliseconds(1000));
  EXPECT_EQ(details.at(ActivityDetail{"(4) Inbox", ""}), milliseconds(3000));
  EXPECT_EQ(millis(session.activeBlock()->end), 4000);
}

TEST(FocusSessionTest, NothingUnderAMillisecondIsCredited) {
  FocusSession session;
  FocusObservation first = at(0);
  FocusObservation second = first;
  second.at += std::chrono::microseconds(500);
  second.uptime += std::chrono::microseconds(500);
  feed(session, {first, second});
  EXPECT_FALSE(session.activeBlock());
  FocusObservation third = second;
  third.at += std::chrono::microseconds(1000);
  third.uptime += std::chrono::microseconds(1000);
  feed(session, {third});
  ASSERT_TRUE(session.activeBlock());
  EXPECT_EQ(session.activeBlock()->end - session.activeBlock()->start, milliseconds(1));
}

TEST(FocusSessionTest, StopClosesTheOpenBlockAndForgetsThePreviousSample) {
  FocusSession session;
  EXPECT_TRUE(session.stop().empty());
  feed(session, {at(0), at(1000)});
  std::vector<FocusBlock> closed = session.stop();
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_TRUE(closed[0].closed);
  EXPECT_FALSE(session.activeBlock());
  // The next sample is a first sample: nothing from 1000 to 2000 is credited.
  EXPECT_TRUE(session.observe(at(2000)).empty());
  EXPECT_FALSE(session.activeBlock());
  EXPECT_TRUE(session.stop().empty());
}

TEST(FocusSessionTest, ABlockReachingSevenDaysGoesOnInANewBlock) {
  int ids = 0;
  FocusSession session([&ids] {
    ++ids;
    return UUID::random();
  });
  // Samples every 5 s, starting 0.4 ms into a millisecond, for a bit over a week.
  FocusObservation sample = at(0);
  sample.at += std::chrono::microseconds(400);
  sample.detail = ActivityDetail{"Notes", ""};
  std::vector<FocusBlock> closed;
  const std::int64_t week = Focus::maxBlockMillis;
  for (std::int64_t ms = 0; ms <= week + 20000; ms += 5000) {
    FocusObservation o = sample;
    o.at += milliseconds(ms);
    o.uptime += milliseconds(ms);
    for (FocusBlock& block : session.observe(o)) closed.push_back(std::move(block));
  }
  ASSERT_EQ(closed.size(), 1u);
  ASSERT_TRUE(session.activeBlock());
  const FocusBlock& first = closed[0];
  const FocusBlock& next = *session.activeBlock();
  EXPECT_EQ(first.toJSON()["ended_at"].intValue().value() - first.toJSON()["started_at"].intValue().value(), week);
  EXPECT_EQ(next.start, first.end);
  EXPECT_LT(next.toJSON()["started_at"].intValue(), next.toJSON()["ended_at"].intValue());
  EXPECT_EQ(next.app, first.app);
  EXPECT_EQ(ids, 2);
  // The detail's time is split at the cut, nothing lost.
  EXPECT_EQ(first.details.at(sample.detail.value()) + next.details.at(sample.detail.value()),
            next.end - first.start);
}

// Whatever the stream, every block the session hands over is one the ledger
// accepts: it starts before it ends once written in milliseconds.
TEST(FocusSessionTest, EveryWrittenBlockHasAnInterval) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> step(0, 3000000);  // microseconds
  std::uniform_int_distribution<int> choice(0, 9);
  FocusSession session;
  FocusObservation o = at(0);
  std::vector<FocusBlock> blocks;
  for (int i = 0; i < 20000; ++i) {
    const auto elapsed = std::chrono::microseconds(step(random));
    o.at += elapsed;
    o.uptime += elapsed;
    o.idle = choice(random) == 0 ? milliseconds(150000) : milliseconds(step(random) / 1000);
    o.app = choice(random) < 2 ? browser : editor;
    for (FocusBlock& block : session.observe(o)) blocks.push_back(std::move(block));
  }
  for (FocusBlock& block : session.stop()) blocks.push_back(std::move(block));
  ASSERT_FALSE(blocks.empty());
  for (const FocusBlock& block : blocks) {
    const JSON json = block.toJSON();
    EXPECT_LT(json["started_at"].intValue().value(), json["ended_at"].intValue().value());
  }
}

}  // namespace
}  // namespace pendrel
