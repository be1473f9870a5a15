// Unassigned agent work by repository over real checkouts and linked work trees, and the report read page by page.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/engine/git_fixture.h"
#include "tests/core/engine/ledger_fixture.h"

namespace pendrel::AgentOperations {
namespace {

using test::gitIn;

// 2025-06-02T09:00:00Z.
constexpr std::int64_t monday = 1748854800000;
constexpr std::int64_t minute = 60000;

class UnassignedTest : public test::LedgerTest {
 protected:
  int counter = 0;

  void SetUp() override {
    db.script(R"(INSERT INTO clients VALUES ('Acme');
                 INSERT INTO projects VALUES ('App', 'Acme', 'billable'), ('Proj', 'Acme', 'billable'),
                                             ('Else', 'Acme', 'billable');)");
  }
  void map(const std::string& path, const std::string& project) {
    db.execute("INSERT INTO folders VALUES (?, ?)", {path, project});
  }
  void entry(const std::string& kind, std::int64_t at, const std::optional<std::string>& provider,
             const std::optional<std::string>& folder, std::int64_t input = 0, std::int64_t millis = 0,
             const std::optional<std::string>& branch = std::nullopt,
             const std::optional<std::string>& project = std::nullopt) {
    db.execute("INSERT INTO entries (id, kind, at, provider, folder, branch, input, millis, project) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {"e" + std::to_string(++counter), kind, at, provider, folder, branch, input, millis, project});
  }
  JSON unassigned(JSON params = JSON::object()) {
    params.set("start", "2025-06-01");
    params.set("end", "2025-06-08");
    return call("unassigned_by_repository", params);
  }
  // "repository | name | main | suggested by | tools | folders branches entries tokens runtime | last" per row.
  static std::string listed(const JSON& result) {
    std::string text;
    for (const JSON& row : *result["repositories"].arrayValue()) {
      text += row["repository"].stringValue().value_or("null") + " | " + row["name"].stringValue().value_or("null") +
              " | " + row["main_checkout"].stringValue().value_or("null") + " | " +
              row["suggested_project"].stringValue().value_or("null") + " by " +
              row["suggested_by"].stringValue().value_or("null") + " | " + row["tools"].pythonText(std::nullopt) +
              " | " + row["folders"].pythonText() + " " + row["branches"].pythonText() + " " +
              row["entries"].pythonText() + " " + row["tokens"].pythonText() + " " +
              row["runtime_millis"].pythonText() + " | " + *row["last_at"].string() + "\n";
    }
    return text;
  }
};

TEST_F(UnassignedTest, GroupsByCheckoutAndSuggestsTheMappedMainCheckout) {
  const std::string app = test::makeRepo(folder, "app");
  const std::string tree = folder / "trees/login";
  gitIn(app, {"worktree", "add", "-q", "-b", "fix/login", tree});
  std::filesystem::create_directories(tree + "/src");
  map(app, "App");
  entry("usage", monday, "codex", tree + "/src", 500, 0, "fix/login");
  entry("runtime", monday + minute, "codex", tree, 0, 90 * minute, "fix/login");
  entry("usage", monday + 2 * minute, "claude", tree, 300, 0, "other");
  entry("usage", monday + 3 * minute, "codex", std::nullopt, 40);
  entry("usage", monday + 4 * minute, "codex", "", 60);
  // Not counted: work with a project, and manual entries without a provider.
  entry("usage", monday, "codex", tree, 1000000, 0, std::nullopt, "Else");
  entry("human", monday, std::nullopt, tree, 0, 60 * minute);
  entry("usage", monday, "", tree, 999);
  const JSON result = unassigned();
  EXPECT_EQ(listed(result),
            tree + " | login | " + app + " | App by main_checkout | [\"claude\", \"codex\"] | 2 2 3 800 5400000 | " +
                "2025-06-02T09:02:00Z\n" +
                "null | null | null | null by null | [\"codex\"] | 1 0 2 100 0 | 2025-06-02T09:04:00Z\n");
  EXPECT_EQ(result["repository_count"], JSON(2));
  EXPECT_EQ(result["entry_count"], JSON(5));
  EXPECT_EQ(result["tokens"], JSON(900));
  EXPECT_EQ(result["start"], JSON("2025-06-01"));
}

TEST_F(UnassignedTest, ARemovedAgentWorkTreeIsSuggestedByItsName) {
  const std::string removed = folder / ".codex/worktrees/a1b2/proj";
  entry("usage", monday, "codex", removed + "/src", 10);
  map(folder / "code/Proj", "Proj");
  EXPECT_EQ(listed(unassigned()),
            removed + " | proj | null | Proj by repository_name | [\"codex\"] | 1 0 1 10 0 | 2025-06-02T09:00:00Z\n");
  // Mapped folders of that name in two projects suggest nothing.
  map(folder / "elsewhere/proj", "Else");
  EXPECT_EQ(listed(unassigned()),
            removed + " | proj | null | null by null | [\"codex\"] | 1 0 1 10 0 | 2025-06-02T09:00:00Z\n");
  // A work tree that still exists is not taken for a removed one.
  db.execute("DELETE FROM folders WHERE project = 'Else'");
  std::filesystem::create_directories(removed);
  EXPECT_EQ(listed(unassigned()),
            removed + " | proj | null | null by null | [\"codex\"] | 1 0 1 10 0 | 2025-06-02T09:00:00Z\n");
}

TEST_F(UnassignedTest, LargestFirstAndTheLimitCutsOnlyTheList) {
  for (const char* name : {"b", "a", "c"}) std::filesystem::create_directories(folder / name);
  entry("usage", monday, "codex", folder / "b", 10);
  entry("usage", monday, "codex", folder / "a", 10);
  entry("usage", monday, "codex", folder / "c", 30);
  const JSON result = unassigned(JSON::object({{"limit", 2}}));
  std::string names;
  for (const JSON& row : *result["repositories"].arrayValue()) names += *row["name"].string();
  EXPECT_EQ(names, "ca");
  EXPECT_EQ(result["repository_count"], JSON(3));
}

class ReportPageTest : public test::LedgerTest {
 protected:
  void SetUp() override {
    db.script(R"(INSERT INTO clients VALUES ('Acme');
                 INSERT INTO projects VALUES ('Site', 'Acme', 'billable');)");
    call("set_billing_terms", JSON::object({{"client", "Acme"}, {"human_rate", "60"}}));
    // Sixty lines: half-hour sessions an hour apart.
    for (int n = 0; n < 60; ++n) {
      db.execute("INSERT INTO entries (id, kind, at, project, millis) VALUES (?, 'human', ?, 'Site', ?)",
                 {"h" + std::to_string(n), monday + n * 60 * minute, 30 * minute});
    }
  }
  JSON page(JSON params) {
    params.set("start", "2025-06-01");
    params.set("end", "2025-07-01");
    return read("report_page", params);
  }
  static std::string idAt(const JSON& page, std::size_t n) { return *page["rows"].arrayValue()->at(n)["id"].string(); }
};

TEST_F(ReportPageTest, PagesThroughTheRowsWithTheBillOnTheFirstOnly) {
  const JSON first = page(JSON::object());
  EXPECT_EQ(first["rows"].arrayValue()->size(), 25u);
  EXPECT_EQ(idAt(first, 0), "you:2025-06-02:h0");
  EXPECT_EQ(first["row_count"], JSON(60));
  EXPECT_EQ(first["offset"], JSON(0));
  EXPECT_EQ(first["next_offset"], JSON(25));
  EXPECT_EQ(first["billing"]["total"], JSON("1800.00"));
  const JSON last = page(JSON::object({{"offset", 50}, {"project", "Site"}}));
  EXPECT_EQ(last["rows"].arrayValue()->size(), 10u);
  EXPECT_EQ(idAt(last, 0), "you:2025-06-04:h50");
  EXPECT_EQ(last["next_offset"], JSON());
  EXPECT_EQ(last["billing"], JSON());
  EXPECT_EQ(last["projects"].pythonText(std::nullopt), R"(["Site"])");
  const JSON beyond = page(JSON::object({{"offset", 80}, {"limit", 5}}));
  EXPECT_EQ(beyond["rows"], JSON::array());
  EXPECT_EQ(beyond["next_offset"], JSON());
  // The report's own keys keep their places; the page's come last.
  std::string keys;
  for (const auto& [key, value] : *first.pairs()) keys += key + " ";
  EXPECT_EQ(keys,
            "start end_exclusive timezone currency usd_exchange_rate needs_exchange_rate missing_human_rate client "
            "projects rows adjustments billing row_count offset next_offset ");
}

TEST_F(ReportPageTest, BadInputIsRefusedBeforeAnythingIsRead) {
  const std::string before = rows("SELECT count(*) FROM entries") + rows("SELECT count(*) FROM settings");
  struct Case {
    const char* operation;
    const char* params;
    const char* message;
  };
  const Case cases[] = {
      {"unassigned_by_repository", R"({"limit": 0})", "Limit must be positive"},
      {"unassigned_by_repository", R"({"limit": "x"})", "limit must be an integer"},
      {"unassigned_by_repository", R"({"limit": 0, "period": "year"})", "Limit must be positive"},
      {"report_page", R"({"limit": 0})", "Limit must be positive and offset must not be negative"},
      {"report_page", R"({"offset": -1})", "Limit must be positive and offset must not be negative"},
      {"report_page", R"({"project": ["Site", 1]})", "project must be a list of strings"},
      {"report_page", R"({"project": {"name": "Site"}})", "project must be a list of strings"},
      {"report_page", R"({"client": 1.5, "period": "year"})", "Period must be week or month"},
      {"report_page", R"({"start": "2025-06-01"})", "Provide both start and end dates (end is exclusive)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(c.operation, JSON::parse(c.params)), c.message) << c.operation << " " << c.params;
  }
  EXPECT_EQ(rows("SELECT count(*) FROM entries") + rows("SELECT count(*) FROM settings"), before);
}

}  // namespace
}  // namespace pendrel::AgentOperations
