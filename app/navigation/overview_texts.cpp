// The Overview's sentence, tile detail, recent count and OpenRouter texts.
#include "app/navigation/overview_texts.h"

#include <algorithm>

#include "app/model/core/display_format.h"
#include "app/model/core/snapshot.h"
#include "app/navigation/project_totals.h"
#include "core/engine/base/decimal.h"

namespace pendrel::OverviewTexts {

namespace {

constexpr double millisPerHour = 3'600'000;
constexpr std::size_t recentLimit = 12;

// The hours of the "you" lines of every bill, each read as a decimal; unreadable ones add nothing.
PyDecimal billableHours(const BillingSummary& billing) {
  PyDecimal sum = PyDecimal::zero();
  for (const auto& client : billing.clients) {
    for (const auto& project : client.projects) {
      for (const auto& line : project.lines) {
        if (line.item != "you" || !line.hours) continue;
        if (const auto hours = PyDecimal::fromText(*line.hours)) sum += *hours;
      }
    }
  }
  return sum;
}

}  // namespace

std::vector<SentencePart> summarySentence(const Snapshot& snapshot, std::string_view locale) {
  std::vector<SentencePart> parts;
  const auto words = [&](std::string text) { parts.push_back({std::move(text), std::nullopt}); };
  const auto chip = [&](std::string text, Tint tint) { parts.push_back({std::move(text), tint}); };
  if (snapshot.unassignedFocusMillis > 0) {
    chip(hoursTextOf(snapshot.unassignedFocusMillis / millisPerHour), Tint::amber);
    words("of app time to assign");
  }
  if (!snapshot.activity.empty()) {
    if (!parts.empty()) words("\u00B7");
    words("Agent activity");
    const std::size_t groups = snapshot.activity.size();
    chip(std::to_string(groups) + (groups == 1 ? " group" : " groups"), Tint::neutral);
    if (snapshot.totals.apiEquivalentUsd) {
      words("worth");
      chip(costText(*snapshot.totals.apiEquivalentUsd, "USD", locale), Tint::green);
    }
  }
  if (const std::size_t unassigned = snapshot.unassigned().size(); unassigned > 0) {
    words("\u00B7");
    chip(std::to_string(unassigned) + " to review", Tint::amber);
  }
  return parts;
}

double loggedHumanHours(const Snapshot& snapshot) {
  double millis = 0;
  for (const auto& [day, logged] : snapshot.dailyHumanMillis) millis += logged;
  return millis / millisPerHour;
}

std::optional<std::string> humanTimeDetail(const Snapshot& snapshot) {
  if (!snapshot.billing) return std::nullopt;
  const PyDecimal hours = billableHours(*snapshot.billing);
  if (hours <= PyDecimal::zero()) return "Nothing billable yet";
  return hoursText(hours.description()) + " billable";
}

std::size_t recentCount(const Snapshot& snapshot) { return std::min(snapshot.activity.size(), recentLimit); }

std::string reviewTitle(std::size_t unassigned, std::string_view locale) {
  return "Review " + countText(static_cast<std::int64_t>(unassigned), locale) + " unassigned";
}

std::optional<std::string> openRouterRange(const OpenRouterAccount& account) {
  if (!account.start || !account.endExclusive) return std::nullopt;
  return *account.start + " to " + *account.endExclusive + " (end excluded, UTC)";
}

std::string openRouterModelDetail(const OpenRouterAccount::ModelUsage& usage, std::string_view locale) {
  return countText(usage.requests, locale) + " requests \u00B7 " + tokensText(usage.tokens, locale) + " tokens";
}

}  // namespace pendrel::OverviewTexts
