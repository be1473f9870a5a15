// DiaryForcedRun: the command line of one unattended diary run that the person starts now.
#pragma once

#include <string>
#include <vector>

#include "core/diary/diary_schedule.h"
#include "core/platform/uuid.h"

namespace pendrel::DiaryForcedRun {

struct Launch {
  std::string executable;
  std::vector<std::string> arguments;
};

// `cli diary-run database ROUTINE agent executable directory --force`: the
// scheduled run's arguments, with the failure back-off ignored.
Launch of(const std::string& cli, const std::string& database, const UUID& routine,
          const DiarySchedule::Runner& runner);

}  // namespace pendrel::DiaryForcedRun
