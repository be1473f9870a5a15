#include "app/ui/menubar/core/quick_view_texts.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/model/core/display_format.h"

namespace pendrel::QuickView {

namespace {

constexpr const char* dot = " \u00B7 ";

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (item.empty()) continue;
    if (!text.empty()) text += dot;
    text += item;
  }
  return text;
}

std::string capitalisedWords(const std::string& text) {
  std::string out = text;
  bool wordStart = true;
  for (char& c : out) {
    const bool space = c == ' ' || c == '\t' || c == '\n';
    if (c >= 'a' && c <= 'z' && wordStart) c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z' && !wordStart) c = static_cast<char>(c - 'A' + 'a');
    wordStart = space;
  }
  return out;
}

std::string windowLabel(const PlanLimit::Window& window) {
  if (!window.windowMinutes || *window.windowMinutes < 60) return window.name;
  if (*window.windowMinutes >= 10080) return "week";
  return std::to_string(*window.windowMinutes / 60) + "h";
}

}  // namespace

std::string blockDetail(const FocusRow& row, const DateTexts& texts) {
  const std::string since = "since " + texts.shortTime(row.startedAt);
  if (row.ignored) return "Ignored" + std::string(dot) + since;
  return joined({row.assignmentLabel(), row.tag.value_or(""), since});
}

std::string planTitle(const PlanLimit& limit) {
  std::string title = providerName(limit.provider);
  if (limit.planType) title += " " + capitalisedWords(*limit.planType);
  return title;
}

std::string planWindows(const PlanLimit& limit) {
  std::vector<std::string> items;
  for (const PlanLimit::Window& window : limit.windows) {
    const double percent = std::round(window.usedPercent);
    if (!std::isfinite(percent) || std::fabs(percent) > static_cast<double>(std::numeric_limits<int>::max())) continue;
    items.push_back(std::to_string(static_cast<long long>(percent)) + "% of " + windowLabel(window));
  }
  return joined(items);
}

std::string planHelp(const PlanLimit& limit) {
  return "Plan usage as " + providerName(limit.provider) + " reported it on its last request.";
}

std::string windowDetail(const UsageWindow& window, const DateTexts& texts) {
  const std::string& locale = texts.locale();
  std::vector<std::string> items{"Resets about " + texts.shortTime(window.end)};
  const bool tokenMode = window.tokensWithoutApiPrice != 0;
  if (tokenMode) {
    if (window.burnRate) items.push_back(tokensText(window.burnRate->tokensPerMinute, locale) + "/min");
  } else {
    items.push_back(costText(window.apiValueUsd, "USD", locale) + " API value");
    if (window.burnRate) items.push_back(costText(window.burnRate->apiValueUsdPerHour, "USD", locale) + "/h");
  }
  if (window.projection) {
    items.push_back("on pace for " + (tokenMode ? tokensText(window.projection->totalTokens, locale)
                                                : costText(window.projection->apiValueUsd, "USD", locale)));
  }
  return joined(items);
}

std::string moreProjects(std::size_t count) {
  return count > 8 ? std::to_string(count - 8) + " more in Quillfen" : std::string();
}

}  // namespace pendrel::QuickView
