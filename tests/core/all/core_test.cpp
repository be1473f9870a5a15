// The composition root: every subsystem's list in the table, and its ledger steps in every program.
#include "core/all/core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/agent_operations/agent_operations.h"
#include "core/agents/sync_operations.h"
#include "core/billing/report_operations.h"
#include "core/diary/diary_operations.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/setup_operations.h"
#include "core/services/network_operations.h"
#include "core/tracking/focus_operations.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// A list left out of the merge would shrink the table without a word.
TEST(CoreTest, TableHoldsEverySubsystemsOwnList) {
  const std::vector<const std::vector<EngineOperation>*> lists = {
      &SetupOperations::all(), &FocusOperations::all(), &SyncOperations::all(), &ReportOperations::all(),
      &NetworkOperations::all(), &AgentOperations::all(), &DiaryOperations::all()};
  std::size_t total = 0;
  for (const auto* list : lists) {
    ASSERT_FALSE(list->empty());
    total += list->size();
    for (const EngineOperation& operation : *list) {
      const EngineOperation* registered = Core::operation(operation.name);
      ASSERT_NE(registered, nullptr) << operation.name;
      EXPECT_EQ(registered->summary, operation.summary) << operation.name;
    }
  }
  EXPECT_EQ(Core::operations().size(), total);
  for (const char* name : {"init_ledger", "record_activity", "sync_agents", "billing_summary", "refresh_prices",
                           "ensure_client", "get_diary_tasks"}) {
    EXPECT_NE(Core::operation(name), nullptr) << name;
  }
}

// Every diary tool runs an operation of the table; a routine connection gets
// the daily tools, then the retrospective ones.
TEST(CoreTest, ServicesOfferTheTableAndTheDiarysTools) {
  const MCP::Services services = Core::mcpServices();
  EXPECT_EQ(services.operations, &Core::operations());
  ASSERT_NE(services.tools, nullptr);
  EXPECT_FALSE(services.tools->empty());
  ASSERT_NE(services.diaryTools, nullptr);
  ASSERT_NE(services.workspaceTools, nullptr);
  std::vector<std::string> routine;
  for (const MCPTool& tool : *services.diaryTools) routine.push_back(tool.name);
  EXPECT_EQ(routine, (std::vector<std::string>{"get_diary_work", "submit_diary_entry", "get_diary_retro_work",
                                               "submit_diary_retro"}));
  std::vector<MCPTool> all = *services.diaryTools;
  for (const MCPTool& tool : services.workspaceTools()) all.push_back(tool);
  for (const MCPTool& tool : all) EXPECT_NE(Core::operation(tool.operation), nullptr) << tool.name;
}

// The diary's one-time renaming is registered by the root, not the ledger: a
// program that forgot it would leave its marker unset.
TEST(CoreTest, PendrelCLIRunsTheDiaryStepOnItsFirstOpen) {
  test::TempFolder folder;
  const std::string ledger = folder / "ledger.sqlite3";
  test::ProgramOptions options;
  options.environment = std::vector<std::string>{"HOME=" + folder.path(), "PENDREL_DB=" + ledger, "PATH=/usr/bin:/bin"};
  const test::ProgramRun run =
      test::runProgram({std::string(PENDREL_BIN_DIR) + "/PendrelCLI", "call", "describe_clients"}, options);
  ASSERT_EQ(run.status, 0) << run.err;
  Database db(ledger);
  EXPECT_EQ(Store::setting(db, "diary_late_workdays_renamed"), "1");
}

}  // namespace
}  // namespace pendrel
