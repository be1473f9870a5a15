// The diary connection's instructions and project, from the diary's guide and store.
#include "core/cli/mcp_diary.h"

#include "core/diary/diary_guide.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/store.h"

namespace pendrel::MCP {
namespace {

// The ledger's workday clock, else the default: a brief is always sent.
DiaryClock clock(Database* db) {
  if (!db) return DiaryGuide::defaultClock();
  try {
    return DiaryStore::clock(*db);
  } catch (const std::exception&) {
    return DiaryGuide::defaultClock();
  }
}

}  // namespace

std::optional<std::string> diaryProject(Database& db, const Options& options) {
  if (!options.diaryRoutine) return std::nullopt;
  try {
    return DiaryStore::project(db, *options.diaryRoutine);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> diaryInstructions(Database* db, const Options& options) {
  if (options.diaryWorkspace) return DiaryGuide::workspace(clock(db));
  if (!options.diaryRoutine || !db) return std::nullopt;
  try {
    const std::string project = DiaryStore::project(*db, *options.diaryRoutine);
    const auto routine = DiaryStore::routine(*db, project);
    if (!routine) return std::nullopt;
    const auto client = Store::project(*db, project)["client"].stringValue();
    return DiaryGuide::text(project, client, routine->brief, DiaryGuide::MCPTools{}, clock(db));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace pendrel::MCP
