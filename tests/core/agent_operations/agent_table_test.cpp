// The agent operation table and its place in the engine.
#include <gtest/gtest.h>

#include "core/agent_operations/agent_operations.h"
#include "core/all/core.h"
#include "core/engine/engine.h"

namespace pendrel {
namespace {

TEST(AgentTable, OperationsInOrderWithSummariesAndEffects) {
  struct Row {
    std::string name;
    std::string summary;
    Effect effect;
  };
  const Row expected[] = {
      {"get_status", "The ledger, tracking state, counts and the agent tools seen.", Effect::read},
      {"resolve_context", "The client, project, task and pull request a folder belongs to.", Effect::read},
      {"describe_clients", "Clients with their project counts.", Effect::read},
      {"unassigned_by_repository", "Agent work with no project, one row per repository.", Effect::read},
      {"report_page", "Billing report rows, a page at a time.", Effect::read},
      {"ensure_client", "Create a client unless it exists.", Effect::config},
      {"set_up_project", "Create a project, or update its kind, client or folder.", Effect::config},
      {"move_project", "Move a project to another client.", Effect::config},
      {"map_project_folder", "Send a folder's work to a project, without taking it from another.", Effect::config},
  };
  const auto& all = AgentOperations::all();
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].name, expected[i].name);
    EXPECT_EQ(all[i].summary, expected[i].summary) << all[i].name;
    EXPECT_EQ(all[i].effect, expected[i].effect) << all[i].name;
    // The engine's table holds this very row.
    const EngineOperation* registered = Core::operation(all[i].name);
    ASSERT_NE(registered, nullptr) << all[i].name;
    EXPECT_EQ(registered->handler, all[i].handler) << all[i].name;
  }
}

}  // namespace
}  // namespace pendrel
