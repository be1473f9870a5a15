// The Review search: candidate texts folded with ICU's full case folding, then plain substring tests.
#include "app/ui/kit/core/review_search.h"

#include <algorithm>

#include "app/model/core/display_format.h"
#include "core/platform/unicode.h"

namespace pendrel {

namespace {

// Composed first, so that an accent typed as one character finds the same accent stored as two.
std::string folded(std::string_view text) {
  return unicode::caseFolded(unicode::normalized(text, unicode::NormalForm::nfc));
}

}  // namespace

ReviewCandidates reviewCandidates(const Activity& activity) {
  ReviewCandidates candidates;
  const auto add = [&](const std::optional<std::string>& text) {
    if (text) candidates.folded.push_back(folded(*text));
  };
  add(activity.folder);
  add(activity.branch);
  add(activity.task);
  add(providerName(activity.provider));
  if (activity.sessions) {
    for (const AgentChat& chat : *activity.sessions) {
      add(chat.title);
      add(chat.sourceContext);
    }
  }
  return candidates;
}

std::string foldedFilter(std::string_view filter) { return folded(filter); }

bool reviewMatches(const ReviewCandidates& candidates, std::string_view foldedFilter) {
  if (foldedFilter.empty()) return true;
  return std::any_of(candidates.folded.begin(), candidates.folded.end(),
                     [&](const std::string& text) { return text.find(foldedFilter) != std::string::npos; });
}

}  // namespace pendrel
