// Activity details: what is kept of titles and addresses, ranking, deletion by scope and the keep switch.
#include "core/tracking/details.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/settings.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using test::idA;
using test::idB;
const std::string flag = "\U0001F1E9\U0001F1EA";  // two scalars, one character

JSON detail(JSON title, JSON address, JSON millis) {
  JSON object = JSON::object();
  if (!title.isNull()) object.set("title", std::move(title));
  if (!address.isNull()) object.set("address", std::move(address));
  object.set("millis", std::move(millis));
  return object;
}

class DetailsTest : public test::FocusLedger {
 protected:
  DetailsTest() {
    db.script("INSERT INTO focus_blocks VALUES ('" + idA + "', 'app', 'App', 1000, 5000, 1, NULL, 0), ('" + idB +
              "', 'app', 'App', 5000, 9000, 1, NULL, 0)");
  }
  std::string stored(const std::string& id = idA) {
    return rows("SELECT title, address, millis FROM focus_details WHERE block_id = '" + id +
                "' ORDER BY title, address");
  }
};

TEST_F(DetailsTest, KeepsCleanedTitlesAndWebAddresses) {
  struct Case {
    JSON details;
    std::string rows;
  };
  const Case cases[] = {
      {JSON::array({detail("Cart", "https://shop.test/cart?item=1", 1000),
                    detail("Cart", "https://shop.test/cart?item=2#top", 2500)}),
       R"([["Cart", "https://shop.test/cart", 3500]])"},
      {JSON::array({detail(JSON(), "ftp://files.test/a", 10), detail("", "mailto:me@test", 10)}), "[]"},
      {JSON::array({detail("Notes", "file:///home/me/notes.txt", 10)}), R"([["Notes", "", 10]])"},
      {JSON::array({detail(JSON(), "https://docs.test/page#intro", 7)}), R"([["", "https://docs.test/page", 7]])"},
      {JSON::array({detail("  \tInbox \n", 5, 0)}), R"([["Inbox", "", 0]])"},
      {JSON::array({detail(3, "HTTPS://shop.test/", 9)}), "[]"},
      {JSON::array({detail(" ", "http://a.test/?q#f", 1)}), R"([["", "http://a.test/", 1]])"},
      {JSON::array({detail("T", "https://user:secret@host.test/path@x", 4)}), R"([["T", "https://host.test/path@x", 4]])"},
      {JSON::array({detail("T", "http://token@host.test", 4)}), R"([["T", "http://host.test", 4]])"},
      {JSON::array(), "[]"},
  };
  for (const auto& c : cases) {
    Focus::storeDetails(db, idA, c.details);
    EXPECT_EQ(stored(), c.rows) << c.details.pythonText(std::nullopt);
  }
}

TEST_F(DetailsTest, CutsTitlesAndAddressesToWholeCharacters) {
  const std::string title = std::string(299, 't') + flag + "rest";
  const std::string path = "https://a.test/" + std::string(496, 'p');  // 511 characters
  Focus::storeDetails(db, idA,
                      JSON::array({detail(title, path + flag + "tail?query=" + std::string(600, 'q'), 1),
                                   detail(std::string(301, 'x'), JSON(), 2)}));
  EXPECT_EQ(stored(), JSON(JSON::array({JSON::array({std::string(299, 't') + flag, path + flag, 1}),
                                        JSON::array({std::string(300, 'x'), "", 2})}))
                          .pythonText(std::nullopt));
}

TEST_F(DetailsTest, RefusesBadDetailsAndKeepsTheOldRows) {
  Focus::storeDetails(db, idA, JSON::array({detail("Kept", JSON(), 1)}));
  JSON::Array many;
  for (int i = 0; i < 21; ++i) many.push_back(detail("t" + std::to_string(i), JSON(), 1));
  struct Case {
    JSON details;
    std::string message;
  };
  const Case cases[] = {
      {JSON(std::move(many)), "Expected up to 20 activity details"},
      {JSON::object(), "Expected up to 20 activity details"},
      {"details", "Expected up to 20 activity details"},
      {JSON::array({detail("A", JSON(), -1)}), "Invalid activity detail"},
      {JSON::array({detail("A", JSON(), 1.5)}), "Invalid activity detail"},
      {JSON::array({detail("A", JSON(), 2.0)}), "Invalid activity detail"},
      {JSON::array({detail("A", JSON(), "5")}), "Invalid activity detail"},
      {JSON::array({JSON::object({{"title", "A"}})}), "Invalid activity detail"},
      {JSON::array({detail("A", JSON(), 1), "B"}), "Invalid activity detail"},
      {JSON::array({detail("A", JSON(), INT64_MAX), detail("A", JSON(), 1)}), "Invalid activity detail"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Focus::storeDetails(db, idA, c.details); }), c.message)
        << c.details.pythonText(std::nullopt).substr(0, 60);
  }
  EXPECT_EQ(stored(), R"([["Kept", "", 1]])");
}

TEST_F(DetailsTest, EachSendReplacesTheBlocksDetailsWithTheLatestTotals) {
  Focus::storeDetails(db, idA, JSON::array({detail("A", JSON(), 5000)}));
  Focus::storeDetails(db, idB, JSON::array({detail("Other", JSON(), 1)}));
  Focus::storeDetails(db, idA, JSON::array({detail("A", JSON(), 9000), detail("B", JSON(), 1000)}));
  EXPECT_EQ(stored(), R"([["A", "", 9000], ["B", "", 1000]])");
  EXPECT_EQ(stored(idB), R"([["Other", "", 1]])");
}

TEST_F(DetailsTest, RanksTitlesAndSitesByTime) {
  db.script("INSERT INTO focus_blocks VALUES ('c', 'other', 'Other', 1000, 5000, 1, NULL, 0)");
  JSON::Array many;
  for (const auto& [title, millis] : std::vector<std::pair<std::string, int>>{
           {"b", 50}, {"a", 50}, {"c", 40}, {"d", 30}, {"e", 20}, {"f", 10}}) {
    many.push_back(detail(title, "https://" + title + ".test/", millis));
  }
  Focus::storeDetails(db, idA, JSON(std::move(many)));
  Focus::storeDetails(db, idB, JSON::array({detail("f", "https://f.test/", 100)}));
  Focus::storeDetails(db, "c", JSON::array({detail("z", "https://z.test/", 1000)}));

  const auto top = Focus::topDetails(db, "app_id = ?", {"app"});
  EXPECT_EQ(top.titles.pythonText(std::nullopt),
            R"([{"title": "f", "millis": 110}, {"title": "a", "millis": 50}, {"title": "b", "millis": 50}, )"
            R"({"title": "c", "millis": 40}, {"title": "d", "millis": 30}])");
  EXPECT_EQ(top.sites.pythonText(std::nullopt),
            R"([{"address": "https://f.test/", "millis": 110}, {"address": "https://a.test/", "millis": 50}, )"
            R"({"address": "https://b.test/", "millis": 50}, {"address": "https://c.test/", "millis": 40}, )"
            R"({"address": "https://d.test/", "millis": 30}])");
  const auto two = Focus::topDetails(db, "started_at >= ?", {5000}, 2);
  EXPECT_EQ(two.titles.pythonText(std::nullopt), R"([{"title": "f", "millis": 100}])");
}

TEST_F(DetailsTest, DeletesByExactlyOneScope) {
  db.script("INSERT INTO focus_blocks VALUES ('c', 'app', 'App', 9500, 9900, 1, NULL, 0)");
  const std::string choose = "Choose all, some blocks, or a period";
  const std::string give = "Give between 1 and 1,000 block IDs, without a period";
  using Ids = std::optional<std::vector<std::string>>;
  struct Case {
    bool all;
    Ids blocks;
    std::optional<std::int64_t> since, until;
    std::string outcome;  // the message, or the count and the blocks left with details
  };
  const std::vector<std::string> thousandAndOne(1001, idA);
  const Case cases[] = {
      {true, std::nullopt, std::nullopt, 7, "4 [[null]]"},
      {true, Ids{std::vector<std::string>{idA}}, std::nullopt, std::nullopt, choose},
      {true, std::nullopt, 1, 2, choose},
      {false, std::nullopt, std::nullopt, std::nullopt, choose},
      {false, std::nullopt, 1, std::nullopt, choose},
      {false, std::nullopt, std::nullopt, 2, choose},
      {false, Ids{std::vector<std::string>{}}, std::nullopt, std::nullopt, give},
      {false, Ids{thousandAndOne}, std::nullopt, std::nullopt, give},
      {false, Ids{std::vector<std::string>{idA}}, 1, 2, give},
      {false, Ids{std::vector<std::string>{idA, "missing", idA}}, std::nullopt, std::nullopt, "2 [[\"" + idB + " c\"]]"},
      {false, Ids{std::vector<std::string>{idA.substr(0, 8)}}, std::nullopt, std::nullopt, "0 [[\"" + idA + " " + idB + " c\"]]"},
      {false, std::nullopt, 4999, 5001, "3 [[\"c\"]]"},
      {false, std::nullopt, 5000, 9500, "1 [[\"" + idA + " c\"]]"},
      {false, std::nullopt, 0, 1000, "0 [[\"" + idA + " " + idB + " c\"]]"},
  };
  for (const auto& c : cases) {
    db.script("DELETE FROM focus_details");
    Focus::storeDetails(db, idA, JSON::array({detail("a", JSON(), 1), detail("b", JSON(), 1)}));
    Focus::storeDetails(db, idB, JSON::array({detail("b", JSON(), 1)}));
    Focus::storeDetails(db, "c", JSON::array({detail("c", JSON(), 1)}));
    std::string outcome;
    const std::string message = test::errorMessage([&] {
      const auto deleted = Focus::deleteDetails(db, c.all, c.blocks, c.since, c.until);
      outcome = std::to_string(deleted) + " " +
                rows("SELECT group_concat(block_id, ' ') FROM (SELECT DISTINCT block_id FROM focus_details ORDER BY 1)");
    });
    EXPECT_EQ(message.empty() ? outcome : message, c.outcome) << c.all << " " << (c.blocks ? c.blocks->size() : 0);
  }
}

TEST_F(DetailsTest, TheSwitchIsOnOnlyForExactlyOne) {
  EXPECT_FALSE(Focus::keepsDetails(db));
  Focus::setKeepDetails(db, true);
  EXPECT_EQ(Store::setting(db, "keep_activity_details"), "1");
  EXPECT_TRUE(Focus::keepsDetails(db));
  for (const char* stored : {"true", "01", " 1", ""}) {
    Store::setSetting(db, "keep_activity_details", stored);
    EXPECT_FALSE(Focus::keepsDetails(db)) << stored;
  }
  Focus::storeDetails(db, idA, JSON::array({detail("a", JSON(), 1)}));
  Focus::setKeepDetails(db, false);
  EXPECT_EQ(Store::setting(db, "keep_activity_details"), "0");
  EXPECT_EQ(stored(), R"([["a", "", 1]])");
}

}  // namespace
}  // namespace pendrel
