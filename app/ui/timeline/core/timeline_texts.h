// The Timeline page's texts: header titles, the day sentence, agent lines, the tab prompt and the empty day.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/recorder/core/chrome_observation.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/core/timeline_period.h"

namespace pendrel::FocusTimeline {

// The page's duration text: whole seconds and " s" below a minute, else the hours text.
std::string duration(double seconds);

// The header's title: "Today", "Yesterday" or the weekday for a day; "This
// week" or the range for a week.
std::string title(const Period& period, const DateTexts& texts, double now);
// The header's subtitle: the range for a week, the full date for a day.
std::string subtitle(const Period& period, const DateTexts& texts);
// The week's days from Monday to Sunday, "d MMM" as the locale writes an interval.
std::string weekRange(const Period& period, const DateTexts& texts);

// A part of the day sentence: plain words, or a chip in a tint.
struct SentencePart {
  enum class Tint { blue, green, amber, neutral };
  std::string text;
  std::optional<Tint> chip;

  friend bool operator==(const SentencePart&, const SentencePart&) = default;
};
std::vector<SentencePart> daySentence(const DayActivity& day);

// What an empty day says under "No time recorded for this day".
std::string emptyDayMessage(bool periodIsCurrent, bool recording);

// One agent line of the day's totals.
struct AgentLine {
  std::string provider;
  std::string destination;
  std::string tokens;
  std::optional<std::string> runtime;
};
AgentLine agentLine(const DayAgent& agent, const std::string& locale);

// The tab prompt's details line; `profileName` names a Chrome profile id.
std::string tabDetails(const ChromeObservation& tab, ChromeObservation::RulePrompt prompt,
                       const std::function<std::string(const std::string&)>& profileName);
// "Review rules…" or "Create tab rule…".
std::string tabButton(ChromeObservation::RulePrompt prompt);

}  // namespace pendrel::FocusTimeline
