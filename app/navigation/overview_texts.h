// The Overview's derived figures and texts: the summary sentence, the human-time tile and the recent activities.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/integration_records.h"

namespace pendrel {
struct Snapshot;
}

namespace pendrel::OverviewTexts {

// The tints the sentence's chips are drawn in.
enum class Tint { amber, neutral, green };

// Plain words, or one chip in a tint.
struct SentencePart {
  std::string text;
  std::optional<Tint> chip;

  friend bool operator==(const SentencePart&, const SentencePart&) = default;
};

// The parts of the summary sentence; empty when there is nothing to say.
// Counts in chips are plain digits.
std::vector<SentencePart> summarySentence(const Snapshot& snapshot, std::string_view locale);

// The sum of the logged human time per day, in hours.
double loggedHumanHours(const Snapshot& snapshot);
// The human-time tile's detail: nothing without a bill; "1 h 30 min billable"
// when the "you" lines hold hours; else "Nothing billable yet".
std::optional<std::string> humanTimeDetail(const Snapshot& snapshot);

// How many of the snapshot's activities the Overview lists: the first 12.
std::size_t recentCount(const Snapshot& snapshot);

// "Review 1,200 unassigned", the count grouped by the locale.
std::string reviewTitle(std::size_t unassigned, std::string_view locale);

// "2025-03-01 to 2025-04-01 (end excluded, UTC)"; nothing without both days.
std::optional<std::string> openRouterRange(const OpenRouterAccount& account);
// "1,204 requests · 2.1M tokens" of one model.
std::string openRouterModelDetail(const OpenRouterAccount::ModelUsage& usage, std::string_view locale);

}  // namespace pendrel::OverviewTexts
