// The Review page's search over unassigned activities: folder, branch, task, agent name and chat titles and contexts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"

namespace pendrel {

// An activity's candidate texts, case-folded once so that each keystroke only compares.
struct ReviewCandidates {
  std::vector<std::string> folded;
};

// The folder, branch, task, the agent's display name, then each chat's title
// and source context, those present, in that order.
ReviewCandidates reviewCandidates(const Activity& activity);

// Whether a candidate contains the filter, case folded fully and accents kept
// ("CAFE" finds "cafe", "café" does not). The filter is taken as typed: an
// empty one keeps everything, one blank is a real filter.
bool reviewMatches(const ReviewCandidates& candidates, std::string_view foldedFilter);

// The filter as reviewMatches expects it.
std::string foldedFilter(std::string_view filter);

}  // namespace pendrel
