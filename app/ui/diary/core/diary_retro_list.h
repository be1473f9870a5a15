// DiaryRetroList: the Diary page's rows of months, quarters or years, what each shows, and the statistics line.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "core/diary/diary_period.h"
#include "core/diary/diary_retro.h"
#include "core/engine/base/json.h"

namespace pendrel::DiaryRetroList {

// For each project name, the work dates ("YYYY-MM-DD") it has entries on.
using EntryDays = std::map<std::string, std::set<std::string>>;

// The newest periods shown; older ones drop off, the current one never does.
inline constexpr std::size_t maximumRows = 60;

// The page's filters and the snapshot's projects they refer to.
struct Filters {
  std::optional<std::string> client;
  std::optional<std::string> project;
  std::vector<Project> projects;
};

// From the period holding the oldest work date of any project (or today,
// when there is none or it is no day) to the one holding today, newest
// first, at most maximumRows; none while today is unknown or no day.
std::vector<DiaryPeriod> periods(DiaryPeriod::Kind kind, const std::optional<std::string>& currentDay,
                                 const EntryDays& entryDays);

// The retrospectives of the period whose scope fits the filters, in their
// order: the project's; a client's projects' own; else the combined one.
std::vector<DiaryRetro> shown(const std::vector<DiaryRetro>& retros, const DiaryPeriod& period, const Filters& filters);
// The filtered project; the client's projects, in snapshot order; else
// every project with entries.
std::vector<std::string> scopeProjects(const Filters& filters, const EntryDays& entryDays);
// Whether a scope project has a work date (that is a day) inside the period.
bool hasEntries(const DiaryPeriod& period, const std::vector<std::string>& scope, const EntryDays& entryDays);
// Whether the period holds today.
bool current(const DiaryPeriod& period, const std::optional<std::string>& currentDay);
// A client filter alone names no single scope to ask for.
bool canRequest(const Filters& filters);

// One period row of the list.
struct Row {
  DiaryPeriod period;
  std::vector<DiaryRetro> retros;
  bool current = false;
  bool hasEntries = false;
};
std::vector<Row> rows(DiaryPeriod::Kind kind, const std::optional<std::string>& currentDay, const Filters& filters,
                      const std::vector<DiaryRetro>& retros, const EntryDays& entryDays);

// What a row with entries and no retrospective says, and its button.
std::string notWritten(bool current);
std::string requestTitle(bool current);

// "12 active days · 34.5 h yours · 3 h agents"; a missing member counts 0.
std::string statsLine(const JSON& stats);

}  // namespace pendrel::DiaryRetroList
