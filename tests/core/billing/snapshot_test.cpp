// Dashboard snapshot: the document's keys in order, human time per local day, activity groups, projects and real git folders.
#include "core/billing/snapshot.h"

#include <gtest/gtest.h>

#include "core/billing/provider_usage.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/billing/desktop_ledger.h"
#include "tests/core/engine/git_fixture.h"

namespace pendrel {
namespace {

constexpr std::int64_t hour = 3600000;

class SnapshotTest : public test::DesktopLedger {
 protected:
  void SetUp() override { ledger("EUR", "Europe/Berlin"); }
  JSON snapshot(const std::string& start, const std::string& end, bool human = false) {
    return call("get_snapshot", JSON::object({{"start", start}, {"end", end}, {"with_human_time", human}}));
  }
  static std::string text(const JSON& value) { return value.pythonText(std::nullopt); }
  // The document as a reader of its text gets it: the activity groups are written as text.
  static JSON printed(const JSON& document) { return JSON::parse(document.compactText()); }
};

// A period without entries still lists every priced model of the ledger,
// and the optional keys are left out, not null; "database" comes last.
TEST_F(SnapshotTest, AnEmptyPeriod) {
  insert("u1", "usage", at("2025-01-10T10:00"), ", provider, model, input", ", 'codex', 'gpt-5', 1000");
  insert("u2", "usage", at("2025-01-10T11:00"), ", provider, model, input", ", 'claude', 'opus', 10");
  insert("u3", "usage", at("2025-01-10T11:00"), ", provider, input", ", 'claude', 10");
  db.execute("INSERT INTO model_rates VALUES ('codex', 'gpt-5', 125, 12, 0, 1000)");
  JSON document = snapshot("2025-03-03", "2025-03-10");
  EXPECT_EQ(document["database"].stringValue(), path);
  const std::string printed = document.pythonText() + "\n";
  EXPECT_EQ(command({"snapshot", "--start", "2025-03-03", "--end", "2025-03-10"}), printed);
  EXPECT_EQ(program({"snapshot", "--start", "2025-03-03", "--end", "2025-03-10"}, 0), printed);
  document.set("database", "LEDGER");
  EXPECT_EQ(text(document),
            R"({"start": "2025-03-03", "end_exclusive": "2025-03-10", "timezone": "Europe/Berlin", "currency": "EUR", )"
            R"("totals": {"human_hours": "0.0000", "human_by_activity": {}, "agents": {}, "task_ids": [], )"
            R"("provider_expenses": "0.00", "estimated_token_value": "0.00", "tokens_without_price": 0, )"
            R"("api_equivalent_usd": null, "tokens_without_api_price": 0}, "activity": [], "clients": [], )"
            R"("self_client": "Me", "projects": [], "project_totals": {}, "ever_imported": true, )"
            R"("subscriptions": {"plans": [], "monthly_total": "0.00"}, "billing": {"currency": "EUR", )"
            R"("usd_exchange_rate": null, "needs_exchange_rate": false, "missing_human_rate": false, "clients": [], )"
            R"("total": "0.00"}, "billing_terms": {"clients": [], "projects": [], "usd_exchange_rate": null}, )"
            R"("toggl_account": null, "appearance": [], "openrouter_account": null, "api_prices_fetched_at": null, )"
            R"("models": [{"provider": "claude", "model": "opus", "prices": null, "openrouter_model": null}, )"
            R"({"provider": "codex", "model": "gpt-5", "prices": {"provider": "codex", "model": "gpt-5", "input": 125, )"
            R"("cached": 12, "cache_write": 0, "output": 1000}, "openrouter_model": null}], "database": "LEDGER"})");
}

// Every distinct usage model of the ledger once, absent provider first, then
// in byte order of provider and model; an empty provider or model is a value
// of its own, a missing model and other kinds of entry are left out.
TEST_F(SnapshotTest, ModelsAreTheDistinctUsagePairs) {
  const std::vector<std::pair<std::string, std::string>> usage = {
      {"'codex'", "'gpt-5'"}, {"NULL", "'b'"},      {"'codex'", "'gpt-5'"}, {"NULL", "'a'"},
      {"''", "'x'"},          {"'Codex'", "'o3'"},  {"'codex'", "''"},      {"'claude'", "NULL"},
      {"NULL", "'a'"},        {"'codex'", "'gpt-4'"}, {"'codex'", "'gpt-5'"}, {"'zeta'", "'m'"}};
  for (std::size_t n = 0; n < usage.size(); ++n) {
    insert("u" + std::to_string(n), "usage", at("2025-01-10T10:00") + static_cast<std::int64_t>(n),
           ", provider, model, input", ", " + usage[n].first + ", " + usage[n].second + ", 1");
  }
  insert("r1", "runtime", at("2025-01-10T10:00"), ", provider, model, millis", ", 'aaa', 'runtime-model', 1000");
  insert("e1", "expense", at("2025-01-10T10:00"), ", provider, model, cents", ", 'codex', 'expense-model', 100");
  const JSON document = snapshot("2025-03-03", "2025-03-10");
  std::string pairs;
  for (const JSON& model : *document["models"].arrayValue()) {
    pairs += text(JSON::array({model["provider"], model["model"]}));
  }
  EXPECT_EQ(pairs,
            R"([null, "a"][null, "b"]["", "x"]["Codex", "o3"]["codex", ""]["codex", "gpt-4"]["codex", "gpt-5"])"
            R"(["zeta", "m"])");
}

// Cached provider usage appears as the report of the period, before the catalogue's time.
TEST_F(SnapshotTest, ProviderUsageWhenCached) {
  ProviderUsage::replace(db, AIProvider::fal, ProviderUsage::Cache{"2025-03-01", "2025-03-20", 1741000000, {}, {}, {}});
  const JSON document = snapshot("2025-03-03", "2025-03-10");
  EXPECT_EQ(keys(document),
            "start end_exclusive timezone currency totals activity clients self_client projects project_totals "
            "ever_imported subscriptions billing billing_terms toggl_account appearance openrouter_account "
            "provider_usage api_prices_fetched_at models database");
  EXPECT_EQ(document["provider_usage"],
            *ProviderUsage::report(db, "2025-03-03", "2025-03-10", std::nullopt, std::nullopt));
  EXPECT_EQ(document["provider_usage"].arrayValue()->size(), 1u);
}

TEST_F(SnapshotTest, TogglAccountIsTheParsedSettingOrNull) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"id": 7, "name": "Work"})", R"({"id": 7, "name": "Work"})"}, {"", "null"}, {"{not json", "null"}};
  for (const auto& [stored, expected] : cases) {
    Store::setSetting(db, "toggl_account", stored);
    EXPECT_EQ(text(Desktop::togglAccount(db)), expected) << stored;
  }
}

// Recorded blocks and Toggl time split at local midnights, entries rows
// count on their first day; the clocks change on 2025-03-30 in Berlin.
// Unassigned blocks are not human time but unassigned focus, clipped to the period.
TEST_F(SnapshotTest, HumanTimeByLocalDay) {
  project("Site", "Acme");
  block("b1", at("2025-03-29T23:30"), at("2025-03-29T23:30") + hour, "Site");
  insert("h1", "human", at("2025-03-29T23:30"), ", project, millis", ", 'Site', 3600000");
  insert("h0", "human", at("2025-03-30T10:00"), ", project, millis", ", 'Site', 0");
  db.execute("INSERT INTO toggl_time VALUES (1, 1, 7, 'Site', ?, ?)",
             {at("2025-03-30T23:00"), at("2025-03-31T02:00")});
  block("b3", at("2025-03-27T22:00"), at("2025-03-28T02:00"));
  block("b4", at("2025-03-31T22:00"), at("2025-03-31T23:00"));
  // A block far longer than the rest reaching well past the end counts up to
  // the end; one starting at the end does not count.
  block("b5", at("2025-03-31T23:30"), at("2025-04-05T00:00"));
  block("b6", at("2025-04-01T00:00"), at("2025-04-01T01:00"));
  const JSON document = snapshot("2025-03-28", "2025-04-01", true);
  EXPECT_EQ(keys(document),
            "start end_exclusive timezone currency totals daily_human_millis unassigned_focus_millis activity "
            "clients self_client projects project_totals ever_imported subscriptions billing billing_terms "
            "toggl_account appearance openrouter_account api_prices_fetched_at models database");
  EXPECT_EQ(text(document["daily_human_millis"]),
            R"({"2025-03-29": 5400000, "2025-03-30": 5400000, "2025-03-31": 7200000})");
  EXPECT_EQ(text(document["unassigned_focus_millis"]), "12600000");
  EXPECT_EQ(keys(snapshot("2025-03-28", "2025-04-01")),
            "start end_exclusive timezone currency totals activity clients self_client projects project_totals "
            "ever_imported subscriptions billing billing_terms toggl_account appearance openrouter_account "
            "api_prices_fetched_at models database");
}

// On the 25-hour day of the autumn change a block over its repeated hour and
// Toggl time over the following midnight split at the local midnights.
TEST_F(SnapshotTest, HumanTimeOnTheLongDay) {
  project("Site", "Acme");
  // 23:30 CEST on the 25th to 02:30 CET on the 26th.
  block("b1", 1761427800000, 1761442200000, "Site");
  // 23:00 CET on the 26th to 01:00 CET on the 27th.
  db.execute("INSERT INTO toggl_time VALUES (1, 1, 7, 'Site', ?, ?)", {std::int64_t{1761519600000} - hour,
                                                                       std::int64_t{1761519600000} + hour});
  EXPECT_EQ(text(snapshot("2025-10-25", "2025-10-28", true)["daily_human_millis"]),
            R"({"2025-10-25": 1800000, "2025-10-26": 16200000, "2025-10-27": 3600000})");
}

// Groups come newest first, ties in the order they first appeared; Codex
// sessions newest first, once each.
TEST_F(SnapshotTest, ActivityGroupsNewestFirst) {
  const auto usage = [&](const std::string& id, const std::string& time, const std::string& provider,
                         const std::string& session, const std::string& folder) {
    insert(id, "usage", at(time), ", provider, session, folder, input",
           ", '" + provider + "', '" + session + "', '" + folder + "', 10");
  };
  usage("u1", "2025-06-03T09:00", "codex", "A", "/nowhere/a");
  usage("u2", "2025-06-03T09:10", "codex", "B", "/nowhere/a");
  insert("r1", "runtime", at("2025-06-03T09:15"), ", provider, session, folder, millis, label",
         ", 'codex', 'A', '/nowhere/a', 3600000, 'turn elapsed'");
  usage("u3", "2025-06-03T09:20", "codex", "A", "/nowhere/a");
  usage("u4", "2025-06-03T08:00", "gemini", "G", "/nowhere/g");
  usage("u5", "2025-06-03T09:20", "gemini", "G", "/nowhere/h");
  usage("u6", "2025-06-03T10:00", "claude", "", "");
  const JSON built = snapshot("2025-06-03", "2025-06-04");
  const JSON document = printed(built);
  // The groups written as text print as their tree does, laid out or not.
  EXPECT_EQ(built.pythonText(), document.pythonText());
  EXPECT_EQ(built.pythonText(std::nullopt, true), document.pythonText(std::nullopt, true));
  std::string groups;
  for (const JSON& group : *document["activity"].arrayValue()) {
    groups += text(JSON::array({group["provider"], group["folder"], group["sessions"], group["first_at"],
                                group["last_at"], group["ended_at"], group["entry_count"]})) + "\n";
  }
  EXPECT_EQ(groups,
            "[\"claude\", \"\", [], 1748937600000, 1748937600000, 1748937600000, 1]\n"
            "[\"codex\", \"/nowhere/a\", [{\"id\": \"A\", \"last_at\": 1748935200000}, {\"id\": \"B\", "
            "\"last_at\": 1748934600000}], 1748934000000, 1748935200000, 1748938500000, 4]\n"
            "[\"gemini\", \"/nowhere/h\", [], 1748935200000, 1748935200000, 1748935200000, 1]\n"
            "[\"gemini\", \"/nowhere/g\", [], 1748930400000, 1748930400000, 1748930400000, 1]\n");
  EXPECT_EQ(keys((*document["activity"].arrayValue())[1]),
            "provider folder branch project task client sessions folder_repo head_commit first_at last_at ended_at "
            "entry_count summary pull_request github_repo");
  EXPECT_EQ(text((*document["activity"].arrayValue())[1]["summary"]["agents"]["codex"]["tokens"]),
            R"({"input": 30, "cached": 0, "cache_write": 0, "output": 0})");
}

// Pull requests only for a project linked to a repository, newest first.
TEST_F(SnapshotTest, ProjectsWithFolderSourcesAndPullRequests) {
  project("Site", "Acme");
  project("Blank", std::nullopt, "internal");
  project("Plain", std::nullopt, "internal");
  db.execute("INSERT INTO folders VALUES ('/nowhere/site', 'Site')");
  db.execute("INSERT INTO github_projects VALUES ('Site', 'acme/site', NULL), ('Blank', '', NULL), "
             "('Plain', 'acme/plain', NULL)");
  db.execute("INSERT INTO github_prs VALUES ('Site', 7, 'b', 'Seven', 'open', 'u7'), "
             "('Site', 12, 'c', 'Twelve', 'merged', 'u12')");
  EXPECT_EQ(text(snapshot("2025-06-02", "2025-06-09")["projects"]),
            R"([{"name": "Blank", "client": "Me", "kind": "internal", "folders": [], "github_repo": "", )"
            R"("github_refreshed_at": null, "github_routed_prs": [], "folder_sources": []}, {"name": "Plain", )"
            R"("client": "Me", "kind": "internal", "folders": [], "github_repo": "acme/plain", )"
            R"("github_refreshed_at": null, "github_routed_prs": [], "folder_sources": [], "github_pull_requests": []}, )"
            R"({"name": "Site", "client": "Acme", "kind": "billable", "folders": ["/nowhere/site"], )"
            R"("github_repo": "acme/site", "github_refreshed_at": null, "github_routed_prs": [], )"
            R"("folder_sources": [{"path": "/nowhere/site", "repo": null}], "github_pull_requests": [{"number": 12, )"
            R"("title": "Twelve", "state": "merged", "url": "u12"}, {"number": 7, "title": "Seven", "state": "open", )"
            R"("url": "u7"}]}])");
}

// The folder of an activity group and of a project inside a real repository
// name its repository and HEAD; a missing folder names neither.
TEST_F(SnapshotTest, FoldersInRealRepositories) {
  const std::string repo = test::makeRepo(folder, "work");
  test::gitIn(repo, {"remote", "add", "origin", "git@github.com:acme/site.git"});
  const std::string head = test::headOf(repo);
  const std::string bare = test::makeRepo(folder, "bare");
  project("Site", "Acme");
  db.execute("INSERT INTO folders VALUES (?, 'Site')", {repo});
  db.execute("INSERT INTO folders VALUES (?, 'Site')", {bare});
  insert("u1", "usage", at("2025-06-03T09:00"), ", provider, folder, input", ", 'codex', '" + repo + "', 1");
  insert("u2", "usage", at("2025-06-03T10:00"), ", provider, folder, input", ", 'codex', '/nowhere/x', 1");
  insert("u3", "usage", at("2025-06-03T11:00"), ", provider, folder, input", ", 'codex', '" + bare + "', 1");
  const JSON document = printed(snapshot("2025-06-03", "2025-06-04"));
  std::string sources;
  for (const JSON& group : *document["activity"].arrayValue()) {
    sources += text(JSON::array({group["folder"], group["folder_repo"], group["head_commit"]})) + "\n";
  }
  EXPECT_EQ(sources, "[\"" + bare + "\", null, null]\n[\"/nowhere/x\", null, null]\n[\"" + repo +
                         "\", \"acme/site\", \"" + head + "\"]\n");
  EXPECT_EQ(text((*document["projects"].arrayValue())[0]["folder_sources"]),
            R"([{"path": ")" + bare + R"(", "repo": null}, {"path": ")" + repo + R"(", "repo": "acme/site"}])");
}

}  // namespace
}  // namespace pendrel
