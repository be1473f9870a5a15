// DiaryRetroList: periods, scopes and texts of the retrospective rows, from the page's loaded state alone.
#include "app/ui/diary/core/diary_retro_list.h"

#include <algorithm>
#include <deque>

#include "app/ui/diary/core/diary_page_texts.h"
#include "core/engine/base/day.h"

namespace pendrel::DiaryRetroList {

namespace {

std::optional<Day> day(std::string_view text) {
  try {
    return Day::parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool offered(const Filters& filters, const std::string& name) {
  const auto projects = DiaryPageTexts::filteredProjects(filters.projects, filters.client);
  return std::any_of(projects.begin(), projects.end(), [&](const Project& p) { return p.name == name; });
}

}  // namespace

std::vector<DiaryPeriod> periods(DiaryPeriod::Kind kind, const std::optional<std::string>& currentDay,
                                 const EntryDays& entryDays) {
  const auto today = currentDay ? day(*currentDay) : std::nullopt;
  if (!today) return {};
  std::optional<std::string> oldest;
  for (const auto& [project, days] : entryDays) {
    if (!days.empty() && (!oldest || *days.begin() < *oldest)) oldest = *days.begin();
  }
  const Day first = oldest ? day(*oldest).value_or(*today) : *today;
  const DiaryPeriod last = DiaryPeriod::containing(kind, *today);
  std::deque<DiaryPeriod> kept;
  for (DiaryPeriod period = DiaryPeriod::containing(kind, first); !(last < period); period = period.next()) {
    kept.push_back(period);
    if (kept.size() > maximumRows) kept.pop_front();
  }
  return {kept.rbegin(), kept.rend()};
}

std::vector<DiaryRetro> shown(const std::vector<DiaryRetro>& retros, const DiaryPeriod& period, const Filters& filters) {
  std::vector<DiaryRetro> chosen;
  for (const auto& retro : retros) {
    if (!(retro.period == period)) continue;
    const bool fits = filters.project   ? retro.project == filters.project
                      : filters.client ? retro.project && offered(filters, *retro.project)
                                        : !retro.project;
    if (fits) chosen.push_back(retro);
  }
  return chosen;
}

std::vector<std::string> scopeProjects(const Filters& filters, const EntryDays& entryDays) {
  if (filters.project) return {*filters.project};
  std::vector<std::string> names;
  if (filters.client) {
    for (const auto& project : DiaryPageTexts::filteredProjects(filters.projects, filters.client)) {
      names.push_back(project.name);
    }
    return names;
  }
  for (const auto& [project, days] : entryDays) {
    if (!days.empty()) names.push_back(project);
  }
  return names;
}

bool hasEntries(const DiaryPeriod& period, const std::vector<std::string>& scope, const EntryDays& entryDays) {
  for (const auto& project : scope) {
    const auto days = entryDays.find(project);
    if (days == entryDays.end()) continue;
    // Dates sort as text, so only those from the period's first day on can lie inside it.
    for (auto it = days->second.lower_bound(period.first().iso()); it != days->second.end(); ++it) {
      const auto parsed = day(*it);
      if (parsed && period.contains(*parsed)) return true;
      if (*it >= period.end().iso()) break;
    }
  }
  return false;
}

bool current(const DiaryPeriod& period, const std::optional<std::string>& currentDay) {
  const auto today = currentDay ? day(*currentDay) : std::nullopt;
  return today && period.contains(*today);
}

bool canRequest(const Filters& filters) { return filters.project || !filters.client; }

std::vector<Row> rows(DiaryPeriod::Kind kind, const std::optional<std::string>& currentDay, const Filters& filters,
                      const std::vector<DiaryRetro>& retros, const EntryDays& entryDays) {
  const auto scope = scopeProjects(filters, entryDays);
  std::vector<Row> made;
  for (const auto& period : periods(kind, currentDay, entryDays)) {
    made.push_back({period, shown(retros, period, filters), current(period, currentDay),
                    hasEntries(period, scope, entryDays)});
  }
  return made;
}

std::string notWritten(bool current) {
  return current ? "Not written yet. You can write it so far." : "Not written yet.";
}

std::string requestTitle(bool current) { return current ? "Write so far" : "Write now"; }

std::string statsLine(const JSON& stats) {
  const std::int64_t days = stats["active_days"].intValue().value_or(0);
  return std::to_string(days) + (days == 1 ? " active day" : " active days") + " \u00B7 " +
         DiaryPageTexts::hoursText(stats["your_hours"]) + " yours \u00B7 " +
         DiaryPageTexts::hoursText(stats["agent_hours"]) + " agents";
}

}  // namespace pendrel::DiaryRetroList
