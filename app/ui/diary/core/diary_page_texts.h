// DiaryPageTexts: the Diary page's small rules: dates, quiet ranges, the status line, the agent pill, estimates and cuts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/core/date_texts.h"
#include "core/cli/presence.h"
#include "core/diary/diary_clock.h"
#include "core/diary/diary_entry.h"
#include "core/engine/base/json.h"

namespace pendrel::DiaryPageTexts {

// Dates are en_US in the diary's zone; a "YYYY-MM-DD" text stands for the
// start of that day there, and a text that is no day for `now`.
double dayInstant(std::string_view day, const TimeZone& zone, std::int64_t now);
// "Mar 5".
std::string dayAndMonth(std::string_view day, const DateTexts& texts, std::int64_t now);
// "Thursday".
std::string weekday(std::string_view day, const DateTexts& texts, std::int64_t now);
// "Mar 5", "Mar 3–7", "Mar 28 – Apr 3" or "Dec 29, 2025 – Jan 2, 2026".
std::string quietRange(std::string_view from, std::string_view to, const DateTexts& texts, std::int64_t now);
// What a quiet row says beside its dates.
std::string quietText(std::string_view from, std::string_view to, const std::optional<std::string>& currentDay);

// "Atlas · latest entry Monday, March 16 · workday ends at 05:00": the
// filter, the newest of the shown (already filtered, newest first) entries,
// and the cutoff once a clock is loaded.
std::string status(const std::optional<std::string>& client, const std::optional<std::string>& project,
                   const std::vector<DiaryEntry>& shown, const std::optional<DiaryClock>& clock,
                   const DateTexts& texts, std::int64_t now);
// The filter menu's label: the project, else the client, else "All projects".
std::string filterLabel(const std::optional<std::string>& client, const std::optional<std::string>& project);
// The projects the filter offers: all of them, or the client's, in order.
std::vector<Project> filteredProjects(const std::vector<Project>& projects, const std::optional<std::string>& client);
// The project filter after the client filter changed: kept only when the
// client's projects still name it.
std::optional<std::string> projectAfterClientChange(const std::vector<Project>& projects,
                                                    const std::optional<std::string>& client,
                                                    const std::optional<std::string>& project);
// The client of the first project of that name, when it has one.
std::optional<std::string> clientOf(const std::vector<Project>& projects, std::string_view project);

// The name an agent goes by: "Claude Code", "Codex", or the client's own.
std::string agentName(const AgentPresence::Connection& connection);
// "just now" under 90 seconds or ahead of now; else the short relative text ("5 min. ago").
std::string ago(std::int64_t millis, std::int64_t now, const DateTexts& texts);

// The agent pill: what it says, its colour and its tooltip.
struct Pill {
  enum class Tone { green, neutral, amber };
  std::string label;
  Tone tone = Tone::amber;
  std::string help;
};
Pill pill(const AgentPresence::Status& presence, std::int64_t now, const DateTexts& texts);

// "3 h", "2.5 h"; "0 h" for anything but a double.
std::string hoursText(const JSON& value);

// Seconds a standup takes read aloud at 150 words a minute, in tens, never below 10.
std::int64_t standupSeconds(std::string_view standup);
// "Standup · about 20 sec read aloud".
std::string standupLabel(std::string_view standup);
// The key that remembers which standup was copied: "2026-03-02/Website".
std::string copyKey(const DiaryEntry& entry);

// A source chip's title: longer than 48 characters, the first 47 and "…".
std::string chipTitle(std::string_view title);

// How a detail section is drawn, by its title alone.
enum class SectionLook { plain, waiting, next };
SectionLook sectionLook(std::string_view title);

// The empty state's set-up button.
std::string setupTitle(const std::optional<std::string>& project);

// How far a row's pinned label moves down: the row's top lies `top` below
// the scroll area's top (negative once scrolled past), the row is
// `rowHeight` high and the label `labelHeight`.
double stickyShift(double top, double rowHeight, double labelHeight);

}  // namespace pendrel::DiaryPageTexts
