// EntryStore: day bounds, and the entries of a range from rows, blocks and Toggl time with their projects and pull requests.
#include "core/engine/entry_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "core/engine/base/day.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/base/values.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel {
namespace {

using test::errorMessage;

constexpr std::int64_t hour = 3600000;
// 2024-03-05T00:00:00Z.
constexpr std::int64_t day0 = 1709596800000;

std::vector<std::string> noRepos(const std::string&) { return {}; }

class EntryStoreTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(
      INSERT INTO projects VALUES ('A', 'Acme', 'billable'), ('B', 'Globex', 'internal'), ('Solo', 'Me', 'personal');
    )");
  }
  std::vector<Entry> entries(std::int64_t since, std::int64_t until,
                             const EntryStore::RepoLookup& lookup = noRepos) {
    return EntryStore::entries(db, since, until, lookup);
  }
  // id, at, millis, project, client and kind of each entry.
  static std::string summary(const std::vector<Entry>& list) {
    JSON::Array rows;
    for (const auto& e : list) {
      rows.push_back(JSON::array({e.id, e.at, JSON::optional(e.millis), JSON::optional(e.project),
                                  JSON::optional(e.client), JSON::optional(e.projectKind)}));
    }
    return JSON(std::move(rows)).pythonText(std::nullopt);
  }
};

TEST_F(EntryStoreTest, GivenDaysAreCheckedAndBoundedAtLocalMidnights) {
  Store::setSetting(db, "timezone", "Europe/Berlin");
  const auto range = EntryStore::dayRange(db, "2024-03-25", "2024-04-01", "bogus");
  EXPECT_EQ(range.first, "2024-03-25");
  EXPECT_EQ(range.endExclusive, "2024-04-01");
  EXPECT_EQ(range.since, day0 + 20 * 24 * hour - hour);
  // The clocks go forward on the last Sunday of March: one hour less.
  EXPECT_EQ(range.until - range.since, 7 * 24 * hour - hour);

  struct Case {
    std::optional<std::string> start, end;
    std::string period;
    std::string message;
  };
  const std::string both = "Provide both start and end dates (end is exclusive)";
  const Case cases[] = {
      {"2024-03-01", std::nullopt, "week", both},
      {std::nullopt, "2024-03-01", "week", both},
      {"2024-03-01", "", "week", both},
      {"", "2024-03-01", "week", both},
      {std::nullopt, "", "week", both},
      {"2024-03-01", "2024-03-01", "week", "End must be later than start"},
      {"2024-03-02", "2024-03-01", "week", "End must be later than start"},
      {"2024-13-01", "2024-03-01", "week", "month must be in 1..12"},
      {"2024-03-01", "2024-02-30", "week", "day is out of range for month"},
      {"2024-3-01", "2024-04-01", "week", "Invalid isoformat string: '2024-3-01'"},
      {std::nullopt, std::nullopt, "day", "Period must be week or month"},
      {std::nullopt, std::nullopt, "Week", "Period must be week or month"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorMessage([&] { EntryStore::dayRange(db, c.start, c.end, c.period); }), c.message)
        << c.start.value_or("-") << " " << c.end.value_or("-") << " " << c.period;
  }
}

TEST_F(EntryStoreTest, CurrentWeekAndMonthHoldToday) {
  Store::setSetting(db, "timezone", "Pacific/Kiritimati");
  const TimeZone zone = *TimeZone::named("Pacific/Kiritimati");
  const Day today = Day::local(Values::nowMillis(), zone);
  const auto week = EntryStore::dayRange(db, std::nullopt, std::nullopt, "week");
  const Day monday = Day::parse(week.first);
  EXPECT_EQ(monday.weekday(), 0);
  EXPECT_EQ(Day::parse(week.endExclusive), monday.adding(7));
  EXPECT_LE(monday, today);
  EXPECT_LT(today, monday.adding(7));
  EXPECT_EQ(week.since, monday.midnight(zone));

  const auto month = EntryStore::dayRange(db, std::nullopt, std::nullopt, "month");
  EXPECT_EQ(month.first, today.firstOfMonth().iso());
  EXPECT_EQ(Day::parse(month.endExclusive), today.firstOfNextMonth());
}

TEST_F(EntryStoreTest, ScopeReportsTheBoundsWithDefaultSettings) {
  db.execute("INSERT INTO entries (id, kind, at) VALUES ('in', 'human', ?), ('out', 'human', ?)",
             {day0 + 26 * hour, day0 + 48 * hour});
  const auto scope = EntryStore::scope(db, "2024-03-06", "2024-03-07", "week", noRepos);
  EXPECT_EQ(scope.bounds.pythonText(std::nullopt),
            R"({"start": "2024-03-06", "end_exclusive": "2024-03-07", "timezone": "UTC", "currency": "EUR"})");
  ASSERT_EQ(scope.entries.size(), 1u);
  EXPECT_EQ(scope.entries[0].id, "in");
}

TEST_F(EntryStoreTest, SourcesAreClippedToTheRangeAndOrdered) {
  const std::int64_t since = day0 + 10 * hour;
  const std::int64_t until = day0 + 12 * hour;
  db.execute(
      "INSERT INTO entries (id, kind, at, project) VALUES ('at-since', 'human', ?, 'A'), ('at-until', 'human', ?, "
      "'A'), ('a-lower', 'human', ?, NULL), ('Z-upper', 'human', ?, NULL)",
      {since, until, since + hour, since + hour});
  db.execute(
      "INSERT INTO focus_blocks VALUES ('b1', 'app', 'Editor', ?, ?, 1, 'B', 0), ('ends-at-since', 'app', 'X', ?, "
      "?, 1, 'B', 0), ('starts-at-until', 'app', 'X', ?, ?, 1, 'B', 0), ('open', 'app', 'X', ?, ?, 0, 'B', 0), "
      "('ignored', 'app', 'X', ?, ?, 1, 'B', 1), ('nobody', 'app', 'X', ?, ?, 1, NULL, 0)",
      {since - hour, since + hour, since - hour, since, until, until + hour, since, until, since, until, since,
       until});
  db.execute("INSERT INTO focus_matches VALUES ('b1', 'app', 'Editor', 'deep')");
  db.execute("INSERT INTO toggl_time VALUES (9, 4, 1, 'Solo', ?, ?), (8, 4, 1, 'Solo', ?, ?)",
             {since + hour, until + hour, until, until + hour});
  const auto list = entries(since, until);
  EXPECT_EQ(summary(list),
            R"([["at-since", 1709632800000, 0, "A", "Acme", "billable"], )"
            R"(["focus:b1", 1709632800000, 3600000, "B", "Globex", "internal"], )"
            R"(["Z-upper", 1709636400000, 0, null, null, null], )"
            R"(["a-lower", 1709636400000, 0, null, null, null], )"
            R"(["toggl:4:9", 1709636400000, 3600000, "Solo", "Me", "personal"]])");
  EXPECT_EQ(list[1].label, "Editor");
  EXPECT_EQ(list[1].tag, "deep");
  const std::string block = list[1].json().pythonText(std::nullopt);
  EXPECT_NE(block.find(R"("time_source": "automatic", "tag": "deep", "github_repo": null, "github_pr": null)"),
            std::string::npos)
      << block;
  EXPECT_EQ(list[4].label, "Toggl Track");
}

// A block's rule tag and GitHub link are its own whether the read takes a
// few blocks out of many tagged ones (asked block by block) or all of them
// (the tables read whole).
TEST_F(EntryStoreTest, BlocksGetTheirOwnTagsAndLinksHoweverManyAreRead) {
  constexpr std::int64_t minute = 60000;
  const std::int64_t since = day0 + 10 * hour;
  std::map<std::string, std::string> expected;
  for (int n = 0; n < 40; ++n) {
    const std::string id = std::string(n < 10 ? "b0" : "b") + std::to_string(n);
    db.execute("INSERT INTO focus_blocks VALUES (?, 'app', 'X', ?, ?, 1, 'B', 0)",
               {id, since + n * minute, since + (n + 1) * minute});
    JSON tag;
    JSON repo;
    JSON number;
    if (n % 2 == 0) {
      tag = "t" + std::to_string(n);
      db.execute("INSERT INTO focus_matches VALUES (?, 'app', 'X', ?)", {id, *tag.string()});
    }
    if (n % 4 != 0) {
      repo = "acme/r" + std::to_string(n);
      if (n != 9) number = n;
      db.execute("INSERT INTO focus_github VALUES (?, ?, ?)",
                 {id, *repo.string(), n == 9 ? SQLValue() : SQLValue(std::int64_t{n})});
    }
    expected["focus:" + id] = JSON::array({tag, repo, number}).pythonText(std::nullopt);
  }
  const auto links = [](const Entry& entry) {
    return JSON::array({JSON::optional(entry.tag), JSON::optional(entry.githubRepo), JSON::optional(entry.githubPR)})
        .pythonText(std::nullopt);
  };
  const struct {
    std::int64_t since;
    std::int64_t until;
    std::size_t count;
  } reads[] = {{since + 6 * minute, since + 7 * minute, 1},
               {since + 9 * minute, since + 11 * minute, 2},
               {since, since + 40 * minute, 40}};
  for (const auto& read : reads) {
    const auto list = entries(read.since, read.until);
    ASSERT_EQ(list.size(), read.count);
    for (const Entry& entry : list) {
      EXPECT_TRUE(entry.hasGitHub) << entry.id;
      EXPECT_EQ(links(entry), expected.at(entry.id)) << entry.id;
    }
  }
}

// Blocks are found by their ends, so a block much longer than the rest must
// still be found; rows written out of time order still come in order; equal
// times and ids put ledger rows before blocks before Toggl time.
TEST_F(EntryStoreTest, LongBlocksLateRowsAndEqualKeysKeepTheirPlaces) {
  const std::int64_t since = day0 + 10 * hour;
  const std::int64_t until = day0 + 12 * hour;
  db.execute(
      "INSERT INTO focus_blocks VALUES ('short', 'app', 'X', ?, ?, 1, 'B', 0), ('long', 'app', 'X', ?, ?, 1, 'A', "
      "0), ('after', 'app', 'X', ?, ?, 1, 'A', 0)",
      {since + hour, since + hour + 60000, since - 72 * hour, until + 72 * hour, until, until + 60000});
  db.execute("INSERT INTO toggl_time VALUES (5, 4, 1, 'Solo', ?, ?)", {since + hour, since + 2 * hour});
  db.execute(
      "INSERT INTO entries (id, kind, at) VALUES ('late', 'human', ?), ('toggl:4:5', 'human', ?), "
      "('focus:short', 'human', ?), ('early', 'human', ?)",
      {since + 2, since + hour, since + hour, since});
  EXPECT_EQ(summary(entries(since, until)),
            R"([["early", 1709632800000, 0, null, null, null], )"
            R"(["focus:long", 1709632800000, 7200000, "A", "Acme", "billable"], )"
            R"(["late", 1709632800002, 0, null, null, null], )"
            R"(["focus:short", 1709636400000, 0, null, null, null], )"
            R"(["focus:short", 1709636400000, 60000, "B", "Globex", "internal"], )"
            R"(["toggl:4:5", 1709636400000, 0, null, null, null], )"
            R"(["toggl:4:5", 1709636400000, 3600000, "Solo", "Me", "personal"]])");
}

// A read large enough for side connections puts the blocks and Toggl time
// between its rows as a small read does: each entry once, by time, id and
// source, with its own values.
TEST_F(EntryStoreTest, ALargeReadPlacesHumanTimeAmongItsRows) {
  const std::int64_t since = day0;
  const std::int64_t until = day0 + 24 * hour;
  db.script(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11999) "
      "INSERT INTO entries (id, kind, at, millis) SELECT printf('r%05d', (i * 7919) % 12000), 'usage', " +
      std::to_string(since) + " + (i % 600) * 60000, i FROM n");
  db.script(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
      "INSERT INTO focus_blocks SELECT printf('b%03d', i), 'app', 'X', " +
      std::to_string(since) + " + i * 150000, " + std::to_string(since) + " + i * 150000 + 500, 1, 'A', 0 FROM n");
  db.execute("INSERT INTO toggl_time VALUES (5, 4, 1, 'Solo', ?, ?), (6, 4, 1, 'Solo', ?, ?)",
             {since - hour, since + hour, since + 300000, since + 400000});
  // (at, id, source, millis) of every entry, in the order the list must have.
  std::vector<std::tuple<std::int64_t, std::string, int, std::int64_t>> expected;
  for (const Row& row : db.query("SELECT at, id, millis FROM entries")) {
    expected.emplace_back(*row["at"].intValue(), *row["id"].text(), 0, *row["millis"].intValue());
  }
  for (int i = 0; i < 300; ++i) {
    expected.emplace_back(since + i * 150000, "focus:b" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") +
                                                  std::to_string(i), 1, 500);
  }
  expected.emplace_back(since, "toggl:4:5", 2, hour);
  expected.emplace_back(since + 300000, "toggl:4:6", 2, 100000);
  std::sort(expected.begin(), expected.end());
  const std::vector<Entry> list = entries(since, until);
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t n = 0; n < list.size(); ++n) {
    const auto& [at, id, source, millis] = expected[n];
    ASSERT_EQ(std::tie(list[n].at, list[n].id, list[n].millis), std::tie(at, id, millis)) << n;
    EXPECT_EQ(static_cast<int>(list[n].source), source) << id;
    EXPECT_EQ(list[n].kind, source == 0 ? "usage" : "human") << id;
    EXPECT_EQ(list[n].client, source == 0 ? SharedText() : SharedText(source == 1 ? "Acme" : "Me")) << id;
  }
}

// Ledger rows are held in their typed fields; only a row whose values do not
// read back as those keeps its stored values, which its JSON shows.
TEST_F(EntryStoreTest, OnlyOddRowsKeepTheirStoredValues) {
  db.execute("INSERT INTO entries (id, kind, at, input) VALUES ('plain', 'usage', ?, 3), ('odd', 'usage', ?, 2.5)",
             {day0, day0 + 1});
  const auto list = entries(day0, day0 + 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].storedRow, nullptr);
  EXPECT_EQ(list[0].json().pythonText(std::nullopt),
            EntryStore::record(*db.first("SELECT * FROM entries WHERE id = 'plain'")).json().pythonText(std::nullopt));
  ASSERT_NE(list[1].storedRow, nullptr);
  EXPECT_EQ(list[1].input, 2);
  EXPECT_EQ(list[1].json()["input"], JSON(2.5));
}

TEST_F(EntryStoreTest, FoldersMapToTheDeepestProject) {
  db.execute("INSERT INTO folders VALUES ('/w', 'A'), ('/w/app/', 'B'), ('/', 'Solo')");
  struct Case {
    std::optional<std::string> folder;
    std::optional<std::string> project;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"/w/app/src", std::nullopt, "B"},
      {"/w/app", std::nullopt, "A"},
      {"/w/apple", std::nullopt, "A"},
      {"/w", std::nullopt, "A"},
      {"/other", std::nullopt, "Solo"},
      {"w/app", std::nullopt, std::nullopt},
      {"/W/app", std::nullopt, "Solo"},
      {"/w/app/src", "", "B"},
      {"/w/app/src", "Solo", "Solo"},
      {"/w/app/src", "Gone", "Gone"},
      {"", std::nullopt, std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  // A project the projects table lacks ("Gone") needs the check off to be stored at all.
  db.execute("PRAGMA foreign_keys = OFF");
  std::int64_t at = day0;
  for (const auto& c : cases) {
    db.execute("INSERT INTO entries (id, kind, at, folder, project) VALUES (?, 'human', ?, ?, ?)",
               {std::to_string(at), at, c.folder, c.project});
    ++at;
  }
  const auto list = entries(day0, at);
  ASSERT_EQ(list.size(), std::size(cases));
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].project, cases[i].expected) << cases[i].folder.value_or("-");
    EXPECT_EQ(list[i].json()["project"], JSON::optional(cases[i].expected)) << cases[i].folder.value_or("-");
  }
  EXPECT_EQ(list[9].client, std::nullopt);
}

TEST_F(EntryStoreTest, AgentRunsGetTheirRepositoryAndPullRequest) {
  db.script(R"(
    INSERT INTO folders VALUES ('/w/site', 'A');
    INSERT INTO github_projects VALUES ('A', 'o/r', 100), ('B', 'o/r', NULL);
    INSERT INTO github_prs VALUES ('A', 7, 'feat', 'Seven', 'OPEN', 'u7'), ('A', 8, 'dup', 'D', 'OPEN', 'u8'),
                                  ('A', 9, 'dup', 'D', 'OPEN', 'u9');
    INSERT INTO github_pr_routes VALUES ('o/r', 7, 'B');
  )");
  const auto run = [&](const std::string& id, const std::string& folder, const std::string& branch,
                       const std::optional<std::string>& project, const std::optional<std::string>& provider) {
    db.execute("INSERT INTO entries (id, kind, at, provider, folder, branch, project) VALUES (?, 'usage', ?, ?, ?, ?, ?)",
               {id, day0, provider, folder, branch, project});
  };
  run("a", "/w/site/x", "feat", std::nullopt, "codex");
  run("b", "/w/site/y", "main", std::nullopt, "codex");
  run("c", "/w/none", "feat", std::nullopt, "codex");
  run("d", "/w/site/x", "dup", "Solo", "claude");
  run("e", "/w/site/z", "feat", std::nullopt, std::nullopt);
  std::map<std::string, int> lookups;
  const auto lookup = [&](const std::string& folder) -> std::vector<std::string> {
    ++lookups[folder];
    if (folder == "/w/site/x") return {"a/b", "o/r"};
    if (folder == "/w/none") return {"x/y"};
    return {};
  };
  const auto list = entries(day0, day0 + 1, lookup);
  EXPECT_EQ(summary(list), R"([["a", 1709596800000, 0, "B", "Globex", "internal"], )"
                           R"(["b", 1709596800000, 0, "A", "Acme", "billable"], )"
                           R"(["c", 1709596800000, 0, null, null, null], )"
                           R"(["d", 1709596800000, 0, "Solo", "Me", "personal"], )"
                           R"(["e", 1709596800000, 0, "A", "Acme", "billable"]])");
  // The GitHub members of the entry's JSON, in their order.
  const auto github = [](const Entry& e) {
    const JSON json = e.json();
    JSON object = JSON::object();
    for (const auto& [name, value] : *json.pairs()) {
      if (name.starts_with("github_") || name == "pull_request") object.set(name, value);
    }
    return object.pythonText(std::nullopt);
  };
  EXPECT_EQ(github(list[0]),
            R"({"github_repo": "o/r", "github_pr": 7, "pull_request": {"number": 7, "branch": "feat", "title": )"
            R"("Seven", "state": "OPEN", "url": "u7"}})");
  EXPECT_EQ(github(list[1]), R"({"github_repo": "o/r", "github_pr": null, "pull_request": null})");
  EXPECT_EQ(github(list[2]), "{}");
  EXPECT_EQ(github(list[3]), R"({"github_repo": "o/r", "github_pr": null, "pull_request": null})");
  EXPECT_EQ(github(list[4]), "{}");
  EXPECT_EQ(lookups, (std::map<std::string, int>{{"/w/none", 1}, {"/w/site/x", 1}, {"/w/site/y", 1}}));
}

TEST_F(EntryStoreTest, WithoutRoutesAgentRunsGetNoGitHubKeysAndNoLookup) {
  db.execute("INSERT INTO entries (id, kind, at, provider, folder) VALUES ('a', 'usage', ?, 'codex', '/w')", {day0});
  int lookups = 0;
  const auto list = entries(day0, day0 + 1, [&](const std::string&) {
    ++lookups;
    return std::vector<std::string>{"o/r"};
  });
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].json()["github_repo"], JSON());
  EXPECT_EQ(list[0].json().pairs()->size(), 28u);
  EXPECT_EQ(lookups, 0);
}

}  // namespace
}  // namespace pendrel
