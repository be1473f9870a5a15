// Tests for the server's tool table: order, toolsets, renames, shared rule fields and argument checks.
#include "core/cli/mcp_tool_table.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

const MCPTool& tool(const std::string& name) {
  for (const auto& candidate : MCPTools::all()) {
    if (candidate.name == name) return candidate;
  }
  throw std::runtime_error("no tool " + name);
}

std::vector<std::string> keys(const JSON::Object& pairs) {
  std::vector<std::string> names;
  for (const auto& pair : pairs) names.push_back(pair.first);
  return names;
}

// The parameters, or the error message.
std::string params(const std::string& name, const std::string& arguments) {
  std::string got;
  const std::string message =
      test::errorMessage([&] { got = tool(name).operationParams(JSON::parse(arguments)).pythonText(std::nullopt); });
  return message.empty() ? got : message;
}

TEST(MCPToolTable, RowsInOrderWithOperationsAndToolsets) {
  const std::vector<std::array<std::string, 4>> expected = {
      {"get_status", "Quillfen status", "get_status", "core"},
      {"resolve_context", "Which project is this?", "resolve_context", "core"},
      {"list_clients", "Clients", "describe_clients", "core"},
      {"list_projects", "Projects", "list_projects", "core"},
      {"list_rules", "Tracking rules", "get_tracking_config", "admin"},
      {"list_installed_apps", "Find installed apps", "list_installed_apps", "admin"},
      {"list_chrome_profiles", "Chrome profiles", "list_chrome_profiles", "admin"},
      {"get_week", "A week of activity", "get_week", "core"},
      {"get_day", "One day, column by column", "get_day", "core"},
      {"list_entries", "Ledger entries", "list_entries", "core"},
      {"list_unassigned", "Agent work with no project", "unassigned_by_repository", "core"},
      {"list_unassigned_activity", "Your app time with no project", "unassigned_activity", "core"},
      {"usage_report", "Hours, tokens and costs", "usage_report", "core"},
      {"billing_summary", "Invoice lines", "billing_summary", "billing"},
      {"get_billing_terms", "Rates and billing modes", "list_billing_terms", "billing"},
      {"get_report", "Report rows", "report_page", "billing"},
      {"usage_windows", "Five-hour usage windows", "usage_blocks", "billing"},
      {"create_client", "Create a client", "ensure_client", "setup"},
      {"set_up_project", "Create or update a project", "set_up_project", "setup"},
      {"move_project", "Move a project to another client", "move_project", "setup"},
      {"map_folder", "Map a folder to a project", "map_project_folder", "setup"},
      {"create_tracking_rule", "Create a tracking rule", "create_tracking_rule", "setup"},
      {"update_tracking_rule", "Edit a tracking rule", "update_tracking_rule", "setup"},
      {"delete_tracking_rule", "Delete a tracking rule", "delete_tracking_rule", "setup"},
      {"delete_activity_details", "Delete kept titles and addresses", "delete_activity_details", "setup"},
      {"assign_activity", "Assign recorded time", "classify_activity", "setup"},
      {"set_chrome_profile_client", "Link a Chrome profile to a client", "set_chrome_profile_client", "setup"},
      {"set_slack_workspace_client", "Link a Slack workspace to a client", "set_slack_workspace_client", "setup"},
      {"sync_agents", "Read new agent history", "sync_agents", "setup"},
      {"review_unassigned", "Unassigned work by folder and branch", "review_unassigned", "core"},
  };
  const auto& all = MCPTools::all();
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ((std::array<std::string, 4>{all[i].name, all[i].title, all[i].operation, all[i].toolset}), expected[i]);
    EXPECT_TRUE(all[i].fixed.empty()) << all[i].name;
  }
}

TEST(MCPToolTable, PropertiesAndRequiredNames) {
  struct Case {
    std::string tool;
    std::vector<std::string> properties;
    std::vector<std::string> required;
  };
  const std::vector<std::string> rule = {"project", "ignore", "field", "keyword", "app_id",
                                         "app_scope", "chrome_profile_id", "chrome_profile", "tag"};
  std::vector<std::string> ruleUpdate = {"id"};
  ruleUpdate.insert(ruleUpdate.end(), rule.begin(), rule.end());
  const std::vector<Case> cases = {
      {"get_status", {}, {}},
      {"resolve_context", {"folder", "branch", "repo", "pull_request"}, {}},
      {"list_entries", {"start", "end", "period", "project", "unassigned", "limit"}, {}},
      {"usage_report", {"start", "end", "period", "client", "project", "task"}, {}},
      {"review_unassigned", {"start", "end", "period"}, {}},
      {"get_report", {"start", "end", "period", "client", "projects", "limit", "offset"}, {}},
      {"usage_windows", {"hours", "active_only"}, {}},
      {"list_installed_apps", {"query"}, {"query"}},
      {"set_up_project", {"name", "client", "kind", "folder"}, {"name"}},
      {"move_project", {"project", "client", "kind"}, {"project", "client"}},
      {"map_folder", {"project", "folder", "replace"}, {"project", "folder"}},
      {"create_tracking_rule", rule, {"field", "keyword"}},
      {"update_tracking_rule", ruleUpdate, {"id"}},
      {"delete_tracking_rule", {"id"}, {"id"}},
      {"delete_activity_details", {"all", "ids", "start", "end"}, {}},
      {"assign_activity", {"ids", "project", "ignore"}, {"ids"}},
      {"set_chrome_profile_client", {"profile_id", "client"}, {"profile_id", "client"}},
      {"set_slack_workspace_client", {"desktop_name", "workspace", "id", "client"}, {"client"}},
      {"sync_agents", {"provider", "recent_days"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys(tool(c.tool).properties), c.properties) << c.tool;
    EXPECT_EQ(tool(c.tool).required, c.required) << c.tool;
  }
  EXPECT_EQ(keys(MCPTools::trackingRuleFields()), rule);
}

TEST(MCPToolTable, ArgumentChecksOfParticularTools) {
  struct Case {
    std::string tool;
    std::string arguments;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"get_report", R"({"projects": ["Site"], "offset": 25})", R"({"project": ["Site"], "offset": 25})"},
      {"get_report", R"({"projects": ["A"], "limit": 10})", R"({"project": ["A"], "limit": 10})"},
      {"usage_windows", R"({"active_only": true})", R"({"active": true})"},
      {"sync_agents", R"({"provider": "all"})", R"({"provider": "all"})"},
      {"sync_agents", R"({"provider": "dsh"})", R"({"provider": "dsh"})"},
      {"sync_agents", R"({"provider": "claude"})", R"({"provider": "claude"})"},
      {"sync_agents", R"({"provider": "cursor"})", "Invalid value for provider"},
      {"create_tracking_rule", R"({"field": "app", "keyword": "x", "id": "r"})", "Unknown argument: id"},
      {"create_tracking_rule", R"({"field": "title", "keyword": "x"})", "Invalid value for field"},
      {"delete_activity_details", R"({"period": "week"})", "Unknown argument: period"},
      {"set_up_project", R"({"name": "N", "kind": "client"})", "Invalid value for kind"},
      {"set_up_project", R"({"kind": "billable"})", "Missing required argument: name"},
      {"get_week", R"({"day": "2026-11-20"})", R"({"day": "2026-11-20"})"},
      {"list_entries", R"({"period": "year"})", "Invalid value for period"},
  };
  for (const Case& c : cases) EXPECT_EQ(params(c.tool, c.arguments), c.expected) << c.tool << " " << c.arguments;
}

TEST(MCPToolTable, TextsNamingTheSlackWebAppAndDates) {
  const auto& slack = tool("set_slack_workspace_client");
  EXPECT_NE(slack.description.find("or the workspace ID (T\u2026) or an app.slack.com URL for Slack in the browser."),
            std::string::npos);
  EXPECT_EQ(slack.properties[1].second["description"], JSON("A Slack workspace ID or app.slack.com URL."));
  for (const std::string name : {"get_week", "get_day"}) {
    EXPECT_EQ(tool(name).properties[0].second["format"], JSON("date")) << name;
  }
  std::set<std::string> names;
  for (const auto& each : MCPTools::all()) names.insert(each.name);
  EXPECT_EQ(names.size(), MCPTools::all().size());
}

}  // namespace
}  // namespace pendrel
