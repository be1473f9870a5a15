// The texts of an agent activity's row: when and how long it ran, its agent, tokens, cost, chats and details.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/ui/kit/core/date_texts.h"

namespace pendrel {

// First and last instants of the activity in Unix milliseconds: firstAt,
// else lastAt; the later of endedAt and lastAt.
double firstDate(const Activity& activity);
double lastDate(const Activity& activity);
// Seconds as hours in the shortest text that reads back as the same double ("0.25", "1.5").
std::string spanHoursText(double seconds);

// "Today, 09:12" for a span under a minute; "Today, 09:12–10:40" within one
// day; "Yesterday 23:50 – Today 00:20" across days. `now` picks Today.
std::string whenText(const Activity& activity, const DateTexts& texts, double now);
// "1 h 5 min active" from a positive runtime, else "… span", else "single update".
std::string durationText(const Activity& activity);
// How the duration was measured: "Active: <measure>. Start to end: <span>"
// whenever a runtime is recorded, else "Start to end: <span>".
std::string durationHelp(const Activity& activity);

// One chat that has an address in its agent's application.
struct ChatLink {
  std::string id;
  std::string url;
  std::string menuTitle;
};

// One line of the details popover.
struct DetailLine {
  enum class Style { headline, caption, callout, captionSecondary, secondary };
  std::string text;
  Style style = Style::callout;
  bool selectable = false;
  // Set on a model's first line: the model lines stand 2 apart, not 7.
  bool modelTotal = false;
  bool modelCost = false;
};

struct ActivityRowTexts {
  std::string title;
  std::string agentName;
  // The agent's name, the source context and the branch joined with " · ".
  std::string agentLine;
  // The folder path, or empty.
  std::string agentTooltip;
  // whenText, " · ", durationText; its tooltip is durationHelp.
  std::string timeLine;
  std::string timeTooltip;
  // "1.2K tokens".
  std::string tokens;
  std::optional<std::string> cost;
  std::vector<ChatLink> chats;
  // "Open chat", "Chats (3)", or empty without chats.
  std::string chatLabel;
  std::string chatTooltip;
  // "Move…" with a project, else "Assign…".
  std::string assignTitle;
  // "Details for <folder name>".
  std::string detailsName;
  std::vector<DetailLine> details;
};

// Every text of the row; `currency` is the snapshot's, for manual-rate costs.
ActivityRowTexts activityRowTexts(const Activity& activity, std::string_view currency, const DateTexts& texts,
                                  double now);

// The cost line's first rule that applies: the API equivalent in USD, the
// manual-rate value of priced tokens, the recorded runtime; else nothing.
std::optional<std::string> costLine(const Activity& activity, std::string_view currency, std::string_view locale);

}  // namespace pendrel
