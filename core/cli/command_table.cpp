// The command table: the 57 commands, their options, checks and routes.
#include "core/cli/command_table.h"

#include <algorithm>
#include <array>
#include <iterator>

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

namespace {

// The first word of `rest`, which loses it and the space after it.
std::string_view nextWord(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
  return word;
}

// How many words of `joined` there are when they open the arguments at `position`; 0 when they do not.
std::size_t openingWords(std::string_view joined, const std::vector<std::string>& arguments, std::size_t position) {
  std::size_t count = 0;
  while (!joined.empty()) {
    if (position + count >= arguments.size() || arguments[position + count] != nextWord(joined)) return 0;
    ++count;
  }
  return count;
}

}  // namespace

std::optional<std::size_t> matchingRow(const std::vector<std::string>& arguments, std::size_t position,
                                       std::span<const std::string_view> rowWords) {
  std::optional<std::size_t> best;
  std::size_t bestCount = 0;
  for (std::size_t row = 0; row < rowWords.size(); ++row) {
    const std::size_t count = openingWords(rowWords[row], arguments, position);
    if (count > bestCount) {
      best = row;
      bestCount = count;
    }
  }
  return best;
}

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

// The table in its fixed order: each row's words joined by one space, and
// how to build the rest of its command, so that a command line builds only
// the command it names.
struct Row {
  std::string_view words;
  Command (*build)();
};

std::vector<std::string> onOff() { return {"on", "off"}; }

constexpr Row rows[] = {
      // Ledger set-up, projects and clients
      {"init", [] { return Command{.options = {{"--timezone", value("timezone")},
                   {"--default-timezone", value("default_timezone")},
                   {"--currency", value("currency")}},
       .exclusive = {{"--timezone", "--default-timezone"}},
       .operation = "init_ledger"}; }},
      {"project add", [] { return Command{.positionals = {"name"},
       .options = {{"--client", value("client")},
                   {"--kind", value("kind", std::vector<std::string>{"billable", "internal", "personal"})},
                   {"--folder", value("folder")},
                   {"--github", value("github")},
                   {"--new-only", flag("new_only")},
                   {"--human-rate", value("human_rate")}},
       .required = {"--kind"},
       .operation = "save_project",
       .output = Output::none}; }},
      {"project map", [] { return Command{.positionals = {"project", "folder"}, .operation = "map_folder", .output = Output::none}; }},
      {"project unmap", [] { return Command{.positionals = {"project", "folder"},
       .operation = "unmap_folder",
       .output = Output::none}; }},
      {"project list", [] { return Command{.operation = "list_projects"}; }},
      {"client list", [] { return Command{.operation = "list_clients"}; }},
      {"client save", [] { return Command{.positionals = {"name"},
       .options = {{"--previous", value("previous")}},
       .operation = "save_client"}; }},
      {"appearance", [] { return Command{.options = {{"--client", value("client")},
                   {"--project", value("project")},
                   {"--color", value("color")},
                   {"--icon", value("icon")}},
       .oneOf = {{"--client", "--project"}},
       .operation = "set_appearance"}; }},

      // Prices and subscriptions
      {"subscription set", [] { return Command{.positionals = {"name"},
       .options = {{"--monthly", value("monthly")}, {"--provider", value("provider")}, {"--new-only", flag("new_only")}},
       .required = {"--monthly"},
       .operation = "set_subscription"}; }},
      {"subscription remove", [] { return Command{.positionals = {"name"}, .operation = "remove_subscription"}; }},
      {"subscription list", [] { return Command{.operation = "list_subscriptions"}; }},
      {"model-rate", [] { return Command{.positionals = {"provider", "model"},
       .options = {{"--input", value("input")},
                   {"--cached", value("cached")},
                   {"--cache-write", value("cache_write")},
                   {"--output", value("output")}},
       .required = {"--input", "--cached", "--cache-write", "--output"},
       .operation = "set_model_rate",
       .output = Output::none}; }},

      // Manual entries
      {"time", [] { return Command{.positionals = {"project"},
       .options = {{"--minutes", value("minutes")},
                   {"--activity", value("activity", std::vector<std::string>{"prompting", "reviewing", "other"})},
                   {"--task", value("task")},
                   {"--at", value("at")}},
       .required = {"--minutes"},
       .operation = "log_time",
       .output = Output::id}; }},
      {"expense", [] { return Command{.positionals = {"project", "description"},
       .options = {{"--amount", value("amount")},
                   {"--reimburse", flag("reimbursable")},
                   {"--task", value("task")},
                   {"--at", value("at")}},
       .required = {"--amount"},
       .operation = "add_expense",
       .output = Output::id}; }},
      {"remove", [] { return Command{.positionals = {"id"}, .operation = "delete_entry", .output = Output::none}; }},

      // Activity tracking
      {"focus record", [] { return Command{.operation = "record_activity", .output = Output::none, .readsInput = true}; }},
      {"focus recover", [] { return Command{.operation = "close_interrupted_activity", .output = Output::none}; }},
      {"focus config", [] { return Command{.options = {{"--enabled", value("enabled", onOff())}},
       .operation = "get_tracking_config",
       .route = trackingConfig}; }},
      {"focus save-rule", [] { return Command{.options = {{"--id", value("id")},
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
       .operation = "save_rule"}; }},
      {"focus chrome-profiles", [] { return Command{.operation = "list_chrome_profiles"}; }},
      {"focus chrome-client", [] { return Command{.positionals = {"profile_id"},
       .options = {{"--client", value("client")}, {"--clear", constant("client")}},
       .oneOf = {{"--client", "--clear"}},
       .operation = "set_chrome_profile_client"}; }},
      {"focus slack-client", [] { return Command{.options = {{"--id", value("id")},
                   {"--workspace", value("workspace")},
                   {"--desktop-name", value("desktop_name")},
                   {"--client", value("client")},
                   {"--clear", constant("client")}},
       .oneOf = {{"--client", "--clear"}},
       .operation = "set_slack_workspace_client"}; }},
      {"focus delete-rule", [] { return Command{.positionals = {"id"}, .operation = "delete_rule"}; }},
      {"focus delete-details", [] { return Command{.options = {{"--all", flag("all")},
                   {"--block", append("ids")},
                   {"--start", value("start")},
                   {"--end", value("end")}},
       .operation = "delete_activity_details"}; }},
      {"focus details", [] { return Command{.options = {{"--state", value("state", onOff())}},
       .required = {"--state"},
       .operation = "set_activity_details",
       .route = activityDetails}; }},
      {"focus auto-rules", [] { return Command{.positionals = {"project"},
       .options = {{"--state", value("state", onOff())}},
       .required = {"--state"},
       .operation = "set_auto_rules",
       .route = autoRules}; }},
      {"focus classify", [] { return Command{.positionals = {"id"},
       .options = {{"--project", value("project")},
                   {"--ignore", flag("ignore")},
                   {"--unassign", constant("project")},
                   {"--also", append("additional_ids")}},
       .oneOf = {{"--project", "--ignore", "--unassign"}},
       .operation = "classify_activity",
       .output = Output::none}; }},
      {"focus assign-agents", [] { return Command{.options = {{"--since", value("since")}, {"--until", value("until")}},
       .operation = "assign_agent_apps"}; }},
      {"focus timeline", [] { return Command{.options = {{"--day", value("day")},
                   {"--week", flag("week")},
                   {"--with-human-time", flag("with_human_time")}},
       .operation = "get_week",
       .route = timeline}; }},

      // Repositories
      {"github status", [] { return Command{.operation = "github_status"}; }},
      {"github set", [] { return Command{.positionals = {"project", "repo"}, .operation = "link_repository"}; }},
      {"github refresh", [] { return Command{.positionals = {"project"},
       .options = {{"--repo", value("repo")}},
       .operation = "refresh_pull_requests"}; }},
      {"github autolink", [] { return Command{.options = {{"--project", value("project")}},
       .operation = "link_folder_repositories"}; }},
      {"github unlink", [] { return Command{.positionals = {"project"},
       .operation = "unlink_repository",
       .output = Output::none}; }},
      {"github route-pr", [] { return Command{.positionals = {"project", "number"},
       .options = {{"--remove", flag("remove")}},
       .operation = "route_pull_request",
       .integers = {"number"}}; }},

      // Imported agent work
      {"assign", [] { return Command{.positionals = {"id"},
       .options = {{"--project", value("project")}, {"--use-folder", constant("project")}},
       .oneOf = {{"--project", "--use-folder"}},
       .operation = "assign_entry",
       .output = Output::none}; }},
      {"import-harness", [] { return Command{.positionals = {"name"},
       .operation = "import_harness_usage",
       .readsInput = true,
       .checks = {{"name", harnessCheck}}}; }},
      {"sync", [] { return Command{.options = {{"--provider", value("provider", syncProviders())},
                   {"--codex-dir", value("codex_dir")},
                   {"--claude-dir", value("claude_dir")},
                   {"--opencode-db", value("opencode_db")},
                   {"--recent-days", value("recent_days")},
                   {"--rescan", flag("rescan")}},
       .operation = "sync_agents",
       .integers = {"recent_days"}}; }},

      // Billing and reports
      {"billing show", [] { return Command{.operation = "list_billing_terms"}; }},
      {"billing set", [] { return Command{.options = {{"--client", value("client")},
                   {"--project", value("project")},
                   {"--human-rate", value("human_rate")},
                   {"--agent-mode", value("agent_mode", std::vector<std::string>{"", "none", "time", "usage", "hybrid"})},
                   {"--agent-rate", value("agent_rate")},
                   {"--markup", value("markup")},
                   {"--cap", value("cap")}},
       .oneOf = {{"--client", "--project"}},
       .operation = "set_billing_terms"}; }},
      {"billing exchange-rate", [] { return Command{.positionals = {"rate"}, .operation = "set_exchange_rate"}; }},
      {"billing summary", [] { return Command{.options = withPeriod({}), .operation = "billing_summary", .defaults = period("month")}; }},
      {"report", [] { return Command{.options = withPeriod({{"--json", flag("as_json")},
                              {"--client", value("client")},
                              {"--project", value("project")},
                              {"--task", value("task")}}),
       .operation = "usage_report_text",
       .output = Output::automatic,
       .defaults = period("week"),
       .route = report}; }},
      {"review", [] { return Command{.options = withPeriod({}), .operation = "review_unassigned", .defaults = period("week")}; }},
      {"snapshot", [] { return Command{.options = withPeriod({{"--with-human-time", flag("with_human_time")}}),
       .operation = "get_snapshot",
       .defaults = period("week")}; }},
      {"export", [] { return Command{.options = withPeriod({{"--project", value("project")}, {"--client", value("client")}}),
       .operation = "export_entries",
       .output = Output::automatic,
       .defaults = period("week")}; }},
      {"report-rows", [] { return Command{.options = withPeriod({{"--client", value("client")}, {"--project", append("project")}}),
       .operation = "report_rows",
       .defaults = period("month")}; }},
      {"assign-group", [] { return Command{.positionals = {"target"},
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
       .checks = {{"provider", harnessCheck}}}; }},
      {"entries", [] { return Command{.options = withPeriod({{"--project", value("project")},
                              {"--unassigned", flag("unassigned")},
                              {"--limit", value("limit")}}),
       .operation = "list_entries",
       .defaults = period("week"),
       .integers = {"limit"}}; }},
      {"refresh-prices", [] { return Command{.options = {{"--if-stale", flag("if_stale")}}, .operation = "refresh_prices"}; }},
      {"openrouter-sync", [] { return Command{.options = {{"--key-stdin", flag("key_stdin")}, {"--clear", flag("clear")}},
       .exclusive = {{"--key-stdin", "--clear"}},
       .operation = "sync_openrouter",
       .output = Output::automatic,
       .readsInputWhen = keyOnInput,
       .route = openRouter}; }},

      // Time-tracking service
      {"toggl projects", [] { return Command{.operation = "list_toggl_projects", .readsInput = true}; }},
      {"toggl link", [] { return Command{.options = {{"--workspace", value("workspace")}},
       .operation = "link_toggl",
       .readsInput = true,
       .integers = {"workspace"}}; }},
      {"toggl workspace", [] { return Command{.positionals = {"id"}, .operation = "choose_toggl_workspace", .integers = {"id"}}; }},
      {"toggl unlink", [] { return Command{.operation = "unlink_toggl", .output = Output::none}; }},
      {"toggl import", [] { return Command{.options = {{"--source", value("source")},
                   {"--project", value("project")},
                   {"--start", value("start")},
                   {"--end", value("end")}},
       .required = {"--source", "--project", "--start", "--end"},
       .operation = "import_toggl",
       .readsInput = true,
       .integers = {"source"}}; }},

      // Usage windows
      {"blocks", [] { return Command{.options = {{"--hours", value("hours")}, {"--active", flag("active")}},
       .operation = "usage_blocks",
       .integers = {"hours"}}; }},
};

// The words of each row, in table order: a view of the table read without building any command.
constexpr std::array<std::string_view, std::size(rows)> rowWords = [] {
  std::array<std::string_view, std::size(rows)> words;
  for (std::size_t at = 0; at < words.size(); ++at) words[at] = rows[at].words;
  return words;
}();

}  // namespace

std::span<const std::string_view> commandWords() { return rowWords; }

Command command(std::size_t index) {
  Command built = rows[index].build();
  for (std::string_view rest = rows[index].words; !rest.empty();) built.words.emplace_back(nextWord(rest));
  return built;
}

const std::vector<Command>& commands() {
  static const std::vector<Command> table = [] {
    std::vector<Command> all;
    all.reserve(std::size(rows));
    for (std::size_t at = 0; at < std::size(rows); ++at) all.push_back(command(at));
    return all;
  }();
  return table;
}

}  // namespace pendrel::CLI
