// The Timeline page's texts, built from the loaded day and the page's period.
#include "app/ui/timeline/core/timeline_texts.h"

#include <set>

#include "app/model/core/display_format.h"
#include "app/ui/kit/core/isolated_name.h"
#include "app/ui/timeline/core/day_calendar.h"
#include "core/engine/base/json.h"

namespace pendrel::FocusTimeline {

namespace {

std::string hoursOf(double seconds) { return hoursText(JSON::pythonFloat(seconds / 3600)); }

std::string plural(std::size_t count, const std::string& one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::string duration(double seconds) { return DayCalendar::duration(seconds); }

std::string weekRange(const Period& period, const DateTexts& texts) {
  Period week = period;
  week.span = ActivitySpan::week;
  const double start = week.start();
  const std::vector<double> days = week.stripDays();
  return texts.interval(start, days[6], "dMMM");
}

std::string title(const Period& period, const DateTexts& texts, double now) {
  if (period.span == ActivitySpan::week) return period.isCurrent(now) ? "This week" : weekRange(period, texts);
  const std::int64_t day = texts.dayNumber(period.date);
  const std::int64_t today = texts.dayNumber(now);
  if (day == today) return "Today";
  if (day == today - 1) return "Yesterday";
  return texts.formatted(period.date, "EEEE");
}

std::string subtitle(const Period& period, const DateTexts& texts) {
  if (period.span == ActivitySpan::week) return weekRange(period, texts);
  return texts.formatted(period.date, "yMMMMEEEEd");
}

std::vector<SentencePart> daySentence(const DayActivity& day) {
  using Tint = SentencePart::Tint;
  std::vector<SentencePart> parts;
  // A day without logged time, none or zero, shows the formatter's dash.
  const std::optional<std::string> logged = day.loggedHumanMillis && *day.loggedHumanMillis > 0
                                                ? std::optional(JSON::pythonFloat(*day.loggedHumanMillis / 3'600'000))
                                                : std::nullopt;
  parts.push_back({"Logged time", std::nullopt});
  parts.push_back({hoursText(logged), Tint::blue});
  if (const double unassigned = day.unassignedAppSeconds(); unassigned > 0) {
    parts.push_back({"\u00b7", std::nullopt});
    parts.push_back({duration(unassigned), Tint::amber});
    parts.push_back({"to assign", std::nullopt});
  }
  if (day.agentThreads && !day.agentThreads->empty()) {
    parts.push_back({"\u00b7 Agents ran", std::nullopt});
    parts.push_back({plural(day.agentThreads->size(), "thread"), Tint::neutral});
    std::set<std::string> projects;
    for (const AgentThread& thread : *day.agentThreads) {
      if (thread.project) projects.insert(*thread.project);
    }
    if (!projects.empty()) {
      parts.push_back({"on", std::nullopt});
      parts.push_back({plural(projects.size(), "project"), Tint::blue});
    }
  }
  double billed = 0;
  if (day.billing) {
    for (const BillingSpan& span : day.billing->you) billed += span.billedMillis;
  }
  if (billed / 1000 >= 60) {
    parts.push_back({"\u00b7 billable", std::nullopt});
    parts.push_back({hoursOf(billed / 1000), Tint::green});
  }
  return parts;
}

std::string emptyDayMessage(bool periodIsCurrent, bool recording) {
  if (!periodIsCurrent) return "Choose another day to view auto-tracked or imported time.";
  return recording ? "Switch to another app and use it for a little while." : "Tracking is snoozed. It resumes by itself.";
}

AgentLine agentLine(const DayAgent& agent, const std::string& locale) {
  AgentLine line;
  line.provider = providerName(agent.provider);
  const std::string destination = agent.destination();
  line.destination = destination.empty()  ? std::string("Unassigned")
                     : agent.project      ? destination
                                          : isolatedName(destination) + " \u00b7 Unassigned";
  line.tokens = tokensText(agent.tokens, locale) + " tokens";
  if (agent.runtimeMillis) {
    line.runtime = duration(*agent.runtimeMillis / 1000) +
                   (agent.runtimeMethod == std::string("turn elapsed") ? " run time" : " est. request time");
  }
  return line;
}

std::string tabDetails(const ChromeObservation& tab, ChromeObservation::RulePrompt prompt,
                       const std::function<std::string(const std::string&)>& profileName) {
  std::vector<std::string> parts;
  if (tab.profileID) {
    parts.push_back("Profile: " + profileName(*tab.profileID));
  } else if (tab.profile) {
    parts.push_back("Profile: " + *tab.profile);
  }
  if (tab.windowName) parts.push_back(*tab.windowName);
  parts.push_back(prompt == ChromeObservation::RulePrompt::reviewConflict ? "Conflicting rules" : "No matching rule");
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " \u00b7 ") + part;
  return out;
}

std::string tabButton(ChromeObservation::RulePrompt prompt) {
  return prompt == ChromeObservation::RulePrompt::reviewConflict ? "Review rules\u2026" : "Create tab rule\u2026";
}

}  // namespace pendrel::FocusTimeline
