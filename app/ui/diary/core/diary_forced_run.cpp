// DiaryForcedRun: the routine in upper case and the agent by its raw value, as the scheduled unit passes them.
#include "app/ui/diary/core/diary_forced_run.h"

namespace pendrel::DiaryForcedRun {

Launch of(const std::string& cli, const std::string& database, const UUID& routine,
          const DiarySchedule::Runner& runner) {
  return {cli,
          {"diary-run", database, routine.text(), std::string(DiaryAgents::rawValue(runner.agent)), runner.executable,
           runner.directory, "--force"}};
}

}  // namespace pendrel::DiaryForcedRun
