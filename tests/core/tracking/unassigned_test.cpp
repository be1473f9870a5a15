// The review of unassigned activity: groups by app and client, clipped time, totals, limits and top details.
#include "core/tracking/unassigned.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/settings.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using test::hour;
using test::minute;

// 2024-06-03T00:00:00Z and the next Monday.
constexpr std::int64_t since = 1717372800000;
constexpr std::int64_t until = since + 7 * 24 * hour;

class UnassignedTest : public test::FocusLedger {
 protected:
  void addBlock(const std::string& id, const std::string& app, std::int64_t startedAt, std::int64_t endedAt,
                const char* project = "NULL", int ignored = 0, int closed = 1) {
    db.execute("INSERT INTO focus_blocks VALUES (?, ?, ?, ?, ?, ?, " + std::string(project) + ", ?)",
               {id, "id." + app, app, startedAt, endedAt, closed, ignored});
  }
  JSON review(std::int64_t limit = 50) {
    return Focus::unassignedActivity(db, since, until, {"2024-06-03", "2024-06-10"}, limit);
  }
};

TEST_F(UnassignedTest, GroupsUnassignedTimeByAppAndClient) {
  Store::setSetting(db, "timezone", "Europe/Berlin");
  Store::setSetting(db, "keep_activity_details", "1");
  addBlock("b1", "Mail", since - hour, since + hour);
  addBlock("b2", "Mail", since + 2 * hour, since + 3 * hour);
  addBlock("b3", "Mail", since + 4 * hour, since + 4 * hour + 30 * minute);
  addBlock("b4", "Chat", since + 5 * hour, since + 7 * hour);
  addBlock("b5", "Chat", until - minute, until + hour);
  addBlock("x1", "Mail", since, since + 9 * hour, "'Website'");
  addBlock("x2", "Mail", since, since + 9 * hour, "NULL", 1);
  addBlock("x3", "Mail", since, since + 9 * hour, "NULL", 0, 0);
  addBlock("x4", "Mail", until, until + hour);
  db.script("INSERT INTO focus_clients VALUES ('b3', 'Acme');"
            "INSERT INTO focus_details VALUES ('b1', 'Inbox', 'https://mail.test/', 10), ('b3', 'Inbox', '', 5),"
            " ('b3', 'Draft', '', 15), ('b4', 'General', 'https://chat.test/', 1), ('x1', 'Secret', '', 99)");
  JSON document = review();
  std::string apps;
  for (const JSON& app : *document["apps"].arrayValue()) apps += app.pythonText(std::nullopt) + "\n";
  // The groups of one app share its titles and sites, whatever their client.
  const std::string mailDetails =
      R"("top_titles": [{"title": "Draft", "millis": 15}, {"title": "Inbox", "millis": 15}], )"
      R"("top_sites": [{"address": "https://mail.test/", "millis": 10}]})";
  EXPECT_EQ(apps,
            R"({"app_id": "id.Chat", "app_name": "Chat", "client": null, "blocks": 2, "millis": 7260000, )"
            R"("last_at": "2024-06-10T03:00:00+02:00", "sample_block_id": "b5", )"
            R"("top_titles": [{"title": "General", "millis": 1}], )"
            R"("top_sites": [{"address": "https://chat.test/", "millis": 1}]})"
            "\n"
            R"({"app_id": "id.Mail", "app_name": "Mail", "client": null, "blocks": 2, "millis": 7200000, )"
            R"("last_at": "2024-06-03T05:00:00+02:00", "sample_block_id": "b2", )" +
                mailDetails + "\n" +
                R"({"app_id": "id.Mail", "app_name": "Mail", "client": "Acme", "blocks": 1, "millis": 1800000, )"
                R"("last_at": "2024-06-03T06:30:00+02:00", "sample_block_id": "b3", )" +
                mailDetails + "\n");
  document.set("apps", JSON::array());
  EXPECT_EQ(document.pythonText(std::nullopt),
            R"({"start": "2024-06-03", "end_exclusive": "2024-06-10", "block_count": 5, "millis": 16260000, )"
            R"("keeps_details": true, "apps": []})");
}

TEST_F(UnassignedTest, LimitsAreClampedAndTotalsCoverEveryGroup) {
  db.transaction(true, [&] {
    for (int i = 0; i < 501; ++i) {
      const std::string n = std::to_string(1000 + i);
      addBlock("b" + n, "App " + n, since + i, since + 1000 + i);
    }
  });
  struct Case {
    std::int64_t limit;
    std::size_t groups;
  };
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{7, 7}, Case{500, 500}, Case{1000, 500}}) {
    const JSON document = review(c.limit);
    EXPECT_EQ(document["apps"].arrayValue()->size(), c.groups) << c.limit;
    EXPECT_EQ(document["block_count"], JSON(501)) << c.limit;
    EXPECT_EQ(document["millis"], JSON(501000)) << c.limit;
  }
  EXPECT_EQ((*review(2)["apps"].arrayValue())[1]["app_name"], JSON("App 1001"));
}

TEST_F(UnassignedTest, AnEmptyReview) {
  EXPECT_EQ(review().pythonText(std::nullopt),
            R"({"start": "2024-06-03", "end_exclusive": "2024-06-10", "block_count": 0, "millis": 0, )"
            R"("keeps_details": false, "apps": []})");
  Store::setSetting(db, "timezone", "Nowhere/Land");
  EXPECT_EQ(test::errorMessage([&] { review(); }), "Unknown time zone: Nowhere/Land");
}

}  // namespace
}  // namespace pendrel
