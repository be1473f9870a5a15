// Toggl import: the check order, accepting entries, window halving, the Reports API fallback and the one write.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/engine/ledger/store.h"
#include "core/services/toggl.h"
#include "tests/core/services/service_fixture.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// 2024-05-01 and 2024-05-03 at 00:00 UTC.
constexpr std::int64_t kSince = 1714521600000;
constexpr std::int64_t kUntil = 1714694400000;
constexpr std::int64_t kHour = 3600000;

std::string stamp(std::int64_t millis) { return Toggl::utcStamp(millis); }

std::string entry(std::int64_t id, std::int64_t start, std::int64_t stop, const std::string& extra = "") {
  return R"({"id": )" + std::to_string(id) + R"(, "project_id": 77, "start": ")" + stamp(start) + R"(", "stop": ")" +
         stamp(stop) + R"(", "duration": )" + std::to_string((stop - start) / 1000) + extra + "}";
}

class TogglImportTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    Store::createProject(db, "Local", std::nullopt, "internal", std::nullopt);
    Store::createProject(db, "Elsewhere", std::nullopt, "internal", std::nullopt);
  }
  // The v9 answer for every listing, with /me giving the account 9.
  void entries(const std::string& list) { route({{"/api/v9/me", {200, R"({"id": 9})"}}, {"/api/v9/me/time_entries", {200, list}}}); }
  JSON import(std::int64_t source = 77, const std::string& start = "2024-05-01", const std::string& end = "2024-05-03",
              const std::string& project = "Local") {
    return call("import_toggl", JSON::object({{"key", "tok"}, {"source", source}, {"project", project}, {"start", start}, {"end", end}}));
  }
  std::string refusal(std::int64_t source = 77, const std::string& start = "2024-05-01",
                      const std::string& end = "2024-05-03", const std::string& project = "Local") {
    try {
      import(source, start, end, project);
    } catch (const EngineError& error) {
      return error.message();
    }
    return "";
  }
  std::string stored() { return rows("SELECT * FROM toggl_time ORDER BY account, id"); }
};

TEST_F(TogglImportTest, AcceptsCompletedEntriesOfTheSourceInTheRange) {
  entries("[" + entry(1, kSince + kHour, kSince + 2 * kHour) + ", " +
          R"({"id": 2, "project_id": null, "pid": 77, "start": ")" + stamp(kSince + 3 * kHour) + R"(", "stop": null, "duration": 3600}, )" +
          entry(3, kSince, kSince + kHour, R"(, "project_id": 78)") + ", " +
          entry(4, kSince, kSince + kHour, R"(, "server_deleted_at": "2024-05-02T00:00:00Z")") + ", " +
          R"({"id": 5, "project_id": 77, "start": ")" + stamp(kSince) + R"(", "duration": -1714521600}, )" +
          entry(6, kSince + kHour, kSince + kHour) + ", " +
          entry(7, kSince - 30 * 60000, kSince + kHour) + ", " +
          entry(8, kUntil - 30 * 60000, kUntil + 8 * kHour) + ", " +
          entry(9, kUntil, kUntil + kHour) + ", " +
          entry(1, kSince + 5 * kHour, kSince + 6 * kHour) + "]");
  EXPECT_EQ(import(), JSON::object({{"entries", 3}}));
  EXPECT_EQ(stored(), "[[1, 9, 77, \"Local\", 1714539600000, 1714543200000], "
                      "[2, 9, 77, \"Local\", 1714532400000, 1714536000000], "
                      "[8, 9, 77, \"Local\", 1714692600000, 1714723200000]]");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/api/v9/me?with_related_data=false");
  EXPECT_EQ(requests[1].target,
            "/api/v9/me/time_entries?start_date=2024-05-01T00%3A00%3A00.000%2B00%3A00&end_date=2024-05-03T00%3A00%3A00.000%2B00%3A00");
  EXPECT_EQ(requests[1].header("authorization"), "Basic dG9rOmFwaV90b2tlbg==");

  // Again into another local project: the range moves there.
  EXPECT_EQ(import(77, "2024-05-01", "2024-05-03", "Elsewhere")["entries"], JSON(3));
  EXPECT_EQ(rows("SELECT DISTINCT project FROM toggl_time"), "[[\"Elsewhere\"]]");
}

// Each failing case leaves the stored rows as they were.
TEST_F(TogglImportTest, ChecksInOrderAndFailuresWriteNothing) {
  db.execute("INSERT INTO toggl_time VALUES (50, 9, 77, \"Local\", ?, ?)", {kSince + kHour, kSince + 2 * kHour});
  const std::string before = stored();
  const std::string broken = "Toggl Track returned an invalid time entry.";
  struct Case {
    const char* what;
    std::string list;
    std::int64_t source;
    std::string start, end, project;
    std::string message;
  };
  const std::string ok = "[]";
  const Case cases[] = {
      {"project before range", ok, 0, "x", "2024-05-03", "Nowhere", "Unknown project: Nowhere"},
      {"range before source", ok, 0, "2024-05-03", "2024-05-03", "Local", "End must be later than start"},
      {"32 days", ok, 77, "2024-05-01", "2024-06-02", "Local", "Choose a Toggl date range of at most 31 days."},
      {"source", ok, 0, "2024-05-01", "2024-06-01", "Local", "Choose a Toggl Track project."},
      {"not an array", "{}", 77, "2024-05-01", "2024-05-03", "Local", "Toggl Track returned an invalid time entry list."},
      {"stop before start",
       R"([{"id": 1, "project_id": 77, "start": ")" + stamp(kSince + 2 * kHour) + R"(", "stop": ")" + stamp(kSince + kHour) +
           R"(", "duration": 3600}])", 77, "2024-05-01", "2024-05-03", "Local", broken},
      {"not an object", "[" + entry(1, kSince, kSince + kHour) + ", 5]", 77, "2024-05-01", "2024-05-03", "Local", broken},
      {"no id", R"([{"project_id": 77, "start": ")" + stamp(kSince) + R"(", "stop": ")" + stamp(kSince + 1) + R"("}])",
       77, "2024-05-01", "2024-05-03", "Local", broken},
      {"unreadable start", R"([{"id": 1, "project_id": 77, "start": "2024-05-01T00:00:00.1Z", "stop": null, "duration": 5}])",
       77, "2024-05-01", "2024-05-03", "Local", broken},
      {"huge duration", R"([{"id": 1, "project_id": 77, "start": ")" + stamp(kSince) + R"(", "duration": 2147483648}])",
       77, "2024-05-01", "2024-05-03", "Local", broken},
      {"fractional duration", R"([{"id": 1, "project_id": 77, "start": ")" + stamp(kSince) + R"(", "duration": 5.0}])",
       77, "2024-05-01", "2024-05-03", "Local", broken},
  };
  for (const Case& c : cases) {
    entries(c.list);
    EXPECT_EQ(refusal(c.source, c.start, c.end, c.project), c.message) << c.what;
    EXPECT_EQ(stored(), before) << c.what;
  }
  route({{"/api/v9/me", {200, R"({"id": "9"})"}}});
  EXPECT_EQ(refusal(), "Toggl Track returned an invalid account.");
  EXPECT_EQ(refusal(77, "2024-05-01", "2024-06-01"), "Toggl Track returned an invalid account.");
  EXPECT_EQ(stored(), before);
}

TEST_F(TogglImportTest, FullWindowsAreHalvedAndDuplicatesMerged) {
  serve([](const test::HttpRequest& request, test::HttpExchange& exchange) {
    if (request.target.starts_with("/api/v9/me?")) return exchange.reply(200, R"({"id": 9})");
    const bool whole = request.target.find("start_date=2024-05-01T00%3A00") != std::string::npos &&
                       request.target.find("end_date=2024-05-03") != std::string::npos;
    if (whole) {
      std::string list = "[";
      for (int i = 0; i < 1000; ++i) list += (i ? ", " : "") + entry(1000 + i, kSince, kSince + kHour, R"(, "project_id": 1)");
      return exchange.reply(200, list + "]");
    }
    exchange.reply(200, "[" + entry(1, kSince + kHour, kSince + 2 * kHour) + "]");
  });
  EXPECT_EQ(import()["entries"], JSON(1));
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  EXPECT_EQ(targets, (std::vector<std::string>{
                         "/api/v9/me?with_related_data=false",
                         "/api/v9/me/time_entries?start_date=2024-05-01T00%3A00%3A00.000%2B00%3A00&end_date=2024-05-03T00%3A00%3A00.000%2B00%3A00",
                         "/api/v9/me/time_entries?start_date=2024-05-01T00%3A00%3A00.000%2B00%3A00&end_date=2024-05-02T00%3A00%3A00.000%2B00%3A00",
                         "/api/v9/me/time_entries?start_date=2024-05-02T00%3A00%3A00.000%2B00%3A00&end_date=2024-05-03T00%3A00%3A00.000%2B00%3A00",
                     }));
}

TEST_F(TogglImportTest, AFullOneMinuteWindowFails) {
  std::string list = "[";
  for (int i = 0; i < 1000; ++i) list += (i ? ", " : "") + std::string("{}");
  entries(list + "]");
  EXPECT_EQ(refusal(), "Toggl Track returned too many entries in one minute to safely import.");
  std::string last = server.requests().back().target;
  // The last window is the first minute-or-less half: 2024-05-01 00:00:00.000 to 00:00:42.187.
  EXPECT_NE(last.find("end_date=2024-05-01T00%3A00%3A42.187"), std::string::npos) << last;
}

class TogglReportsTest : public TogglImportTest {
 protected:
  std::mutex mutex;
  std::vector<test::ServiceTest::Answer> pages;
  std::size_t served = 0;

  void SetUp() override {
    TogglImportTest::SetUp();
    serve([this](const test::HttpRequest& request, test::HttpExchange& exchange) {
      const std::string& target = request.target;
      if (target.starts_with("/api/v9/me?")) return exchange.reply(200, R"({"id": 9})");
      if (target.starts_with("/api/v9/me/time_entries?")) {
        return exchange.reply(400, R"({"message": "start_date must not be earlier than 2024-02-01"})");
      }
      if (target.starts_with("/api/v9/me/projects")) {
        return exchange.reply(200, R"([{"id": 77, "name": "Source", "workspace_id": 0, "wid": 3}])");
      }
      std::lock_guard lock(mutex);
      const Answer answer = served < pages.size() ? pages[served++] : Answer{500, "{}"};
      exchange.reply(answer.status, answer.body, answer.headers);
    });
  }
};

TEST_F(TogglReportsTest, PagesFollowTheirCursors) {
  pages = {
      {200,
       R"([{"user_id": 9, "project_id": 77, "time_entries": [{"id": 1, "seconds": 3600, "start": ")" + stamp(kSince) +
           R"(", "stop": ")" + stamp(kSince + kHour) + R"("}]}, {"user_id": 8, "project_id": 77, "time_entries": 5}, )"
           R"({"user_id": 9, "project_id": 76, "time_entries": [1]}, {"user_id": 9, "project_id": 77, "time_entries": []}])",
       {{"X-Next-Row-Number", "51"}}},
      {200,
       R"([{"user_id": 9, "project_id": 77, "time_entries": [{"id": 2, "seconds": 60, "start": ")" + stamp(kSince + kHour) +
           R"(", "stop": null}]}])",
       {{"X-Next-ID", " 7 "}, {"X-Next-Timestamp", "1_000"}}},
      {200, "[]", {}},
  };
  EXPECT_EQ(import()["entries"], JSON(2));
  EXPECT_EQ(stored(), "[[1, 9, 77, \"Local\", 1714521600000, 1714525200000], [2, 9, 77, \"Local\", 1714525200000, 1714525260000]]");
  std::vector<std::string> bodies;
  for (const auto& request : server.requests()) {
    if (request.method != "POST") continue;
    EXPECT_EQ(request.target, "/reports/api/v3/workspace/3/search/time_entries");
    bodies.push_back(request.body);
  }
  const std::string head =
      R"({"start_date": "2024-04-29", "end_date": "2024-05-04", "user_ids": [9], "project_ids": [77], )"
      R"("grouped": false, "hide_amounts": true, "page_size": 100)";
  EXPECT_EQ(bodies, (std::vector<std::string>{head + "}", head + R"(, "first_row_number": 51})",
                                               head + R"(, "first_id": 7, "first_timestamp": 1000})"}));
  // One v9 request only: the refusal switched the whole range over.
  std::size_t listings = 0;
  for (const auto& request : server.requests()) listings += request.target.starts_with("/api/v9/me/time_entries");
  EXPECT_EQ(listings, 1u);
}

TEST_F(TogglReportsTest, CursorAndPageFailures) {
  const std::pair<std::vector<Answer>, std::string> cases[] = {
      {{{200, "[]", {{"X-Next-ID", "seven"}}}}, "Toggl Track returned an invalid detailed report page cursor."},
      {{{200, "[]", {{"X-Next-ID", "7"}}}, {200, "[]", {{"X-Next-ID", "7"}}}},
       "Toggl Track returned a repeated detailed report page cursor."},
      {{{403, "{}", {}}}, "Toggl Track denied access to detailed reports for this workspace."},
      {{{200, "{}", {}}}, "Toggl Track returned an invalid detailed report."},
      {{{200, "[5]", {}}}, "Toggl Track returned an invalid detailed report row."},
      {{{200, R"([{"user_id": 9, "project_id": 77, "time_entries": [{}, 5]}])", {}}},
       "Toggl Track returned invalid detailed report entries."},
      {{{200, R"([{"user_id": 9, "project_id": 77, "time_entries": [{"id": 1}]}])", {}}},
       "Toggl Track returned an invalid time entry."},
  };
  for (const auto& [answers, message] : cases) {
    {
      std::lock_guard lock(mutex);
      pages = answers;
      served = 0;
    }
    EXPECT_EQ(refusal(), message);
    EXPECT_EQ(stored(), "[]");
  }
}

// The write lock waits for the last answer: a slow Toggl Track blocks no other writer.
TEST_F(TogglImportTest, TheWriteLockComesAfterTheLastRequest) {
  std::atomic<bool> answering = false;
  serve([&](const test::HttpRequest& request, test::HttpExchange& exchange) {
    if (request.target.starts_with("/api/v9/me?")) return exchange.reply(200, R"({"id": 9})");
    answering = true;
    exchange.pause(1500ms);
    exchange.reply(200, "[" + entry(1, kSince, kSince + kHour) + "]");
  });
  std::thread importer([&] { EXPECT_EQ(import()["entries"], JSON(1)); });
  while (!answering) std::this_thread::sleep_for(10ms);
  Database other(path, 0.2);
  other.script("BEGIN IMMEDIATE");
  other.execute("INSERT INTO toggl_time VALUES (2, 5, 1, \"Local\", 1, 2)");
  other.script("COMMIT");
  importer.join();
  EXPECT_EQ(rows("SELECT id, account FROM toggl_time ORDER BY id"), "[[1, 9], [2, 5]]");
}

// Ranges are local days of the ledger's zone, across a change of daylight saving time.
TEST_F(TogglImportTest, RangesFollowTheLedgerZone) {
  Store::setSetting(db, "timezone", "Europe/Berlin");
  entries("[]");
  EXPECT_EQ(import(77, "2024-03-30", "2024-04-01")["entries"], JSON(0));
  EXPECT_EQ(server.requests().at(1).target,
            "/api/v9/me/time_entries?start_date=2024-03-29T23%3A00%3A00.000%2B00%3A00"
            "&end_date=2024-03-31T22%3A00%3A00.000%2B00%3A00");
}

}  // namespace
}  // namespace pendrel
