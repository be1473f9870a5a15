// DiaryStore: the due rule, the latest workday and the agent's submission.
#include <algorithm>
#include <set>

#include "core/diary/diary_codec.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/error.h"

namespace pendrel::DiaryStore {
namespace {

constexpr std::int64_t latestDayGrace = 14400000;

constexpr std::string_view conflictMessage =
    "The agent draft changed. Fetch the current work date and draft before submitting again.";

// The project's oldest stored workday, when it reads as a day.
std::optional<Day> oldestDay(Database& db, std::string_view project) {
  const auto row = db.first("SELECT MIN(work_date) FROM diary_entries WHERE project = ?", {project});
  const auto text = row ? (*row)[0].stringValue() : std::nullopt;
  if (!text) return std::nullopt;
  try {
    return Day::parse(*text);
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

std::set<std::string> completeDays(Database& db, std::string_view project, const Day& first, const Day& latest) {
  std::set<std::string> days;
  for (const auto& row : db.query("SELECT work_date FROM diary_entries WHERE project = ? AND work_date BETWEEN ? AND ?\n"
                                  "AND through >= json_extract(window, '$.end')",
                                  {project, first.iso(), latest.iso()})) {
    if (auto day = row["work_date"].stringValue()) days.insert(std::move(*day));
  }
  return days;
}

// The instant from which the workday is due: its end, or the run minute on
// its end day in the zone it was stored in.
std::int64_t dueInstant(const DiaryClock& clock, const DiaryRoutine& routine, const Day& day,
                        const DiaryWindow& window) {
  if (!routine.runMinute) return window.end;
  const DiaryClock stored{TimeZone::named(window.timezone).value_or(clock.zone), clock.cutoff};
  return stored.instant(clock.endDay(day), *routine.runMinute);
}

}  // namespace

std::optional<Work> work(Database& db, std::string_view project, const DiaryRoutine& routine,
                         const std::optional<Day>& day, std::int64_t now) {
  const DiaryClock clock = DiaryStore::clock(db);
  const Day firstDay = Day::parse(routine.firstDay);
  auto draftAndWindow = [&](const Day& d) {
    auto draft = entry(db, project, d.iso());
    DiaryWindow window = draft ? draft->window : clock.window(d);
    return std::pair{std::move(draft), std::move(window)};
  };

  if (day) {
    auto [draft, window] = draftAndWindow(*day);
    if (window.start >= now) return std::nullopt;
    return Work{*day, window, std::min(window.end, now), std::move(draft)};
  }

  const Day today = clock.calendarDay(now);
  const Day latest = clock.namesByEnd() ? today : today.adding(-1);
  const auto oldest = oldestDay(db, project);
  const Day first = oldest && *oldest < firstDay ? *oldest : firstDay;
  if (first > latest) return std::nullopt;
  const auto complete = completeDays(db, project, first, latest);
  for (std::int64_t ordinal = first.ordinal(); ordinal <= latest.ordinal(); ++ordinal) {
    const Day d = Day::fromOrdinal(ordinal);
    if (d.weekday() >= 5 || complete.contains(d.iso())) continue;
    auto [draft, window] = draftAndWindow(d);
    if (window.start >= now) continue;
    const std::int64_t due = dueInstant(clock, routine, d, window);
    if (now < due) continue;
    if (now >= window.end) return Work{d, window, window.end, std::move(draft)};
    if (!draft) return Work{d, window, now, std::nullopt};
  }
  return std::nullopt;
}

Day latestDay(Database& db, std::int64_t now) {
  const DiaryClock clock = DiaryStore::clock(db);
  const Day day = clock.workday(now);
  return now < clock.window(day).start + latestDayGrace ? day.adding(-1) : day;
}

bool submit(Database& db, std::string_view project, const Work& work, std::int64_t through, std::int64_t revision,
            const DiaryContent& content) {
  content.validate();
  if (!(work.window.start < through && through <= work.through)) {
    throw EngineError::invalid("Use the evidence cutoff returned by get_diary_work.");
  }
  if (!work.draft) {
    if (revision != 0) throw EngineError::conflict(std::string(conflictMessage));
  } else {
    // An identical repeat is no error, even with a stale revision.
    if (through == work.draft->through && content == work.draft->content) return false;
    if (revision != work.draft->revision || through < work.draft->through) {
      throw EngineError::conflict(std::string(conflictMessage));
    }
  }
  db.execute(
      "INSERT INTO diary_entries (project, work_date, window, through, revision, content)\n"
      "VALUES (?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(project, work_date) DO UPDATE\n"
      "SET through = excluded.through, revision = excluded.revision, content = excluded.content",
      {project, work.day.iso(), encode(work.window), through, revision + 1, encode(content)});
  return true;
}

}  // namespace pendrel::DiaryStore
