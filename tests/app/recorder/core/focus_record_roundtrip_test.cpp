// Block documents the recorder writes, stored by the core's focus record and read back through the week timeline.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/recorder/core/focus_session.h"
#include "core/all/core.h"
#include "core/cli/runner.h"
#include "core/engine/ledger/database.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using std::chrono::milliseconds;
using Instant = std::chrono::system_clock::time_point;

// 2025-06-03 09:00:00 UTC, a Tuesday.
const Instant nine{std::chrono::seconds(1748941200)};
const std::int64_t nineMillis = 1748941200000;
const ForegroundApp editor{"com.example.editor", "Editor"};

class FocusRecordRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"init", "--timezone", "UTC"},
             {"client", "save", "Acme"},
             {"project", "add", "Atlas", "--kind", "billable", "--client", "Acme"},
             {"focus", "details", "--state", "on"}}) {
      run(command);
    }
  }

  std::string run(const std::vector<std::string>& arguments, const std::optional<std::string>& input = std::nullopt) {
    return CLI::run(arguments, input, {{"PENDREL_DB", path}, {"HOME", folder.path()}}, Core::operations())
        .value_or("(none)");
  }
  void record(const std::vector<FocusBlock>& blocks) { run({"focus", "record"}, FocusBlock::document(blocks)); }

  // The week's rows by block id; a block that spans days would appear once a day.
  std::map<std::string, std::vector<JSON>> rows() {
    const JSON week = JSON::parse(run({"focus", "timeline", "--week", "--day", "2025-06-03"}));
    std::map<std::string, std::vector<JSON>> byID;
    for (const JSON& day : *week["days"].arrayValue()) {
      for (const JSON& row : *day["blocks"].arrayValue()) byID[*row["id"].string()].push_back(row);
    }
    return byID;
  }
  const JSON& row(const FocusBlock& block) {
    cached = rows();
    const std::vector<JSON>& found = cached[*block.toJSON()["id"].string()];
    EXPECT_EQ(found.size(), 1u);
    static const JSON none;
    return found.empty() ? none : found.front();
  }
  // The stored details of a block: title and address to milliseconds.
  std::map<std::pair<std::string, std::string>, std::int64_t> details(const FocusBlock& block) {
    Database db(path);
    std::map<std::pair<std::string, std::string>, std::int64_t> stored;
    for (const Row& r : db.query("SELECT title, address, millis FROM focus_details WHERE block_id = ?",
                                 {*block.toJSON()["id"].string()})) {
      stored[{*r["title"].text(), *r["address"].text()}] = *r["millis"].intValue();
    }
    return stored;
  }

  test::TempFolder folder;
  std::string path = folder / "ledger.db";
  std::map<std::string, std::vector<JSON>> cached;
};

FocusObservation sample(std::int64_t ms, std::optional<ForegroundApp> app = editor) {
  return {nine + milliseconds(ms), milliseconds(5000000 + ms), std::move(app), milliseconds(0)};
}

TEST_F(FocusRecordRoundTrip, CheckpointsThenTheClosedBlock) {
  FocusSession session;
  FocusRule atlas{.id = "r-1", .field = "app", .keyword = "Editor", .project = "Atlas"};
  std::vector<FocusBlock> closed;
  for (std::int64_t ms = 0; ms <= 30000; ms += 1000) {
    FocusObservation o = sample(ms);
    o.match = atlas;
    session.observe(o);
    if (ms == 15000) record({*session.activeBlock()});
  }
  const FocusBlock checkpoint = *session.activeBlock();
  EXPECT_EQ(row(checkpoint)["ended_at"], JSON(nineMillis + 15000));
  EXPECT_EQ(row(checkpoint)["closed"], JSON(false));
  record({checkpoint});
  EXPECT_EQ(row(checkpoint)["ended_at"], JSON(nineMillis + 30000));

  closed = session.observe(sample(31500, ForegroundApp{"com.example.other", "Other"}));
  ASSERT_EQ(closed.size(), 1u);
  record(closed);
  const JSON& final = row(closed[0]);
  EXPECT_EQ(final["started_at"], JSON(nineMillis));
  EXPECT_EQ(final["ended_at"], JSON(nineMillis + 31500));
  EXPECT_EQ(final["closed"], JSON(true));
  EXPECT_EQ(final["project"], JSON("Atlas"));
  EXPECT_EQ(final["keyword"], JSON("Editor"));
  // An older checkpoint arriving late changes nothing of a closed block.
  record({checkpoint});
  EXPECT_EQ(row(closed[0])["ended_at"], JSON(nineMillis + 31500));
  EXPECT_EQ(row(closed[0])["closed"], JSON(true));
}

TEST_F(FocusRecordRoundTrip, IgnoredBlockArrivesWithoutItsContext) {
  FocusBlock block{.app = {"com.tinyspeck.slackmacgap", "Slack"},
                   .start = nine,
                   .match = FocusRule{.id = "r-2", .field = "app", .keyword = "Slack"},
                   .client = "Acme",
                   .slack = SlackWorkspace{"T0123ABC", "Acme"},
                   .end = nine + milliseconds(60000),
                   .closed = true};
  block.details[{"general - Acme - Slack", ""}] = milliseconds(60000);
  record({block});
  const JSON& stored = row(block);
  EXPECT_EQ(stored["ignored"], JSON(true));
  EXPECT_TRUE(stored["client"].isNull());
  EXPECT_TRUE(stored["slack_workspace_id"].isNull());
  EXPECT_TRUE(stored["main_title"].isNull());
  EXPECT_TRUE(details(block).empty());
}

TEST_F(FocusRecordRoundTrip, DetailsKeptAsWritten) {
  FocusBlock many{.app = editor, .start = nine, .end = nine + milliseconds(600000), .closed = true};
  // 19 clear leaders, then three ties for the last place and three more behind.
  for (int i = 1; i <= 19; ++i) many.details[{"Page " + std::to_string(i), ""}] = std::chrono::seconds(100 + i);
  for (const char* title : {"Tie b", "Tie c", "Tie a"}) many.details[{title, ""}] = std::chrono::seconds(50);
  for (const char* title : {"Low 1", "Low 2", "Low 3"}) many.details[{title, ""}] = std::chrono::seconds(1);
  FocusBlock small{.app = editor, .start = nine + milliseconds(700000), .end = nine + milliseconds(700001)};
  small.details[{"Quarter", ""}] = std::chrono::microseconds(2500);
  small.details[{"Tiny", "https://example.com/tiny"}] = std::chrono::microseconds(400);
  FocusBlock composed{.app = editor, .start = nine + milliseconds(800000), .end = nine + milliseconds(801000)};
  composed.details[{"Café", ""}] = milliseconds(1000);
  FocusBlock decomposed{.app = editor, .start = nine + milliseconds(900000), .end = nine + milliseconds(901000)};
  decomposed.details[{"Cafe\u0301", ""}] = milliseconds(1000);
  record({many, small, composed, decomposed});

  const auto kept = details(many);
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(row(many)["main_title"], JSON("Page 19"));
  EXPECT_EQ(kept.count({"Tie a", ""}), 1u);
  EXPECT_EQ(kept.count({"Tie b", ""}) + kept.count({"Tie c", ""}) + kept.count({"Low 1", ""}), 0u);
  EXPECT_EQ(details(small), (std::map<std::pair<std::string, std::string>, std::int64_t>{
                                {{"Quarter", ""}, 3}, {{"Tiny", "https://example.com/tiny"}, 0}}));
  EXPECT_EQ(row(composed)["main_title"], JSON("Café"));
  EXPECT_EQ(row(decomposed)["main_title"], JSON("Cafe\u0301"));
}

TEST_F(FocusRecordRoundTrip, AThousandBlocksInOneDocument) {
  FocusSession session;
  std::vector<FocusBlock> blocks;
  const ForegroundApp other{"com.example.other", "Other"};
  for (std::int64_t ms = 0; blocks.size() < 1000; ms += 1000) {
    for (FocusBlock& block : session.observe(sample(ms, (ms / 2000) % 2 ? other : editor))) {
      blocks.push_back(std::move(block));
    }
  }
  record(blocks);
  const auto stored = rows();
  EXPECT_EQ(stored.size(), 1000u);
  for (const FocusBlock& block : blocks) {
    const JSON json = block.toJSON();
    const auto found = stored.find(*json["id"].string());
    ASSERT_NE(found, stored.end());
    EXPECT_EQ(found->second.front()["ended_at"], json["ended_at"]);
  }
}

}  // namespace
}  // namespace pendrel
