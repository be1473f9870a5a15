// Tests of the command table: each command line gives its operation and parameters, or its exact refusal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/cli/arguments.h"
#include "core/cli/command_table.h"

namespace pendrel::CLI {
namespace {

const Environment environment{{"PENDREL_DB", "/tmp/grammar-test.sqlite3"}};

// A command line, and either the operation with its parameters as one-line
// JSON text (key order matters), or the refusal's message.
struct Case {
  std::vector<std::string> arguments;
  std::string operation;
  std::string params;
  std::string error;
};

std::string shown(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "]";
  return text;
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    try {
      const std::optional<Parsed> parsed = parse(c.arguments, environment);
      ASSERT_TRUE(parsed.has_value());
      const Target target = parsed->command.target(parsed->params);
      EXPECT_EQ(c.error, "");
      EXPECT_EQ(target.operation, c.operation);
      EXPECT_EQ(target.params.pythonText(std::nullopt), c.params);
    } catch (const UsageError& error) {
      EXPECT_EQ(error.message(), c.error);
    }
  }
}

TEST(Grammar, SetUpProjectsAndClients) {
  expectCases({
      {{"init"}, "init_ledger", "{}", ""},
      {{"init", "--timezone", "Europe/Berlin", "--currency", "CHF"},
       "init_ledger",
       R"({"timezone": "Europe/Berlin", "currency": "CHF"})",
       ""},
      {{"init", "--default-timezone", "UTC"}, "init_ledger", R"({"default_timezone": "UTC"})", ""},
      {{"init", "--timezone", "A", "--default-timezone", "B"},
       "",
       "",
       "argument --default-timezone: not allowed with argument --timezone"},
      {{"project", "add", "Acme", "--kind", "billable", "--client", "Acme Inc", "--folder", "~/w", "--github", "o/r",
        "--new-only", "--human-rate", "90"},
       "save_project",
       R"({"kind": "billable", "client": "Acme Inc", "folder": "~/w", "github": "o/r", "new_only": true, "human_rate": "90", "name": "Acme"})",
       ""},
      {{"project", "add", "--kind=internal", "Tools"}, "save_project", R"({"kind": "internal", "name": "Tools"})", ""},
      {{"project", "add"}, "", "", "the following arguments are required: name, --kind"},
      {{"project", "add", "X"}, "", "", "the following arguments are required: --kind"},
      {{"project", "add", "X", "--kind", "other"},
       "",
       "",
       "argument --kind: invalid choice: 'other' (choose from 'billable', 'internal', 'personal')"},
      {{"project", "add", "X", "--kind="},
       "",
       "",
       "argument --kind: invalid choice: '' (choose from 'billable', 'internal', 'personal')"},
      {{"project", "map", "P", "/w/p"}, "map_folder", R"({"project": "P", "folder": "/w/p"})", ""},
      {{"project", "map", "P"}, "", "", "the following arguments are required: folder"},
      {{"project", "unmap", "P", "/w/p"}, "unmap_folder", R"({"project": "P", "folder": "/w/p"})", ""},
      {{"project", "list"}, "list_projects", "{}", ""},
      {{"project", "list", "extra"}, "", "", "unrecognized arguments: extra"},
      {{"project", "list", "--all", "x"}, "", "", "unrecognized arguments: --all x"},
      {{"client", "list"}, "list_clients", "{}", ""},
      {{"client", "save", "New", "--previous", "Old"}, "save_client", R"({"previous": "Old", "name": "New"})", ""},
      {{"appearance", "--project", "B", "--color", "#ff0000", "--icon", "i.png"},
       "set_appearance",
       R"({"project": "B", "color": "#ff0000", "icon": "i.png"})",
       ""},
      {{"appearance", "--project", "B", "--client", "A"}, "", "", "argument --client: not allowed with argument --project"},
      {{"appearance", "--color", "red"}, "", "", "one of the arguments --client --project is required"},
  });
}

TEST(Grammar, PricesSubscriptionsAndManualEntries) {
  expectCases({
      {{"subscription", "set", "Claude Max", "--monthly", "100", "--provider", "claude", "--new-only"},
       "set_subscription",
       R"({"monthly": "100", "provider": "claude", "new_only": true, "name": "Claude Max"})",
       ""},
      {{"subscription", "set", "X"}, "", "", "the following arguments are required: --monthly"},
      {{"subscription", "remove", "Claude Max"}, "remove_subscription", R"({"name": "Claude Max"})", ""},
      {{"subscription", "list"}, "list_subscriptions", "{}", ""},
      {{"model-rate", "openai", "gpt-5", "--output", "1000", "--input", "125", "--cached", "12.5", "--cache-write", "0"},
       "set_model_rate",
       R"({"output": "1000", "input": "125", "cached": "12.5", "cache_write": "0", "provider": "openai", "model": "gpt-5"})",
       ""},
      {{"model-rate", "openai", "gpt-5", "--input", "1"},
       "",
       "",
       "the following arguments are required: --cached, --cache-write, --output"},
      {{"time", "P", "--minutes", "30", "--activity", "reviewing", "--task", "T-1", "--at", "2025-03-04T10:00"},
       "log_time",
       R"({"minutes": "30", "activity": "reviewing", "task": "T-1", "at": "2025-03-04T10:00", "project": "P"})",
       ""},
      {{"time", "P", "--task", "a", "--minutes", "5", "--task", "b"},
       "log_time",
       R"({"task": "b", "minutes": "5", "project": "P"})",
       ""},
      {{"time", "P", "--minutes", "-5"}, "log_time", R"({"minutes": "-5", "project": "P"})", ""},
      {{"time", "P", "--minutes", "--task", "t"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes", "5", "--activity", "coding"},
       "",
       "",
       "argument --activity: invalid choice: 'coding' (choose from 'prompting', 'reviewing', 'other')"},
      {{"expense", "P", "Hosting", "--amount", "12.50", "--reimburse", "--task", "T", "--at", "2025-01-01"},
       "add_expense",
       R"({"amount": "12.50", "reimbursable": true, "task": "T", "at": "2025-01-01", "project": "P", "description": "Hosting"})",
       ""},
      {{"expense", "P", "--amount", "1"}, "", "", "the following arguments are required: description"},
      {{"remove", "42"}, "delete_entry", R"({"id": "42"})", ""},
      {{"remove", "-5"}, "", "", "the following arguments are required: id"},
      {{"remove", "--", "-5"}, "delete_entry", R"({"id": "-5"})", ""},
      {{"remove", "-"}, "delete_entry", R"({"id": "-"})", ""},
      {{"remove", "1", "2"}, "", "", "unrecognized arguments: 2"},
  });
}

TEST(Grammar, ActivityTracking) {
  expectCases({
      {{"focus", "record"}, "record_activity", "{}", ""},
      {{"focus", "recover"}, "close_interrupted_activity", "{}", ""},
      {{"focus", "config"}, "get_tracking_config", "{}", ""},
      {{"focus", "config", "--enabled", "off"}, "set_tracking_enabled", R"({"enabled": false})", ""},
      {{"focus", "config", "--enabled=on"}, "set_tracking_enabled", R"({"enabled": true})", ""},
      {{"focus", "config", "--enabled", "yes"},
       "",
       "",
       "argument --enabled: invalid choice: 'yes' (choose from 'on', 'off')"},
      {{"focus", "save-rule", "--field", "app", "--keyword", "k"},
       "",
       "",
       "one of the arguments --project --ignore is required"},
      {{"focus", "save-rule", "--id", "3", "--project", "P", "--field", "window", "--keyword", "standup", "--app-scope",
        "s", "--app-id", "com.x", "--chrome-profile", "Work", "--tag", "t"},
       "save_rule",
       R"({"id": "3", "project": "P", "field": "window", "keyword": "standup", "app_scope": "s", "app_id": "com.x", "chrome_profile": "Work", "tag": "t"})",
       ""},
      {{"focus", "save-rule", "--ignore", "--field", "domain", "--keyword", "news", "--chrome-profile-id", "Profile 1"},
       "save_rule",
       R"({"ignore": true, "field": "domain", "keyword": "news", "chrome_profile_id": "Profile 1"})",
       ""},
      {{"focus", "save-rule", "--chrome-profile", "A", "--ignore", "--chrome-profile-id", "B", "--project", "P"},
       "",
       "",
       "argument --chrome-profile-id: not allowed with argument --chrome-profile"},
      {{"focus", "save-rule", "--ignore", "--project", "P"}, "", "", "argument --project: not allowed with argument --ignore"},
      {{"focus", "save-rule", "--ignore"}, "", "", "the following arguments are required: --field, --keyword"},
      {{"focus", "save-rule", "--ignore", "--field", "title", "--keyword", "k"},
       "",
       "",
       "argument --field: invalid choice: 'title' (choose from 'app', 'window', 'domain', 'url')"},
      {{"focus", "chrome-profiles"}, "list_chrome_profiles", "{}", ""},
      {{"focus", "chrome-client", "Default", "--client", "Acme"},
       "set_chrome_profile_client",
       R"({"client": "Acme", "profile_id": "Default"})",
       ""},
      {{"focus", "chrome-client", "Default", "--clear"},
       "set_chrome_profile_client",
       R"({"client": null, "profile_id": "Default"})",
       ""},
      {{"focus", "chrome-client", "Default", "--client", "A", "--clear"},
       "",
       "",
       "argument --clear: not allowed with argument --client"},
      {{"focus", "chrome-client", "Default"}, "", "", "one of the arguments --client --clear is required"},
      {{"focus", "slack-client", "--id", "T1", "--workspace", "acme", "--desktop-name", "Acme", "--clear"},
       "set_slack_workspace_client",
       R"({"id": "T1", "workspace": "acme", "desktop_name": "Acme", "client": null})",
       ""},
      {{"focus", "slack-client", "--clear=x"}, "", "", "argument --clear: ignored explicit argument"},
      {{"focus", "delete-rule", "7"}, "delete_rule", R"({"id": "7"})", ""},
      {{"focus", "delete-details", "--block", "1", "--start", "a", "--block", "2", "--end", "b"},
       "delete_activity_details",
       R"({"ids": ["1", "2"], "start": "a", "end": "b"})",
       ""},
      {{"focus", "delete-details", "--all"}, "delete_activity_details", R"({"all": true})", ""},
      {{"focus", "delete-details", "--all=yes"}, "", "", "argument --all: ignored explicit argument"},
      {{"focus", "details", "--state", "on"}, "set_activity_details", R"({"enabled": true})", ""},
      {{"focus", "details", "--state", "off"}, "set_activity_details", R"({"enabled": false})", ""},
      {{"focus", "details"}, "", "", "the following arguments are required: --state"},
      {{"focus", "auto-rules", "P", "--state", "off"}, "set_auto_rules", R"({"project": "P", "enabled": false})", ""},
      {{"focus", "auto-rules", "--state", "on", "P"}, "set_auto_rules", R"({"project": "P", "enabled": true})", ""},
      {{"focus", "classify", "7", "--also", "8", "--also", "9", "--ignore"},
       "classify_activity",
       R"({"additional_ids": ["8", "9"], "ignore": true, "id": "7"})",
       ""},
      {{"focus", "classify", "7", "--unassign"}, "classify_activity", R"({"project": null, "id": "7"})", ""},
      {{"focus", "classify", "7", "--project", "A"}, "classify_activity", R"({"project": "A", "id": "7"})", ""},
      {{"focus", "classify", "7", "--project", "A", "--unassign"},
       "",
       "",
       "argument --unassign: not allowed with argument --project"},
      {{"focus", "classify", "7"}, "", "", "one of the arguments --project --ignore --unassign is required"},
      {{"focus", "assign-agents", "--since", "1700000000000", "--until", "1700000600000"},
       "assign_agent_apps",
       R"({"since": "1700000000000", "until": "1700000600000"})",
       ""},
      {{"focus", "timeline"}, "get_day", "{}", ""},
      {{"focus", "timeline", "--week", "--day", "2025-03-04"},
       "get_week",
       R"({"week": true, "day": "2025-03-04"})",
       ""},
      {{"focus", "timeline", "--day", "2025-03-04", "--with-human-time"},
       "get_day",
       R"({"day": "2025-03-04", "with_human_time": true})",
       ""},
  });
}

TEST(Grammar, RepositoriesAndImportedWork) {
  expectCases({
      {{"github", "status"}, "github_status", "{}", ""},
      {{"github", "set", "P", "Owner/Repo"}, "link_repository", R"({"project": "P", "repo": "Owner/Repo"})", ""},
      {{"github", "refresh", "P", "--repo", "o/r"}, "refresh_pull_requests", R"({"repo": "o/r", "project": "P"})", ""},
      {{"github", "autolink", "--project", "P"}, "link_folder_repositories", R"({"project": "P"})", ""},
      {{"github", "unlink", "P"}, "unlink_repository", R"({"project": "P"})", ""},
      {{"github", "route-pr", "P", "12", "--remove"},
       "route_pull_request",
       R"({"remove": true, "project": "P", "number": "12"})",
       ""},
      {{"github", "route-pr", "P", "twelve"}, "", "", "argument number: invalid int value: 'twelve'"},
      {{"github", "route-pr", "P", "+12"}, "route_pull_request", R"({"project": "P", "number": "+12"})", ""},
      {{"github", "route-pr", "P", "1.5"}, "", "", "argument number: invalid int value: '1.5'"},
      {{"github", "route-pr", "P", "99999999999999999999"},
       "",
       "",
       "argument number: invalid int value: '99999999999999999999'"},
      {{"assign", "42", "--use-folder"}, "assign_entry", R"({"project": null, "id": "42"})", ""},
      {{"assign", "42", "--project", "A"}, "assign_entry", R"({"project": "A", "id": "42"})", ""},
      {{"assign", "42", "--project", "A", "--use-folder"},
       "",
       "",
       "argument --use-folder: not allowed with argument --project"},
      {{"assign", "42"}, "", "", "one of the arguments --project --use-folder is required"},
      {{"import-harness", "my-agent"}, "import_harness_usage", R"({"name": "my-agent"})", ""},
      {{"import-harness", " my-agent "}, "import_harness_usage", R"({"name": " my-agent "})", ""},
      {{"import-harness", "Bad_Name"}, "", "", "argument name: invalid harness_id value: 'Bad_Name'"},
      {{"import-harness", "My Agent"}, "", "", "argument name: invalid harness_id value: 'My Agent'"},
      {{"import-harness", "1agent"}, "", "", "argument name: invalid harness_id value: '1agent'"},
      {{"import-harness", " "}, "", "", "argument name: invalid harness_id value: ' '"},
      {{"import-harness", "a" + std::string(64, 'b')},
       "",
       "",
       "argument name: invalid harness_id value: 'a" + std::string(64, 'b') + "'"},
      {{"import-harness", "a" + std::string(63, 'b')},
       "import_harness_usage",
       R"({"name": "a)" + std::string(63, 'b') + R"("})",
       ""},
      {{"sync", "--provider", "dsh", "--codex-dir", "/c", "--claude-dir", "/d", "--opencode-db", "/o.db", "--recent-days",
        "7", "--rescan"},
       "sync_agents",
       R"({"provider": "dsh", "codex_dir": "/c", "claude_dir": "/d", "opencode_db": "/o.db", "recent_days": "7", "rescan": true})",
       ""},
      {{"sync", "--provider", "all"}, "sync_agents", R"({"provider": "all"})", ""},
      {{"sync", "--provider", "cursor"},
       "",
       "",
       "argument --provider: invalid choice: 'cursor' (choose from 'all', 'codex', 'claude', 'opencode', 'amp', "
       "'droid', 'codebuff', 'cline', 'hermes', 'pi', 'openclaw', 'goose', 'kilo', 'kimi', 'qwen', 'copilot', "
       "'gemini', 'antigravity', 'grok', 'zcode', 'dsh')"},
      {{"sync", "--recent-days", "seven"}, "", "", "argument --recent-days: invalid int value: 'seven'"},
      {{"sync", "--recent-days="}, "", "", "argument --recent-days: invalid int value: ''"},
  });
}

TEST(Grammar, BillingAndReports) {
  expectCases({
      {{"billing", "show"}, "list_billing_terms", "{}", ""},
      {{"billing", "set", "--project", "P", "--agent-mode", ""},
       "set_billing_terms",
       R"({"project": "P", "agent_mode": ""})",
       ""},
      {{"billing", "set", "--project", "P", "--agent-mode="},
       "set_billing_terms",
       R"({"project": "P", "agent_mode": ""})",
       ""},
      {{"billing", "set", "--project", "P", "--agent-mode", "flat"},
       "",
       "",
       "argument --agent-mode: invalid choice: 'flat' (choose from '', 'none', 'time', 'usage', 'hybrid')"},
      {{"billing", "set", "--client", "C", "--human-rate", "90", "--agent-mode", "hybrid", "--agent-rate", "30",
        "--markup", "10", "--cap", "5000"},
       "set_billing_terms",
       R"({"client": "C", "human_rate": "90", "agent_mode": "hybrid", "agent_rate": "30", "markup": "10", "cap": "5000"})",
       ""},
      {{"billing", "set", "--cap", "1"}, "", "", "one of the arguments --client --project is required"},
      {{"billing", "exchange-rate", "1.08"}, "set_exchange_rate", R"({"rate": "1.08"})", ""},
      {{"billing", "summary"}, "billing_summary", R"({"period": "month"})", ""},
      {{"billing", "summary", "--start", "2025-01-01"},
       "billing_summary",
       R"({"period": "month", "start": "2025-01-01"})",
       ""},
      {{"billing", "summary", "--end", "2025-02-01", "--period", "week"},
       "billing_summary",
       R"({"period": "week", "end": "2025-02-01"})",
       ""},
      {{"billing", "summary", "--period", "year"},
       "",
       "",
       "argument --period: invalid choice: 'year' (choose from 'week', 'month')"},
      {{"report"}, "usage_report_text", R"({"period": "week"})", ""},
      {{"report", "--json"}, "usage_report", R"({"period": "week", "as_json": true})", ""},
      {{"report", "--client", "C", "--project", "P", "--task", "T", "--start", "a", "--end", "b", "--period", "month"},
       "usage_report_text",
       R"({"period": "month", "client": "C", "project": "P", "task": "T", "start": "a", "end": "b"})",
       ""},
      {{"review"}, "review_unassigned", R"({"period": "week"})", ""},
      {{"snapshot", "--with-human-time", "--start", "2025-03-01", "--end", "2025-04-01"},
       "get_snapshot",
       R"({"period": "week", "with_human_time": true, "start": "2025-03-01", "end": "2025-04-01"})",
       ""},
      {{"export", "--project", "P", "--client", "C"},
       "export_entries",
       R"({"period": "week", "project": "P", "client": "C"})",
       ""},
      {{"report-rows", "--project", "A", "--project", "B"},
       "report_rows",
       R"({"period": "month", "project": ["A", "B"]})",
       ""},
      {{"report-rows", "--client", "C", "--project=A"}, "report_rows", R"({"period": "month", "client": "C", "project": ["A"]})", ""},
      {{"assign-group", "12", "--provider", "codex", "--folder", "/w", "--branch", "main", "--project", "P", "--task",
        "T", "--start", "a", "--end", "b", "--save-folder"},
       "assign_group",
       R"({"provider": "codex", "folder": "/w", "branch": "main", "project": "P", "task": "T", "start": "a", "end": "b", "save_folder": true, "target": "12"})",
       ""},
      {{"assign-group"}, "", "", "the following arguments are required: target, --provider, --start, --end"},
      {{"assign-group", "x", "--provider", "Codex", "--start", "a", "--end", "b"},
       "",
       "",
       "argument --provider: invalid harness_id value: 'Codex'"},
      {{"entries", "--limit", "ten"}, "", "", "argument --limit: invalid int value: 'ten'"},
      {{"entries", "--limit", " 5 "}, "list_entries", R"({"period": "week", "limit": " 5 "})", ""},
      {{"entries", "--limit", "-5"}, "list_entries", R"({"period": "week", "limit": "-5"})", ""},
      {{"entries", "--project", "P", "--unassigned", "--period", "month"},
       "list_entries",
       R"({"period": "month", "project": "P", "unassigned": true})",
       ""},
      {{"refresh-prices", "--if-stale"}, "refresh_prices", R"({"if_stale": true})", ""},
      {{"openrouter-sync"}, "sync_openrouter", "{}", ""},
      {{"openrouter-sync", "--key-stdin"}, "sync_openrouter", R"({"key_stdin": true})", ""},
      {{"openrouter-sync", "--clear"}, "clear_openrouter", R"({"clear": true})", ""},
      {{"openrouter-sync", "--clear", "--key-stdin"},
       "",
       "",
       "argument --key-stdin: not allowed with argument --clear"},
  });
}

TEST(Grammar, TimeTrackingServiceAndUsageWindows) {
  expectCases({
      {{"toggl", "projects"}, "list_toggl_projects", "{}", ""},
      {{"toggl", "link", "--workspace", "123"}, "link_toggl", R"({"workspace": "123"})", ""},
      {{"toggl", "link", "--workspace", "main"}, "", "", "argument --workspace: invalid int value: 'main'"},
      {{"toggl", "workspace", "7"}, "choose_toggl_workspace", R"({"id": "7"})", ""},
      {{"toggl", "workspace", "abc"}, "", "", "argument id: invalid int value: 'abc'"},
      {{"toggl", "unlink"}, "unlink_toggl", "{}", ""},
      {{"toggl", "import", "--source", "5", "--project", "P", "--start", "a", "--end", "b"},
       "import_toggl",
       R"({"source": "5", "project": "P", "start": "a", "end": "b"})",
       ""},
      {{"toggl", "import"}, "", "", "the following arguments are required: --source, --project, --start, --end"},
      {{"toggl", "import", "--source", "x", "--project", "P", "--start", "a", "--end", "b"},
       "",
       "",
       "argument --source: invalid int value: 'x'"},
      {{"blocks", "--hours", "5", "--active"}, "usage_blocks", R"({"hours": "5", "active": true})", ""},
      {{"blocks", "--hours", "five"}, "", "", "argument --hours: invalid int value: 'five'"},
  });
}

// Refusals come in a fixed order: the walk's own, then conflicts, one-of
// groups, missing arguments, unrecognized tokens, integers and checks.
TEST(Grammar, RefusalOrder) {
  expectCases({
      {{"assign", "--bogus", "--use-folder", "--project", "A"},
       "",
       "",
       "argument --project: not allowed with argument --use-folder"},
      {{"assign", "--bogus"}, "", "", "one of the arguments --project --use-folder is required"},
      {{"time", "--bogus"}, "", "", "the following arguments are required: project, --minutes"},
      {{"time", "P", "--minutes", "5", "--bogus=1", "Q", "--db", "x"},
       "",
       "",
       "unrecognized arguments: --bogus=1 Q --db x"},
      {{"focus", "delete-details", "--all=1", "--bogus"}, "", "", "argument --all: ignored explicit argument"},
      {{"toggl", "import", "--source", "x", "--project", "P", "--start", "a", "--end", "b", "extra"},
       "",
       "",
       "unrecognized arguments: extra"},
  });
}

// Option arguments that begin with "-" are taken only when they read as a number.
TEST(Grammar, DashLedOptionArguments) {
  expectCases({
      {{"time", "P", "--minutes", "-0.25"}, "log_time", R"({"minutes": "-0.25", "project": "P"})", ""},
      {{"time", "P", "--minutes", "-1e3"}, "log_time", R"({"minutes": "-1e3", "project": "P"})", ""},
      {{"time", "P", "--minutes", "-.5"}, "log_time", R"({"minutes": "-.5", "project": "P"})", ""},
      {{"time", "P", "--minutes", "-1e999"}, "log_time", R"({"minutes": "-1e999", "project": "P"})", ""},
      {{"time", "P", "--minutes", "-inf"}, "log_time", R"({"minutes": "-inf", "project": "P"})", ""},
      {{"time", "P", "--minutes", "-0x1p3"}, "log_time", R"({"minutes": "-0x1p3", "project": "P"})", ""},
      {{"time", "P", "--minutes", "-"}, "log_time", R"({"minutes": "-", "project": "P"})", ""},
      {{"time", "P", "--minutes", "--5"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes", "-5x"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes", "-e5"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes", "--"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes", "- 5"}, "", "", "argument --minutes: expected one argument"},
      {{"time", "P", "--minutes=--task"}, "log_time", R"({"minutes": "--task", "project": "P"})", ""},
      {{"time", "--minutes", "5", "--", "--task"}, "log_time", R"({"minutes": "5", "project": "--task"})", ""},
  });
}

TEST(Grammar, RowsThatReadInput) {
  const std::set<std::string> reading{"focus record", "import-harness", "toggl projects", "toggl link",
                                      "toggl import"};
  for (const Command& command : commands()) {
    std::string words;
    for (const std::string& word : command.words) words += (words.empty() ? "" : " ") + word;
    EXPECT_EQ(command.consumesInput(command.defaults), reading.contains(words)) << words;
  }
  const auto inputFor = [](const std::vector<std::string>& arguments) {
    const std::optional<Parsed> parsed = parse(arguments, environment);
    return parsed->command.consumesInput(parsed->params);
  };
  EXPECT_TRUE(inputFor({"openrouter-sync", "--key-stdin"}));
  EXPECT_FALSE(inputFor({"openrouter-sync", "--clear"}));
}

TEST(Grammar, OutputForms) {
  const std::map<std::string, std::string> forms{
      {"project add", "none"},        {"project map", "none"},     {"project unmap", "none"},
      {"model-rate", "none"},         {"time", "id"},              {"expense", "id"},
      {"remove", "none"},             {"focus record", "none"},    {"focus recover", "none"},
      {"focus classify", "none"},     {"github unlink", "none"},   {"assign", "none"},
      {"report", "auto"},             {"export", "auto"},          {"openrouter-sync", "auto"},
      {"toggl unlink", "none"},
  };
  for (const Command& command : commands()) {
    std::string words;
    for (const std::string& word : command.words) words += (words.empty() ? "" : " ") + word;
    const auto found = forms.find(words);
    EXPECT_EQ(name(command.output), found == forms.end() ? "json" : found->second) << words;
  }
}

TEST(Grammar, NoRowOpensAnother) {
  const std::vector<Command>& table = commands();
  for (const Command& a : table) {
    for (const Command& b : table) {
      if (&a == &b || a.words.size() > b.words.size()) continue;
      EXPECT_FALSE(std::equal(a.words.begin(), a.words.end(), b.words.begin()))
          << a.words.front() << " opens " << b.words.front();
    }
  }
}

TEST(Grammar, LabelsNameTheFirstOptionByName) {
  const Command* reportRows = nullptr;
  const Command* chromeClient = nullptr;
  for (const Command& command : commands()) {
    if (command.words == std::vector<std::string>{"report-rows"}) reportRows = &command;
    if (command.words == std::vector<std::string>{"focus", "chrome-client"}) chromeClient = &command;
  }
  ASSERT_TRUE(reportRows && chromeClient);
  EXPECT_EQ(reportRows->label("project"), "--project");
  EXPECT_EQ(reportRows->label("period"), "--period");
  EXPECT_EQ(reportRows->label("nothing"), "nothing");
  // --clear is a constant and gives no label; --client is the value option.
  EXPECT_EQ(chromeClient->label("client"), "--client");
  EXPECT_EQ(chromeClient->label("profile_id"), "profile_id");
}

}  // namespace
}  // namespace pendrel::CLI
