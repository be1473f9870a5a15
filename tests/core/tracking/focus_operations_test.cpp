// The tracking operations through the engine and the PendrelCLI program: parameters, results and rollback.
#include <gtest/gtest.h>

#include <limits>

#include "core/all/core.h"
#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/base/values.h"
#include "core/engine/engine.h"
#include "tests/core/tracking/focus_ledger.h"
#include "tests/support/engine_errors.h"
#include "tests/support/run_program.h"

namespace pendrel {
namespace {

using test::idA;
using test::idB;
using test::idC;
using test::block;
using test::hour;
using test::with;


class FocusOperationsTest : public test::FocusLedger {
 protected:
  // record_activity with the call's input bytes.
  JSON record(const JSON& params, std::string input) {
    return Core::call("record_activity", params, {path, OperationContext::Actor::cli, std::move(input)});
  }
  std::string blocks() { return rows("SELECT id, ended_at, closed, project, ignored FROM focus_blocks ORDER BY id"); }
  void addClosedBlocks(int count) {
    db.transaction(true, [&] {
      for (int i = 0; i < count; ++i) {
        db.execute("INSERT INTO focus_blocks VALUES (?, 'app', 'App', 1, 2, 1, NULL, 0)", {"b" + std::to_string(i)});
      }
    });
  }
};

TEST_F(FocusOperationsTest, RecordActivityTakesBlocksOrTheInputBytes) {
  const std::string document = JSON::array({block(idB, 1000, 2000)}).pythonText(std::nullopt);
  EXPECT_EQ(record(JSON::object({{"blocks", JSON::array({block(idA, 1000, 2000)})}}), "not json"), JSON());
  EXPECT_EQ(record(JSON::object({{"blocks", "ignored"}}), document), JSON());
  EXPECT_EQ(blocks(), "[[\"" + idA + "\", 2000, 1, null, 0], [\"" + idB + "\", 2000, 1, null, 0]]");

  EXPECT_EQ(test::errorMessage([&] { call("record_activity"); }), "Expected up to 1,000 activity blocks");
  EXPECT_EQ(test::errorMessage([&] { record(JSON::object(), "{\"blocks\": []}"); }),
            "Expected up to 1,000 activity blocks");
  const std::string parseMessage = test::errorMessage([] { JSON::parse("[1,"); });
  EXPECT_EQ(test::errorMessage([&] { record(JSON::object(), "[1,"); }), parseMessage);
}

TEST_F(FocusOperationsTest, ARejectedDocumentChangesNothing) {
  call("record_activity", JSON::object({{"blocks", JSON::array({block(idA, 1000, 2000, false)})}}));
  const std::string before = blocks() + rows("SELECT * FROM focus_matches");
  const JSON match = JSON::object({{"project", "Website"}, {"field", "app"}, {"keyword", "Terminal"}});
  const JSON second = block(idC, 1, 2);
  const JSON documents[] = {
      JSON::array({with(block(idA, 1000, 9000), "match", JSON()), with(block(idB, 1, 2), "match", match),
                   with(second, "app_id", " ")}),
      JSON::array({block(idA, 1000, 9000), with(block(idB, 1, 2), "match",
                                                with(match, "project", "Nowhere"))}),
  };
  for (const JSON& document : documents) {
    EXPECT_ANY_THROW(call("record_activity", JSON::object({{"blocks", document}})));
    EXPECT_EQ(blocks() + rows("SELECT * FROM focus_matches"), before);
  }
}

TEST_F(FocusOperationsTest, CloseInterruptedActivity) {
  call("record_activity", JSON::object({{"blocks", JSON::array({block(idA, 1000, 2000, false)})}}));
  EXPECT_EQ(call("close_interrupted_activity"), JSON());
  EXPECT_EQ(blocks(), "[[\"" + idA + "\", 2000, 1, null, 0]]");
}

TEST_F(FocusOperationsTest, ClassifyActivityTakesOneToAThousandIDs) {
  addClosedBlocks(1000);
  std::vector<std::string> others;
  for (int i = 1; i < 1000; ++i) others.push_back("b" + std::to_string(i));
  std::vector<std::string> thousand = others;
  thousand.push_back("b0");
  std::vector<std::string> thousandAndOne = thousand;
  thousandAndOne.push_back("b1");
  const std::string count = "Give between 1 and 1,000 block IDs";
  struct Case {
    JSON params;
    std::string outcome;  // the message, or the blocks in a project and the ignored ones
  };
  const Case cases[] = {
      {JSON::object({{"ids", JSON::array()}, {"id", "b0"}}), count},
      {JSON::object({{"id", "b0"}, {"additional_ids", JSON::strings(others)}, {"project", "Website"}}),
       "[[1000, 0]]"},
      {JSON::object({{"id", "b0"}, {"additional_ids", JSON::strings(thousand)}, {"project", "Website"}}), count},
      {JSON::object({{"ids", JSON::strings(thousandAndOne)}}), count},
      {JSON::object({{"ids", JSON::strings(thousand)}, {"ignore", true}}), "[[0, 1000]]"},
      {JSON::object({{"ids", "b5"}, {"project", "Website"}}), "[[1, 0]]"},
      {JSON::object({{"ids", JSON::array({"b1", "b2"})}, {"id", "b3"}, {"ignore", true}}), "[[0, 2]]"},
      {JSON::object({{"ids", JSON()}, {"id", "b3"}, {"additional_ids", JSON()}, {"ignore", true}}), "[[0, 1]]"},
      {JSON::object({{"project", "Website"}}), "id is required"},
      {JSON::object({{"ids", JSON::array({"b1", 2})}}), "ids must be a list of strings"},
      {JSON::object({{"id", "b1"}, {"additional_ids", 5}}), "additional_ids must be a list of strings"},
      {JSON::object({{"id", "b1"}, {"ignore", "yes"}}), "ignore must be true or false"},
      {JSON::object({{"id", "b1"}, {"project", 5}}), "Unknown project: 5"},
  };
  for (const auto& c : cases) {
    db.script("UPDATE focus_blocks SET project = NULL, ignored = 0");
    std::string outcome;
    try {
      EXPECT_EQ(call("classify_activity", c.params), JSON());
      outcome = rows("SELECT count(project), sum(ignored) FROM focus_blocks");
    } catch (const EngineError& error) {
      outcome = error.message();
    }
    EXPECT_EQ(outcome, c.outcome) << c.params.pythonText(std::nullopt).substr(0, 80);
  }
}

TEST_F(FocusOperationsTest, AFailingClassificationTakesBackTheEarlierOnes) {
  addClosedBlocks(3);
  db.script("INSERT INTO focus_blocks VALUES ('open', 'app', 'App', 1, 2, 0, NULL, 0)");
  try {
    call("classify_activity", JSON::object({{"ids", JSON::array({"b0", "b1", "open", "b2"})}, {"project", "Website"}}));
    ADD_FAILURE() << "classified an open block";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.kind(), EngineError::Kind::conflict);
  }
  EXPECT_EQ(rows("SELECT count(*) FROM focus_blocks WHERE project IS NOT NULL"), "[[0]]");
}

TEST_F(FocusOperationsTest, AssignAgentAppsChecksItsRangeAndLooksBackFiftySixDays) {
  struct Case {
    JSON params;
    std::string message;
  };
  const std::string range = "Invalid time range";
  const Case cases[] = {
      {JSON::object({{"since", 10}, {"until", 10}}), range},
      {JSON::object({{"since", -1}, {"until", 10}}), range},
      {JSON::object({{"since", 0}, {"until", 253402300800000}}), range},
      {JSON::object({{"since", 11}, {"until", 10}}), range},
      {JSON::object({{"until", 4838399999}}), range},
      {JSON::object({{"until", std::numeric_limits<std::int64_t>::min()}}), range},
      {JSON::object({{"since", 0}, {"until", std::numeric_limits<std::int64_t>::min()}}), range},
      {JSON::object({{"since", std::numeric_limits<std::int64_t>::min()}, {"until", 10}}), range},
      {JSON::object({{"until", std::numeric_limits<std::int64_t>::max()}}), range},
      {JSON::object({{"since", "soon"}}), "since must be an integer"},
      {JSON::object({{"since", 0}, {"until", 253402300799999}}), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { call("assign_agent_apps", c.params); }), c.message)
        << c.params.pythonText(std::nullopt);
  }

  const std::int64_t now = Values::nowMillis();
  const std::int64_t day = 24 * hour;
  db.execute(
      "INSERT INTO focus_blocks VALUES ('recent', 'com.openai.codex', 'Codex', ?, ?, 1, NULL, 0), "
      "('old', 'com.openai.codex', 'Codex', ?, ?, 1, NULL, 0)",
      {now - 50 * day, now - 50 * day + hour, now - 60 * day, now - 60 * day + hour});
  db.execute("INSERT INTO entries (id, kind, at, provider, project) VALUES ('e1', 'usage', ?, 'codex', 'Research'), "
             "('e2', 'usage', ?, 'codex', 'Research')",
             {now - 50 * day, now - 60 * day});
  EXPECT_EQ(call("assign_agent_apps"), JSON::object({{"assigned", 1}}));
  EXPECT_EQ(rows("SELECT id, project FROM focus_blocks ORDER BY id"), R"([["old", null], ["recent", "Research"]])");
  EXPECT_EQ(call("assign_agent_apps", JSON::object({{"since", now - 61 * day}})), JSON::object({{"assigned", 1}}));
}

TEST_F(FocusOperationsTest, UnassignedActivityReadsItsPeriod) {
  db.script("INSERT INTO focus_blocks VALUES ('b', 'app', 'App', 1717380000000, 1717383600000, 1, NULL, 0)");
  const JSON review = call("unassigned_activity", JSON::object({{"start", "2024-06-03"}, {"end", "2024-06-04"}}));
  EXPECT_EQ(review["block_count"], JSON(1));
  EXPECT_EQ(review["end_exclusive"], JSON("2024-06-04"));

  const Day today = Day::local(Values::nowMillis(), TimeZone::utc());
  const JSON week = call("unassigned_activity");
  EXPECT_EQ(week["start"], JSON(today.adding(-today.weekday()).iso()));
  EXPECT_EQ(week["end_exclusive"], JSON(today.adding(7 - today.weekday()).iso()));

  EXPECT_EQ(test::errorMessage([&] {
              call("unassigned_activity", JSON::object({{"start", "2024-06-03"}, {"limit", "many"}}));
            }),
            "Provide both start and end dates (end is exclusive)");
  EXPECT_EQ(test::errorMessage([&] { call("unassigned_activity", JSON::object({{"limit", "many"}})); }),
            "limit must be an integer");
}

TEST_F(FocusOperationsTest, GetWeekReadsItsDay) {
  EXPECT_EQ(call("get_week", JSON::object({{"day", "2024-06-09"}}))["days"].arrayValue()->front()["day"],
            JSON("2024-06-03"));
  EXPECT_EQ(test::errorMessage([&] { call("get_week", JSON::object({{"day", 20240609}})); }),
            "Invalid isoformat string: '20240609'");
  EXPECT_EQ(test::errorMessage([&] { call("get_week", JSON::object({{"day", JSON::array()}})); }),
            "day must be a string");
}

TEST_F(FocusOperationsTest, TheProgramRunsTheOperations) {
  const std::string program = std::string(PENDREL_BIN_DIR) + "/PendrelCLI";
  const JSON blocks = JSON::array({block(idA, 1717380000000, 1717383600000)});
  auto run = test::runProgram({program, "--db", path, "call", "record_activity", "--json",
                               JSON::object({{"blocks", blocks}}).pythonText(std::nullopt)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "null\n");

  run = test::runProgram({program, "--db", path, "call", "get_week", "--json", R"({"day": "2024-06-03"})"});
  ASSERT_EQ(run.status, 0) << run.err;
  const JSON week = JSON::parse(run.out);
  EXPECT_EQ(week["days"].arrayValue()->front()["blocks"].arrayValue()->front()["id"], JSON(idA));

  run = test::runProgram({program, "--db", path, "call", "classify_activity", "--json", R"({"id": "nope"})"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pendrel: This activity is still being recorded or no longer exists\n");
}

}  // namespace
}  // namespace pendrel
