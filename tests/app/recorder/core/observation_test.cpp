// Observations: the foreground application, activity details and their places, and a fresh sample.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "app/recorder/core/activity_detail.h"
#include "app/recorder/core/focus_observation.h"
#include "app/recorder/core/foreground_app.h"

namespace pendrel {
namespace {

TEST(ForegroundAppTest, DisplayNameNamesCodexOnlyByItsIdentifier) {
  EXPECT_EQ((ForegroundApp{"com.openai.codex", "Electron"}).displayName(), "Codex");
  EXPECT_EQ((ForegroundApp{"com.openai.Codex", "Electron"}).displayName(), "Electron");
  EXPECT_EQ((ForegroundApp{"com.example", "Example"}).displayName(), "Example");
  EXPECT_EQ(ForegroundApp::displayName("Electron", std::string("com.openai.codex")), "Codex");
  EXPECT_EQ(ForegroundApp::displayName("Electron", std::nullopt), "Electron");
}

TEST(ForegroundAppTest, EqualityComparesBothFieldsAsCanonicalText) {
  EXPECT_EQ((ForegroundApp{"id", "Café"}), (ForegroundApp{"id", "Cafe\u0301"}));
  EXPECT_NE((ForegroundApp{"id", "Mail"}), (ForegroundApp{"id", "Mail 2"}));
  EXPECT_NE((ForegroundApp{"id", "Mail"}), (ForegroundApp{"id2", "Mail"}));
}

TEST(ActivityDetailTest, PlaceDropsLeadingDecorationsAndCounters) {
  struct Case {
    const char* title;
    const char* place;
  };
  const Case cases[] = {
      {"(3) Inbox", "Inbox"},
      {"• (12) • Chat", "Chat"},
      {"(2)(5) Notes", "Notes"},
      {"() x", "x"},
      {"(beta) Notes", "(beta) Notes"},
      {"  (beta) Notes", "(beta) Notes"},
      {"(3 Inbox", "(3 Inbox"},
      {"(3)", ""},
      {"Inbox (3)", "Inbox (3)"},
      {"* * Draft *", "Draft *"},
      {"", ""},
      {"   ", ""},
      {"(٣) رسائل", "رسائل"},
      {"(½) Half", "Half"},
      {"(Ⅻ) Roman", "Roman"},
      {"(1a) Mixed", "(1a) Mixed"},
      {"(3\u0301) Marked", "Marked"},
      {"\u00a0(3) Inbox", "\u00a0(3) Inbox"},
      {"(3)\tInbox", "\tInbox"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((ActivityDetail{c.title, ""}).place(), c.place) << c.title;
  }
  EXPECT_EQ((ActivityDetail{"(3) Inbox", "https://mail.example.com/inbox"}).place(), "https://mail.example.com/inbox");
}

TEST(ActivityDetailTest, EqualDetailsHashAlike) {
  const ActivityDetail composed{"Café", "https://example.com/"};
  const ActivityDetail decomposed{"Cafe\u0301", "https://example.com/"};
  EXPECT_EQ(composed, decomposed);
  EXPECT_EQ(std::hash<ActivityDetail>{}(composed), std::hash<ActivityDetail>{}(decomposed));
  std::unordered_set<ActivityDetail> set{composed, decomposed, ActivityDetail{"Café", ""}, ActivityDetail{"", "Café"}};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(decomposed.toJSON().compactText(), "{\"title\":\"Cafe\u0301\",\"address\":\"https://example.com/\"}");
}

TEST(FocusObservationTest, LaterFieldsStartEmpty) {
  const auto now = std::chrono::system_clock::now();
  const FocusObservation sample{now, std::chrono::milliseconds(12500), ForegroundApp{"id", "App"},
                                std::chrono::seconds(3)};
  EXPECT_EQ(sample.at, now);
  EXPECT_EQ(sample.uptime, std::chrono::milliseconds(12500));
  EXPECT_EQ(sample.idle, std::chrono::seconds(3));
  EXPECT_FALSE(sample.match || sample.github || sample.client || sample.slack || sample.chromeProfileID ||
               sample.detail);
}

}  // namespace
}  // namespace pendrel
