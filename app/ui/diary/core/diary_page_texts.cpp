// DiaryPageTexts: the Diary page's texts and small decisions, free of any display.
#include "app/ui/diary/core/diary_page_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/engine/base/day.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::DiaryPageTexts {

namespace {

constexpr std::string_view separator = " \u00B7 ";

std::string formatted(std::string_view day, const DateTexts& texts, std::int64_t now, std::string_view skeleton) {
  return texts.formatted(dayInstant(day, texts.zone(), now), skeleton);
}

}  // namespace

double dayInstant(std::string_view day, const TimeZone& zone, std::int64_t now) {
  try {
    return static_cast<double>(Day::parse(day).midnight(zone));
  } catch (const std::exception&) {
    return static_cast<double>(now);
  }
}

std::string dayAndMonth(std::string_view day, const DateTexts& texts, std::int64_t now) {
  return formatted(day, texts, now, "MMMd");
}

std::string weekday(std::string_view day, const DateTexts& texts, std::int64_t now) {
  return formatted(day, texts, now, "EEEE");
}

std::string quietRange(std::string_view from, std::string_view to, const DateTexts& texts, std::int64_t now) {
  if (from == to) return dayAndMonth(from, texts, now);
  if (from.substr(0, 7) == to.substr(0, 7)) return dayAndMonth(from, texts, now) + "\u2013" + formatted(to, texts, now, "d");
  if (from.substr(0, 4) == to.substr(0, 4)) return dayAndMonth(from, texts, now) + " \u2013 " + dayAndMonth(to, texts, now);
  return formatted(from, texts, now, "yMMMd") + " \u2013 " + formatted(to, texts, now, "yMMMd");
}

std::string quietText(std::string_view from, std::string_view to, const std::optional<std::string>& currentDay) {
  if (currentDay && to == *currentDay) return "Today\u2019s entry lands here after the workday ends.";
  return from == to ? "No entry" : "No entries";
}

std::string status(const std::optional<std::string>& client, const std::optional<std::string>& project,
                   const std::vector<DiaryEntry>& shown, const std::optional<DiaryClock>& clock,
                   const DateTexts& texts, std::int64_t now) {
  std::string line = filterLabel(client, project);
  if (!shown.empty()) line += std::string(separator) + "latest entry " + formatted(shown.front().day, texts, now, "MMMMEEEEd");
  if (clock) line += std::string(separator) + "workday ends at " + DiaryClock::label(clock->cutoff);
  return line;
}

std::string filterLabel(const std::optional<std::string>& client, const std::optional<std::string>& project) {
  if (project) return *project;
  if (client) return *client;
  return "All projects";
}

std::vector<Project> filteredProjects(const std::vector<Project>& projects, const std::optional<std::string>& client) {
  if (!client) return projects;
  std::vector<Project> chosen;
  std::copy_if(projects.begin(), projects.end(), std::back_inserter(chosen),
               [&](const Project& project) { return project.client == client; });
  return chosen;
}

std::optional<std::string> projectAfterClientChange(const std::vector<Project>& projects,
                                                    const std::optional<std::string>& client,
                                                    const std::optional<std::string>& project) {
  if (!project) return std::nullopt;
  const auto offered = filteredProjects(projects, client);
  const bool listed = std::any_of(offered.begin(), offered.end(), [&](const Project& p) { return p.name == *project; });
  return listed ? project : std::nullopt;
}

std::optional<std::string> clientOf(const std::vector<Project>& projects, std::string_view project) {
  const auto found =
      std::find_if(projects.begin(), projects.end(), [&](const Project& p) { return p.name == project; });
  return found != projects.end() ? found->client : std::nullopt;
}

std::string agentName(const AgentPresence::Connection& connection) {
  if (connection.client) {
    const std::string lower = unicode::lowercased(*connection.client);
    if (lower.find("claude") != std::string::npos) return "Claude Code";
    if (lower.find("codex") != std::string::npos) return "Codex";
  }
  return connection.clientName();
}

std::string ago(std::int64_t millis, std::int64_t now, const DateTexts& texts) {
  const double seconds = static_cast<double>(now) / 1000 - static_cast<double>(millis) / 1000;
  if (!(seconds >= 0) || seconds < 90) return "just now";
  return texts.shortRelative(static_cast<double>(millis), static_cast<double>(now));
}

Pill pill(const AgentPresence::Status& presence, std::int64_t now, const DateTexts& texts) {
  using Case = AgentPresence::Status::Case;
  if (presence.state == Case::connected && presence.connection) {
    const auto& connection = *presence.connection;
    return {agentName(connection) + " connected", Pill::Tone::green,
            "An agent session with the Diary tools is open now. It last checked in " +
                ago(connection.seenAt, now, texts) + "."};
  }
  if (presence.state == Case::away && presence.connection) {
    const std::string when = ago(presence.lastWork, now, texts);
    return {"Last run " + when, Pill::Tone::neutral,
            agentName(*presence.connection) + " is not connected right now. It last checked the Diary for work " +
                when + ". Retrospectives you ask for are written on its next run."};
  }
  return {"No agent connected", Pill::Tone::amber,
          "No agent has connected to this Diary yet. Set one up to write entries and retrospectives."};
}

std::string hoursText(const JSON& value) {
  if (value.kind() != JSON::Kind::real) return "0 h";
  const double x = *value.doubleValue();
  if (x == std::round(x)) return std::to_string(static_cast<long long>(std::round(x))) + " h";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f h", x);
  return text;
}

std::int64_t standupSeconds(std::string_view standup) {
  const std::string text = pythonStripped(standup);
  std::int64_t words = 0;
  bool inWord = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const bool blank = unicode::isWhiteSpace(unicode::nextScalar(text, offset));
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  const double tens = static_cast<double>(words) / 150 * 60 / 10;
  const auto seconds = static_cast<std::int64_t>(std::round(tens)) * 10;
  return seconds < 11 ? 10 : seconds;
}

std::string standupLabel(std::string_view standup) {
  return "Standup \u00B7 about " + std::to_string(standupSeconds(standup)) + " sec read aloud";
}

std::string copyKey(const DiaryEntry& entry) { return entry.day + "/" + entry.project; }

std::string chipTitle(std::string_view title) {
  if (unicode::graphemeCount(title) <= 48) return std::string(title);
  return std::string(unicode::graphemePrefix(title, 47)) + "\u2026";
}

SectionLook sectionLook(std::string_view title) {
  if (title == "Waiting on") return SectionLook::waiting;
  if (title == "Suggested next") return SectionLook::next;
  return SectionLook::plain;
}

std::string setupTitle(const std::optional<std::string>& project) {
  return project ? "Set up the " + *project + " diary" : "Set up a project diary";
}

double stickyShift(double top, double rowHeight, double labelHeight) {
  return std::min(std::max(-top, 0.0), std::max(rowHeight - labelHeight, 0.0));
}

}  // namespace pendrel::DiaryPageTexts
