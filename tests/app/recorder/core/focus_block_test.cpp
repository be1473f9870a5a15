// The activity block object: members and their order, instants, ignored blocks, ids and details.
#include "app/recorder/core/focus_block.h"

#include <gtest/gtest.h>

#include <string>

#include "app/recorder/core/observed_text.h"

namespace pendrel {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using Instant = std::chrono::system_clock::time_point;

const Instant noon{std::chrono::seconds(1748865600)};  // 2025-06-02 12:00:00 UTC

FocusBlock plain() {
  return {.id = *UUID::parse("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3"),
          .app = {"com.openai.codex", "Electron"},
          .start = noon + std::chrono::microseconds(1700),
          .end = noon + milliseconds(60000) + std::chrono::microseconds(999)};
}

std::string keys(const JSON& object) {
  std::string text;
  for (const auto& [key, value] : *object.pairs()) text += (text.empty() ? "" : " ") + key;
  return text;
}

TEST(FocusBlockTest, PlainBlockWritesOnlyWhatItHas) {
  // Truncated, not rounded: 1.7 ms after the second is that second plus 1.
  EXPECT_EQ(plain().toJSON().compactText(),
            "{\"id\":\"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3\",\"app_id\":\"com.openai.codex\","
            "\"app_name\":\"Electron\",\"started_at\":1748865600001,\"ended_at\":1748865660000,\"closed\":false}");
}

TEST(FocusBlockTest, EveryMemberInTableOrder) {
  FocusBlock block = plain();
  block.closed = true;
  block.match = FocusRule{.id = "r-1", .field = "window", .keyword = "standup", .tag = "meet", .project = "Atlas"};
  block.github = GitHubPage{"owner/repo", 12};
  block.client = "Acme";
  block.slack = SlackWorkspace{"T0123", "Acme HQ"};
  block.chromeProfileID = "Profile 1";
  block.details[{"Inbox", ""}] = milliseconds(5);
  const JSON json = block.toJSON();
  EXPECT_EQ(keys(json),
            "id app_id app_name started_at ended_at closed match github client slack_workspace_id slack_workspace "
            "chrome_profile_id details");
  EXPECT_EQ(json["match"].compactText(),
            "{\"id\":\"r-1\",\"field\":\"window\",\"keyword\":\"standup\",\"tag\":\"meet\",\"project\":\"Atlas\"}");
  EXPECT_EQ(json["github"].compactText(), "{\"repo\":\"owner/repo\",\"number\":12}");
  EXPECT_EQ(json["closed"], JSON(true));

  // A workspace known by name only writes the name only.
  block.slack = SlackWorkspace{std::nullopt, "Acme HQ"};
  EXPECT_EQ(keys(block.toJSON()),
            "id app_id app_name started_at ended_at closed match github client slack_workspace chrome_profile_id "
            "details");
}

TEST(FocusBlockTest, IgnoredBlockKeepsItsContextToItself) {
  FocusBlock block = plain();
  block.match = FocusRule{.id = "r-2", .field = "app", .keyword = "Slack"};
  block.github = GitHubPage{"owner/repo", std::nullopt};
  block.client = "Acme";
  block.slack = SlackWorkspace{"T0123", "Acme HQ"};
  block.chromeProfileID = "Default";
  block.details[{"Secret plans", ""}] = milliseconds(5000);
  const JSON json = block.toJSON();
  EXPECT_EQ(keys(json), "id app_id app_name started_at ended_at closed ignored");
  EXPECT_EQ(json["ignored"], JSON(true));
}

TEST(FocusBlockTest, DetailsKeepTheTwentyLongestInOrder) {
  FocusBlock block = plain();
  // 25 details of 1..25 s; "B" and "a" tie with "b" at the top, and a
  // decomposed "é" ties with "f": composed, "é" (U+00E9) sorts after "f".
  for (int s = 1; s <= 22; ++s) block.details[{"Page " + std::to_string(s), ""}] = std::chrono::seconds(s);
  block.details[{"b", ""}] = std::chrono::seconds(30);
  block.details[{"a", "https://a.example/"}] = std::chrono::seconds(30);
  block.details[{"B", ""}] = std::chrono::seconds(30);
  block.details[{"e\u0301", ""}] = std::chrono::seconds(29);
  block.details[{"f", ""}] = std::chrono::seconds(29);
  const JSON json = block.toJSON();
  const JSON::Array& details = *json["details"].arrayValue();
  ASSERT_EQ(details.size(), 20u);
  std::string titles;
  for (const JSON& detail : details) titles += *detail["title"].string() + "|";
  EXPECT_EQ(titles,
            "B|a|b|f|e\u0301|Page 22|Page 21|Page 20|Page 19|Page 18|Page 17|Page 16|Page 15|Page 14|Page 13|"
            "Page 12|Page 11|Page 10|Page 9|Page 8|");
  EXPECT_EQ(details[1].compactText(), "{\"title\":\"a\",\"address\":\"https://a.example/\",\"millis\":30000}");
}

TEST(FocusBlockTest, DetailMillisRoundHalfAwayFromZero) {
  const struct {
    nanoseconds time;
    std::int64_t millis;
  } cases[] = {{nanoseconds(2500000), 3}, {nanoseconds(400000), 0}, {nanoseconds(1499999), 1},
               {nanoseconds(500000), 1},  {nanoseconds(3500000), 4}, {nanoseconds(0), 0}};
  for (const auto& c : cases) {
    FocusBlock block = plain();
    block.details[{"t", ""}] = c.time;
    EXPECT_EQ(block.toJSON()["details"].arrayValue()->at(0)["millis"].intValue(), c.millis) << c.time.count();
  }
}

TEST(FocusBlockTest, DocumentIsOneCompactArray) {
  FocusBlock second = plain();
  second.id = *UUID::parse("00000000-0000-4000-8000-000000000002");
  EXPECT_EQ(FocusBlock::document({}), "[]");
  const std::string document = FocusBlock::document({plain(), second});
  EXPECT_EQ(document, "[" + plain().toJSON().compactText() + "," + second.toJSON().compactText() + "]");
  EXPECT_EQ(plain().id, plain().id);
  EXPECT_NE(FocusBlock{}.id, FocusBlock{}.id);
}

TEST(ObservedTextTest, RepairsBytesThatAreNotUTF8) {
  const ForegroundApp app = Observed::app("com.example\xff", "Caf\xc3");
  EXPECT_EQ(app.id, "com.example\uFFFD");
  EXPECT_EQ(app.name, "Caf\uFFFD");
  const ActivityDetail detail = Observed::detail("Report \xe2\x82 draft", "https://example.com/caf\xe9");
  EXPECT_EQ(detail.title, "Report \uFFFD draft");
  EXPECT_EQ(detail.address, "https://example.com/caf\uFFFD");
  EXPECT_EQ(Observed::detail("Café ✓", "").title, "Café ✓");
}

}  // namespace
}  // namespace pendrel
