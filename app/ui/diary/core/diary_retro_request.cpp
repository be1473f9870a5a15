// DiaryRetroRequest: the request row first, then the run or the word on when it will be written.
#include "app/ui/diary/core/diary_retro_request.h"

#include "app/model/core/ledger.h"
#include "app/ui/diary/core/diary_page_texts.h"
#include "app/ui/diary/core/diary_ledger.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_store.h"
#include "core/engine/ledger/database.h"

namespace pendrel::DiaryRetroRequest {

std::string ask(const Request& request, const Start& start) {
  try {
    Database db = DiaryLedger::open(request.database);
    db.transaction(true, [&] { DiaryRetroStore::request(db, request.project, request.period, request.now); });
    if (request.project) {
      const auto routine = DiaryStore::routine(db, *request.project);
      const auto runner = routine ? DiarySchedule::installed(routine->id, request.database) : std::nullopt;
      if (runner && request.cli) {
        start(DiaryForcedRun::of(*request.cli, request.database, routine->id, *runner));
        return std::string(DiaryAgents::title(runner->agent)) + " is writing the " + request.period.label() +
               " retrospective now.";
      }
    }
    return waiting(request.presence, request.period);
  } catch (...) {
    return "Couldn\u2019t ask for the retrospective. " + Ledger::failureDescription(std::current_exception());
  }
}

std::string waiting(const AgentPresence::Status& presence, const DiaryPeriod& period) {
  const std::string asked = "Asked for " + period.label() + ". ";
  switch (presence.state) {
    case AgentPresence::Status::Case::connected:
      return asked + DiaryPageTexts::agentName(*presence.connection) +
             " writes it the next time it checks the Diary for work.";
    case AgentPresence::Status::Case::away: return asked + "It\u2019s written on your agent\u2019s next Diary run.";
    case AgentPresence::Status::Case::never: break;
  }
  return asked + "Connect an agent with Set up diary\u2026 to write it.";
}

}  // namespace pendrel::DiaryRetroRequest
