// MCPTools::all: the thirty tools with their titles, descriptions, properties and toolsets.
#include "core/cli/mcp_tool_table.h"

#include <utility>

namespace pendrel::MCPTools {
namespace {

using Choices = std::vector<std::string>;

// Where Slack's web app lives, for the two Slack texts.
const std::string slackWebHost = "app.slack.com";

const Choices kinds = {"billable", "internal", "personal"};

JSON date(std::string description) { return string(std::move(description), std::nullopt, "date"); }

MCPTool tool(std::string name, std::string title, std::string operation, std::string toolset,
             std::string description, JSON::Object properties = {}, std::vector<std::string> required = {},
             std::map<std::string, std::string> rename = {}) {
  return MCPTool{std::move(name),     std::move(title),     std::move(description), std::move(properties),
                 std::move(required), std::move(operation), std::move(toolset),     std::move(rename),
                 {}};
}

std::vector<MCPTool> table() {
  const JSON::Pair ruleID{"id", string("The saved rule ID from list_rules.")};
  JSON::Object ruleUpdate{ruleID};
  ruleUpdate.insert(ruleUpdate.end(), trackingRuleFields().begin(), trackingRuleFields().end());

  return {
      tool("get_status", "Quillfen status", "get_status", "core",
           "Start here. The ledger's time zone and currency, whether tracking is on, how much is waiting for a "
           "project, and which agent tools have history."),
      tool("resolve_context", "Which project is this?", "resolve_context", "core",
           "The client, project, task and pull request a folder belongs to. With no arguments it uses the folder "
           "the server was started in and its checked-out branch.",
           {{"folder", string("An absolute folder path. Defaults to the server's working directory.")},
            {"branch", string("A Git branch. Defaults to the branch checked out in the folder.")},
            {"repo", string("A GitHub repository as owner/repo. Defaults to the folder's remotes.")},
            {"pull_request", integer("A pull request number in that repository.")}}),
      tool("list_clients", "Clients", "describe_clients", "core",
           "Every client with its number of projects. The client marked is_self stands for your own internal and "
           "personal work."),
      tool("list_projects", "Projects", "list_projects", "core",
           "Every project with its client, kind (billable, internal or personal), mapped folders and linked "
           "GitHub repository."),
      tool("list_rules", "Tracking rules", "get_tracking_config", "admin",
           "The rules that send app, window, domain and URL activity to projects, the automatic name rules, and "
           "pull request routes."),
      tool("list_installed_apps", "Find installed apps", "list_installed_apps", "admin",
           "Search apps by name or app identifier. Returns the installed names and app identifiers for exact app "
           "rules.",
           {{"query", string("Part of the installed app name or its app identifier.")}}, {"query"}),
      tool("list_chrome_profiles", "Chrome profiles", "list_chrome_profiles", "admin",
           "List local Google Chrome profile names and IDs on this computer. Use an ID to scope a domain or URL "
           "rule."),
      tool("get_week", "A week of activity", "get_week", "core",
           "The Monday-to-Sunday week that holds a day: recorded blocks per day with app, project and tag, and "
           "agent run time per day. Times are milliseconds since 1970.",
           {{"day", date("Any day of the week you want. Defaults to today.")}}),
      tool("get_day", "One day, column by column", "get_day", "core",
           "One day as the app's day view shows it: your blocks, one column per agent thread with its runs and "
           "tokens, and the billing spans with amounts.",
           {{"day", date("The day. Defaults to today.")}}),
      tool("list_entries", "Ledger entries", "list_entries", "core",
           "The raw entries of a period with their ids: your time, agent runs, agent token usage and expenses. "
           "Use it to look something up, not to add up money; billing_summary does that.",
           range({project(),
                  {"unassigned", boolean("Only entries with no project.")},
                  {"limit", integer("The most entries to return, newest last. Defaults to 50.")}})),
      tool("list_unassigned", "Agent work with no project", "unassigned_by_repository", "core",
           "Agent work that counts for no project yet, one row per repository, largest first, with tools, tokens "
           "and run time. For a worktree of another checkout it gives main_checkout, and suggested_project when "
           "that checkout is mapped: map the row's repository to that project. A removed agent worktree is "
           "suggested by its repository name (suggested_by repository_name); confirm that one before mapping it.",
           range({{"limit", integer("The most repositories to return. Defaults to 50.")}})),
      tool("list_unassigned_activity", "Your app time with no project", "unassigned_activity", "core",
           "Time the computer recorded in apps that no rule sent to a project, one row per app (and Chrome "
           "profile client), largest first. This is what get_status counts as unassigned_blocks; agent work "
           "without a project is in list_unassigned. Find the blocks with get_week and sort them with "
           "assign_activity, or add a tracking rule for next time.",
           range({{"limit", integer("The most apps to return. Defaults to 50.")}})),
      tool("usage_report", "Hours, tokens and costs", "usage_report", "core",
           "Your hours, agent run time and tokens, expenses and API-equivalent value per project for a period, "
           "with totals and the invoice lines.",
           range({client(), project(), {"task", string("Limit to this task id.")}})),
      tool("billing_summary", "Invoice lines", "billing_summary", "billing",
           "What to invoice per client and project for a period: your time, agent time and agent usage with "
           "rates, the monthly cap reduction and totals. Amounts are final; do not recompute them from rows.",
           range()),
      tool("get_billing_terms", "Rates and billing modes", "list_billing_terms", "billing",
           "The hourly rate, agent billing mode, agent rate, usage markup and monthly cap of each client and "
           "project, and the exchange rate used for usage billing."),
      tool("get_report", "Report rows", "report_page", "billing",
           "The line items behind an invoice: your work sessions, agent threads per day and expenses, each with "
           "an amount. Any grouping of the rows adds up to billing_summary to the cent.",
           range({client(),
                  {"projects", strings("Limit to these projects, by name.")},
                  {"limit", integer("The most rows to return. Defaults to 25.")},
                  {"offset", integer("Rows to skip. Pass the next_offset of the page before; it is null on the "
                                     "last page.")}}),
           {}, {{"projects", "project"}}),
      tool("usage_windows", "Five-hour usage windows", "usage_blocks", "billing",
           "Agent usage in the five-hour windows that Claude and ChatGPT plans meter, with burn rate, projection "
           "and the plan limits a tool reported.",
           {{"hours", integer("How far back to look. Defaults to 24.")},
            {"active_only", boolean("Only the windows open now.")}},
           {}, {{"active_only", "active"}}),
      tool("create_client", "Create a client", "ensure_client", "setup",
           "Create a client by name. Does nothing when it exists already (names match without regard to case) "
           "and says which it was. Use the client marked is_self for the person's own work instead of making a "
           "new one.",
           {{"name", string("The client's name, as it should appear on reports.")}}, {"name"}),
      tool("set_up_project", "Create or update a project", "set_up_project", "setup",
           "Create a project under a client and map a folder to it, so that agent work in that folder counts for "
           "it from now on and in the past. On an existing project it changes only what you pass. A new client "
           "is created as needed. It never sets rates.",
           {{"name", string("The project's name.")},
            {"client", string("The client it belongs to. Left out on a new internal or personal project, it is "
                              "the person's own client.")},
            {"kind", string("billable for client work that is invoiced, internal for the person's own business, "
                            "personal for private work. Required on a new project.",
                            kinds)},
            {"folder", string("An absolute folder path to map to the project, usually the repository root.")}},
           {"name"}),
      tool("move_project", "Move a project to another client", "move_project", "setup",
           "Move a project to another client, for one that was filed under the wrong client. All of its recorded "
           "time and usage moves with it, and its own rates stay. The client is created when it is new.",
           {{"project", string("The project to move, by name.")},
            {"client", string("The client it should belong to.")},
            {"kind", string("Also change the kind, for example to billable when it moves from the person's own "
                            "client to a paying one.",
                            kinds)}},
           {"project", "client"}),
      tool("map_folder", "Map a folder to a project", "map_project_folder", "setup",
           "Send the agent work done in a folder, and in the folders inside it, to a project. A folder that "
           "belongs to another project is left alone unless replace is true.",
           {{"project", string("The project, by name.")},
            {"folder", string("An absolute folder path.")},
            {"replace", boolean("Take the folder from the project it belongs to now.")}},
           {"project", "folder"}),
      tool("create_tracking_rule", "Create a tracking rule", "create_tracking_rule", "setup",
           "Route future activity to a project or keep it in Ignored. Reuses an identical rule and refuses "
           "conflicting destinations. Use list_installed_apps or list_chrome_profiles for exact IDs.",
           trackingRuleFields(), {"field", "keyword"}),
      tool("update_tracking_rule", "Edit a tracking rule", "update_tracking_rule", "setup",
           "Edit a saved rule by the ID returned by list_rules. Omitted fields keep their values when applicable. "
           "A supplied Chrome profile replaces the existing profile scope. Conflicting destinations are refused.",
           ruleUpdate, {"id"}),
      tool("delete_tracking_rule", "Delete a tracking rule", "delete_tracking_rule", "setup",
           "Delete a saved rule by the ID returned by list_rules. Time it already sorted keeps its project; only "
           "future activity stops matching. Automatic name rules (IDs starting auto:) can't be deleted; turn "
           "them off in the project's settings instead.",
           {ruleID}, {"id"}),
      tool("delete_activity_details", "Delete kept titles and addresses", "delete_activity_details", "setup",
           "Delete the window titles and page addresses Quillfen kept with recorded time: all of them, those of "
           "some blocks, or those of a period. The time itself stays. Only do this when the person asks.",
           {{"all", boolean("Delete every kept title and address.")},
            {"ids", strings("Only these block IDs, from get_week or get_day.")},
            {"start", date("First day of a period, in the ledger's time zone. Give it together with end.")},
            {"end", date("The day after the last day (exclusive).")}}),
      tool("assign_activity", "Assign recorded time", "classify_activity", "setup",
           "Put recorded blocks from get_week or get_day in a project, keep them in Ignored, or send them back to "
           "review. Give a project, or ignore, or neither to unassign. Blocks still being recorded are refused. "
           "Use a tracking rule as well when the same activity will come back.",
           {{"ids", strings("The block IDs from get_week or get_day.")},
            {"project", string("The project, by name.")},
            {"ignore", boolean("Keep the blocks in Ignored instead.")}},
           {"ids"}),
      tool("set_chrome_profile_client", "Link a Chrome profile to a client", "set_chrome_profile_client", "setup",
           "Count future Chrome activity in a profile for a client when no rule picks a project. Use "
           "list_chrome_profiles for the ID. An empty client removes the link.",
           {{"profile_id", string("A local Chrome profile ID from list_chrome_profiles.")},
            {"client", string("The client, by name. An empty string removes the link.")}},
           {"profile_id", "client"}),
      tool("set_slack_workspace_client", "Link a Slack workspace to a client", "set_slack_workspace_client",
           "setup",
           "Count future Slack time in a workspace for a client when no rule picks a project. Give the desktop "
           "workspace name as Slack shows it in its window titles, or the workspace ID (T\u2026) or an " +
               slackWebHost +
               " URL for Slack in the browser. Pass id from list_rules to edit a link, and an empty client to "
               "remove it.",
           {{"desktop_name", string("The workspace name in the Slack app's window titles.")},
            {"workspace", string("A Slack workspace ID or " + slackWebHost + " URL.")},
            {"id", string("An existing link's ID from list_rules (slack_workspace_clients).")},
            {"client", string("The client, by name. An empty string removes the link.")}},
           {"client"}),
      tool("sync_agents", "Read new agent history", "sync_agents", "setup",
           "Read the coding agents' local history on this computer into the ledger, so list_unassigned and the "
           "reports include the latest runs. The app does this on its own every few minutes; call it before a "
           "review that needs the last hour.",
           {{"provider", string("Only this agent. Defaults to all of them.",
                                Choices{"all", "codex", "claude", "opencode", "amp", "droid", "codebuff", "cline",
                                        "hermes", "pi", "openclaw", "goose", "kilo", "kimi", "qwen", "copilot",
                                        "gemini", "antigravity", "grok", "zcode", "dsh"})},
            {"recent_days", integer("Only history files changed in this many days.")}}),
      tool("review_unassigned", "Unassigned work by folder and branch", "review_unassigned", "core",
           "Unassigned ledger entries grouped by tool, folder and branch: the detail behind list_unassigned. "
           "Manual time logged with no project shows as rows with no provider. App time the computer recorded is "
           "not here; see list_unassigned_activity.",
           range()),
  };
}

}  // namespace

const JSON::Object& trackingRuleFields() {
  static const JSON::Object fields = {
      {"project", string("The existing destination project, by name. Required for tracked rules.")},
      {"ignore", boolean("Keep matching app time in Ignored. Supply this instead of a project.")},
      {"field", string("What to match.", Choices{"app", "window", "domain", "url"})},
      {"keyword", string("The installed app name, window title text, domain, or URL prefix.")},
      {"app_id", string("An exact app ID for an app or window title rule. An empty string clears it on update.")},
      {"app_scope", string("Part of the app name for window rules or the exact Chrome window name for browser "
                           "rules. An empty string clears it on update.")},
      {"chrome_profile_id", string("A local Chrome profile ID from list_chrome_profiles. An empty string clears "
                                   "the profile scope on update.")},
      {"chrome_profile", string("A label from the Quillfen extension. Use this instead of chrome_profile_id. An "
                                "empty string clears the profile scope on update.")},
      {"tag", string("Optional label for matching activity. An empty string clears it on update.")},
  };
  return fields;
}

const std::vector<MCPTool>& all() {
  static const std::vector<MCPTool> tools = table();
  return tools;
}

}  // namespace pendrel::MCPTools
