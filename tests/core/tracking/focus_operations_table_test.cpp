// The tracking operations' table: its order, effects and summaries, and their place in the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/all/core.h"
#include "core/engine/engine.h"
#include "core/engine/setup_operations.h"
#include "core/tracking/focus_operations.h"

namespace pendrel {
namespace {

TEST(FocusOperationsTableTest, ListsTheOperationsInOrder) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"record_activity", "write.reversible"},
      {"close_interrupted_activity", "write.reversible"},
      {"get_tracking_config", "read"},
      {"list_installed_apps", "read"},
      {"list_chrome_profiles", "read"},
      {"set_chrome_profile_client", "write.config"},
      {"set_slack_workspace_client", "write.config"},
      {"set_tracking_enabled", "write.config"},
      {"set_activity_details", "write.config"},
      {"delete_activity_details", "write.guarded"},
      {"save_rule", "write.config"},
      {"create_tracking_rule", "write.config"},
      {"update_tracking_rule", "write.config"},
      {"delete_rule", "write.guarded"},
      {"delete_tracking_rule", "write.guarded"},
      {"set_auto_rules", "write.config"},
      {"classify_activity", "write.reversible"},
      {"assign_agent_apps", "write.reversible"},
      {"unassigned_activity", "read"},
      {"get_week", "read"},
      {"github_status", "read"},
      {"link_repository", "write.config"},
      {"link_folder_repositories", "write.config"},
      {"refresh_pull_requests", "external"},
      {"unlink_repository", "write.guarded"},
      {"route_pull_request", "write.config"},
  };
  std::vector<std::pair<std::string, std::string>> listed;
  for (const EngineOperation& operation : FocusOperations::all()) {
    listed.emplace_back(operation.name, std::string(name(operation.effect)));
  }
  EXPECT_EQ(listed, expected);
}

// The engine's table (and so PendrelCLI's "api schema") holds the set-up and
// tracking operations, sorted by name.
TEST(FocusOperationsTableTest, TheEngineDescribesThemByName) {
  std::vector<std::string> registered;
  for (const auto* list : {&SetupOperations::all(), &FocusOperations::all()}) {
    for (const EngineOperation& operation : *list) registered.push_back(operation.name);
  }
  ASSERT_EQ(registered.size(), 42u);
  std::vector<std::string> described;
  const JSON description = Core::describe();
  for (const JSON& operation : *description.arrayValue()) described.push_back(*operation["name"].stringValue());
  EXPECT_TRUE(std::is_sorted(described.begin(), described.end()));
  for (const auto& name : registered) {
    EXPECT_TRUE(std::binary_search(described.begin(), described.end(), name)) << name;
  }
  const EngineOperation* rule = Core::operation("update_tracking_rule");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->summary, "Edit an existing tracking rule by ID.");
}

}  // namespace
}  // namespace pendrel
