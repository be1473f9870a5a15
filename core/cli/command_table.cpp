// The command table: the 57 commands, their options, checks and routes.
#include "core/cli/command_table.h"

#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::CLI {

Option value(std::string destination, std::optional<std::vector<std::string>> choices) {
  return {Option::Kind::value, std::move(destination), std::move(choices), nullptr};
}

Option flag(std::string destination) { return {Option::Kind::flag, std::move(destination), std::nullopt, nullptr}; }

Option constant(std::string destination, JSON constantValue) {
  return {Option::Kind::constant, std::move(destination), std::nullopt, std::move(constantValue)};
}

Option append(std::string destination) {
  return {Option::Kind::append, std::move(destination), std::nullopt, nullptr};
}

std::string_view name(Output output) {
  switch (output) {
    case Output::json: return "json";
    case Output::none: return "none";
    case Output::id: return "id";
    case Output::automatic: return "auto";
  }
  return "json";
}

bool alwaysPorted(const JSON&) { return true; }

bool isHarnessID(std::string_view text) {
  static const unicode::Regex pattern = unicode::Regex::fixed("^[a-z][a-z0-9-]{0,63}$");
  const std::string stripped = pythonStripped(text);
  return !stripped.empty() && pattern.search(stripped);
}

std::string Command::label(std::string_view key) const {
  for (const auto& [optionName, option] : options) {
    if (option.takesArgument() && option.destination == key) return optionName;
  }
  return std::string(key);
}

const Option* Command::option(std::string_view name) const {
  auto found = options.find(name);
  return found == options.end() ? nullptr : &found->second;
}

Target Command::target(const JSON& params) const {
  if (route) return route(params);
  return {operation, params};
}

bool Command::consumesInput(const JSON& params) const {
  return readsInputWhen ? readsInputWhen(params) : readsInput;
}

namespace {

using Options = std::map<std::string, Option, std::less<>>;

bool isTrue(const JSON& value) { return value == JSON(true); }
bool isOn(const JSON& value) { return value == JSON("on"); }

// --- Routes -----------------------------------------------------------------

Target trackingConfig(const JSON& params) {
  if (params["enabled"].string()) {
    return {"set_tracking_enabled", JSON::object({{"enabled", isOn(params["enabled"])}})};
  }
  return {"get_tracking_config", params};
}

Target activityDetails(const JSON& params) {
  return {"set_activity_details", JSON::object({{"enabled", isOn(params["state"])}})};
}

Target autoRules(const JSON& params) {
  return {"set_auto_rules", JSON::object({{"project", params["project"]}, {"enabled", isOn(params["state"])}})};
}

Target timeline(const JSON& params) { return {isTrue(params["week"]) ? "get_week" : "get_day", params}; }

Target report(const JSON& params) {
  return {isTrue(params["as_json"]) ? "usage_report" : "usage_report_text", params};
}

Target openRouter(const JSON& params) {
  return {isTrue(params["clear"]) ? "clear_openrouter" : "sync_openrouter", params};
}

bool keyOnInput(const JSON& params) { return isTrue(params["key_stdin"]); }

// --- Shared pieces of rows --------------------------------------------------

const Check harnessCheck{"harness_id", isHarnessID};

// The period options, with the row's own options beside them.
Options withPeriod(Options own) {
  own.emplace("--period", value("period", std::vector<std::string>{"week", "month"}));
  own.emplace("--start", value("start"));
  own.emplace("--end", value("end"));
  return own;
}

JSON period(const char* name) { return JSON::object({{"period", name}}); }

// "all", then every agent the session import understands, in its order.
std::vector<std::string> syncProviders() {
  return {"all",   "codex", "claude", "opencode", "amp",  "droid", "codebuff", "cline",       "hermes", "pi",   "openclaw",
          "goose", "kilo",  "kimi",   "qwen",     "copilot", "gemini", "antigravity", "grok", "zcode", "dsh"};
}

std::vector<Command> buildCommands() {
  const std::vector<std::string> onOff{"on", "off"};
  return {
      // Ledger set-up, projects and clients
      {.words = {"init"},
       .options = {{"--timezone", value("timezone")},
                   {"--default-timezone", value("default_timezone")},
                   {"--currency", value("currency")}},
       .exclusive = {{"--timezone", "--default-timezone"}},
       .operation = "init_ledger"},
      {.words = {"project", "add"},
       .positionals = {"name"},
       .options = {{"--client", value("client")},
                   {"--kind", value("kind", std::vector<std::string>{"billable", "internal", "personal"})},
                   {"--folder", value("folder")},
                   {"--github", value("github")},
                   {"--new-only", flag("new_only")},
                   {"--human-rate", value("human_rate")}},
       .required = {"--kind"},
       .operation = "save_project",
       .output = Output::none},
      {.words = {"project", "map"}, .positionals = {"project", "folder"}, .operation = "map_folder", .output = Output::none},
      {.words = {"project", "unmap"},
       .positionals = {"project", "folder"},
       .operation = "unmap_folder",
       .output = Output::none},
      {.words = {"project", "list"}, .operation = "list_projects"},
      {.words = {"client", "list"}, .operation = "list_clients"},
      {.words = {"client", "save"},
       .positionals = {"name"},
       .options = {{"--previous", value("previous")}},
       .operation = "save_client"},
      {.words = {"appearance"},
       .options = {{"--client", value("client")},
                   {"--project", value("project")},
                   {"--color", value("color")},
                   {"--icon", value("icon")}},
       .oneOf = {{"--client", "--project"}},
       .operation = "set_appearance"},

      // Prices and subscriptions
      {.words = {"subscription", "set"},
       .positionals = {"name"},
       .options = {{"--monthly", value("monthly")}, {"--provider", value("provider")}, {"--new-only", flag("new_only")}},
       .required = {"--monthly"},
       .operation = "set_subscription"},
      {.words = {"subscription", "remove"}, .positionals = {"name"}, .operation = "remove_subscription"},
      {.words = {"subscription", "list"}, .operation = "list_subscriptions"},
      {.words = {"model-rate"},
       .positionals = {"provider", "model"},
       .options = {{"--input", value("input")},
                   {"--cached", value("cached")},
                   {"--cache-write", value("cache_write")},
                   {"--output", value("output")}},
       .required = {"--input", "--cached", "--cache-write", "--output"},
       .operation = "set_model_rate",
       .output = Output::none},

      // Manual entries
      {.words = {"time"},
       .positionals = {"project"},
       .options = {{"--minutes", value("minutes")},
                   {"--activity", value("activity", std::vector<std::string>{"prompting", "reviewing", "other"})},
                   {"--task", value("task")},
                   {"--at", value("at")}},
       .required = {"--minutes"},
       .operation = "log_time",
       .output = Output::id},
      {.words = {"expense"},
       .positionals = {"project", "description"},
       .options = {{"--amount", value("amount")},
                   {"--reimburse", flag("reimbursable")},
                   {"--task", value("task")},
                   {"--at", value("at")}},
       .required = {"--amount"},
       .operation = "add_expense",
       .output = Output::id},
      {.words = {"remove"}, .positionals = {"id"}, .operation = "delete_entry", .output = Output::none},

      // Activity tracking
      {.words = {"focus", "record"}, .operation = "record_activity", .output = Output::none, .readsInput = true},
      {.words = {"focus", "recover"}, .operation = "close_interrupted_activity", .output = Output::none},
      {.words = {"focus", "config"},
       .options = {{"--enabled", value("enabled", onOff)}},
       .operation = "get_tracking_config",
       .route = trackingConfig},
      {.words = {"focus", "save-rule"},
       .options = {{"--id", value("id")},
                   {"--project", value("project")},
                   {"--ignore", flag("ignore")},
                   {"--field", value("field", std::vector<std::string>{"app", "window", "domain", "url"})},
                   {"--keyword", value("keyword")},
                   {"--app-scope", value("app_scope")},
                   {"--app-id", value("app_id")},
                   {"--chrome-profile", value("chrome_profile")},
                   {"--chrome-profile-id", value("chrome_profile_id")},
                   {"--tag", value("tag")}},
       .required = {"--field", "--keyword"},
       .exclusive = {{"--chrome-profile", "--chrome-profile-id"}},
       .oneOf = {{"--project", "--ignore"}},
       .operation = "save_rule"},
      {.words = {"focus", "chrome-profiles"}, .operation = "list_chrome_profiles"},
      {.words = {"focus", "chrome-client"},
       .positionals = {"profile_id"},
       .options = {{"--client", value("client")}, {"--clear", constant("client")}},
       .oneOf = {{"--client", "--clear"}},
       .operation = "set_chrome_profile_client"},
      {.words = {"focus", "slack-client"},
       .options = {{"--id", value("id")},
                   {"--workspace", value("workspace")},
                   {"--desktop-name", value("desktop_name")},
                   {"--client", value("client")},
                   {"--clear", constant("client")}},
       .oneOf = {{"--client", "--clear"}},
       .operation = "set_slack_workspace_client"},
      {.words = {"focus", "delete-rule"}, .positionals = {"id"}, .operation = "delete_rule"},
      {.words = {"focus", "delete-details"},
       .options = {{"--all", flag("all")},
                   {"--block", append("ids")},
                   {"--start", value("start")},
                   {"--end", value("end")}},
       .operation = "delete_activity_details"},
      {.words = {"focus", "details"},
       .options = {{"--state", value("state", onOff)}},
       .required = {"--state"},
       .operation = "set_activity_details",
       .route = activityDetails},
      {.words = {"focus", "auto-rules"},
       .positionals = {"project"},
       .options = {{"--state", value("state", onOff)}},
       .required = {"--state"},
       .operation = "set_auto_rules",
       .route = autoRules},
      {.words = {"focus", "classify"},
       .positionals = {"id"},
       .options = {{"--project", value("project")},
                   {"--ignore", flag("ignore")},
                   {"--unassign", constant("project")},
                   {"--also", append("additional_ids")}},
       .oneOf = {{"--project", "--ignore", "--unassign"}},
       .operation = "classify_activity",
       .output = Output::none},
      {.words = {"focus", "assign-agents"},
       .options = {{"--since", value("since")}, {"--until", value("until")}},
       .operation = "assign_agent_apps"},
      {.words = {"focus", "timeline"},
       .options = {{"--day", value("day")},
                   {"--week", flag("week")},
                   {"--with-human-time", flag("with_human_time")}},
       .operation = "get_week",
       .route = timeline},

      // Repositories
      {.words = {"github", "status"}, .operation = "github_status"},
      {.words = {"github", "set"}, .positionals = {"project", "repo"}, .operation = "link_repository"},
      {.words = {"github", "refresh"},
       .positionals = {"project"},
       .options = {{"--repo", value("repo")}},
       .operation = "refresh_pull_requests"},
      {.words = {"github", "autolink"},
       .options = {{"--project", value("project")}},
       .operation = "link_folder_repositories"},
      {.words = {"github", "unlink"},
       .positionals = {"project"},
       .operation = "unlink_repository",
       .output = Output::none},
      {.words = {"github", "route-pr"},
       .positionals = {"project", "number"},
       .options = {{"--remove", flag("remove")}},
       .operation = "route_pull_request",
       .integers = {"number"}},

      // Imported agent work
      {.words = {"assign"},
       .positionals = {"id"},
       .options = {{"--project", value("project")}, {"--use-folder", constant("project")}},
       .oneOf = {{"--project", "--use-folder"}},
       .operation = "assign_entry",
       .output = Output::none},
      {.words = {"import-harness"},
       .positionals = {"name"},
       .operation = "import_harness_usage",
       .readsInput = true,
       .checks = {{"name", harnessCheck}}},
      {.words = {"sync"},
       .options = {{"--provider", value("provider", syncProviders())},
                   {"--codex-dir", value("codex_dir")},
                   {"--claude-dir", value("claude_dir")},
                   {"--opencode-db", value("opencode_db")},
                   {"--recent-days", value("recent_days")},
                   {"--rescan", flag("rescan")}},
       .operation = "sync_agents",
       .integers = {"recent_days"}},

      // Billing and reports
      {.words = {"billing", "show"}, .operation = "list_billing_terms"},
      {.words = {"billing", "set"},
       .options = {{"--client", value("client")},
                   {"--project", value("project")},
                   {"--human-rate", value("human_rate")},
                   {"--agent-mode", value("agent_mode", std::vector<std::string>{"", "none", "time", "usage", "hybrid"})},
                   {"--agent-rate", value("agent_rate")},
                   {"--markup", value("markup")},
                   {"--cap", value("cap")}},
       .oneOf = {{"--client", "--project"}},
       .operation = "set_billing_terms"},
      {.words = {"billing", "exchange-rate"}, .positionals = {"rate"}, .operation = "set_exchange_rate"},
      {.words = {"billing", "summary"}, .options = withPeriod({}), .operation = "billing_summary", .defaults = period("month")},
      {.words = {"report"},
       .options = withPeriod({{"--json", flag("as_json")},
                              {"--client", value("client")},
                              {"--project", value("project")},
                              {"--task", value("task")}}),
       .operation = "usage_report_text",
       .output = Output::automatic,
       .defaults = period("week"),
       .route = report},
      {.words = {"review"}, .options = withPeriod({}), .operation = "review_unassigned", .defaults = period("week")},
      {.words = {"snapshot"},
       .options = withPeriod({{"--with-human-time", flag("with_human_time")}}),
       .operation = "get_snapshot",
       .defaults = period("week")},
      {.words = {"export"},
       .options = withPeriod({{"--project", value("project")}, {"--client", value("client")}}),
       .operation = "export_entries",
       .output = Output::automatic,
       .defaults = period("week")},
      {.words = {"report-rows"},
       .options = withPeriod({{"--client", value("client")}, {"--project", append("project")}}),
       .operation = "report_rows",
       .defaults = period("month")},
      {.words = {"assign-group"},
       .positionals = {"target"},
       .options = {{"--provider", value("provider")},
                   {"--folder", value("folder")},
                   {"--branch", value("branch")},
                   {"--project", value("project")},
                   {"--task", value("task")},
                   {"--start", value("start")},
                   {"--end", value("end")},
                   {"--save-folder", flag("save_folder")}},
       .required = {"--provider", "--start", "--end"},
       .operation = "assign_group",
       .checks = {{"provider", harnessCheck}}},
      {.words = {"entries"},
       .options = withPeriod({{"--project", value("project")},
                              {"--unassigned", flag("unassigned")},
                              {"--limit", value("limit")}}),
       .operation = "list_entries",
       .defaults = period("week"),
       .integers = {"limit"}},
      {.words = {"refresh-prices"}, .options = {{"--if-stale", flag("if_stale")}}, .operation = "refresh_prices"},
      {.words = {"openrouter-sync"},
       .options = {{"--key-stdin", flag("key_stdin")}, {"--clear", flag("clear")}},
       .exclusive = {{"--key-stdin", "--clear"}},
       .operation = "sync_openrouter",
       .output = Output::automatic,
       .readsInputWhen = keyOnInput,
       .route = openRouter},

      // Time-tracking service
      {.words = {"toggl", "projects"}, .operation = "list_toggl_projects", .readsInput = true},
      {.words = {"toggl", "link"},
       .options = {{"--workspace", value("workspace")}},
       .operation = "link_toggl",
       .readsInput = true,
       .integers = {"workspace"}},
      {.words = {"toggl", "workspace"}, .positionals = {"id"}, .operation = "choose_toggl_workspace", .integers = {"id"}},
      {.words = {"toggl", "unlink"}, .operation = "unlink_toggl", .output = Output::none},
      {.words = {"toggl", "import"},
       .options = {{"--source", value("source")},
                   {"--project", value("project")},
                   {"--start", value("start")},
                   {"--end", value("end")}},
       .required = {"--source", "--project", "--start", "--end"},
       .operation = "import_toggl",
       .readsInput = true,
       .integers = {"source"}},

      // Usage windows
      {.words = {"blocks"},
       .options = {{"--hours", value("hours")}, {"--active", flag("active")}},
       .operation = "usage_blocks",
       .integers = {"hours"}},
  };
}

}  // namespace

const std::vector<Command>& commands() {
  static const std::vector<Command> table = buildCommands();
  return table;
}

}  // namespace pendrel::CLI
