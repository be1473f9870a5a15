// Activity row texts: time, duration, agent, tokens, cost, chats and the details popover's lines.
#include "app/ui/kit/core/activity_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/model/core/display_format.h"

namespace pendrel {

namespace {

const std::string middleDot = " · ";

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

double spanSeconds(const Activity& activity) { return (lastDate(activity) - firstDate(activity)) / 1000; }

// Positive as a number: a runtime of "0" or "n/a" does not count as active time.
bool positiveHours(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

std::string measureLabel(const AgentUsage* usage) {
  const std::string kind = usage && usage->runtimeKind ? *usage->runtimeKind : std::string();
  if (kind == "turn elapsed") return "elapsed turns";
  if (kind == "active session estimate") return "active session estimate";
  return "estimated request time";
}

}  // namespace

double firstDate(const Activity& activity) { return activity.firstAt.value_or(activity.lastAt); }

double lastDate(const Activity& activity) { return std::max(activity.endedAt.value_or(activity.lastAt), activity.lastAt); }

std::string spanHoursText(double seconds) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds / 3600);
  return std::string(buffer, result.ptr);
}

std::string whenText(const Activity& activity, const DateTexts& texts, double now) {
  const double first = firstDate(activity);
  const double last = lastDate(activity);
  if (spanSeconds(activity) < 60) return texts.dayWord(last, now) + ", " + texts.shortTime(last);
  if (texts.sameDay(first, last)) {
    return texts.dayWord(first, now) + ", " + texts.shortTime(first) + "–" + texts.shortTime(last);
  }
  return texts.dayWord(first, now) + " " + texts.shortTime(first) + " – " + texts.dayWord(last, now) + " " +
         texts.shortTime(last);
}

std::string durationText(const Activity& activity) {
  const AgentUsage* usage = activity.usage();
  if (usage && usage->runtimeHours && positiveHours(*usage->runtimeHours)) {
    return hoursText(usage->runtimeHours) + " active";
  }
  const double span = spanSeconds(activity);
  if (span > 0) return hoursText(spanHoursText(span)) + " span";
  return "single update";
}

std::string durationHelp(const Activity& activity) {
  const AgentUsage* usage = activity.usage();
  const std::string span = hoursText(spanHoursText(spanSeconds(activity)));
  if (usage && usage->runtimeHours) return "Active: " + measureLabel(usage) + ". Start to end: " + span;
  return "Start to end: " + span;
}

std::optional<std::string> costLine(const Activity& activity, std::string_view currency, std::string_view locale) {
  const Summary& summary = activity.summary;
  if (summary.apiEquivalentUsd) return costText(*summary.apiEquivalentUsd, "USD", locale) + " API equivalent";
  if (summary.pricedTokens() >= 1) return costText(summary.estimatedTokenValue, currency, locale) + " at manual rates";
  const AgentUsage* usage = activity.usage();
  if (usage && usage->runtimeHours) return hoursText(usage->runtimeHours);
  return std::nullopt;
}

ActivityRowTexts activityRowTexts(const Activity& activity, std::string_view currency, const DateTexts& texts,
                                  double now) {
  const std::string& locale = texts.locale();
  const AgentUsage* usage = activity.usage();
  ActivityRowTexts row;
  row.title = activity.displayTitle();
  row.agentName = providerName(activity.provider);

  std::vector<std::string> agent = {row.agentName};
  if (auto context = activity.sourceContext()) agent.push_back(*context);
  if (activity.branch) agent.push_back(*activity.branch);
  row.agentLine = joined(agent, middleDot);
  row.agentTooltip = activity.folder.value_or("");

  const std::string when = whenText(activity, texts, now);
  const std::string duration = durationText(activity);
  row.timeLine = when + middleDot + duration;
  row.timeTooltip = durationHelp(activity);

  row.tokens = tokensText(usage ? usage->tokens.total() : 0, locale) + " tokens";
  row.cost = costLine(activity, currency, locale);

  if (activity.sessions) {
    for (const AgentChat& chat : *activity.sessions) {
      if (auto url = chat.url(activity.provider)) {
        row.chats.push_back({chat.id, *url, chat.menuTitle(texts.abbreviatedDateTime(chat.lastAt))});
      }
    }
  }
  if (row.chats.size() == 1) {
    row.chatLabel = "Open chat";
    row.chatTooltip = "Open this chat in " + row.agentName;
  } else if (row.chats.size() > 1) {
    row.chatLabel = "Chats (" + std::to_string(row.chats.size()) + ")";
    row.chatTooltip = "Choose a chat to open in " + row.agentName;
  }
  row.assignTitle = activity.project ? "Move…" : "Assign…";
  row.detailsName = "Details for " + activity.folderName();

  using Style = DetailLine::Style;
  auto& details = row.details;
  details.push_back({row.title, Style::headline});
  if (activity.folder) details.push_back({*activity.folder, Style::caption, true});
  if (activity.task) details.push_back({"Task " + *activity.task, Style::caption});
  if (usage) {
    const Tokens& tokens = usage->tokens;
    details.push_back({countText(tokens.input, locale) + " input · " + countText(tokens.output, locale) + " output"});
    details.push_back({countText(tokens.cached, locale) + " cache reads · " + countText(tokens.cacheWrite, locale) +
                       " cache writes"});
    if (usage->runtimeKind) details.push_back({hoursText(usage->runtimeHours) + middleDot + *usage->runtimeKind});
    // The map keeps its names in byte order, which is the order of their characters.
    for (const auto& [model, modelTokens] : usage->models) {
      DetailLine total{model + middleDot + countText(modelTokens.total(), locale) + " tokens"};
      total.modelTotal = true;
      details.push_back(total);
      if (auto found = usage->modelApiEquivalentUsd.find(model); found != usage->modelApiEquivalentUsd.end()) {
        DetailLine cost{costText(found->second, "USD", locale) + " API equivalent", Style::captionSecondary};
        cost.modelCost = true;
        details.push_back(cost);
      }
    }
    if (activity.summary.tokensWithoutApiPrice >= 1) {
      details.push_back({countText(activity.summary.tokensWithoutApiPrice, locale) + " tokens without an API estimate",
                         Style::captionSecondary});
    }
  }
  details.push_back({row.timeLine, Style::secondary});
  return row;
}

}  // namespace pendrel
