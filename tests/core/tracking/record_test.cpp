// Recording activity block documents: validation, the guarded upsert and the side rows of each block.
#include "core/tracking/record.h"

#include <gtest/gtest.h>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

using test::idA;
using test::idB;
using test::block;
using test::with;


class RecordTest : public test::FocusLedger {
 protected:
  void record(JSON document) { Focus::record(db, document); }
  void recordOne(JSON one) { record(JSON::array({std::move(one)})); }

  std::string blocks() { return rows("SELECT * FROM focus_blocks ORDER BY id"); }
  // Every side table's rows, one line per table.
  std::string sideRows() {
    std::string text;
    for (const char* table : {"focus_matches", "focus_github", "focus_clients", "focus_context", "focus_details"}) {
      text += std::string(table) + " " + rows(std::string("SELECT * FROM ") + table + " ORDER BY 1") + "\n";
    }
    return text;
  }
};

const char* const noSideRows =
    "focus_matches []\nfocus_github []\nfocus_clients []\nfocus_context []\nfocus_details []\n";

TEST_F(RecordTest, DocumentMustBeAnArrayOfAtMostAThousandBlocks) {
  record(JSON::array());
  EXPECT_EQ(blocks(), "[]");

  JSON::Array many;
  for (int i = 0; i < 1001; ++i) many.push_back(block(idA, 1000, 2000));
  for (const JSON& document : {JSON::object(), JSON(), JSON("[]"), JSON(std::move(many))}) {
    EXPECT_EQ(test::errorMessage([&] { record(document); }), "Expected up to 1,000 activity blocks")
        << document.pythonText(std::nullopt).substr(0, 40);
  }
  EXPECT_EQ(blocks(), "[]");
}

TEST_F(RecordTest, StoresAThousandBlocksOfOneDocument) {
  JSON::Array thousand;
  for (int i = 0; i < 1000; ++i) {
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    thousand.push_back(block(id, 1000 + i, 2000 + i));
  }
  db.transaction(true, [&] { record(JSON(std::move(thousand))); });
  EXPECT_EQ(rows("SELECT count(*), min(started_at), max(ended_at) FROM focus_blocks"), "[[1000, 1000, 2999]]");
}

TEST_F(RecordTest, IntervalRules) {
  const std::string invalid = "Invalid activity interval";
  struct Case {
    JSON startedAt, endedAt, closed;
    std::string message;
  };
  const Case cases[] = {
      {1000, 1001, true, ""},
      {0, 604800000, false, ""},
      {Focus::maxStamp - 1, Focus::maxStamp, true, ""},
      {1000, 1000, true, invalid},
      {1000, 999, true, invalid},
      {0, 604800001, true, invalid},
      {-1, 1000, true, invalid},
      {Focus::maxStamp, Focus::maxStamp + 1, true, invalid},
      {1.5, 2000, true, invalid},
      {1000.0, 2000, true, invalid},
      {JSON::parse("1e3"), 2000, true, invalid},
      {"1000", 2000, true, invalid},
      {1000, JSON(), true, invalid},
      {1000, 2000, JSON(), invalid},
      {1000, 2000, 0, invalid},
      {1000, 2000, 1, invalid},
      {1000, 2000, "true", invalid},
  };
  for (const auto& c : cases) {
    JSON one = block(idA, 0, 1);
    one.set("started_at", c.startedAt);
    one.set("ended_at", c.endedAt);
    one.set("closed", c.closed);
    EXPECT_EQ(test::errorMessage([&] { recordOne(one); }), c.message) << one.pythonText(std::nullopt);
    db.script("DELETE FROM focus_blocks");
  }
}

TEST_F(RecordTest, RefusesBadBlocksWithTheirMessages) {
  const JSON good = block(idA, 1000, 2000);
  struct Case {
    JSON block;
    std::string message;
  };
  const Case cases[] = {
      {JSON::array(), "Invalid activity block"},
      {"block", "Invalid activity block"},
      {with(good, "id", JSON()), "Block ID must be a nonempty string"},
      {with(good, "id", 42), "Block ID must be a nonempty string"},
      {with(good, "id", "  "), "Block ID must be a nonempty string"},
      {with(good, "id", "not-a-uuid"), "badly formed hexadecimal UUID string"},
      {with(good, "app_id", " \t"), "App identifier must be a nonempty string"},
      {with(good, "app_id", JSON()), "App identifier must be a nonempty string"},
      {with(good, "app_name", JSON::array()), "App name must be a nonempty string"},
      {with(good, "ignored", "yes"), "ignored must be true or false"},
      {with(good, "ignored", 1), "ignored must be true or false"},
      {with(good, "client", 5), "client must be a string"},
      {with(good, "slack_workspace_id", 5), "Slack workspace must be a string"},
      {with(good, "slack_workspace", true), "Slack workspace must be a string"},
      {with(good, "chrome_profile_id", 3), "Invalid Chrome profile ID"},
      {with(good, "chrome_profile_id", "Profile 01"), "Invalid Chrome profile ID"},
      {with(good, "slack_workspace_id", "t0123abc"), "Invalid Slack workspace ID"},
      {with(good, "slack_workspace_id", "C0123ABC"), "Invalid Slack workspace ID"},
      {with(good, "slack_workspace", " Acme "), "Invalid Slack workspace name"},
      {with(good, "slack_workspace", ""), "Invalid Slack workspace name"},
      {with(good, "github", "octo/repo"), "Invalid GitHub activity context"},
      {with(good, "github", JSON::object()), "GitHub repository must be a nonempty string"},
      {with(good, "github", JSON::object({{"repo", "octo"}})), "Enter a GitHub repository as owner/repo"},
      {with(good, "github", JSON::object({{"repo", "octo/repo"}, {"number", 0}})),
       "Invalid GitHub pull request number"},
      {with(good, "github", JSON::object({{"repo", "octo/repo"}, {"number", 2147483648}})),
       "Invalid GitHub pull request number"},
      {with(good, "github", JSON::object({{"repo", "octo/repo"}, {"number", 4.0}})),
       "Invalid GitHub pull request number"},
      {with(good, "match", "Website"), "Invalid rule match"},
      {with(good, "match", JSON::object({{"field", "app"}, {"keyword", "Terminal"}})),
       "Project must be a nonempty string"},
      {with(good, "match", JSON::object({{"project", "Website"}, {"field", "github"}, {"keyword", "x"}})),
       "Choose an app, window, domain, or URL rule"},
      {with(good, "match", JSON::object({{"project", "Website"}, {"field", "window"}})),
       "Keyword must be a nonempty string"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { recordOne(c.block); }), c.message) << c.block.pythonText(std::nullopt);
  }
  EXPECT_EQ(blocks(), "[]");
}

TEST_F(RecordTest, ValidBlockContextsAreStoredAsGiven) {
  struct Case {
    JSON block;
    std::string context;
  };
  const Case cases[] = {
      {with(block(idA, 1, 2), "slack_workspace_id", "T0123ABC"), "[[\"T0123ABC\", null, null]]"},
      {with(with(block(idA, 1, 2), "slack_workspace", "Acme Corp"), "chrome_profile_id", "Profile 3"),
       "[[null, \"Acme Corp\", \"Profile 3\"]]"},
      {with(block(idA, 1, 2), "chrome_profile_id", JSON()), "[]"},
  };
  for (const auto& c : cases) {
    recordOne(c.block);
    EXPECT_EQ(rows("SELECT slack_workspace_id, slack_workspace, chrome_profile_id FROM focus_context"), c.context);
    db.script("DELETE FROM focus_blocks");
  }
}

TEST_F(RecordTest, StoresTheBlockRowWithItsMatchAndContext) {
  JSON one = block("{0F8FAD5B-D9CB-469F-A165-70867728950E}", 1000, 5000);
  one.set("app_id", "  com.google.Chrome\n");
  one.set("app_name", " Google Chrome ");
  one.set("match", JSON::object({{"id", "rule-1"},
                                 {"project", " Website "},
                                 {"field", "domain"},
                                 {"keyword", "Shop.Test"},
                                 {"tag", " billing "},
                                 {"automatic", true}}));
  one.set("github", JSON::object({{"repo", "Octo/Repo.git"}, {"number", 7}}));
  one.set("client", "Globex");
  one.set("chrome_profile_id", "Default");
  recordOne(one);
  EXPECT_EQ(blocks(), "[[\"" + idA + "\", \"com.google.Chrome\", \"Google Chrome\", 1000, 5000, 1, \"Website\", 0]]");
  EXPECT_EQ(sideRows(),
            "focus_matches [[\"" + idA + "\", \"domain\", \"shop.test\", \"billing\"]]\n"
            "focus_github [[\"" + idA + "\", \"octo/repo\", 7]]\n"
            "focus_clients [[\"" + idA + "\", \"Globex\"]]\n"
            "focus_context [[\"" + idA + "\", null, null, \"Default\"]]\n"
            "focus_details []\n");
}

TEST_F(RecordTest, GitHubMatchesKeepTheRepositoryAndPullRequest) {
  const JSON match = JSON::object({{"project", "Website"}, {"field", "github"}, {"keyword", "ignored"}, {"tag", "t"}});
  recordOne(with(with(block(idA, 1, 2), "match", match), "github",
                 JSON::object({{"repo", " Octo/Repo/ "}, {"number", 42}})));
  recordOne(with(with(block(idB, 1, 2), "match", match), "github",
                 JSON::object({{"repo", "octo/other"}, {"number", JSON()}})));
  EXPECT_EQ(rows("SELECT block_id, field, keyword, tag FROM focus_matches ORDER BY block_id"),
            "[[\"" + idA + "\", \"github\", \"octo/repo#42\", null], [\"" + idB +
                "\", \"github\", \"octo/other\", null]]");
}

TEST_F(RecordTest, AnIgnoredBlockKeepsNothingButItsRow) {
  JSON one = block(idA, 1000, 2000);
  one.set("ignored", true);
  one.set("match", JSON::object({{"project", "Website"}, {"field", "app"}, {"keyword", "Terminal"}}));
  one.set("github", JSON::object({{"repo", "octo/repo"}}));
  one.set("client", "Acme");
  one.set("slack_workspace_id", "T0123ABC");
  one.set("details", "not even an array");
  Store::setSetting(db, "keep_activity_details", "1");
  recordOne(one);
  EXPECT_EQ(blocks(), "[[\"" + idA + "\", \"com.apple.Terminal\", \"Terminal\", 1000, 2000, 1, null, 1]]");
  EXPECT_EQ(sideRows(), noSideRows);
}

TEST_F(RecordTest, AClientThatDoesNotExistIsLeftOut) {
  recordOne(with(block(idA, 1, 2), "client", "Nobody"));
  recordOne(with(block(idB, 1, 2), "client", "acme"));
  EXPECT_EQ(rows("SELECT count(*) FROM focus_blocks"), "[[2]]");
  EXPECT_EQ(sideRows(), noSideRows);
}

TEST_F(RecordTest, DetailsFollowTheKeepSwitch) {
  const JSON details = JSON::array({JSON::object({{"title", "Inbox"}, {"millis", 5000}})});
  const JSON badDetails = JSON::array({JSON::object({{"title", "Inbox"}, {"millis", -1}})});
  recordOne(with(block(idA, 1, 2), "details", badDetails));
  recordOne(with(block(idB, 1, 2, false), "details", details));
  EXPECT_EQ(rows("SELECT count(*) FROM focus_details"), "[[0]]");

  Store::setSetting(db, "keep_activity_details", "1");
  recordOne(with(block(idB, 1, 3, false), "details", details));
  EXPECT_EQ(rows("SELECT block_id, title, address, millis FROM focus_details"),
            "[[\"" + idB + "\", \"Inbox\", \"\", 5000]]");
  EXPECT_EQ(test::errorMessage([&] { recordOne(with(block(idB, 1, 4, false), "details", badDetails)); }),
            "Invalid activity detail");
}

TEST_F(RecordTest, ResendsExtendAnOpenBlockAndNeverReopenIt) {
  recordOne(block(idA, 1000, 5000, false));
  recordOne(block(idA, 1000, 3000, false));
  EXPECT_EQ(rows("SELECT ended_at, closed FROM focus_blocks"), "[[5000, 0]]");
  recordOne(with(block(idA, 1000, 4000, true), "app_name", "Renamed"));
  EXPECT_EQ(rows("SELECT app_name, ended_at, closed FROM focus_blocks"), "[[\"Terminal\", 5000, 1]]");
  recordOne(block(idA, 1000, 9000, false));
  EXPECT_EQ(rows("SELECT ended_at, closed FROM focus_blocks"), "[[5000, 1]]");
}

TEST_F(RecordTest, AResendThatIsAnotherBlockChangesNothing) {
  const JSON match = JSON::object({{"project", "Website"}, {"field", "app"}, {"keyword", "Terminal"}});
  recordOne(with(block(idA, 1000, 2000, false), "match", match));
  const std::string stored = blocks() + sideRows();
  const JSON otherProject = JSON::object({{"project", "Research"}, {"field", "app"}, {"keyword", "Terminal"}});
  const JSON changed[] = {
      with(block(idA, 1000, 3000), "match", otherProject),
      block(idA, 1000, 3000),
      with(with(block(idA, 1000, 3000), "match", match), "ignored", true),
      with(block(idA, 999, 3000), "match", match),
      with(with(block(idA, 1000, 3000), "match", match), "app_id", "com.apple.Safari"),
  };
  for (const JSON& one : changed) {
    recordOne(one);
    EXPECT_EQ(blocks() + sideRows(), stored) << one.pythonText(std::nullopt);
  }
}

TEST_F(RecordTest, SideRowsOfTheFirstSendStayAndMissingOnesAreAdded) {
  const JSON match = JSON::object({{"project", "Website"}, {"field", "window"}, {"keyword", "Inbox"}});
  recordOne(with(with(block(idA, 1000, 2000, false), "match", match), "client", "Acme"));
  JSON later = with(block(idA, 1000, 3000, false), "match",
                    JSON::object({{"project", "Website"}, {"field", "window"}, {"keyword", "Drafts"}}));
  later.set("client", "Globex");
  later.set("github", JSON::object({{"repo", "octo/repo"}}));
  recordOne(later);
  EXPECT_EQ(sideRows(),
            "focus_matches [[\"" + idA + "\", \"window\", \"Inbox\", null]]\n"
            "focus_github [[\"" + idA + "\", \"octo/repo\", null]]\n"
            "focus_clients [[\"" + idA + "\", \"Acme\"]]\n"
            "focus_context []\nfocus_details []\n");
}

TEST_F(RecordTest, AClosedBlockKeepsItsDetailsWhenSentAgain) {
  Store::setSetting(db, "keep_activity_details", "1");
  recordOne(with(block(idA, 1, 2), "details", JSON::array({JSON::object({{"title", "A"}, {"millis", 1}})})));
  recordOne(with(block(idA, 1, 3), "details", JSON::array({JSON::object({{"title", "B"}, {"millis", 9}})})));
  EXPECT_EQ(rows("SELECT title, millis FROM focus_details"), "[[\"A\", 1]]");
}

TEST_F(RecordTest, UUIDsInAnyWrittenFormUpdateOneRow) {
  recordOne(block("0F8FAD5B-D9CB-469F-A165-70867728950E", 1000, 2000, false));
  recordOne(block("urn:uuid:0f8fad5bd9cb469fa16570867728950e", 1000, 3000, false));
  recordOne(block("{0f8fad5b-d9cb-469f-a165-70867728950E}", 1000, 2500, true));
  EXPECT_EQ(rows("SELECT id, ended_at, closed FROM focus_blocks"), "[[\"" + idA + "\", 3000, 1]]");
}

TEST_F(RecordTest, AMatchProjectThatDoesNotExistFailsInTheDatabase) {
  const JSON match = JSON::object({{"project", "Nowhere"}, {"field", "app"}, {"keyword", "Terminal"}});
  EXPECT_THROW(recordOne(with(block(idA, 1, 2), "match", match)), SQLiteError);
}

TEST_F(RecordTest, BlockContextOfAbsentKeysIsNothing) {
  EXPECT_EQ(Focus::blockContext(block(idA, 1, 2)), std::nullopt);
  EXPECT_EQ(Focus::blockContext(with(with(block(idA, 1, 2), "slack_workspace", JSON()), "chrome_profile_id", JSON())),
            std::nullopt);
  EXPECT_EQ(Focus::blockContext(with(block(idA, 1, 2), "slack_workspace_id", "E12345")),
            (Focus::BlockContext{"E12345", std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace pendrel
