// DiaryPageLoad: what one reload of the Diary page reads from the ledger, step by step, and the agent's presence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/diary/core/diary_retro_list.h"
#include "core/cli/presence.h"
#include "core/diary/diary_clock.h"
#include "core/diary/diary_entry.h"
#include "core/diary/diary_retro.h"
#include "core/diary/diary_timeline.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"

// Both block on the ledger (up to its busy time-out), so the page runs them
// off the GUI thread; each opens its own connection and closes it.
namespace pendrel::DiaryPageLoad {

struct Request {
  std::string database;
  // Days shown, ending with the current workday.
  int span = 14;
  // The project filter; presence is read for it.
  std::optional<std::string> project;
  // Unix milliseconds.
  std::int64_t now = 0;
  // At a period scale, the kind of retrospectives to read; none at days.
  std::optional<DiaryPeriod::Kind> kind = std::nullopt;
  // The client filter: without one the combined retrospectives are read.
  std::optional<std::string> client = std::nullopt;
};

// What the steps read, in order; a step that failed and those after it are
// absent, so the page keeps its values for them.
struct Loaded {
  std::optional<DiaryClock> clock;
  std::optional<std::string> currentDay;
  // The oldest work date with an entry (none inside when there is none).
  std::optional<std::optional<std::string>> oldest;
  std::optional<std::vector<DiaryEntry>> entries;
  // At the days scale, the entries under the request's filters and the timeline's rows over them: made here,
  // off the GUI thread, which would otherwise copy every entry three times.
  std::optional<std::vector<DiaryEntry>> shown;
  std::optional<std::vector<DiaryTimeline::Row>> rows;
  std::optional<std::vector<DiaryRetro>> retros;
  std::optional<DiaryRetroList::EntryDays> entryDays;
  // Each retrospective's period statistics, under its id.
  std::optional<std::map<std::string, JSON>> retroStats;
  std::optional<AgentPresence::Status> presence;
  // "Couldn’t load the diary. " and the failure's message.
  std::optional<std::string> error;
};

// Opens (creating and migrating) the ledger; reads the clock, the current
// workday, the oldest work date, every project's entries of the `span` days
// up to that workday, at a period scale the retrospectives, then the
// presence on the same connection.
Loaded load(const Request& request);

// The timeline's rows over the shown entries of the `span` days up to `last`.
std::vector<DiaryTimeline::Row> rows(const std::vector<DiaryEntry>& shown, const Day& last, int span);

// The kind's retrospectives for the filters, every project's work dates and
// each retrospective's statistics, in that order; a step that throws leaves
// itself and the later ones unread.
void loadRetros(Database& db, const Request& request, Loaded& loaded);

// The presence on a read-only connection with a 2-second busy time-out:
// none when the ledger cannot be opened, `never` when the read fails.
std::optional<AgentPresence::Status> presence(const std::string& database, const std::optional<std::string>& project,
                                              std::int64_t now);

}  // namespace pendrel::DiaryPageLoad
